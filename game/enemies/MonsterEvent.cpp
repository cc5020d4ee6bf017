/*
 * Keeps two lists so that callbacks can change the set of listeners while Raise walks it. During a
 * raise Add puts newcomers in _added and Remove just flags entries; Compact merges and erases once
 * the outermost raise ends. _raising is a counter because a listener may raise the same event
 * again.
 */
#include "game/enemies/MonsterEvent.h"

#include <algorithm>

MonsterEvent::Handle MonsterEvent::Add(std::function<void()> listener) {
    const Handle handle = ++_next;
    if (!listener) {
        // An empty listener still gets a handle, but nothing is stored under it.
        return handle;
    }
    (_raising > 0 ? _added : _listeners).push_back(Listener{handle, false, std::move(listener)});
    return handle;
}

void MonsterEvent::Remove(Handle handle) {
    for (auto* list : {&_listeners, &_added}) {
        for (Listener& l : *list) {
            if (l.handle == handle && !l.removed) {
                // Flagging keeps the function alive, so a listener can unhook itself while it is
                // running.
                l.removed = true;
                _dirty = true;
            }
        }
    }
    if (_raising == 0) {
        Compact();
    }
}

void MonsterEvent::Raise() {
    ++_raising;
    // By index and count at the start: additions go to _added, so the list never moves.
    const size_t n = _listeners.size();
    for (size_t i = 0; i < n; ++i) {
        if (!_listeners[i].removed) {
            _listeners[i].action();
        }
    }
    if (--_raising == 0) {
        Compact();
    }
}

int MonsterEvent::count() const {
    int n = 0;
    for (const auto* list : {&_listeners, &_added}) {
        n += static_cast<int>(
            std::count_if(list->begin(), list->end(), [](const Listener& l) { return !l.removed; }));
    }
    return n;
}

void MonsterEvent::Compact() {
    if (_dirty) {
        std::erase_if(_listeners, [](const Listener& l) { return l.removed; });
        _dirty = false;
    }
    for (Listener& l : _added) {
        if (!l.removed) {
            _listeners.push_back(std::move(l));
        }
    }
    _added.clear();
}
