/*
 * Treats a moving sphere as a ray against the target grown by the sphere's radius, then moves the
 * contact back onto the real surface. Spheres and capsules solve this directly and share Finish
 * for normal and point. A box is first tried as a larger box, and only hits near its edges or
 * corners fall through to capsule tests. Directions must be unit length, since the quadratics
 * leave out that term and t is read as a distance.
 */
#include "engine/physics/ShapeCasts.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of almost no length counts as its first point, which avoids dividing by zero.
    if (len2 <= 1e-12f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Ray against a sphere; the origin is known to be outside it.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    const Vector3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    // A start inside or on the sphere, or a ray heading away from its centre, is no hit. From
    // (-5,0,0) along +x with radius 1, b is -5, cc is 24 and disc is 1, so t is 4.
    if (cc <= 0 || b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Ray against a capsule; the origin is known to be outside it.
bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float& t) {
    float best = std::numeric_limits<float>::infinity();
    const Vector3 ba = b - a, oa = o - a;
    const float baba = glm::dot(ba, ba);
    if (baba > 1e-12f) {
        const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
        const float k2 = baba - bard * bard;
        // A ray almost parallel to the axis has no usable side hit, so only the end caps are
        // tried.
        if (k2 > 1e-9f * baba) {
            const float k1 = baba * glm::dot(oa, d) - baoa * bard;
            const float k0 = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
            const float h = k1 * k1 - k2 * k0;
            if (h >= 0) {
                const float tt = (-k1 - std::sqrt(h)) / k2;
                // y is the hit's place along the axis, scaled by the segment's squared length;
                // outside 0 to baba the hit lies on the endless cylinder but beyond the capsule,
                // where the caps decide.
                const float y = baoa + tt * bard;
                if (tt >= 0 && y > 0 && y < baba) best = tt;
            }
        }
    }
    float tt;
    if (RaySphere(o, d, a, r, tt)) best = std::min(best, tt);
    if (RaySphere(o, d, b, r, tt)) best = std::min(best, tt);
    if (!(best < std::numeric_limits<float>::infinity())) return false;
    t = best;
    return true;
}

// Normal and contact from the sweep centre at the hit and the nearest point of the shape's core.
void Finish(const Vector3& centre, const Vector3& core, float shapeRadius, const Vector3& dir,
            ShapeHit& hit) {
    Vector3 n = centre - core;
    const float len = glm::length(n);
    // With the centre on the core there is no direction to normalize, so the normal faces back
    // along the sweep.
    n = len > 1e-7f ? n / len : -dir;
    hit.normal = n;
    hit.point = core + n * shapeRadius;
}

}  // namespace

bool CastSphere(const Vector3& origin, const Vector3& dir, float radius, float shapeRadius, float maxT,
                ShapeHit& hit) {
    const float r = radius + shapeRadius;
    float t;
    if (!RaySphere(origin, dir, Vector3(0), r, t) || t > maxT) return false;
    hit.t = t;
    Finish(origin + dir * t, Vector3(0), shapeRadius, dir, hit);
    return true;
}

bool CastCapsule(const Vector3& origin, const Vector3& dir, float radius, const Vector3& a, const Vector3& b,
                 float shapeRadius, float maxT, ShapeHit& hit) {
    const float r = radius + shapeRadius;
    const Vector3 q = ClosestOnSegment(origin, a, b);
    // RayCapsule cannot notice this itself: starting midway between the caps and moving along the
    // axis, it would report the far cap from inside.
    if (glm::dot(origin - q, origin - q) <= r * r) return false;  // starts inside or touching
    float t;
    if (!RayCapsule(origin, dir, a, b, r, t) || t > maxT) return false;
    hit.t = t;
    const Vector3 c = origin + dir * t;
    Finish(c, ClosestOnSegment(c, a, b), shapeRadius, dir, hit);
    return true;
}

bool CastBox(const Vector3& origin, const Vector3& dir, float radius, const Vector3& half, float maxT,
             ShapeHit& hit) {
    const Vector3 q0 = glm::clamp(origin, -half, half);
    if (glm::dot(origin - q0, origin - q0) <= radius * radius) return false;  // starts inside or touching

    // Slabs of the box grown by the radius.
    const Vector3 e = half + Vector3(radius);
    float tmin = 0, tmax = maxT;
    // Stays -1 when the start is already within the grown box, which can happen in a corner gap
    // that the rounded box does not fill.
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < 1e-12f) {
            // A ray parallel to this slab never crosses its planes, so it must already lie between
            // them.
            if (origin[i] < -e[i] || origin[i] > e[i]) return false;
            continue;
        }
        const float inv = 1.0f / dir[i];
        float t1 = (-e[i] - origin[i]) * inv, t2 = (e[i] - origin[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    const Vector3 p = origin + dir * tmin;
    int outside = 0;
    // Counts the axes on which the entry point lies beyond the real box: one means over a face,
    // two an edge, three a corner.
    for (int i = 0; i < 3; ++i) outside += std::abs(p[i]) > half[i] + 1e-6f ? 1 : 0;
    if (axis >= 0 && (radius == 0 || outside <= 1)) {
        // A face: the grown box and the rounded one agree here.
        hit.t = tmin;
        hit.normal = Vector3(0);
        hit.normal[axis] = dir[axis] > 0 ? -1.0f : 1.0f;
        // With half extent 1, radius 0.5 and a start at x = -5 moving along +x, the grown face is
        // met at t = 3.5, x = -1.5, and the contact moves back to x = -1.
        hit.point = p - hit.normal * radius;
        return true;
    }
    if (radius == 0) return false;
    // An edge or corner region: the rounded box there is made of the edges' capsules.
    float best = std::numeric_limits<float>::infinity();
    // For each axis i, the two bits of s choose the signs on the other two axes, giving the four
    // edges parallel to i. The capsules' caps cover the corners. A sweep cannot pass from an edge
    // region to a face without first touching one of these capsules.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int s = 0; s < 4; ++s) {
            Vector3 a(0);
            a[j] = (s & 1) ? half[j] : -half[j];
            a[k] = (s & 2) ? half[k] : -half[k];
            Vector3 b = a;
            a[i] = -half[i];
            b[i] = half[i];
            float t;
            if (RayCapsule(origin, dir, a, b, radius, t)) best = std::min(best, t);
        }
    }
    if (!(best <= maxT)) return false;
    hit.t = best;
    const Vector3 c = origin + dir * best;
    Finish(c, glm::clamp(c, -half, half), 0, dir, hit);
    return true;
}

}  // namespace engine::physics_detail
