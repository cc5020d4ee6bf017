/*
 * Adds up the straight legs between corners: (0,0,0), (3,0,0), (3,0,2) give 5.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

float NavMeshPath::Length() const {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

}  // namespace engine
