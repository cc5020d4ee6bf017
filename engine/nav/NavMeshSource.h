#pragma once
// Opts an object (and its children, unless one of them says otherwise) in or out of the
// navigation mesh build. Static non-trigger colliders take part by default; doors and props
// that must not cut the walkable floor carry one with include = false.

#include "engine/core/Component.h"
#include "engine/serial/Fields.h"

namespace engine {

class NavMeshSource final : public Component {
  public:
    static constexpr const char* TypeName = "NavMeshSource";

    bool include = true;

    static void Describe(Fields<NavMeshSource>& f) { f.Add("include", &NavMeshSource::include); }
};

}  // namespace engine
