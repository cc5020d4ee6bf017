#pragma once
// Platforms name fingers with large, ever-growing ids; the game expects small ones that a
// finger keeps while it is down (like touch indices). This hands out the lowest free index.

#include <cstdint>
#include <vector>

namespace engine {

class FingerIds {
  public:
    /// The small id of a platform finger, assigned on first sight.
    int Acquire(std::int64_t platformId);
    /// The small id, or -1 when the finger is unknown.
    int Find(std::int64_t platformId) const;
    /// Frees the id after the finger lifted; returns it (-1 when unknown).
    int Release(std::int64_t platformId);

  private:
    std::vector<std::int64_t> _slots;  // index = small id
    std::vector<bool> _used;
};

}  // namespace engine
