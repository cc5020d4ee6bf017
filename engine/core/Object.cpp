/*
 * Numbers objects from 1 with an atomic counter and gives each a shared cell that can outlive it.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : _cell(std::make_shared<RefCell>()), _id(g_nextId++) {
    _cell->object = this;
}

Object::~Object() {
    _cell->object = nullptr;
}

}  // namespace engine
