/*
 * Runs one shared bar through fill, completion action, fade-out and reset. FillBar records the
 * owner and starts two tweens, one for opacity and one that drives SetValue; at the end OnComplete
 * runs the stored action and begins the fade-out unless the action started another fill. Whether a
 * fill is running is read from the progress tween itself, and the owner and exclusive flags count
 * only while it is active. Callers are compared by address, so a user must pass the same object to
 * FillBar and FadeOut.
 */
#include "game/hud/ProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using engine::Tweens;

namespace {
constexpr float FadeDuration = 0.3f;
}

void ProgressBar::Describe(engine::Fields<ProgressBar>& f) {
    f.Add("ProgressBarImage", &ProgressBar::ProgressBarImage);
}

void ProgressBar::Start() {
    EnsureCanvasGroup();
    SetValue(0);
}

void ProgressBar::EnsureCanvasGroup() {
    // A user may fill the bar in the same frame the HUD appears, before our first frame.
    if (!_canvasGroup) {
        // FillBar and BeginFadeOut call this too; a group that was not found is looked up again
        // next time.
        _canvasGroup = GetComponent<engine::CanvasGroup>();
    }
}

void ProgressBar::SetValue(float value) {
    _value = std::clamp(value, 0.f, 1.f);
    if (ProgressBarImage) {
        ProgressBarImage->SetFillAmount(_value);
    }
}

const engine::Object* ProgressBar::owner() const {
    // _owner is not cleared when a fill ends, so the stored value means something only during a
    // fill.
    return IsFilling() ? _owner.get() : nullptr;
}

bool ProgressBar::OwnsRunningFill(const engine::Object* caller) const {
    // A fill whose owner has been destroyed belongs to nobody; anyone may stop it.
    const engine::Object* current = owner();
    // Null covers three cases: no fill, a fill started without an owner, and an owner that has
    // been destroyed. In each of them the caller may go ahead.
    return current == nullptr || current == caller;
}

bool ProgressBar::CanFill(const engine::Object* caller) const {
    // If a trap runs an exclusive fill, the trap itself may restart it and a door is refused. Once
    // the trap is destroyed, the door is accepted as well.
    return !(_exclusive && IsFilling() && !OwnsRunningFill(caller));
}

bool ProgressBar::SetOnComplete(std::function<void()> onCompleteAction, const engine::Object* caller) {
    if (!CanFill(caller)) {
        return false;
    }
    // The action belongs to the bar and not to one fill: it survives completion and cancelling,
    // and runs again after the next fill unless replaced.
    _onCompleteAction = std::move(onCompleteAction);
    return true;
}

ProgressBar& ProgressBar::FillBar(float duration, const engine::Object* caller, bool exclusive) {
    if (!CanFill(caller)) {
        return *this;
    }
    EnsureCanvasGroup();
    // A fade-out from the previous fill may still be running, and its completion calls ResetValue,
    // which would kill the new fill.
    KillTweens();
    SetValue(0);
    _owner = engine::Ref<const engine::Object>(caller);
    // A Ref reads null both when no owner was given and when the owner has died. This flag lets
    // OnComplete tell the two apart: the action runs in the first case and is skipped in the
    // second.
    _hasOwner = caller != nullptr;
    _exclusive = exclusive;
    if (_canvasGroup) {
        _fadeTween = Tweens::DOFade(_canvasGroup.get(), 1.f, FadeDuration);
    }
    engine::Ref<ProgressBar> self(this);
    // Linear easing keeps the bar proportional to time: 1 s into a 4 s fill it stands at 0.25.
    _progressTween = Tweens::To([self] { return self ? self->_value : 0.f; },
                                [self](float v) {
                                    if (self) {
                                        self->SetValue(v);
                                    }
                                },
                                1.f, duration)
                         .SetEase(engine::Ease::Linear)
                         .SetTarget(this)
                         .OnComplete([self] {
                             if (self) {
                                 self->OnComplete();
                             }
                         });
    return *this;
}

void ProgressBar::OnComplete() {
    // Copied: the action may set a new one (or start the next fill) while it runs.
    std::function<void()> action = _onCompleteAction;
    const bool ownerGone = _hasOwner && !_owner;
    if (action && !ownerGone) {
        action();
    }
    // A fill started by the action is the new owner's; leave it running.
    if (!IsFilling()) {
        // Reached also when the action was skipped or unset, so a finished bar does not stay on
        // screen.
        BeginFadeOut();
    }
}

void ProgressBar::FadeOut(const engine::Object* caller) {
    if (!OwnsRunningFill(caller)) {
        return;
    }
    BeginFadeOut();
}

void ProgressBar::BeginFadeOut() {
    // Ends the fill before it can complete, which is how cancelling avoids the action.
    KillTweens();
    // Cleared now, not after the fade, so another user can start a fill during the 0.3 s the bar
    // takes to disappear.
    _exclusive = false;
    EnsureCanvasGroup();
    if (!_canvasGroup) {
        // No group means no fade to wait for, so the bar empties at once.
        ResetValue();
        return;
    }
    engine::Ref<ProgressBar> self(this);
    _fadeTween = Tweens::DOFade(_canvasGroup.get(), 0.f, FadeDuration).OnComplete([self] {
        if (self) {
            self->ResetValue();
        }
    });
}

void ProgressBar::ResetValue() {
    KillTweens();
    SetValue(0);
}

void ProgressBar::KillTweens() {
    _progressTween.Kill();
    _fadeTween.Kill();
}
