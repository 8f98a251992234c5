// The placed level objects of a layout: a copy of the kind's template with the layout's params
// written to the fields they name.
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "content/layouts/LevelLayoutParts.h"
#include "data/world/DB_LevelObject.h"
#include "game/track/CurrencyCollectibleController.h"
#include "game/track/GateController.h"
#include "game/track/GateGenerator.h"
#include "game/track/GiantController.h"
#include "game/track/ObstacleController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace content {
namespace {

using Vexa::Game::Components::Gates::GateController;
using Vexa::Game::Components::Gates::GateGenerator;
using Vexa::Game::Components::Giant::GiantController;
using Vexa::Game::Components::Obstacles::ObstacleController;

// A giant's hand troops fall at evenly spaced health fractions, highest first: 3 troops fall at
// 0.75, 0.5 and 0.25.
void SetTroops(GiantController& giant, int troops) {
    // The template's own thresholds go first, so zero troops leaves the list empty.
    giant.healthDropThresholds.clear();
    // Dividing by troops + 1 keeps each threshold strictly between 0 and 1: a single troop falls
    // at 0.5, never at full or zero health.
    for (int i = 1; i <= troops; ++i)
        giant.healthDropThresholds.push_back(1.f - static_cast<float>(i) / static_cast<float>(troops + 1));
}

// One param key of one component: Apply writes a finite number to the field and says whether
// the value was usable; nullptr when the object has no such component.
struct ParamField {
    std::string_view key;
    // Must return true before apply is called on the same object, because the setters use the
    // component without a null test.
    bool (*applies)(engine::GameObject&);
    // A false return means the value was refused and the field still holds what the template gave
    // it.
    bool (*apply)(engine::GameObject&, double);
};

template <typename C>
bool Has(engine::GameObject& object) {
    return object.GetComponent<C>() != nullptr;
}

// The field is a template argument, so each instance is a plain function that fits
// ParamField::apply. Zero is accepted; the negated comparison also refuses NaN.
template <typename C, float C::*Field>
bool SetNonNegative(engine::GameObject& object, double value) {
    if (!(value >= 0.0)) return false;
    object.GetComponent<C>()->*Field = static_cast<float>(value);
    return true;
}

// Like SetNonNegative, but zero is refused too, so a health of 0 keeps the template's maxHealth.
template <typename C, float C::*Field>
bool SetPositive(engine::GameObject& object, double value) {
    if (!(value > 0.0)) return false;
    object.GetComponent<C>()->*Field = static_cast<float>(value);
    return true;
}

// More troops than a giant could hold in its hands is a typo, not a level.
constexpr double kMaxGiantTroops = 64.0;

bool SetGiantTroops(engine::GameObject& object, double value) {
    // Whole numbers from 0 to 64 pass; 2.5 and 65 do not. The range is checked before the cast, so
    // the conversion to int cannot overflow.
    if (!(value >= 0.0) || value != std::floor(value) || value > kMaxGiantTroops) return false;
    SetTroops(*object.GetComponent<GiantController>(), static_cast<int>(value));
    return true;
}

// The giant's number in its level: its giant-hunt health multiplier and its first weave.
bool SetGiantIndex(engine::GameObject& object, double value) {
    // The index shares the troop limit, so it also runs from 0 to 64.
    if (!(value >= 0.0) || value != std::floor(value) || value > kMaxGiantTroops) return false;
    object.GetComponent<GiantController>()->giantIndex = static_cast<int>(value);
    return true;
}

// A key may have several rows, one per component that understands it: "health" reaches an obstacle
// or a giant depending on what the object carries. A param without a row here is reported as
// unknown.
const ParamField kParamFields[] = {
    {"currentValue", &Has<GateController>, &SetNonNegative<GateController, &GateController::currentValue>},
    {"currentValue", &Has<GateGenerator>, &SetNonNegative<GateGenerator, &GateGenerator::currentValue>},
    {"health", &Has<ObstacleController>, &SetPositive<ObstacleController, &ObstacleController::maxHealth>},
    {"health", &Has<GiantController>, &SetPositive<GiantController, &GiantController::maxHealth>},
    {"troops", &Has<GiantController>, &SetGiantTroops},
    {"index", &Has<GiantController>, &SetGiantIndex},
};

void ApplyParams(const LayoutObject& object, engine::GameObject& placed) {
    // Kept across calls, so a bad key is reported once per kind, however many objects of that kind
    // are placed.
    static std::set<std::pair<std::string, std::string>> warned;
    if (!object.params.is_object()) {
        if (warned.insert({object.kind, "<params>"}).second)
            engine::Debug::LogError("LevelLayouts: the params of a '" + object.kind +
                                    "' must be an object; the template's values are kept.");
        return;
    }
    for (const auto& [key, value] : object.params.items()) {
        bool known = false;
        bool applied = false;
        // The loop does not stop at the first match: an object with two matching components gets
        // the value in both.
        for (const ParamField& field : kParamFields) {
            if (field.key != key || !field.applies(placed)) continue;
            known = true;
            // The type test comes first because converting a non-number would throw; a string such
            // as "5" therefore counts as unusable.
            if (value.is_number() && std::isfinite(value.get<double>()) && field.apply(placed, value.get<double>()))
                applied = true;
        }
        if (!known) {
            if (warned.insert({object.kind, key}).second)
                engine::Debug::LogWarning("LevelLayouts: param '" + key + "' of a '" + object.kind +
                                          "' names no field of its template; it is ignored.");
        } else if (!applied) {
            // Logged for every object, unlike the unknown key, since the value and its z belong to
            // one placement. It is reached only when no matching component accepted the value.
            engine::Debug::LogError(
                fmt::format("LevelLayouts: param '{}' of a '{}' at z {} has the unusable value {}; "
                            "the template's value is kept.",
                            key, object.kind, object.z, value.dump()));
        }
    }
}

// A gate generator standing for a gate of the row's kind; none when the kind is not a gate.
engine::GameObject* PlaceGateGenerator(const LayoutObject& object, DB_LevelObject* row, engine::Transform* items) {
    engine::GameObject* prefab = row != nullptr ? row->Prefab() : nullptr;
    if (prefab == nullptr || prefab->GetComponent<GateController>() == nullptr) {
        engine::Debug::LogError("LevelLayouts: a generator stands only for a gate; the '" + object.kind + "' at z " +
                                fmt::format("{}", object.z) + " is placed as itself.");
        // Null sends PlaceObject on to its ordinary template path.
        return nullptr;
    }
    engine::GameObject* placed = engine::GameObject::Create(object.kind, items);
    auto* generator = placed->AddComponent<GateGenerator>();
    generator->container = engine::GameObject::Create("Container", placed->transform())->transform();
    generator->levelObjectPrefab = row;
    // Runs after AddComponent because the table looks for components on the object: "currentValue"
    // lands on the generator here, not on the gate prefab.
    ApplyParams(object, *placed);
    return placed;
}

}  // namespace

