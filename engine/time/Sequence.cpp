/*
 * Builds the step list of a sequence inside the tween pool. Insert and InsertCallback add the
 * steps; the append and join forms only work out a start time from the slot's duration or
 * lastAppendAt and pass it on. Every call looks the slot up again by index and generation, so on
 * an ended sequence it changes nothing and still returns the handle for chaining.
 */
#include "engine/time/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/TweenPool.h"

namespace engine {

using detail::TweenPool;
using detail::TweenSlot;

// Runs the body with s bound to the live slot; otherwise the body is skipped and the caller's
// preset value stands.
#define WITH_SLOT(body)                                       \
    if (auto pool = Pool()) {                                 \
        if (TweenSlot* s = pool->Find(_index, _generation)) { \
            body;                                             \
        }                                                     \
    }

namespace {

// Searches depth first through nested sequences. Insert uses it to refuse a cycle, on which this
// recursion would never end.
bool Contains(TweenPool& p, std::uint32_t seq, std::uint32_t needle) {
    if (seq == needle) return true;
    const TweenSlot& s = p.at(seq);
    for (const auto& item : s.items) {
        if (item.child != detail::kNoSlot && Contains(p, item.child, needle)) return true;
    }
    return false;
}

// Null means either an ended sequence, passed over silently, or a started one, which warns.
TweenSlot* OpenSequence(TweenPool& p, std::uint32_t index, std::uint32_t generation) {
    TweenSlot* s = p.Find(index, generation);
    if (!s) return nullptr;
    if (s->started) {
        log::Warn("Tweens: a sequence that has started takes no more steps");
        return nullptr;
    }
    return s;
}

}  // namespace

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    auto pool = Pool();
    if (!pool) return *this;
    TweenSlot* s = OpenSequence(*pool, _index, _generation);
    if (!s) return *this;
    TweenSlot* c = pool->Find(tween._index, tween._generation);
    if (!c || tween._source.lock() != _source.lock()) return *this;  // ended, or another world's
    // A tween may have one parent only, and it must not hold this sequence at any depth.
    if (c->nested || c->started || Contains(*pool, tween._index, _index)) {
        log::Warn("Tweens: a tween that runs already or belongs to a sequence cannot be added to one");
        return *this;
    }
    if (c->loops < 0) {
        log::Warn("Tweens: an endless tween inside a sequence plays one leg");
        c->loops = 1;
    }
    c->nested = true;
    c->elapsed = 0;
    const double at = std::max(0.f, atSeconds);
    pool->ReuseSteps(s->items);
    s->items.push_back({at, tween._index, {}});
    // A plain Insert sets this too, so a following Join starts at the inserted time.
    s->lastAppendAt = at;
    // A step that ends early never shortens the sequence: with duration 2, a 1 s tween at 0.5
    // leaves 2, while one at 1.5 makes it 2.5.
    s->duration = static_cast<float>(std::max<double>(s->duration, at + pool->FullDuration(*c)));
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    float at = 0;
    WITH_SLOT(at = s->duration);
    return Insert(at, tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    double at = 0;
    WITH_SLOT(at = s->lastAppendAt);
    Insert(static_cast<float>(at), tween);
    return *this;
}

// Stores no step, only moves the end: after 1 s of tweens, an interval of 0.5 makes the next
// Append start at 1.5, while Join still uses the last tween's start.
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto pool = Pool()) {
        if (TweenSlot* s = OpenSequence(*pool, _index, _generation)) s->duration += std::max(0.f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto pool = Pool()) {
        if (TweenSlot* s = OpenSequence(*pool, _index, _generation)) {
            const float d = std::max(0.f, seconds);
            // Steps, join point and end move by the same amount, so their spacing is kept.
            for (auto& item : s->items) item.at += d;
            s->lastAppendAt += d;
            s->duration += d;
        }
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> action) {
    if (auto pool = Pool()) {
        if (TweenSlot* s = OpenSequence(*pool, _index, _generation)) {
            const double at = std::max(0.f, atSeconds);
            pool->ReuseSteps(s->items);
            // kNoSlot marks the step as a callback. lastAppendAt stays as it was, so Join still
            // pairs with the last tween.
            s->items.push_back({at, detail::kNoSlot, std::move(action)});
            s->duration = static_cast<float>(std::max<double>(s->duration, at));
        }
    }
    return *this;
}

// Takes no time itself, so the next Append gets the same start time.
Sequence& Sequence::AppendCallback(std::function<void()> action) {
    float at = 0;
    WITH_SLOT(at = s->duration);
    return InsertCallback(at, std::move(action));
}

}  // namespace engine
