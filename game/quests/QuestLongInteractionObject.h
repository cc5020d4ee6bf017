#pragma once
// A quest step completed by holding an interaction until the HUD's bar fills. Looking away
// abandons the fill; the next press starts again from empty.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldsFwd.h"
#include "game/hud/ProgressBar.h"
#include "game/interaction/IFocusable.h"
#include "game/interaction/IInteractable.h"
#include "game/quests/QuestObject.h"

class QuestLongInteractionObject : public QuestObject, public IInteractable, public IFocusable {
  public:
    static constexpr const char* TypeName = "QuestLongInteractionObject";
    static void Describe(engine::Fields<QuestLongInteractionObject>& f);
    template <class T>
    static void DescribeLongInteraction(engine::Fields<T>& f);

    std::shared_ptr<const engine::Sprite> GetIcon() const override { return InterractionSprite; }
    void OnFocus() override {}
    /// Abandons this object's own running fill; another user's fill goes on.
    void OnFocusLost() override;
    /// Registers with the bridges beside it and fetches the HUD's bar.
    void Start() override;
    /// In progress: starts the fill unless one runs. Disabled: refuses on the goal line.
    void Interact() override;
    /// A second press neither stops nor restarts the fill.
    void CancelInteract() override {}
    /// Completes the step and switches its collider off (the object stays visible).
    void Disable();

    bool inProgress() const { return _inProgress; }

    std::shared_ptr<const engine::Sprite> InterractionSprite;
    /// Seconds the bar takes to fill, game time.
    float InteractionTime = 3;
    bool _disableOnComplete = false;

  protected:
    engine::Ref<ProgressBar> _progressBar;
    bool _inProgress = false;
};

template <class T>
void QuestLongInteractionObject::DescribeLongInteraction(engine::Fields<T>& f) {
    DescribeQuestObject(f);
    f.template Add<std::shared_ptr<const engine::Sprite>>("InterractionSprite", &T::InterractionSprite)
        .template Add<float>("InteractionTime", &T::InteractionTime)
        .template Add<bool>("_disableOnComplete", &T::_disableOnComplete);
}