// Tries a generator if asked for, then the kind's prefab, then an empty object, so a layout entry
// with an unknown kind still gets a named object at its place.
engine::GameObject* PlaceObject(const LayoutObject& object, engine::Transform* items) {
    static std::set<std::string> warnedKinds;
    DB_LevelObject* row = DB_LevelObject::GetEntity(object.kind);
    if (object.generator) {
        if (engine::GameObject* placed = PlaceGateGenerator(object, row, items)) {
            placed->transform()->SetLocalPosition({object.x, 0.f, object.z});
            return placed;
        }
    }
    engine::GameObject* prefab = row != nullptr ? row->Prefab() : nullptr;
    engine::GameObject* placed = prefab != nullptr ? engine::Instantiate(prefab, items) : nullptr;
    if (placed == nullptr) {
        if (warnedKinds.insert(object.kind).second)
            engine::Debug::LogWarning(
                "LevelLayouts: no prefab for level object kind '" + object.kind +
                "'; it is placed as an empty object. Register the prefab its LevelObject row names.");
        placed = engine::GameObject::Create(object.kind, items);
    } else {
        placed->SetName(object.kind);
        ApplyParams(object, *placed);
    }
    // Set after instantiation, so the layout's x and z replace the template's own position; the
    // height is always 0 relative to the items root.
    placed->transform()->SetLocalPosition({object.x, 0.f, object.z});
    return placed;
}

}  // namespace content
