#pragma once
// Base of everything the engine hands out by Ref: game objects and components.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared liveness cell of one object; cleared when the object is destroyed.
struct RefCell {
    Object* object = nullptr;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// True from the moment Destroy was called on this object (or an owner of it).
    bool IsDestroyed() const { return !_cell->object; }
    /// Creation number: unique per process, increasing; ties in execution order break by it.
    std::uint64_t instanceId() const { return _id; }
    const std::shared_ptr<RefCell>& refCell() const { return _cell; }

  protected:
    /// Clears every Ref to this object at once; the memory lives until the end of the frame.
    void MarkDestroyed() { _cell->object = nullptr; }

  private:
    friend class World;
    std::shared_ptr<RefCell> _cell;
    std::uint64_t _id;
};

}  // namespace engine
