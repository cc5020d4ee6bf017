#pragma once
// A parameterless event whose listeners may hook or unhook (themselves or others) while it is
// being raised: removals wait until the raise ends and additions are first called next time.
// Hooking and unhooking during a raise keeps the list's capacity, so a steady hook / unhook
// cycle allocates nothing once the lists have grown.

#include <functional>
#include <vector>

class MonsterEvent {
  public:
    using Handle = int;

    /// Adds `listener`; the handle unhooks it. Listeners are called in the order they were added.
    Handle Add(std::function<void()> listener);
    /// Unhooks a listener; unknown or already removed handles are ignored.
    void Remove(Handle handle);
    /// Calls every listener hooked when the raise began and not unhooked before its turn.
    void Raise();
    /// Listeners hooked now (unhooked ones waiting for the end of a raise not counted).
    int count() const;

  private:
    struct Listener {
        Handle handle = 0;
        bool removed = false;
        std::function<void()> action;
    };
    void Compact();

    std::vector<Listener> _listeners;
    std::vector<Listener> _added;  // hooked during a raise
    Handle _next = 0;
    int _raising = 0;
    bool _dirty = false;
};
