// The remote groups that map members to one settings row "Default" field by field.
#pragma once
#include "game/boot/RemoteParam.h"

#include "data/core/DB_CloudSaveSettings.h"
#include "data/core/DB_GameSettings.h"
#include "data/shop/DB_AdSettings.h"
#include "data/shop/DB_DoubleRewardSettings.h"
#include "data/world/DB_RunnerSettings.h"

namespace Vexa::Core::Data::Remote {

// An out-of-range number, such as AdFreeDays -1, is refused alone and the row's value stays; a
// wrong type, such as Enabled 1, throws before the row is written.
class AdSettingsParam final : public SettingsParam<DB_AdSettings> {
public:
    AdSettingsParam();
    std::string_view Key() const override { return "AdSettings"; }
};

// ApplyConfigVersion writes the version to this same row; it is not a mapped member, so Apply and
// Export leave it out.
class GameSettingsParam final : public SettingsParam<DB_GameSettings> {
public:
    GameSettingsParam();
    std::string_view Key() const override { return "GameSettings"; }
};

// CooldownHours may be 1.5, but a Price of 1.5 is not a whole number and rejects the whole value.
class DoubleRewardParam final : public SettingsParam<DB_DoubleRewardSettings> {
public:
    DoubleRewardParam();
    std::string_view Key() const override { return "DoubleReward"; }
};

class RunnerSettingsParam final : public SettingsParam<DB_RunnerSettings> {
public:
    RunnerSettingsParam();
    std::string_view Key() const override { return "RunnerSettings"; }
};

class CloudSaveParam final : public SettingsParam<DB_CloudSaveSettings> {
public:
    CloudSaveParam();
    std::string_view Key() const override { return "CloudSave"; }
};

}  // namespace Vexa::Core::Data::Remote
