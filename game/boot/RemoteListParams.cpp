/*
 * Turns the JSON text of remote groups into table rows and back. Apply clears the group's record
 * list, reads the text into records through a member table, and only then touches rows, so a read
 * that throws changes no row. Export refills the same list from the rows and writes it through the
 * same member table, which keeps the names of both directions equal. Unknown names and values out
 * of range are mostly refused one by one with a warning, while the rest of the list still applies.
 */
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

// A missing member gives null, and so does any name when the item is not a JSON object, because
// find then returns end(). A member present with the value null is still returned, and the reader
// has to deal with it.
const json* FindMember(const json& item, std::string_view name) {
    auto it = item.find(std::string(name));
    return it == item.end() ? nullptr : &*it;
}

// Compares without regard to letter case. The size test comes first because std::equal with three
// iterators would otherwise read past a shorter b; the unsigned char parameters keep toupper
// within its allowed range. Two empty texts count as the same.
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
    // Going through double lets one range check serve both the integer levels and the float
    // durations; 32-bit integers and floats convert without loss.
    const std::string why = RangeProblem(range, static_cast<double>(value));
    if (why.empty()) {
        (row->*set)(value);
        return;
    }
    Warn(
        fmt::format("[{}] '{}' {} {} refused: it {}; {} stays", group, row->name(), member, value, why, (row->*get)()));
}

using AdUnitDto = AdUnitsParam::AdUnitDto;
using BalanceDto = CurrencyParam::BalanceDto;
using RegenDto = CurrencyParam::RegenDto;
using PopupDto = OfferPopupParam::PopupDto;
using GateConfigDto = GateConfigParam::GateConfigDto;
using SkillDamageDto = SkillDamageConfigParam::SkillDamageDto;
using TestDeviceDto = TestDevicesParam::TestDeviceDto;

// The members of each list's records, in the order they are exported.
template <typename TDto>
using M = RemoteListParam::Member<TDto>;

// The quoted names are the JSON keys for reading as well as writing. After a rename here, text
// with the old key no longer reaches the field, which silently keeps its default: a unit listed
// without a readable IsActive is written as inactive.
constexpr M<AdUnitDto> kAdUnit[] = {{"name", &AdUnitDto::name},
                                    {"UnitType", &AdUnitDto::UnitType},
                                    {"IOSId", &AdUnitDto::IOSId},
                                    {"DRDId", &AdUnitDto::DRDId},
                                    {"IsActive", &AdUnitDto::IsActive}};
constexpr M<BalanceDto> kBalance[] = {{"name", &BalanceDto::name}, {"Amount", &BalanceDto::Amount}};
// Defaults matter for absent members: a missing MaxBalance or AmountPerCycle is read as 0, which
// Apply accepts and writes, while a missing CycleDuration is also 0 but gets refused there.
constexpr M<RegenDto> kRegen[] = {{"balance", &RegenDto::balance},
                                  {"MaxBalance", &RegenDto::MaxBalance},
                                  {"CycleDuration", &RegenDto::CycleDuration},
                                  {"AmountPerCycle", &RegenDto::AmountPerCycle}};
constexpr M<PopupDto> kPopup[] = {{"name", &PopupDto::name},
                                  {"IsEnabled", &PopupDto::IsEnabled},
                                  {"IsShowOnStart", &PopupDto::IsShowOnStart},
                                  {"TriggerLevel", &PopupDto::TriggerLevel},
                                  {"LoopLevel", &PopupDto::LoopLevel}};
constexpr M<GateConfigDto> kGateConfig[] = {{"name", &GateConfigDto::name}, {"Exponent", &GateConfigDto::Exponent}};
// An absent multiplier is read as 0 and written to the row as 0, so a remote record has to carry
// all multipliers and not just the changed ones.
constexpr M<SkillDamageDto> kSkillDamage[] = {
    {"name", &SkillDamageDto::name},          {"CollectMult", &SkillDamageDto::CollectMult},
    {"GateMult", &SkillDamageDto::GateMult},  {"EndMult", &SkillDamageDto::EndMult},
    {"DoTMult", &SkillDamageDto::DoTMult},    {"DoTDuration", &SkillDamageDto::DoTDuration},
    {"DoTTick", &SkillDamageDto::DoTTick},    {"AOEMult", &SkillDamageDto::AOEMult},
    {"AOERadius", &SkillDamageDto::AOERadius}};
constexpr M<TestDeviceDto> kTestDevice[] = {{"name", &TestDeviceDto::name}, {"IDFA", &TestDeviceDto::IDFA}};

}  // namespace

// A whole list is read from the text before any row is touched.
template <typename TDto>
std::vector<TDto> RemoteListParam::ReadRecords(const json& root, std::string_view listKey,
                                               std::span<const Member<TDto>> members) const {
    std::vector<TDto> records;
    for (const json& item : ReadList(root, listKey)) {
        TDto dto;
        // The field's C++ type decides how the JSON value is read: visit unpacks the member
        // pointer, and overload resolution picks the matching ReadInto. A new field type needs
        // both an alternative in Member's variant and a ReadInto overload.
        for (const Member<TDto>& m : members)
            if (const json* v = FindMember(item, m.name))
                std::visit([&](auto field) { ReadInto(*v, m.name, dto.*field); }, m.field);
        records.push_back(std::move(dto));
    }
    return records;
}

template <typename TDto>
ojson RemoteListParam::WriteRecords(const std::vector<TDto>& records, std::span<const Member<TDto>> members) {
    // Starting from array() makes an empty record list come out as [] instead of null. The ordered
    // JSON type keeps members in insertion order, where the plain one would sort them by key.
    ojson list = ojson::array();
    for (const TDto& dto : records) {
        ojson item = ojson::object();
        for (const Member<TDto>& m : members)
            std::visit([&](auto field) { item[std::string(m.name)] = dto.*field; }, m.field);
        list.push_back(std::move(item));
    }
    return list;
}

tabledb::Row* AdUnitsParam::Entity() const { return DefaultAdSettings(); }

void AdUnitsParam::Apply(std::string_view raw) {
    // Cleared before the read, so that a read that throws leaves an empty list and not the records
    // of an earlier call.
    Units.clear();
    Units = ReadRecords<AdUnitDto>(ParseObject(raw), "Units", kAdUnit);
    // A type the ad manager has no slots for would leave the unit unused for good.
    for (const AdUnitDto& dto : Units)
        if (dto.UnitType < static_cast<std::int32_t>(eAdUnitType::Rewarded) ||
            dto.UnitType > static_cast<std::int32_t>(eAdUnitType::Banner))
            Fail("UnitType", "0 (Rewarded), 1 (Interstitial) or 2 (Banner)");
    DB_AdSettings* owner = DefaultAdSettings();
    if (!owner) throw std::runtime_error("[AdUnits] the settings row \"Default\" is missing");

    // Limits both removal and lookup to units of the "Default" settings row; a unit of the same
    // name under another settings row is left alone.
    auto nested = [owner](DB_AdUnits* u) { return u->AdSettings() == owner; };
    int removed = 0;
    // Removal goes by name. With A and B in the table and A and C in the list, B is deleted here,
    // then A is updated and C created below. An empty list removes every unit of this owner.
    for (DB_AdUnits* unit : DB_AdUnits::FindEntities(nested)) {
        const bool listed =
            std::any_of(Units.begin(), Units.end(), [&](const AdUnitDto& d) { return d.name == unit->name(); });
        if (listed) continue;
        DB_AdUnits::MetaDefault()->DeleteRow(unit);
        ++removed;
    }
    for (const AdUnitDto& dto : Units) {
        DB_AdUnits* unit = DB_AdUnits::FindEntity([&](DB_AdUnits* u) { return nested(u) && u->name() == dto.name; });
        // Created under the owner because the nested filter recognises a unit only by its
        // AdSettings link.
        if (!unit) unit = DB_AdUnits::NewEntity(owner);
        unit->Setname(dto.name);
        // The cast counts on the type check above, made for the whole list before the first row is
        // changed.
        unit->SetUnitType(static_cast<eAdUnitType>(dto.UnitType));
        unit->SetIOSId(dto.IOSId);
        unit->SetDRDId(dto.DRDId);
        unit->SetIsActive(dto.IsActive);
    }
    if (removed > 0)
        LogSystem::Log(LOG_KEY, "[AdUnits] removed " + std::to_string(removed) + " unit(s) absent from remote list");
}

std::string AdUnitsParam::Export() {
    Units.clear();
    DB_AdSettings* owner = DefaultAdSettings();
    // Without the "Default" row the filter matches nothing and the export holds an empty list,
    // whereas Apply throws in that case.
    for (DB_AdUnits* u : DB_AdUnits::FindEntities([owner](DB_AdUnits* u) { return owner && u->AdSettings() == owner; }))
        Units.push_back({u->name(), static_cast<std::int32_t>(u->UnitType()), u->IOSId(), u->DRDId(), u->IsActive()});
    // The doubled braces form an object from one key and value pair, giving {"Units":[...]}.
    return ToCompactJson(ojson{{"Units", WriteRecords<AdUnitDto>(Units, kAdUnit)}});
}

void CurrencyParam::Apply(std::string_view raw) {
    Balances.clear();
    Regens.clear();
    // One parsed root serves both lists, and both are read before any row is written, so an error
    // in Regens also keeps Balances from being half applied.
    const json root = ParseObject(raw);
    Balances = ReadRecords<BalanceDto>(root, "Balances", kBalance);
    Regens = ReadRecords<RegenDto>(root, "Regens", kRegen);

    // The test for an empty list only keeps the log quiet when there is nothing to hold back.
    // Regens below are applied in either case.
    if (!Balances.empty() && RemoteParameters::PlayerSaveExisted()) {
        LogSystem::Log(LOG_KEY, "[Currency] the player has saved progress; remote starting balances not applied");
    } else {
        for (const BalanceDto& dto : Balances) {
            // An empty name is not looked up at all; it ends in the same warning as an unknown
            // one, and the loop goes on.
            DB_CurrencyBalance* balance =
                dto.name.empty() ? nullptr : DB_CurrencyBalance::GetEntity(std::string_view(dto.name));
            if (!balance) {
                Warn("[Currency] unknown balance '" + dto.name + "', skipped");
                continue;
            }
            // 0 is allowed, and it is also the default: a record with a name but no Amount sets
            // that balance to 0.
            if (dto.Amount < 0) {
                Warn(fmt::format("[Currency] Balances '{}' Amount {} refused: a balance must not be below 0; {} stays",
                                 dto.name, dto.Amount, balance->Amount()));
                continue;
            }
            balance->SetAmount(dto.Amount);
        }
    }
    for (const RegenDto& dto : Regens) {
        // Regeneration rows are found through the balance they point to, not by their own name;
        // rows without a balance are passed over.
        DB_CurrencyRegeneration* regen = DB_CurrencyRegeneration::FindEntity(
            [&](DB_CurrencyRegeneration* r) { return r->Balance() && r->Balance()->name() == dto.balance; });
        if (!regen) {
            Warn("[Currency] no regen for balance '" + dto.balance + "', skipped");
            continue;
        }
        // Each member is judged alone. With MaxBalance 50, CycleDuration 0 and AmountPerCycle 2,
        // the 50 and the 2 are written and only the cycle keeps its old value. The values arrive
        // as text because the members differ in type.
        const auto refuse = [&](std::string_view member, const std::string& value, std::string_view rule,
                                const std::string& kept) {
            Warn(fmt::format("[Currency] Regens '{}' {} {} refused: it {}; {} stays", dto.balance, member, value, rule,
                             kept));
        };
        if (dto.MaxBalance < 0)
            refuse("MaxBalance", std::to_string(dto.MaxBalance), "must not be below 0",
                   std::to_string(regen->MaxBalance()));
        else regen->SetMaxBalance(dto.MaxBalance);
        // Written as a negated comparison so that NaN is refused too; a test for "<= 0" would let
        // it through.
        if (!(dto.CycleDuration > 0.f))
            refuse("CycleDuration", fmt::format("{}", dto.CycleDuration), "must be above 0 minutes",
                   fmt::format("{}", regen->CycleDuration()));
        else regen->SetCycleDuration(dto.CycleDuration);
        if (dto.AmountPerCycle < 0)
            refuse("AmountPerCycle", std::to_string(dto.AmountPerCycle), "must not be below 0",
                   std::to_string(regen->AmountPerCycle()));
        else regen->SetAmountPerCycle(dto.AmountPerCycle);
    }
}

std::string CurrencyParam::Export() {
    Balances.clear();
    Regens.clear();
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* b) { Balances.push_back({b->name(), b->Amount()}); });
    DB_CurrencyRegeneration::ForEachEntity([&](DB_CurrencyRegeneration* r) {
        // A regeneration row without a balance is still exported, under an empty balance name.
        const std::string name = r->Balance() ? r->Balance()->name() : std::string();
        Regens.push_back({name, r->MaxBalance(), r->CycleDuration(), r->AmountPerCycle()});
    });
    return ToCompactJson(ojson{{"Balances", WriteRecords<BalanceDto>(Balances, kBalance)},
                               {"Regens", WriteRecords<RegenDto>(Regens, kRegen)}});
}

void OfferPopupParam::Apply(std::string_view raw) {
    Popups.clear();
    Popups = ReadRecords<PopupDto>(ParseObject(raw), "Popups", kPopup);
    for (const PopupDto& dto : Popups) {
        DB_OfferPopupSettings* row =
            dto.name.empty() ? nullptr : DB_OfferPopupSettings::GetEntity(std::string_view(dto.name));
        if (!row) {
            Warn("[OfferPopup] no popup named '" + dto.name + "', skipped");
            continue;
        }
        // The flags have no range and are written first, so a refused level does not hold them
        // back: TriggerLevel -1 with LoopLevel 5 still writes both flags and the 5.
        row->SetIsEnabled(dto.IsEnabled);
        row->SetIsShowOnStart(dto.IsShowOnStart);
        // The record's field, the getter and the setter must agree exactly on the value type,
        // since the template deduces it from all three.
        SetInRange("OfferPopup", row, "TriggerLevel", dto.TriggerLevel, eRange::NotNegative,
                   &DB_OfferPopupSettings::TriggerLevel, &DB_OfferPopupSettings::SetTriggerLevel);
        SetInRange("OfferPopup", row, "LoopLevel", dto.LoopLevel, eRange::NotNegative,
                   &DB_OfferPopupSettings::LoopLevel, &DB_OfferPopupSettings::SetLoopLevel);
    }
}

std::string OfferPopupParam::Export() {
    Popups.clear();
    DB_OfferPopupSettings::ForEachEntity([&](DB_OfferPopupSettings* r) {
        Popups.push_back({r->name(), r->IsEnabled(), r->IsShowOnStart(), r->TriggerLevel(), r->LoopLevel()});
    });
    return ToCompactJson(ojson{{"Popups", WriteRecords<PopupDto>(Popups, kPopup)}});
}

void GateConfigParam::Apply(std::string_view raw) {
    Configs.clear();
    Configs = ReadRecords<GateConfigDto>(ParseObject(raw), "Configs", kGateConfig);
    for (const GateConfigDto& dto : Configs) {
        DB_GateConfig* row = dto.name.empty() ? nullptr : DB_GateConfig::GetEntity(std::string_view(dto.name));
        if (!row) {
            Warn("[GateConfig] no config named '" + dto.name + "', skipped");
            continue;
        }
        // Written as read, with no range rule; a record that leaves Exponent out writes 0.
        row->SetExponent(dto.Exponent);
    }
}

