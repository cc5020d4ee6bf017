#include "game/enemies/EnemyPoints.h"

#include "engine/serial/Fields.h"

void EnemyPoints::Describe(engine::Fields<EnemyPoints>& f) {
    f.Add("_points", &EnemyPoints::_points);
}

void EnemyPoints::Start() {
    _checked.Check(*this, _points, "patrol points", true);
}

engine::Vector3 EnemyPoints::GetRandomPoint() const {
    // A monster made with the scene draws before this component's first frame.
    _checked.Check(*this, _points, "patrol points", true);
    return _checked.Random(*this);
}
