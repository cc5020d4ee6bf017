#pragma once
// A tween made of others (Tweens::NewSequence()). Its handle, like any tween's, never dangles.

#include <functional>

#include "engine/time/Tween.h"

namespace engine {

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
