#pragma once
// The HUD's one bar for long actions (holding an interaction, a trap's disarm or struggle).
// A fill runs from empty to full in game time, shows the bar while it runs, calls the
// completion action when full, then fades out and empties. The bar is shared: each user passes
// itself, the last accepted FillBar owns the running fill, and only its owner can fade it out,
// so a user that merely lost focus never cancels someone else's fill. An exclusive fill (the
// trap's struggle) also refuses other users' fills until it ends.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

class ProgressBar : public engine::Component {
  public:
    static constexpr const char* TypeName = "ProgressBar";
    static void Describe(engine::Fields<ProgressBar>& f);

    /// Looks up the canvas group on this object and empties the bar.
    void Start() override;

    /// Current fill in [0, 1]; the image's fill amount always shows it.
    float Value() const { return _value; }
    /// Clamps to [0, 1], stores it and shows it on the image.
    void SetValue(float value);

    /// The action run at the end of every later fill until replaced. Refused (false) while an
    /// exclusive fill of another caller runs, so that fill keeps its own action.
    bool SetOnComplete(std::function<void()> onCompleteAction, const engine::Object* caller = nullptr);

    /// Starts a fill of `duration` seconds (game time) from 0 owned by `caller`; restarts any
    /// running fill, which then never completes. With `exclusive`, other callers' FillBar and
    /// SetOnComplete are refused until this fill has ended. A refused call changes nothing;
    /// ask CanFill first to know. Returns the bar.
    ProgressBar& FillBar(float duration, const engine::Object* caller, bool exclusive = false);

    /// Cancels the running fill without its completion action, fades the bar out (0.3 s) and
    /// then empties it. Does nothing to a running fill owned by another caller.
    /// A fill whose owner has been destroyed can be faded out by anyone and completes without
    /// its action (which would call into the dead owner).
    void FadeOut(const engine::Object* caller);

    /// True unless an exclusive fill of another caller is running.
    bool CanFill(const engine::Object* caller) const;
    /// A fill is under way (not yet full, not cancelled).
    bool IsFilling() const { return _progressTween.IsActive(); }
    /// Owner of the running fill, or null when none runs or its owner is gone.
    const engine::Object* owner() const;

    engine::Ref<engine::Image> ProgressBarImage;

  private:
    void OnComplete();
    void BeginFadeOut();
    void ResetValue();
    void KillTweens();
    bool OwnsRunningFill(const engine::Object* caller) const;
    void EnsureCanvasGroup();

    float _value = 0;
    std::function<void()> _onCompleteAction;
    engine::Tween _progressTween;
    engine::Tween _fadeTween;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<const engine::Object> _owner;
    bool _exclusive = false;
    bool _hasOwner = false;  ///< the running fill was given an owner (which may have died since)
};
