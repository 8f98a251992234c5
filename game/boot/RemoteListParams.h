// The remote groups that map lists of rows, matched by row name (test devices by IDFA). Only
// "AdUnits" and "TestDevices" create and delete rows.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/boot/RemoteParam.h"

namespace Vexa::Core::Data::Remote {

// A group whose JSON holds lists of objects, each read into a plain record (a DTO) member by
// member from a table of the record's members, and written back from the same table.
class RemoteListParam : public RemoteParam {
public:
    template <typename TDto>
    struct Member {
        std::string_view name;
        std::variant<std::string TDto::*, std::int32_t TDto::*, std::int64_t TDto::*, float TDto::*, bool TDto::*>
            field;
    };

protected:
    // Every element of the list `listKey`; members absent from an element keep the record's default.
    template <typename TDto>
    std::vector<TDto> ReadRecords(const nlohmann::json& root, std::string_view listKey,
                                  std::span<const Member<TDto>> members) const;
    // The records as a JSON array, each member under its name in table order.
    template <typename TDto>
    static nlohmann::ordered_json WriteRecords(const std::vector<TDto>& records, std::span<const Member<TDto>> members);

private:
    void ReadInto(const nlohmann::json& v, std::string_view member, std::string& out) const {
        out = ReadText(v, member);
    }
    void ReadInto(const nlohmann::json& v, std::string_view member, std::int32_t& out) const {
        out = ReadInt(v, member);
    }
    void ReadInto(const nlohmann::json& v, std::string_view member, std::int64_t& out) const {
        out = ReadLong(v, member);
    }
    void ReadInto(const nlohmann::json& v, std::string_view member, float& out) const { out = ReadFloat(v, member); }
    void ReadInto(const nlohmann::json& v, std::string_view member, bool& out) const { out = ReadBool(v, member); }
};

class AdUnitsParam final : public RemoteListParam {
public:
    struct AdUnitDto {
        std::string name;
        std::int32_t UnitType = 0;  // eAdUnitType: 0 Rewarded, 1 Interstitial, 2 Banner
        std::string IOSId;
        std::string DRDId;
        bool IsActive = false;
    };
    std::string_view Key() const override { return "AdUnits"; }
    tabledb::Row* Entity() const override;
    void Apply(std::string_view raw) override;
    std::string Export() override;

    std::vector<AdUnitDto> Units;
};

class CurrencyParam final : public RemoteListParam {
public:
    struct BalanceDto {
        std::string name;
        std::int64_t Amount = 0;
    };
    struct RegenDto {
        std::string balance;
        std::int64_t MaxBalance = 0;
        float CycleDuration = 0.f;
        std::int64_t AmountPerCycle = 0;
    };
    std::string_view Key() const override { return "Currency"; }
    tabledb::Row* Entity() const override { return nullptr; }
    // Balances are starting balances: they are set only when the player had no save, so saved
    // progress is never overwritten. Regeneration settings apply every time.
    void Apply(std::string_view raw) override;
    std::string Export() override;

    std::vector<BalanceDto> Balances;
    std::vector<RegenDto> Regens;
};

class OfferPopupParam final : public RemoteListParam {
public:
    struct PopupDto {
        std::string name;
        bool IsEnabled = false;
        bool IsShowOnStart = false;
        std::int32_t TriggerLevel = 0;
        std::int32_t LoopLevel = 0;
    };
    std::string_view Key() const override { return "OfferPopup"; }
    tabledb::Row* Entity() const override { return nullptr; }
    void Apply(std::string_view raw) override;
    std::string Export() override;

    std::vector<PopupDto> Popups;
};

class GateConfigParam final : public RemoteListParam {
public:
    struct GateConfigDto {
        std::string name;
        float Exponent = 0.f;
    };
    std::string_view Key() const override { return "GateConfig"; }
    tabledb::Row* Entity() const override { return nullptr; }
    void Apply(std::string_view raw) override;
    std::string Export() override;

    std::vector<GateConfigDto> Configs;
};

class SkillDamageConfigParam final : public RemoteListParam {
public:
    struct SkillDamageDto {
        std::string name;
        float CollectMult = 0.f;
        float GateMult = 0.f;
        float EndMult = 0.f;
        float DoTMult = 0.f;
        float DoTDuration = 0.f;
        float DoTTick = 0.f;
        float AOEMult = 0.f;
        float AOERadius = 0.f;
    };
    std::string_view Key() const override { return "SkillDamage"; }
    tabledb::Row* Entity() const override { return nullptr; }
    void Apply(std::string_view raw) override;
    std::string Export() override;

    std::vector<SkillDamageDto> Configs;
};

class TestDevicesParam final : public RemoteListParam {
public:
    struct TestDeviceDto {
        std::string name;
        std::string IDFA;
    };
    std::string_view Key() const override { return "TestDevices"; }
    tabledb::Row* Entity() const override { return nullptr; }
    void Apply(std::string_view raw) override;
    std::string Export() override;

    std::vector<TestDeviceDto> Devices;
};

}  // namespace Vexa::Core::Data::Remote
