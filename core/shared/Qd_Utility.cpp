/*
 * Implements independent static helpers that keep no state of their own; some also read the
 * engine's screen, physics or event system. The two pickers turn a screen point into a world point
 * or a ray, query physics and hand the hit object to the header's templates, which look for the
 * wanted component. The circle functions share one generator and differ only in plane and start
 * angle, and the box pattern shifts its points through GetNoiseAt.
 */
#include "core/shared/Qd_Utility.h"

#include <cmath>

#include <fmt/format.h>

#include "core/shared/QdTimer.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Qd {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr int kSuffixCount = 57;

// "", "k", "M", "B", "T", then "aa".."az", "ba".."bz".
std::string Suffix(int index) {
    // Index 5 leaves letters at 0 and gives "aa"; index 31 leaves 26, which splits into 1 and 0
    // and gives "ba".
    static const char* const named[] = {"", "k", "M", "B", "T"};
    if (index < 5) return named[index];
    const int letters = index - 5;
    return {static_cast<char>('a' + letters / 26), static_cast<char>('a' + letters % 26)};
}

glm::vec3 CirclePoint(const glm::vec3& center, float radius, float angle, bool flat) {
    const float c = std::cos(angle) * radius, s = std::sin(angle) * radius;
    return flat ? glm::vec3(center.x + c, center.y, center.z + s) : glm::vec3(center.x + c, center.y + s, center.z);
}

std::vector<glm::vec3> CirclePoints(const glm::vec3& center, float radius, int count, float start, bool flat) {
    std::vector<glm::vec3> points;
    if (count < 1) return points;
    points.reserve(static_cast<std::size_t>(count));
    // Dividing by count stops one step short of a full turn, so the first point is not repeated: 4
    // points from angle 0 lie at 0, 90, 180 and 270 degrees.
    const float step = kTwoPi / static_cast<float>(count);
    for (int k = 0; k < count; ++k)
        points.push_back(CirclePoint(center, radius, start + step * static_cast<float>(k), flat));
    return points;
}

}  // namespace

std::string Qd_Utility::FormatNumberWithSuffix(std::int64_t t) {
    double value = static_cast<double>(t);
    int i = 0;
    if (t >= 1000) {
        do {
            // Each pass divides by 1000 and cuts to one decimal: 1,500,000 becomes 1500, which is
            // above 999, then 1.5, giving "1.5M" with i = 2. The largest 64-bit value ends at i =
            // 6, far below the suffix limit.
            value = std::floor(value / 100.0) / 10.0;
            ++i;
        } while (i < kSuffixCount && value > 999.0);
    }
    const bool whole = std::abs(value - std::floor(value)) < static_cast<double>(0.1f);
    const std::string number = whole ? fmt::format("{}", value) : fmt::format("{:.1f}", value);
    return number + Suffix(i);
}

glm::vec3 Qd_Utility::GetMouseWorldPositionOnPlane(const glm::vec3& screenPosition, const engine::Camera* camera,
                                                   const glm::vec3& normal, const glm::vec3& planePos) {
    const engine::Ray ray = camera->ScreenPointToRay(screenPosition);
    const float length = glm::length(normal);
    // A near-zero normal becomes the zero vector, which makes d 0, so the ray's origin is returned
    // and nothing is divided by zero.
    const glm::vec3 n = length > 1e-5f ? normal / length : glm::vec3(0.f);
    const float d = glm::dot(ray.direction, n);
    // Solves dot(n, origin + direction * t) = dot(n, planePos) for t. A ray from z = -10 along +z
    // meets the plane z = 0 at (0 + 10) / 1 = 10. A negative result puts the point behind the
    // ray's origin.
    const float distance =
        engine::Mathf::Approximately(d, 0.f) ? 0.f : (glm::dot(n, planePos) - glm::dot(n, ray.origin)) / d;
    return ray.origin + ray.direction * distance;
}

glm::vec3 Qd_Utility::GetWorldPositionOnPlaneForward(const glm::vec3& screenPosition, const engine::Camera* camera) {
    return GetMouseWorldPositionOnPlane(screenPosition, camera, {0.f, 0.f, 1.f}, glm::vec3(0.f));
}

glm::vec3 Qd_Utility::GetWorldPositionOnPlaneDown(const glm::vec3& screenPosition, const engine::Camera* camera) {
    return GetMouseWorldPositionOnPlane(screenPosition, camera, {0.f, -1.f, 0.f}, glm::vec3(0.f));
}

engine::GameObject* Qd_Utility::PickOnPlane(const glm::vec3& mousePosition, const engine::Camera* camera, int layerMask,
                                            float radius) {
    const glm::vec3 point = GetWorldPositionOnPlaneForward(mousePosition, camera);
    // z is pinned to 0 so that rounding in the ray maths cannot move the sphere off the plane. Of
    // several hits the first one returned is taken, with no test for the nearest.
    const auto hits = engine::Physics::OverlapSphere({point.x, point.y, 0.f}, radius, layerMask);
    return hits.empty() ? nullptr : hits.front()->gameObject();
}

engine::GameObject* Qd_Utility::PickAlongRay(const glm::vec3& mousePosition, const engine::Camera* camera,
                                             int layerMask, float maxDistance, float radius) {
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(camera->ScreenPointToRay(mousePosition), radius, hit, maxDistance, layerMask))
        return nullptr;
    return hit.collider ? hit.collider->gameObject() : nullptr;
}

