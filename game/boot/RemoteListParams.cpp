#include "game/boot/RemoteListParams.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_AdUnits.h"
#include "data/shop/DB_OfferPopupSettings.h"
#include "data/shop/DB_TestDevices.h"
#include "data/skills/DB_SkillDamageConfig.h"
#include "data/world/DB_GateConfig.h"
#include "game/boot/RemoteParameters.h"

namespace Vexa::Core::Data::Remote {
namespace {

using Core::Utilities::LogSystem;
using nlohmann::json;
using ojson = nlohmann::ordered_json;

const json* Member(const json& item, std::string_view name) {
    auto it = item.find(std::string(name));
    return it == item.end() ? nullptr : &*it;
}

bool SameIdfa(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

DB_AdSettings* DefaultAdSettings() { return DB_AdSettings::GetEntity(std::string_view("Default")); }

void Warn(std::string_view text) { LogSystem::LogWarning(RemoteParam::LOG_KEY, text); }

// Writes a member of a listed row unless its meaning does not allow the value; then the row
// keeps its value and the refusal is logged by group, row and member.
template <typename TRow, typename T>
void SetInRange(std::string_view group, TRow* row, std::string_view member, T value, eRange range,
                T (TRow::*get)() const, void (TRow::*set)(T)) {
    const std::string why = RangeProblem(range, static_cast<double>(value));
    if (why.empty()) {
        (row->*set)(value);
        return;
    }
    Warn(fmt::format("[{}] '{}' {} {} refused: it {}; {} stays", group, row->name(), member, value, why, (row->*get)()));
}

}  // namespace

// Each Read* below fills a whole list from the text before any row is touched.
#define VEXA_READ(dto, member, reader) \
    if (const json* v = Member(item, #member)) dto.member = reader(*v, #member)

tabledb::Row* AdUnitsParam::Entity() const { return DefaultAdSettings(); }

void AdUnitsParam::Apply(std::string_view raw) {
    Units.clear();
    const json root = ParseObject(raw);
    for (const json& item : ReadList(root, "Units")) {
        AdUnitDto dto;
        VEXA_READ(dto, name, ReadText);
        VEXA_READ(dto, UnitType, ReadInt);
        VEXA_READ(dto, IOSId, ReadText);
        VEXA_READ(dto, DRDId, ReadText);
        VEXA_READ(dto, IsActive, ReadBool);
        Units.push_back(dto);
    }
    DB_AdSettings* owner = DefaultAdSettings();
    if (!owner) throw std::runtime_error("[AdUnits] the settings row \"Default\" is missing");

    auto nested = [owner](DB_AdUnits* u) { return u->AdSettings() == owner; };
    int removed = 0;
    for (DB_AdUnits* unit : DB_AdUnits::FindEntities(nested)) {
        const bool listed = std::any_of(Units.begin(), Units.end(), [&](const AdUnitDto& d) { return d.name == unit->name(); });
        if (listed) continue;
        DB_AdUnits::MetaDefault()->DeleteRow(unit);
        ++removed;
    }
    for (const AdUnitDto& dto : Units) {
        DB_AdUnits* unit = DB_AdUnits::FindEntity([&](DB_AdUnits* u) { return nested(u) && u->name() == dto.name; });
        if (!unit) unit = DB_AdUnits::NewEntity(owner);
        unit->Setname(dto.name);
        unit->SetUnitType(static_cast<eAdUnitType>(dto.UnitType));
        unit->SetIOSId(dto.IOSId);
        unit->SetDRDId(dto.DRDId);
        unit->SetIsActive(dto.IsActive);
    }
    if (removed > 0) LogSystem::Log(LOG_KEY, "[AdUnits] removed " + std::to_string(removed) + " unit(s) absent from remote list");
}

std::string AdUnitsParam::Export() {
    Units.clear();
    ojson list = ojson::array();
    DB_AdSettings* owner = DefaultAdSettings();
    for (DB_AdUnits* u : DB_AdUnits::FindEntities([owner](DB_AdUnits* u) { return owner && u->AdSettings() == owner; })) {
        Units.push_back({u->name(), static_cast<std::int32_t>(u->UnitType()), u->IOSId(), u->DRDId(), u->IsActive()});
        list.push_back(ojson{{"name", u->name()}, {"UnitType", static_cast<std::int32_t>(u->UnitType())},
                             {"IOSId", u->IOSId()}, {"DRDId", u->DRDId()}, {"IsActive", u->IsActive()}});
    }
    return ToCompactJson(ojson{{"Units", list}});
}

void CurrencyParam::Apply(std::string_view raw) {
    Balances.clear();
    Regens.clear();
    const json root = ParseObject(raw);
    for (const json& item : ReadList(root, "Balances")) {
        BalanceDto dto;
        VEXA_READ(dto, name, ReadText);
        VEXA_READ(dto, Amount, ReadLong);
        Balances.push_back(dto);
    }
    for (const json& item : ReadList(root, "Regens")) {
        RegenDto dto;
        VEXA_READ(dto, balance, ReadText);
        VEXA_READ(dto, MaxBalance, ReadLong);
        VEXA_READ(dto, CycleDuration, ReadFloat);
        VEXA_READ(dto, AmountPerCycle, ReadLong);
        Regens.push_back(dto);
    }

    if (!Balances.empty() && RemoteParameters::PlayerSaveExisted()) {
        LogSystem::Log(LOG_KEY, "[Currency] the player has saved progress; remote starting balances not applied");
    } else {
        for (const BalanceDto& dto : Balances) {
            DB_CurrencyBalance* balance = dto.name.empty() ? nullptr : DB_CurrencyBalance::GetEntity(std::string_view(dto.name));
            if (!balance) {
                Warn("[Currency] unknown balance '" + dto.name + "', skipped");
                continue;
            }
            if (dto.Amount < 0) {
                Warn(fmt::format("[Currency] Balances '{}' Amount {} refused: a balance must not be below 0; {} stays",
                                 dto.name, dto.Amount, balance->Amount()));
                continue;
            }
            balance->SetAmount(dto.Amount);
        }
    }
    for (const RegenDto& dto : Regens) {
        DB_CurrencyRegeneration* regen = DB_CurrencyRegeneration::FindEntity(
            [&](DB_CurrencyRegeneration* r) { return r->Balance() && r->Balance()->name() == dto.balance; });
        if (!regen) {
            Warn("[Currency] no regen for balance '" + dto.balance + "', skipped");
            continue;
        }
        const auto refuse = [&](std::string_view member, const std::string& value, std::string_view rule,
                                const std::string& kept) {
            Warn(fmt::format("[Currency] Regens '{}' {} {} refused: it {}; {} stays", dto.balance, member, value, rule,
                             kept));
        };
        if (dto.MaxBalance < 0)
            refuse("MaxBalance", std::to_string(dto.MaxBalance), "must not be below 0", std::to_string(regen->MaxBalance()));
        else
            regen->SetMaxBalance(dto.MaxBalance);
        if (!(dto.CycleDuration > 0.f))
            refuse("CycleDuration", fmt::format("{}", dto.CycleDuration), "must be above 0 s",
                   fmt::format("{}", regen->CycleDuration()));
        else
            regen->SetCycleDuration(dto.CycleDuration);
        if (dto.AmountPerCycle < 0)
            refuse("AmountPerCycle", std::to_string(dto.AmountPerCycle), "must not be below 0",
                   std::to_string(regen->AmountPerCycle()));
        else
            regen->SetAmountPerCycle(dto.AmountPerCycle);
    }
}

std::string CurrencyParam::Export() {
    Balances.clear();
    Regens.clear();
    ojson balances = ojson::array();
    ojson regens = ojson::array();
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* b) {
        Balances.push_back({b->name(), b->Amount()});
        balances.push_back(ojson{{"name", b->name()}, {"Amount", b->Amount()}});
    });
    DB_CurrencyRegeneration::ForEachEntity([&](DB_CurrencyRegeneration* r) {
        const std::string name = r->Balance() ? r->Balance()->name() : std::string();
        Regens.push_back({name, r->MaxBalance(), r->CycleDuration(), r->AmountPerCycle()});
        regens.push_back(ojson{{"balance", name}, {"MaxBalance", r->MaxBalance()}, {"CycleDuration", r->CycleDuration()},
                               {"AmountPerCycle", r->AmountPerCycle()}});
    });
    return ToCompactJson(ojson{{"Balances", balances}, {"Regens", regens}});
}

void OfferPopupParam::Apply(std::string_view raw) {
    Popups.clear();
    const json root = ParseObject(raw);
    for (const json& item : ReadList(root, "Popups")) {
        PopupDto dto;
        VEXA_READ(dto, name, ReadText);
        VEXA_READ(dto, IsEnabled, ReadBool);
        VEXA_READ(dto, IsShowOnStart, ReadBool);
        VEXA_READ(dto, TriggerLevel, ReadInt);
        VEXA_READ(dto, LoopLevel, ReadInt);
        Popups.push_back(dto);
    }
    for (const PopupDto& dto : Popups) {
        DB_OfferPopupSettings* row = dto.name.empty() ? nullptr : DB_OfferPopupSettings::GetEntity(std::string_view(dto.name));
        if (!row) {
            Warn("[OfferPopup] no popup named '" + dto.name + "', skipped");
            continue;
        }
        row->SetIsEnabled(dto.IsEnabled);
        row->SetIsShowOnStart(dto.IsShowOnStart);
        SetInRange("OfferPopup", row, "TriggerLevel", dto.TriggerLevel, eRange::NotNegative,
                   &DB_OfferPopupSettings::TriggerLevel, &DB_OfferPopupSettings::SetTriggerLevel);
        SetInRange("OfferPopup", row, "LoopLevel", dto.LoopLevel, eRange::NotNegative, &DB_OfferPopupSettings::LoopLevel,
                   &DB_OfferPopupSettings::SetLoopLevel);
    }
}

std::string OfferPopupParam::Export() {
    Popups.clear();
    ojson list = ojson::array();
    DB_OfferPopupSettings::ForEachEntity([&](DB_OfferPopupSettings* r) {
        Popups.push_back({r->name(), r->IsEnabled(), r->IsShowOnStart(), r->TriggerLevel(), r->LoopLevel()});
        list.push_back(ojson{{"name", r->name()}, {"IsEnabled", r->IsEnabled()}, {"IsShowOnStart", r->IsShowOnStart()},
                             {"TriggerLevel", r->TriggerLevel()}, {"LoopLevel", r->LoopLevel()}});
    });
    return ToCompactJson(ojson{{"Popups", list}});
}

void GateConfigParam::Apply(std::string_view raw) {
    Configs.clear();
    const json root = ParseObject(raw);
    for (const json& item : ReadList(root, "Configs")) {
        GateConfigDto dto;
        VEXA_READ(dto, name, ReadText);
        VEXA_READ(dto, Exponent, ReadFloat);
        Configs.push_back(dto);
    }
    for (const GateConfigDto& dto : Configs) {
        DB_GateConfig* row = dto.name.empty() ? nullptr : DB_GateConfig::GetEntity(std::string_view(dto.name));
        if (!row) {
            Warn("[GateConfig] no config named '" + dto.name + "', skipped");
            continue;
        }
        row->SetExponent(dto.Exponent);
    }
}

std::string GateConfigParam::Export() {
    Configs.clear();
    ojson list = ojson::array();
    DB_GateConfig::ForEachEntity([&](DB_GateConfig* r) {
        Configs.push_back({r->name(), r->Exponent()});
        list.push_back(ojson{{"name", r->name()}, {"Exponent", r->Exponent()}});
    });
    return ToCompactJson(ojson{{"Configs", list}});
}

void SkillDamageConfigParam::Apply(std::string_view raw) {
    Configs.clear();
    const json root = ParseObject(raw);
    for (const json& item : ReadList(root, "Configs")) {
        SkillDamageDto dto;
        VEXA_READ(dto, name, ReadText);
        VEXA_READ(dto, CollectMult, ReadFloat);
        VEXA_READ(dto, GateMult, ReadFloat);
        VEXA_READ(dto, EndMult, ReadFloat);
        VEXA_READ(dto, DoTMult, ReadFloat);
        VEXA_READ(dto, DoTDuration, ReadFloat);
        VEXA_READ(dto, DoTTick, ReadFloat);
        VEXA_READ(dto, AOEMult, ReadFloat);
        VEXA_READ(dto, AOERadius, ReadFloat);
        Configs.push_back(dto);
    }
    for (const SkillDamageDto& dto : Configs) {
        DB_SkillDamageConfig* row = dto.name.empty() ? nullptr : DB_SkillDamageConfig::GetEntity(std::string_view(dto.name));
        if (!row) {
            Warn("[SkillDamage] no config named '" + dto.name + "', skipped");
            continue;
        }
        row->SetCollectMult(dto.CollectMult);
        row->SetGateMult(dto.GateMult);
        row->SetEndMult(dto.EndMult);
        row->SetDoTMult(dto.DoTMult);
        SetInRange("SkillDamage", row, "DoTDuration", dto.DoTDuration, eRange::NotNegative,
                   &DB_SkillDamageConfig::DoTDuration, &DB_SkillDamageConfig::SetDoTDuration);
        SetInRange("SkillDamage", row, "DoTTick", dto.DoTTick, eRange::Positive, &DB_SkillDamageConfig::DoTTick,
                   &DB_SkillDamageConfig::SetDoTTick);
        row->SetAOEMult(dto.AOEMult);
        SetInRange("SkillDamage", row, "AOERadius", dto.AOERadius, eRange::NotNegative,
                   &DB_SkillDamageConfig::AOERadius, &DB_SkillDamageConfig::SetAOERadius);
    }
}

std::string SkillDamageConfigParam::Export() {
    Configs.clear();
    ojson list = ojson::array();
    DB_SkillDamageConfig::ForEachEntity([&](DB_SkillDamageConfig* r) {
        Configs.push_back({r->name(), r->CollectMult(), r->GateMult(), r->EndMult(), r->DoTMult(), r->DoTDuration(),
                           r->DoTTick(), r->AOEMult(), r->AOERadius()});
        list.push_back(ojson{{"name", r->name()}, {"CollectMult", r->CollectMult()}, {"GateMult", r->GateMult()},
                             {"EndMult", r->EndMult()}, {"DoTMult", r->DoTMult()}, {"DoTDuration", r->DoTDuration()},
                             {"DoTTick", r->DoTTick()}, {"AOEMult", r->AOEMult()}, {"AOERadius", r->AOERadius()}});
    });
    return ToCompactJson(ojson{{"Configs", list}});
}

void TestDevicesParam::Apply(std::string_view raw) {
    Devices.clear();
    const json root = ParseObject(raw);
    for (const json& item : ReadList(root, "Devices")) {
        TestDeviceDto dto;
        VEXA_READ(dto, name, ReadText);
        VEXA_READ(dto, IDFA, ReadText);
        Devices.push_back(dto);
    }
    const auto stale = DB_TestDevices::FindEntities([&](DB_TestDevices* r) {
        return std::none_of(Devices.begin(), Devices.end(), [&](const TestDeviceDto& d) { return SameIdfa(d.IDFA, r->IDFA()); });
    });
    for (DB_TestDevices* row : stale) DB_TestDevices::MetaDefault()->DeleteRow(row);
    for (const TestDeviceDto& dto : Devices) {
        if (dto.IDFA.empty()) continue;
        DB_TestDevices* row = DB_TestDevices::FindEntity([&](DB_TestDevices* r) { return SameIdfa(r->IDFA(), dto.IDFA); });
        if (!row) row = DB_TestDevices::NewEntity();
        row->Setname(dto.name);
        row->SetIDFA(dto.IDFA);
    }
    if (!stale.empty())
        LogSystem::Log(LOG_KEY, "[TestDevices] removed " + std::to_string(stale.size()) + " device(s) absent from remote list");
}

std::string TestDevicesParam::Export() {
    Devices.clear();
    ojson list = ojson::array();
    DB_TestDevices::ForEachEntity([&](DB_TestDevices* r) {
        Devices.push_back({r->name(), r->IDFA()});
        list.push_back(ojson{{"name", r->name()}, {"IDFA", r->IDFA()}});
    });
    return ToCompactJson(ojson{{"Devices", list}});
}

#undef VEXA_READ

}  // namespace Vexa::Core::Data::Remote
