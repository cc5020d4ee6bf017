/*
 * Turns calls on a handle into direct reads and writes of its pool slot, looked up afresh by index
 * and generation, so settings apply at once and an ended tween is left alone.
 */
#include "engine/time/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/time/TweenPool.h"

namespace engine {

using detail::TweenSlot;

std::shared_ptr<detail::TweenPool> Tween::Pool() const {
    return std::static_pointer_cast<detail::TweenPool>(_source.lock());
}

// Runs body with `s` and `pool` in scope; the shared pointer keeps the pool alive meanwhile.
// Separate statements with semicolons, as a bare comma would split the macro argument.
#define WITH_SLOT(body)                                       \
    if (auto pool = Pool()) {                                 \
        if (TweenSlot* s = pool->Find(_index, _generation)) { \
            body;                                             \
        }                                                     \
    }

Tween& Tween::SetEase(Ease e, float overshootOrAmplitude, float period) {
    WITH_SLOT(s->ease = e; s->easeA = overshootOrAmplitude; s->easeP = period);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // NaN and infinity become 0; an infinite delay would keep the tween from ever starting.
    WITH_SLOT(s->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless; 0 becomes one leg.
    WITH_SLOT(s->loops = loops < 0 ? -1 : std::max(1, loops); s->loopType = type);
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    WITH_SLOT(s->ignoreTimeScale = ignoreTimeScale);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    WITH_SLOT(s->onComplete = std::move(action));
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    WITH_SLOT(s->groupCell = target ? target->refCell() : nullptr;
              s->groupId = target ? target->instanceId() + 1 : 0);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto pool = Pool()) {
        if (TweenSlot* s = pool->Find(_index, _generation); s && !s->nested) {
            pool->Kill(_index, complete);
        }
    }
}

float Tween::Duration(bool includeLoops) const {
    float d = 0;
    // A 1 s delay with three 2 s legs gives 7, or 2 without loops.
    WITH_SLOT(d = includeLoops ? static_cast<float>(pool->FullDuration(*s)) : s->duration);
    return d;
}

}  // namespace engine