glm::vec3 Qd_Utility::GetCenterOfChildren(const engine::Transform* transform) {
    const int count = transform->childCount();
    if (count == 0) return glm::vec3(0.f);
    glm::vec3 sum(0.f);
    for (int i = 0; i < count; ++i) sum += transform->GetChild(i)->position();
    return sum / static_cast<float>(count);
}

void Qd_Utility::DestroyChildren(engine::Transform* transform) {
    // Counting down keeps the indices still to visit valid even if a destroyed child leaves the
    // list at once.
    for (int i = transform->childCount(); i-- > 0;) engine::Destroy(transform->GetChild(i)->gameObject());
}

glm::vec2 Qd_Utility::GetScreenAnchor(Qd_Anchor anchor) {
    // The origin is the bottom left and y grows upwards: on a 1920 x 1080 screen TopRight is
    // (1920, 1080), and Center, served by the default branch, is (960, 540).
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    switch (anchor) {
        case Qd_Anchor::Top: return {w * 0.5f, h};
        case Qd_Anchor::Bottom: return {w * 0.5f, 0.f};
        case Qd_Anchor::Right: return {w, h * 0.5f};
        case Qd_Anchor::Left: return {0.f, h * 0.5f};
        case Qd_Anchor::TopRight: return {w, h};
        case Qd_Anchor::TopLeft: return {0.f, h};
        case Qd_Anchor::BottomRight: return {w, 0.f};
        case Qd_Anchor::BottomLeft: return {0.f, 0.f};
        default: return {w * 0.5f, h * 0.5f};
    }
}

// Takes fractions of the screen, not pixels: (0.5, 1) is the middle of the top edge. Values
// outside 0 to 1 are not clamped.
glm::vec2 Qd_Utility::GetScreenAnchor(const glm::vec2& anchor) {
    return {anchor.x * static_cast<float>(engine::Screen::width()),
            anchor.y * static_cast<float>(engine::Screen::height())};
}

void Qd_Utility::KillAfter(engine::Object* target, float duration) { engine::Destroy(target, duration); }

void Qd_Utility::After(const engine::Object*, float duration, std::function<void()> callback, bool unscaledTime) {
    QdTimer::Create(duration, std::move(callback), unscaledTime, false);
}

std::vector<glm::vec3> Qd_Utility::GetCirclePoints2D(const glm::vec3& center, float radius, int pointsCount) {
    return CirclePoints(center, radius, pointsCount, 0.f, false);
}

std::vector<glm::vec3> Qd_Utility::GetCirclePoints3D(const glm::vec3& center, float radius, int pointsCount) {
    return CirclePoints(center, radius, pointsCount, 0.f, true);
}

std::vector<glm::vec3> Qd_Utility::GetCirclePoints2DWithAngle(const glm::vec3& center, float radius, int pointsCount,
                                                              float angle) {
    return CirclePoints(center, radius, pointsCount, angle, false);
}

std::vector<glm::vec3> Qd_Utility::EvaluatePointsBox(const glm::vec3& center, int width, int depth, float spread,
                                                     float noise, bool hollow) {
    std::vector<glm::vec3> points;
    const glm::vec3 middle(static_cast<float>(width) * 0.5f, 0.f, static_cast<float>(depth) * 0.5f);
    for (int x = 0; x < width; ++x)
        for (int z = 0; z < depth; ++z) {
            // Skips cells that touch none of the four edges: a hollow 4 x 4 grid keeps 12 of its
            // 16 points.
            if (hollow && x != 0 && z != 0 && x != width - 1 && z != depth - 1) continue;
            const glm::vec3 p =
                (glm::vec3(static_cast<float>(x), 0.f, static_cast<float>(z)) - middle + center) * spread;
            points.push_back(p + GetNoiseAt(p, noise));
        }
    return points;
}

float Qd_Utility::GetNoise(const glm::vec2& point) { return engine::Mathf::PerlinNoise(point.x, point.y); }

glm::vec3 Qd_Utility::GetNoiseAt(const glm::vec3& pos, float noise) {
    // The noise argument scales the sample position, not the size of the shift. One sample feeds
    // both x and z, so points move along the diagonal, and with noise 0 they all get the same
    // shift.
    const float n = engine::Mathf::PerlinNoise(pos.x * noise, pos.z * noise);
    return {n, 0.f, n};
}

bool Qd_Utility::IsOverUI() {
    const engine::EventSystem* system = engine::EventSystem::current();
    return system && system->IsPointerOverGameObject();
}

bool Qd_Utility::IsWithinRange(float value, float target, float range) { return std::abs(value - target) <= range; }

std::string Qd_Utility::FormatLabel(std::string_view label) {
    std::string result;
    result.reserve(label.size() + 8);
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        // Only ASCII capitals count, and testing i first keeps label[i - 1] in range. A run of
        // capitals stays together: "playerHP" becomes "player HP".
        if (i > 0 && upper(c) && !upper(label[i - 1]) && label[i - 1] != ' ') result.push_back(' ');
        result.push_back(c);
    }
    return result;
}

}  // namespace Qd
