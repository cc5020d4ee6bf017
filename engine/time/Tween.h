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

/// A tween made of others: steps appended run one after another, joined ones with the step
/// before, inserted ones at a given time; intervals pause and callbacks run when reached.
class Sequence : public Tween {
  public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    /// Starts together with the tween appended (or joined) last.
    Sequence& Join(const Tween& tween);
    /// Starts `atSeconds` after the sequence starts.
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> action);
    Sequence& InsertCallback(float atSeconds, std::function<void()> action);

    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetUpdate(bool ignoreTimeScale) {
        Tween::SetUpdate(ignoreTimeScale);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> action) {
        Tween::OnComplete(std::move(action));
        return *this;
    }
    Sequence& SetTarget(const Object* target) {
        Tween::SetTarget(target);
        return *this;
    }

  private:
    friend class Tweens;
    using Tween::Tween;
};

}  // namespace engine
