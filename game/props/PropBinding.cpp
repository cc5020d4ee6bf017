/*
 * Connects props to the components that give them their cue, and takes used props out of
 * interaction. OnUsed and OnQuestDone look on the prop's own object and hand the action over; when
 * the component is absent they log a warning, drop the action and return false.
 */
#include "game/props/PropBinding.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/host/TagsAndLayers.h"
#include "game/interaction/GeneralInteractionObject.h"
#include "game/quests/QuestObject.h"

namespace props {

bool OnUsed(engine::Component& prop, std::function<void()> action) {
    auto* use = prop.GetComponent<GeneralInteractionObject>();
    if (!use) {
        engine::log::Warn(prop.gameObject().name() +
                          ": a prop used by the player needs a GeneralInteractionObject");
        return false;
    }
    use->AddInteraction(std::move(action));
    return true;
}

bool OnQuestDone(engine::Component& prop, std::function<void()> action) {
    auto* quest = prop.GetComponent<QuestObject>();
    if (!quest) {
        engine::log::Warn(prop.gameObject().name() + ": a prop moved by a quest step needs a QuestObject");
        return false;
    }
    quest->AddOnComplete(std::move(action));
    return true;
}

void LeaveInteraction(engine::Component& prop) {
    // Only the layer changes; an action added earlier stays bound.
    prop.gameObject().SetLayer(engine::LayerMask::NameToLayer("Default"));
}

}  // namespace props
