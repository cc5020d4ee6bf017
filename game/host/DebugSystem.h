#pragma once
// Debug switches, process-wide.

class DebugSystem {
  public:
    static DebugSystem& Instance() {
        static DebugSystem instance;
        return instance;
    }
    void Initialize() { Immortal = false; }

    /// Flipped by the debug panel; nothing else in the game reads it.
    bool Immortal = false;

  private:
    DebugSystem() = default;
};
