// The engine materials the tables name, one colour family per era and per rarity.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "content/prefabs/WorldFamilies.h"
#include "content/prefabs/WorldTemplate.h"
#include "platform/engine/Resources.h"
#include "platform/render/Material.h"
#include "platform/tabledb/Fields.h"
#include "platform/tabledb/Value.h"

namespace content {
namespace {

// The tint is a base colour that RegisterWorldMaterials brightens or darkens for each surface, so
// one edit here shifts the era's road, platform, gate, mud and fog together.
struct EraLook {
    const char* era;
    glm::vec4 tint;
};

// The names must match kEraNames, since the road builders join those to the same prefixes; a
// mismatch leaves their models with no material, as AddModel skips a null one.
constexpr EraLook kEraLooks[] = {
    {"stone", {0.55f, 0.52f, 0.48f, 1.f}},  {"bronze", {0.72f, 0.48f, 0.24f, 1.f}},
    {"iron", {0.45f, 0.48f, 0.52f, 1.f}},   {"steam", {0.60f, 0.42f, 0.30f, 1.f}},
    {"atomic", {0.40f, 0.70f, 0.35f, 1.f}}, {"orbital", {0.30f, 0.40f, 0.75f, 1.f}},
};

struct RarityLook {
    const char* rarity;
    glm::vec4 light;
};

constexpr RarityLook kRarityLooks[] = {
    {"base", {0.80f, 0.80f, 0.80f, 1.f}},      {"common", {0.45f, 0.80f, 0.40f, 1.f}},
    {"rare", {0.35f, 0.55f, 0.95f, 1.f}},      {"epic", {0.70f, 0.40f, 0.90f, 1.f}},
    {"legendary", {0.98f, 0.70f, 0.20f, 1.f}},
};

// The material's own name is the part after the last slash; with no slash rfind gives npos, which
// wraps to 0 on adding 1 and keeps the whole name.
void Add(const std::string& name, const char* shader, const glm::vec4& color, const char* colorProperty = "_Color") {
    auto material = std::make_shared<engine::Material>(shader);
    material->SetName(name.substr(name.rfind('/') + 1));
    material->SetColor(colorProperty, color);
    // A material tinted through another property, such as the fog's, gets the same colour through
    // the plain setter too.
    if (std::string_view(colorProperty) != "_Color") material->SetColor(color);
    engine::Resources::Register<engine::Material>(name, std::move(material));
}

// Alpha is kept and nothing is clamped: the orbital blue 0.75 at 1.4 gives 1.05.
glm::vec4 Scaled(const glm::vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

void RegisterWorldMaterials() {
    // The pointer is returned untyped, so a reader of this kind must treat it as an
    // engine::Material.
    tabledb::AssetField::SetLoader(tabledb::AssetKind::Material, [](std::string_view path) -> void* {
        return engine::Resources::Load<engine::Material>(path);
    });
    for (const EraLook& look : kEraLooks) {
        const std::string era = look.era;
        // The road is the era's colour darkened, so the squad, the numbers and the labels in the
        // world stand out against it.
        Add("Materials/path_" + era, "Vexa/Road", Scaled(look.tint, 0.55f));
        Add("Materials/skill_platform_" + era, "Vexa/Road", Scaled(look.tint, 1.2f));
        Add("Materials/gate_body_" + era, "Vexa/Character", Scaled(look.tint, 0.8f));
        Add("Materials/mud_" + era, "Vexa/Road", Scaled(look.tint, 0.5f));
        Add("Materials/fog_" + era, "Vexa/Road", Scaled(look.tint, 1.4f), "_FogColor");
    }
    // A landed stick piece flashes white and fades back to this.
    Add("Materials/stick_piece", "Vexa/Character", {0.62f, 0.42f, 0.22f, 1.f});
    const glm::vec4 water{0.25f, 0.60f, 0.95f, 1.f};
    const glm::vec4 weapon{0.95f, 0.45f, 0.25f, 1.f};
    for (int level = 1; level <= 4; ++level) {
        // Levels 1 to 4 give 0.8, 0.9, 1.0 and 1.1, so level 3 shows the base colour.
        const float f = 0.7f + 0.1f * static_cast<float>(level);
        Add("Materials/gate_canvas_water_" + std::to_string(level), "Vexa/UI", Scaled(water, f));
        Add("Materials/gate_canvas_weapon_" + std::to_string(level), "Vexa/UI", Scaled(weapon, f));
    }
    for (const RarityLook& look : kRarityLooks) {
        const std::string rarity = look.rarity;
        Add("Materials/rail_" + rarity + "_light", "Vexa/Road", look.light);
        // The dark rail is derived from the light one: base goes from 0.80 to 0.48.
        Add("Materials/rail_" + rarity + "_dark", "Vexa/Road", Scaled(look.light, 0.6f));
    }
}

}  // namespace content
