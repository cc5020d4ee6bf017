#pragma once
// Handle to a running tween, with the fluent set-up calls. A handle never dangles: once the
// tween has ended (completed, killed, target destroyed) or its world is gone, every call is a
// no-op and IsActive() reads false. Set a tween up before adding it to a sequence.

#include <functional>
#include <memory>

#include "engine/time/Ease.h"
#include "engine/time/LoopType.h"
#include "engine/time/Subscription.h"

namespace engine {

class Object;

namespace detail {
class TweenPool;
struct TweensAccess;
}  // namespace detail

class Tween : public Subscription {
  public:
    Tween() = default;

    /// Easing of each leg; `overshootOrAmplitude` for Back / Elastic / Flash, `period` for Elastic.
    Tween& SetEase(Ease ease, float overshootOrAmplitude = ease::DefaultOvershoot, float period = 0);
    /// Seconds (on the tween's clock) before it starts; its start value is read when it starts.
    Tween& SetDelay(float seconds);
    /// Legs in all (-1 = endless); a yoyo leg goes back.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// true = counts wall time and runs while the game is paused.
    Tween& SetUpdate(bool ignoreTimeScale);
    /// Runs once, after the last update has set the end value (not when killed without completing).
    Tween& OnComplete(std::function<void()> action);
    /// Groups the tween under an object: Tweens::Kill(object) ends it, and destroying the object
    /// stops it quietly. Tweens on transforms and widgets have their target set already.
    Tween& SetTarget(const Object* target);

    /// Ends the tween where it is, or (complete) at its end value with its completion action.
    /// Tweens inside a sequence follow their sequence and ignore this.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    /// Delay, legs and all; 0 once the tween has ended.
    float Duration(bool includeLoops = true) const;

  protected:
    friend class Tweens;
    friend class Sequence;
    friend struct detail::TweensAccess;
    Tween(std::weak_ptr<SubscriptionSource> pool, std::uint32_t index, std::uint32_t generation)
        : Subscription(std::move(pool), index, generation) {}
    std::shared_ptr<detail::TweenPool> Pool() const;
};

}  // namespace engine
