#pragma once
// A handle to something that can be cancelled: a timer, a tween. It stays safe to use after
// the thing has ended and even after its service (or world) is gone; Dispose is then a no-op.

#include <cstdint>
#include <memory>

namespace engine {

/// What a subscription points into: a pool of slots told apart by a generation count.
class SubscriptionSource {
  public:
    virtual ~SubscriptionSource() = default;
    virtual void Cancel(std::uint32_t index, std::uint32_t generation) = 0;
    virtual bool IsLive(std::uint32_t index, std::uint32_t generation) const = 0;
};

class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<SubscriptionSource> source, std::uint32_t index, std::uint32_t generation)
        : _source(std::move(source)), _index(index), _generation(generation) {}

    /// Cancels what it names, if it still runs. Safe to call any number of times.
    void Dispose() {
        if (auto s = _source.lock()) s->Cancel(_index, _generation);
        _source.reset();
    }
    /// True while the timer or tween has not ended, been cancelled or lost its owner.
    bool IsActive() const {
        auto s = _source.lock();
        return s && s->IsLive(_index, _generation);
    }

  protected:
    std::weak_ptr<SubscriptionSource> _source;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
