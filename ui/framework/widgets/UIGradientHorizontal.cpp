/*
 * Builds a four-corner gradient mesh lazily. The setters compare new values with the stored ones
 * and mark the vertices dirty only on a real change; mesh() then rebuilds once, however many
 * setters ran before it.
 */
#include "ui/framework/widgets/UIGradientHorizontal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Sprite.h"
#include "platform/render/Material.h"

namespace Vexa::Game::UI::Shared {

namespace {

// Compares the squared distance over all four channels, so colours less than about 0.00001 apart
// count as equal.
bool ColorChanged(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = a - b;
    return glm::dot(d, d) >= 1e-10f;
}

// The tolerance is a millionth of the larger value, with a tiny floor so that it does not shrink
// to zero when both values are near zero.
bool FillChanged(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) > tolerance;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

void UIGradientHorizontal::SetLeftColor(const glm::vec4& value) {
    if (!ColorChanged(leftColor, value)) return;
    leftColor = value;
    SetVerticesDirty();
}

void UIGradientHorizontal::SetRightColor(const glm::vec4& value) {
    if (!ColorChanged(rightColor, value)) return;
    rightColor = value;
    SetVerticesDirty();
}

void UIGradientHorizontal::SetFillAmount(float value) {
    // Clamping comes before the comparison, so passing 1.7 when the stored amount is 1 causes no
    // rebuild.
    value = Clamp01(value);
    if (!FillChanged(fillAmount, value)) return;
    fillAmount = value;
    SetVerticesDirty();
}

void UIGradientHorizontal::SetColors(const glm::vec4& left, const glm::vec4& right) {
    if (!ColorChanged(leftColor, left) && !ColorChanged(rightColor, right)) return;
    leftColor = left;
    rightColor = right;
    SetVerticesDirty();
}

void UIGradientHorizontal::SetColorsAndFill(const glm::vec4& left, const glm::vec4& right, float fill) {
    fill = Clamp01(fill);
    if (!ColorChanged(leftColor, left) && !ColorChanged(rightColor, right) && !FillChanged(fillAmount, fill)) return;
    leftColor = left;
    rightColor = right;
    fillAmount = fill;
    SetVerticesDirty();
}

const UIGradientHorizontal::Mesh& UIGradientHorizontal::mesh() {
    if (_verticesDirty) {
        OnPopulateMesh(_mesh);
        _verticesDirty = false;
    }
    return _mesh;
}

void UIGradientHorizontal::OnPopulateMesh(Mesh& out) const {
    // Cleared before the early returns, so a missing or nearly flat rect leaves an empty mesh and
    // not the previous quad.
    out.Clear();
    const engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    const engine::Rect r = rt->rect();
    if (r.width < 0.01f || r.height < 0.01f) return;
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};  // uMin, vMin, uMax, vMax
    if (const engine::Sprite* s = activeSprite();
        s && s->texture && s->texture->width() > 0 && s->texture->height() > 0) {
        const float w = static_cast<float>(s->texture->width());
        const float h = static_cast<float>(s->texture->height());
        // The sprite's pixel rect is divided by the texture size: x 64 and width 32 in a texture
        // 256 wide give u from 0.25 to 0.375.
        uv = {s->rect.x / w, s->rect.y / h, (s->rect.x + s->rect.width) / w, (s->rect.y + s->rect.height) / h};
    }
    // With a left channel of 1, a right channel of 0 and a fill of 0.25, the right edge gets 0.75.
    const glm::vec4 fillColor = leftColor + (rightColor - leftColor) * Clamp01(fillAmount);
    out.vertices = {
        {{r.x, r.y + r.height}, leftColor, {uv.x, uv.y}},
        {{r.x + r.width, r.y + r.height}, fillColor, {uv.z, uv.y}},
        {{r.x + r.width, r.y}, fillColor, {uv.z, uv.w}},
        {{r.x, r.y}, leftColor, {uv.x, uv.w}},
    };
    // The corners go round the rect, so the two triangles share the diagonal from 0 to 2.
    out.indices = {0, 1, 2, 2, 3, 0};
}

}  // namespace Vexa::Game::UI::Shared
