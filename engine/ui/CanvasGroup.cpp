/*
 * Combines opacity and touch rules of nested groups in two directions: Combine folds one group
 * into its parent's result on the way down a tree walk, while Effective climbs from a single
 * object.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Combine(const State& parent) const {
    if (!enabled()) return parent;
    // Replaces the parent's values instead of merging them. Otherwise alpha 0.5 under 0.4 gives
    // 0.2.
    if (ignoreParentGroups) return {alpha, interactable, blocksRaycasts};
    return {parent.alpha * alpha, parent.interactable && interactable,
            parent.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& go) {
    State s;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || g->IsDestroyed() || !g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // A flag rather than a break, so that further groups on the same object still count
            // before the climb ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine
