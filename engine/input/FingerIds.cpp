/*
 * Maps platform finger ids to small indices by a linear scan over slots that are reused, so the
 * tables grow only to the largest number of fingers held at once.
 */
#include "engine/input/FingerIds.h"

#include <cstddef>

namespace engine {

int FingerIds::Find(std::int64_t platformId) const {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // A released slot keeps its old platform id, so the used flag must be tested too.
        if (_used[i] && _slots[i] == platformId) return static_cast<int>(i);
    }
    return -1;
}

int FingerIds::Acquire(std::int64_t platformId) {
    if (int found = Find(platformId); found >= 0) return found;
    // With 900 and 901 in slots 0 and 1, releasing 900 lets 950 take slot 0.
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!_used[i]) {
            _used[i] = true;
            _slots[i] = platformId;
            return static_cast<int>(i);
        }
    }
    _slots.push_back(platformId);
    _used.push_back(true);
    return static_cast<int>(_slots.size() - 1);
}

int FingerIds::Release(std::int64_t platformId) {
    const int i = Find(platformId);
    if (i >= 0) _used[static_cast<std::size_t>(i)] = false;
    return i;
}

}  // namespace engine
