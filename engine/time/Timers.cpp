#include "engine/time/Timers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {

namespace {
// Clock sums drift by far less than this; it only keeps a timer due "now" from slipping a frame.
constexpr double kDueSlack = 1e-9;
}  // namespace

class TimerPool final : public SubscriptionSource {
  public:
    struct Slot {
        std::function<void()> action;
        std::shared_ptr<RefCell> owner;  // null when the timer has no owner
        double due = 0;
        double period = 0;  // 0 = one-shot
        std::uint64_t order = 0;
        std::uint32_t generation = 1;
        TimerClock clock = TimerClock::Game;
        bool live = false;
    };
    struct Entry {
        double due;
        std::uint64_t order;
        std::uint32_t index;
        std::uint32_t generation;
    };
    struct Due {
        double frameFraction;  // where in this frame it came due, so the two clocks interleave
        std::uint64_t order;
        std::uint32_t index;
        std::uint32_t generation;
    };

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Entry> heaps[2];
    std::vector<Due> batch;
    std::uint64_t nextOrder = 0;
    size_t live = 0;

    static bool Later(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }

    bool IsLive(std::uint32_t index, std::uint32_t generation) const override {
        if (index >= slots.size()) return false;
        const Slot& s = slots[index];
        return s.live && s.generation == generation && (!s.owner || s.owner->object);
    }

    void Cancel(std::uint32_t index, std::uint32_t generation) override {
        if (index < slots.size() && slots[index].live && slots[index].generation == generation) Free(index);
    }

    void Free(std::uint32_t index) {
        Slot& s = slots[index];
        s.live = false;
        ++s.generation;
        s.owner.reset();
        // Destroying the action may run arbitrary destructors; move it out of the slot first.
        std::function<void()> dying = std::move(s.action);
        s.action = nullptr;
        freeSlots.push_back(index);
        --live;
        // Stale heap entries are skipped when they surface; rebuild if they pile up.
        for (auto& h : heaps) {
            if (h.size() > 2 * live + 64) Compact(h);
        }
    }

    void Compact(std::vector<Entry>& h) {
        std::erase_if(h, [&](const Entry& e) {
            return !slots[e.index].live || slots[e.index].generation != e.generation;
        });
        std::make_heap(h.begin(), h.end(), Later);
    }

    void Push(std::uint32_t index) {
        const Slot& s = slots[index];
        auto& h = heaps[static_cast<int>(s.clock)];
        h.push_back({s.due, s.order, index, s.generation});
        std::push_heap(h.begin(), h.end(), Later);
    }
};

}  // namespace detail

Timers::Timers(World& world) : _world(world), _pool(std::make_shared<detail::TimerPool>()) {
    _pool->batch.reserve(64);
}
Timers::~Timers() = default;

Timers& Timers::Current() {
    return World::Current().Get<Timers>();
}

Subscription Timers::After(double seconds, std::function<void()> action, TimerClock clock,
                           const Object* owner) {
    return Add(seconds, 0, std::move(action), clock, owner);
}

Subscription Timers::Every(double seconds, std::function<void()> action, TimerClock clock,
                           const Object* owner) {
    if (!(seconds >= 0)) {
        log::Warn("Timers: interval of {} s refused", seconds);
        return {};
    }
    // A zero period is the shortest one: once per frame.
    return Add(seconds, std::max(seconds, 1e-7), std::move(action), clock, owner);
}

Subscription Timers::Every(TimeSpan period, std::function<void()> action, TimerClock clock,
                           const Object* owner) {
    return Every(period.TotalSeconds(), std::move(action), clock, owner);
}

Subscription Timers::Add(double delay, double period, std::function<void()> action, TimerClock clock,
                         const Object* owner) {
    auto& p = *_pool;
    if (!action) return {};
    if (!std::isfinite(delay)) {
        log::Warn("Timers: delay of {} s refused", delay);
        return {};
    }
    if (owner && owner->IsDestroyed()) return {};
    std::uint32_t index;
    if (!p.freeSlots.empty()) {
        index = p.freeSlots.back();
        p.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(p.slots.size());
        p.slots.emplace_back();
    }
    auto& s = p.slots[index];
    const FrameClock& c = _world.clock();
    const double now = clock == TimerClock::Game ? c.time : c.unscaledTime;
    s.action = std::move(action);
    s.owner = owner ? owner->refCell() : nullptr;
    s.due = now + std::max(delay, 0.0);
    s.period = period;
    s.order = p.nextOrder++;
    s.clock = clock;
    s.live = true;
    ++p.live;
    p.Push(index);
    return Subscription(std::weak_ptr<SubscriptionSource>(_pool), index, s.generation);
}

size_t Timers::pendingCount() const {
    return _pool->live;
}

void Timers::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Timers) return;
    auto& p = *_pool;
    const FrameClock& c = _world.clock();
    const double nowOf[2] = {c.time, c.unscaledTime};
    const double deltaOf[2] = {c.deltaTime, c.unscaledDeltaTime};

    // Take out everything due now before running any of it: what the callbacks create or
    // reschedule waits for a later frame.
    p.batch.clear();
    for (int k = 0; k < 2; ++k) {
        auto& h = p.heaps[k];
        while (!h.empty() && h.front().due <= nowOf[k] + detail::kDueSlack) {
            const auto e = h.front();
            std::pop_heap(h.begin(), h.end(), detail::TimerPool::Later);
            h.pop_back();
            const auto& s = p.slots[e.index];
            if (!s.live || s.generation != e.generation) continue;
            const double start = nowOf[k] - deltaOf[k];
            const double f = deltaOf[k] > 0 ? (e.due - start) / deltaOf[k] : 0.0;
            p.batch.push_back({f, e.order, e.index, e.generation});
        }
    }
    if (p.batch.empty()) return;
    if (p.batch.size() > 1) {
        std::sort(p.batch.begin(), p.batch.end(), [](const auto& a, const auto& b) {
            return a.frameFraction != b.frameFraction ? a.frameFraction < b.frameFraction : a.order < b.order;
        });
    }

    // A callback may add timers (the batch may then reallocate) — index it, never hold references.
    for (size_t i = 0; i < p.batch.size(); ++i) {
        const auto d = p.batch[i];
        auto* s = &p.slots[d.index];
        if (!s->live || s->generation != d.generation) continue;  // cancelled by an earlier callback
        if (s->owner && !s->owner->object) {
            p.Free(d.index);
            continue;
        }
        const bool repeating = s->period > 0;
        std::function<void()> action = std::move(s->action);
        s->action = nullptr;
        if (!repeating) {
            p.Free(d.index);
            action();
            continue;
        }
        action();
        s = &p.slots[d.index];                                    // slots may have grown
        if (!s->live || s->generation != d.generation) continue;  // disposed by its own callback
        s->action = std::move(action);
        const double now = nowOf[static_cast<int>(s->clock)];
        s->due += s->period;
        // Behind (a short period or a stall): next frame at the earliest, not a burst of catch-ups.
        if (s->due <= now + detail::kDueSlack) s->due = now + std::max(s->period, 2 * detail::kDueSlack);
        p.Push(d.index);
    }
    p.batch.clear();
}

}  // namespace engine
