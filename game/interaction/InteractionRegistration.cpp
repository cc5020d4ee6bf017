/*
 * Makes the interaction types known to the engine by their C++ type: components go into the
 * registry passed in, the item data asset into the shared asset registry.
 */
#include "game/interaction/InteractionRegistration.h"

#include "engine/serial/AssetRegistry.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/interaction/Bed.h"
#include "game/interaction/Cupboard.h"
#include "game/interaction/FocusableObject.h"
#include "game/interaction/GeneralInteractionObject.h"
#include "game/interaction/InteractableObject.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventoryItem.h"
#include "game/interaction/InventorySlot.h"
#include "game/interaction/InventoryUI.h"

void RegisterInteractionComponents(engine::ComponentRegistry& registry) {
    registry.Register<InteractableObject>();
    registry.Register<FocusableObject>();
    registry.Register<GeneralInteractionObject>();
    registry.Register<Bed>();
    registry.Register<Cupboard>();
    registry.Register<Inventory>();
    registry.Register<InventoryUI>();
    registry.Register<InventorySlot>();
    // InventoryItem is a plain data struct, not a component, so it is registered with the
    // AssetRegistry singleton instead of the registry parameter.
    engine::AssetRegistry::Instance().RegisterDataAsset<InventoryItem>();
}
