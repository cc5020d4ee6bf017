#pragma once
// A box that, while its component is enabled and carving, takes its stretch of the navigation
// mesh out of every path and placement, or, with flags, marks that stretch so that only the
// queries excluding one of them keep out (see NavMeshQueryFilter): a locked door, say, which an
// agent walking the mesh would otherwise pass like a ghost. The mesh is built with the floor under every
// obstacle's box as polygons of its own, so cutting one leaves the floor around it whole. Agents walking a
// path plan again when obstacles change.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/serial/Fields.h"

namespace engine {

class NavMeshObstacle final : public Component {
  public:
    static constexpr const char* TypeName = "NavMeshObstacle";

    Vector3 center{0};  ///< local space
    Vector3 size{1};    ///< local space

    void OnEnable() override;
    void OnDisable() override;

    bool carving() const { return _carving; }
    void SetCarving(bool value);
    /// 0 cuts the floor out of every query; otherwise the obstacle flags (1 to 0x7f) it marks
    /// the floor with, which only queries that exclude them keep out of.
    int flags() const { return _flags; }
    void SetFlags(int value);
    /// Enabled, active and carving: its polygons are out of the mesh, or marked with its flags.
    bool carves() const { return isActiveAndEnabled() && _carving; }
    /// Whether a world point lies in the box, `slack` metres of height given above and below.
    bool Contains(const Vector3& point, float slack) const;
    /// The box's outline in world space (four corners round it) and the world heights it spans.
    void Footprint(Vector3 corners[4], float& minY, float& maxY) const;

    static void Describe(Fields<NavMeshObstacle>& f) {
        f.Add("center", &NavMeshObstacle::center)
            .Add("size", &NavMeshObstacle::size)
            .Add("flags", &NavMeshObstacle::_flags)
            .Add("carving", &NavMeshObstacle::_carving);
    }

  private:
    void Changed();

    bool _carving = true;
    int _flags = 0;
};

}  // namespace engine