std::string GateConfigParam::Export() {
    Configs.clear();
    DB_GateConfig::ForEachEntity([&](DB_GateConfig* r) { Configs.push_back({r->name(), r->Exponent()}); });
    return ToCompactJson(ojson{{"Configs", WriteRecords<GateConfigDto>(Configs, kGateConfig)}});
}

void SkillDamageConfigParam::Apply(std::string_view raw) {
    Configs.clear();
    Configs = ReadRecords<SkillDamageDto>(ParseObject(raw), "Configs", kSkillDamage);
    for (const SkillDamageDto& dto : Configs) {
        DB_SkillDamageConfig* row =
            dto.name.empty() ? nullptr : DB_SkillDamageConfig::GetEntity(std::string_view(dto.name));
        if (!row) {
            Warn("[SkillDamage] no config named '" + dto.name + "', skipped");
            continue;
        }
        // The multipliers are written as read. Only DoTDuration, DoTTick and AOERadius go through
        // a range rule, each by itself, so one refusal leaves the other members applied.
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
    DB_SkillDamageConfig::ForEachEntity([&](DB_SkillDamageConfig* r) {
        // Filled by position, so the order must follow the fields of SkillDamageDto. Eight of them
        // are floats in a row, and two swapped getters would still compile.
        Configs.push_back({r->name(), r->CollectMult(), r->GateMult(), r->EndMult(), r->DoTMult(), r->DoTDuration(),
                           r->DoTTick(), r->AOEMult(), r->AOERadius()});
    });
    return ToCompactJson(ojson{{"Configs", WriteRecords<SkillDamageDto>(Configs, kSkillDamage)}});
}

void TestDevicesParam::Apply(std::string_view raw) {
    Devices.clear();
    Devices = ReadRecords<TestDeviceDto>(ParseObject(raw), "Devices", kTestDevice);
    // The name plays no part here, so a renamed device keeps its row. Rows are collected first and
    // deleted afterwards. With an empty list none_of holds for every row, and all devices are
    // removed.
    const auto stale = DB_TestDevices::FindEntities([&](DB_TestDevices* r) {
        return std::none_of(Devices.begin(), Devices.end(),
                            [&](const TestDeviceDto& d) { return SameIdfa(d.IDFA, r->IDFA()); });
    });
    for (DB_TestDevices* row : stale) DB_TestDevices::MetaDefault()->DeleteRow(row);
    for (const TestDeviceDto& dto : Devices) {
        // A record without an IDFA creates and updates nothing, as there is no key to match a row
        // by.
        if (dto.IDFA.empty()) continue;
        DB_TestDevices* row =
            DB_TestDevices::FindEntity([&](DB_TestDevices* r) { return SameIdfa(r->IDFA(), dto.IDFA); });
        if (!row) row = DB_TestDevices::NewEntity();
        row->Setname(dto.name);
        // Takes over the remote spelling: a row with "ab12" matches a listed "AB12" and holds
        // "AB12" from then on.
        row->SetIDFA(dto.IDFA);
    }
    // The pointers in stale refer to rows deleted above, so only its size may be used from here
    // on.
    if (!stale.empty())
        LogSystem::Log(LOG_KEY,
                       "[TestDevices] removed " + std::to_string(stale.size()) + " device(s) absent from remote list");
}

std::string TestDevicesParam::Export() {
    // Devices is shared with Apply, so exporting replaces the records left from the last applied
    // text.
    Devices.clear();
    DB_TestDevices::ForEachEntity([&](DB_TestDevices* r) { Devices.push_back({r->name(), r->IDFA()}); });
    return ToCompactJson(ojson{{"Devices", WriteRecords<TestDeviceDto>(Devices, kTestDevice)}});
}

}  // namespace Vexa::Core::Data::Remote
