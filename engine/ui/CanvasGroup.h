#pragma once
// Opacity and touch rules for a whole subtree. Effective values combine up the hierarchy:
// alphas multiply, interactable and blocksRaycasts hold only when every group above agrees
// (up to a group that ignores its parents). A group with blocksRaycasts false lets touches
// through to whatever lies below; alpha alone never stops touches.

#include "engine/serial/Fields.h"
#include "engine/time/TweenTargets.h"
#include "engine/ui/UiNode.h"

namespace engine {

class GameObject;

class CanvasGroup final : public UiNode, public IFadeTarget {
  public:
    static constexpr const char* TypeName = "CanvasGroup";

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(Fields<CanvasGroup>& f) {
        f.Add("alpha", &CanvasGroup::alpha)
            .Add("interactable", &CanvasGroup::interactable)
            .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// `parent` combined with this group (when it is enabled).
    State Combine(const State& parent) const;
    /// What the groups on `go` and above it make of it.
    static State Effective(const GameObject& go);

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    const Object* TweenOwner() const override { return this; }

    Kind uiKind() const override { return Kind::CanvasGroup; }
};

}  // namespace engine
