#pragma once
// A quest object assembled from named parts: each press while holding a missing part's item
// installs it. With every part in, it completes at once or becomes a held interaction.

#include <string>
#include <vector>

#include "engine/serial/FieldsFwd.h"
#include "game/quests/GeneratorPart.h"
#include "game/quests/QuestLongInteractionObject.h"

namespace Assets::Scripts::LevelController::QuestObject {

class CompositeQuestObject : public ::QuestLongInteractionObject {
  public:
    static constexpr const char* TypeName = "CompositeQuestObject";
    static void Describe(engine::Fields<CompositeQuestObject>& f);

    std::string GetDescription() const override;
    /// Installs a part, or (every part in, held interaction) starts the bar.
    void Interact() override;
    /// The held interaction's cancel once every part is in; until then another install try.
    void CancelInteract() override;
    /// The long interaction's setup, then the parts' state from ItemsToRemove.
    void Start() override;

    void InitializeParts() { ManageObjects(); }
    /// A part is installed exactly when ItemsToRemove lists no item of its name.
    void ManageObjects();
    /// Every part is installed (true for no parts).
    bool PartsComplete() const;
    /// Installs the first missing part named like the selected inventory item.
    bool InteractPart();
    /// The localized name of the first missing part; empty once all are in.
    std::string GetMissingPartDescription() const;

    std::vector<GeneratorPart> _parts;
    /// With every part in, completion needs the bar to fill.
    bool _longInteraction = true;
};

}  // namespace Assets::Scripts::LevelController::QuestObject
