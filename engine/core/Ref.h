#pragma once
// Weak handle to an engine object: reads as null from the moment the object is destroyed.
// Long-lived links (static Instance fields, links between components, timer owners, tween
// targets) use Ref<T> so that no dangling pointer survives a Destroy or a scene change.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    /// From any engine object (T derives from Object).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* p) : _ptr(p), _cell(p ? p->refCell() : nullptr) {}  // NOLINT(google-explicit-constructor)
    /// For interfaces implemented by an object: `ptr` lives exactly as long as `owner`.
    Ref(T* ptr, const Object* owner);
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.get()), _cell(other._cell) {}  // NOLINT

    /// The object, or null once it is destroyed.
    T* get() const { return (_cell && _cell->object) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        _ptr = nullptr;
        _cell.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    template <class U>
    friend class Ref;
    T* _ptr = nullptr;
    std::shared_ptr<RefCell> _cell;
};

}  // namespace engine

namespace engine {
template <class T>
Ref<T>::Ref(T* ptr, const Object* owner) : _ptr(ptr), _cell(ptr && owner ? owner->refCell() : nullptr) {}
}  // namespace engine
