#pragma once
// The timers and tweens an object began, cancelled together with Clear(). A set also clears
// itself when destroyed, so a component that dies never gets called back by what it began.

#include <vector>

#include "engine/time/Subscription.h"

namespace engine {

class DisposableSet {
  public:
    DisposableSet() = default;
    ~DisposableSet() { Clear(); }
    DisposableSet(const DisposableSet&) = delete;
    DisposableSet& operator=(const DisposableSet&) = delete;

    void Add(const Subscription& s) {
        // Forget entries that already ended before growing, so a long-lived set stays small.
        if (_items.size() == _items.capacity() && !_items.empty()) {
            std::erase_if(_items, [](const Subscription& x) { return !x.IsActive(); });
        }
        _items.push_back(s);
    }
    /// Cancels every entry; the set may be used again afterwards.
    void Clear() {
        // Disposing may run code that adds to this set; take the entries out first.
        std::vector<Subscription> items;
        items.swap(_items);
        for (auto& s : items) s.Dispose();
        if (_items.empty()) {
            items.clear();
            _items.swap(items);  // keep the capacity for the next round
        }
    }
    /// Entries held (some may have ended on their own).
    size_t size() const { return _items.size(); }

  private:
    std::vector<Subscription> _items;
};

}  // namespace engine
