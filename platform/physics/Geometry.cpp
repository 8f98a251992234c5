/*
 * Answers overlap and sweep questions about spheres, capsules and boxes that are already in world
 * space. Overlap tests compare a squared distance between cores with the squared reach of the
 * radii, except box against box, which looks for a separating axis. Sweep turns the moving sphere
 * into a ray against a target grown by its radius; the ray helpers return an entry distance, or
 * infinity for a miss. They rely on a unit direction and on box axes that are unit length and at
 * right angles.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

constexpr float kEpsilon = 1e-6f;

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of almost no length is treated as its start point, which avoids dividing by zero.
    if (len2 < kEpsilon * kEpsilon) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

glm::vec3 ClosestOnBox(const glm::vec3& p, const Shape& box) {
    // The axes are orthonormal, so the transpose is the inverse and takes p into box space.
    // Clamping there leaves a point inside the box where it is, at distance 0.
    const glm::vec3 local = glm::transpose(box.axes) * (p - box.a);
    return box.a + box.axes * glm::clamp(local, -box.half, box.half);
}

float DistanceSq(const glm::vec3& p, const glm::vec3& q) {
    const glm::vec3 d = p - q;
    return glm::dot(d, d);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    // Segments that shrink to a point are handled apart, since the general formula divides by a
    // and e, their squared lengths.
    if (a <= kEpsilon && e <= kEpsilon) return glm::dot(r, r);
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // The denominator nears zero for parallel segments, where many pairs are equally
            // close; s starts at 0 then, and the steps below still find the matching t.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // When the best t lies beyond an end of the second segment, it is clamped to that end
            // and s is worked out again for it; the earlier s belonged to the unclamped t.
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    return DistanceSq(p1 + d1 * s, p2 + d2 * t);
}

// The distance from a point of the segment to a box is convex along the segment, so a golden
// section search finds its minimum.
float SegmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const Shape& box) {
    auto at = [&](float t) {
        const glm::vec3 p = a + (b - a) * t;
        return DistanceSq(p, ClosestOnBox(p, box));
    };
    constexpr float kGolden = 0.61803398875f;
    float lo = 0.f, hi = 1.f;
    // The probes start at about 0.382 and 0.618. If the first is nearer, the range becomes 0 to
    // 0.618 and the old first probe is already the new second one, so each round measures only one
    // new point.
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // Stops early once a probe lies in the box, as no distance is below 0. Forty rounds shrink the
    // range to about 4e-9 of the segment.
    for (int i = 0; i < 40 && f1 > 0.f && f2 > 0.f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    // The probes approach the ends without reaching them, so both ends are measured too.
    return std::min({f1, f2, at(0.f), at(1.f)});
}

// Separating axis test of two oriented boxes (Ericson 4.4.1).
bool BoxBox(const Shape& p, const Shape& q) {
    glm::mat3 R, AbsR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(p.axes[i], q.axes[j]);
            // Two nearly parallel edges have a cross product close to zero, which is no usable
            // axis. The small margin keeps rounding there from reporting a false gap.
            AbsR[i][j] = std::abs(R[i][j]) + kEpsilon;
        }
    const glm::vec3 tw = q.a - p.a;
    // The offset between centres in the frame of p, so that the tests below need only R and the
    // half sizes.
    const glm::vec3 t(glm::dot(tw, p.axes[0]), glm::dot(tw, p.axes[1]), glm::dot(tw, p.axes[2]));
    const glm::vec3& ea = p.half;
    const glm::vec3& eb = q.half;
    float ra, rb;
    // Face axes of p, then those of q: the boxes are apart if the centre offset along an axis
    // exceeds the sum of both half widths on it.
    for (int i = 0; i < 3; ++i) {
        ra = ea[i];
        rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        rb = eb[j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // The nine cross products of one edge direction from each box catch edge-to-edge gaps that no
    // face axis shows.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    // No tested axis separates them, and for two boxes these fifteen are enough to prove contact.
    return true;
}

constexpr float kMiss = std::numeric_limits<float>::infinity();

// Entry distance of a ray into a sphere, or kMiss.
float RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    // Starts outside and heads away, so the sphere lies behind the ray.
    if (cc > 0.f && b > 0.f) return kMiss;
    const float disc = b * b - cc;
    if (disc < 0.f) return kMiss;
    // The nearer root is the entry. From x = -5 along +X to a unit sphere at the origin, b is -5,
    // cc is 24 and disc is 1, giving 4. A start inside gives a negative root, raised to 0.
    return std::max(0.f, -b - std::sqrt(disc));
}

// Entry distance through the side of a finite cylinder, or kMiss (the end caps are the
// capsule's spheres).
float RayCylinderSide(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r) {
    glm::vec3 u = b - a;
    const float len = glm::length(u);
    if (len < kEpsilon) return kMiss;
    u /= len;
    const glm::vec3 m = o - a;
    // Removing the part along the axis from the offset and the direction leaves a flat
    // ray-against-circle problem.
    const glm::vec3 mp = m - u * glm::dot(m, u);
    const glm::vec3 dp = d - u * glm::dot(d, u);
    const float A = glm::dot(dp, dp);
    // A ray parallel to the axis never crosses the side; the spheres at the ends decide it.
    if (A < kEpsilon * kEpsilon) return kMiss;
    const float B = glm::dot(mp, dp);
    const float C = glm::dot(mp, mp) - r * r;
    if (C < 0.f) return kMiss;  // starts inside the infinite cylinder: entry is through a cap
    const float disc = B * B - A * C;
    if (disc < 0.f) return kMiss;
    const float t = (-B - std::sqrt(disc)) / A;
    if (t < 0.f) return kMiss;
    // Where the entry point falls along the axis; outside 0 to len it is on the infinite cylinder
    // but beyond this segment.
    const float s = glm::dot(m + d * t, u);
    return (s >= 0.f && s <= len) ? t : kMiss;
}

float RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r) {
    // A miss is infinity, so the minimum picks the first real entry and stays infinite if all
    // three miss.
    return std::min({RaySphere(o, d, a, r), RaySphere(o, d, b, r), RayCylinderSide(o, d, a, b, r)});
}

// Entry distance into a box with the given half extents; axisOut gets the face normal.
float RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& centre, const glm::mat3& axes,
             const glm::vec3& half, glm::vec3* normalOut) {
    const glm::mat3 inv = glm::transpose(axes);
    const glm::vec3 lo = inv * (o - centre);
    const glm::vec3 ld = inv * d;
    // The ray is cut to the stretch between each pair of opposite faces in turn; tmin is the
    // latest entry and tmax the earliest exit. Starting tmin at 0 also turns a box behind the ray
    // into a miss.
    float tmin = 0.f, tmax = kMiss;
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces the ray never crosses them: it is either between them all
        // along or misses the box.
        if (std::abs(ld[i]) < kEpsilon) {
            if (lo[i] < -half[i] || lo[i] > half[i]) return kMiss;
            continue;
        }
        float t1 = (-half[i] - lo[i]) / ld[i];
        float t2 = (half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            // The face that was entered looks against the ray, so its normal has the opposite sign
            // to the direction on this axis.
            sign = ld[i] > 0.f ? -1.f : 1.f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return kMiss;
    }
    if (axis < 0) return kMiss;  // the origin is inside
    if (normalOut) *normalOut = axes[axis] * sign;
    return tmin;
}

// A box grown by r is the union of the box grown along each axis alone and a capsule round
// each of its twelve edges.
float RayRoundedBox(const glm::vec3& o, const glm::vec3& d, const Shape& box, float r) {
    float best = kMiss;
    for (int i = 0; i < 3; ++i) {
        glm::vec3 grown = box.half;
        grown[i] += r;
        best = std::min(best, RayBox(o, d, box.a, box.axes, grown, nullptr));
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2)
            for (int sk = -1; sk <= 1; sk += 2) {
                // The middle of one of the four edges parallel to axis i; the two signs choose
                // which. Three axes with four edges each cover all twelve.
                const glm::vec3 side = box.a + box.axes[j] * (box.half[j] * sj) + box.axes[k] * (box.half[k] * sk);
                const glm::vec3 along = box.axes[i] * box.half[i];
                best = std::min(best, RayCapsule(o, d, side - along, side + along, r));
            }
    }
    return best;
}

}  // namespace

Bounds Shape::bounds() const {
    Bounds result;
    switch (kind) {
        case Kind::Sphere:
            result.center = a;
            result.extents = glm::vec3(radius);
            break;
        case Kind::Capsule:
            result.SetMinMax(glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius));
            break;
        case Kind::Box:
            result.center = a;
            // Adds up how far each box axis reaches along the world axes. A cube with half size 1
            // turned 45 degrees about Z reaches about 1.414 in X and Y and 1 in Z.
            result.extents = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
            break;
    }
    return result;
}

glm::vec3 Shape::ClosestCorePoint(const glm::vec3& p) const {
    switch (kind) {
        case Kind::Sphere: return a;
        case Kind::Capsule: return ClosestOnSegment(p, a, b);
        case Kind::Box: return ClosestOnBox(p, *this);
    }
    return a;
}

Shape MakeSphere(const glm::vec3& centre, float radius) {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.a = centre;
    s.radius = radius;
    return s;
}

Shape MakeCapsule(const glm::vec3& from, const glm::vec3& to, float radius) {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.a = from;
    s.b = to;
    s.radius = radius;
    return s;
}

Shape MakeBox(const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& half) {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.a = centre;
    s.axes = axes;
    s.half = half;
    return s;
}

bool OverlapSphere(const Shape& s, const glm::vec3& centre, float radius) {
    // Compared as squares to spare a root; the equality makes exact touching count as overlap.
    const float reach = radius + s.coreRadius();
    return DistanceSq(centre, s.ClosestCorePoint(centre)) <= reach * reach;
}

bool Overlap(const Shape& s, const Shape& t) {
    using K = Shape::Kind;
    // The order of the cases matters: with spheres dealt with first, only capsules and boxes
    // remain, and the last line can rely on two boxes.
    if (s.kind == K::Sphere) return OverlapSphere(t, s.a, s.radius);
    if (t.kind == K::Sphere) return OverlapSphere(s, t.a, t.radius);
    if (s.kind == K::Capsule && t.kind == K::Capsule) {
        const float reach = s.radius + t.radius;
        return SegmentSegmentDistanceSq(s.a, s.b, t.a, t.b) <= reach * reach;
    }
    if (s.kind == K::Capsule) return SegmentBoxDistanceSq(s.a, s.b, t) <= s.radius * s.radius;
    if (t.kind == K::Capsule) return SegmentBoxDistanceSq(t.a, t.b, s) <= t.radius * t.radius;
    return BoxBox(s, t);
}

bool Sweep(const Shape& s, const glm::vec3& origin, const glm::vec3& direction, float radius, float maxDistance,
           SweepHit& hit) {
    // Must come before the ray tests: from a start in contact, the helpers could return 0 or a
    // miss, depending on the shape.
    if (OverlapSphere(s, origin, radius)) return false;
    const float reach = radius + s.coreRadius();
    float t = kMiss;
    glm::vec3 faceNormal(0.f);
    switch (s.kind) {
        case Shape::Kind::Sphere: t = RaySphere(origin, direction, s.a, reach); break;
        case Shape::Kind::Capsule: t = RayCapsule(origin, direction, s.a, s.b, reach); break;
        case Shape::Kind::Box:
            // With radius 0 the box is not grown, so the plain box test is enough and also
            // supplies the face normal used below.
            t = radius > 0.f ? RayRoundedBox(origin, direction, s, radius)
                             : RayBox(origin, direction, s.a, s.axes, s.half, &faceNormal);
            break;
    }
    if (!std::isfinite(t) || t > maxDistance) return false;
    const glm::vec3 centre = origin + direction * t;
    const glm::vec3 core = s.ClosestCorePoint(centre);
    glm::vec3 n = centre - core;
    const float len = glm::length(n);
    // The normal runs from the core to the sphere's centre. A ray that meets a box has both at the
    // same spot, so there is no direction to normalise; the entered face's normal is used instead,
    // or failing that the reversed direction.
    if (len > kEpsilon) n /= len;
    else n = s.kind == Shape::Kind::Box && faceNormal != glm::vec3(0.f) ? faceNormal : -direction;
    hit.distance = t;
    hit.normal = n;
    // Steps from the core out to the real surface. A 0.5 sphere coming along +X to a unit sphere
    // at the origin stops at x = -1.5 and touches at x = -1.
    hit.point = core + n * s.coreRadius();
    return true;
}

}  // namespace engine::physics
