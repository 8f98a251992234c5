#include "game/boot/RemoteSettingsParams.h"

namespace Vexa::Core::Data::Remote {

AdSettingsParam::AdSettingsParam() {
    using R = DB_AdSettings;
    MapBool("Enabled", &R::Enabled, &R::SetEnabled);
    MapBool("InterstitialEnabled", &R::InterstitialEnabled, &R::SetInterstitialEnabled);
    MapBool("BannerEnabled", &R::BannerEnabled, &R::SetBannerEnabled);
    MapInt("InterstitialFirstCooldown", &R::InterstitialFirstCooldown, &R::SetInterstitialFirstCooldown,
           eRange::NotNegative);
    MapInt("InterstitialCooldown", &R::InterstitialCooldown, &R::SetInterstitialCooldown, eRange::NotNegative);
    MapInt("AdFreeDays", &R::AdFreeDays, &R::SetAdFreeDays, eRange::NotNegative);
    MapInt("AdFreeLevels", &R::AdFreeLevels, &R::SetAdFreeLevels, eRange::NotNegative);
    MapInt("AdFreePlaytimeMinutes", &R::AdFreePlaytimeMinutes, &R::SetAdFreePlaytimeMinutes, eRange::NotNegative);
    MapBool("AutoBidSystem", &R::AutoBidSystem, &R::SetAutoBidSystem);
}

GameSettingsParam::GameSettingsParam() {
    using R = DB_GameSettings;
    MapBool("LevelEndSaveWithHealth", &R::LevelEndSaveWithHealth, &R::SetLevelEndSaveWithHealth);
    MapBool("CleaningAreaConstantThreshold", &R::CleaningAreaConstantThreshold, &R::SetCleaningAreaConstantThreshold);
    MapBool("IsLevelLooped", &R::IsLevelLooped, &R::SetIsLevelLooped);
    // A percent the looped health grows by: below 0 would shrink it, at -100 to nothing.
    MapInt("LoopThresholdMultiplier", &R::LoopThresholdMultiplier, &R::SetLoopThresholdMultiplier, eRange::NotNegative);
    MapInt("GateVirtualSegmentIncrement", &R::GateVirtualSegmentIncrement, &R::SetGateVirtualSegmentIncrement);
    MapInt("NotificationPermissionLevel", &R::NotificationPermissionLevel, &R::SetNotificationPermissionLevel,
           eRange::NotNegative);
    // 0 switches the squad-size damping off.
    MapFloat("CollectedPartXpTroopDivisor", &R::CollectedPartXpTroopDivisor, &R::SetCollectedPartXpTroopDivisor,
             eRange::NotNegative);
}

DoubleRewardParam::DoubleRewardParam() {
    using R = DB_DoubleRewardSettings;
    MapBool("Enabled", &R::Enabled, &R::SetEnabled);
    MapInt("FreeAdsBeforeCooldown", &R::FreeAdsBeforeCooldown, &R::SetFreeAdsBeforeCooldown, eRange::NotNegative);
    MapFloat("CooldownHours", &R::CooldownHours, &R::SetCooldownHours, eRange::NotNegative);
    MapInt("Price", &R::Price, &R::SetPrice, eRange::NotNegative);
}

RunnerSettingsParam::RunnerSettingsParam() {
    using R = DB_RunnerSettings;
    // A crawling squad never reaches the finish (at 2 or less a 600 m level takes five minutes or
    // more, at 0.1 an hour and a half); a very fast one outruns the track's objects.
    MapFloat("MoveSpeed", &R::MoveSpeed, &R::SetMoveSpeed, Limits{2, 50});
    MapFloat("SlideSpeed", &R::SlideSpeed, &R::SetSlideSpeed, Limits{0, 20});
    MapFloat("MoveSpeedOnCleaning", &R::MoveSpeedOnCleaning, &R::SetMoveSpeedOnCleaning, Limits{2, 50});
    MapFloat("SlideSpeedOnCleaning", &R::SlideSpeedOnCleaning, &R::SetSlideSpeedOnCleaning, Limits{0, 20});
    // A percent added to the fire rate: above -100 keeps the weapons firing, 1000 is eleven times.
    MapFloat("FireRateMultiplier", &R::FireRateMultiplier, &R::SetFireRateMultiplier, Limits{-100, 1000});
}

CloudSaveParam::CloudSaveParam() {
    using R = DB_CloudSaveSettings;
    MapBool("IsEnabled", &R::IsEnabled, &R::SetIsEnabled);
    MapInt("PromptFirstLevel", &R::PromptFirstLevel, &R::SetPromptFirstLevel, eRange::NotNegative);
    MapInt("PromptEveryNLevels", &R::PromptEveryNLevels, &R::SetPromptEveryNLevels, eRange::NotNegative);
    MapBool("PromptOnPurchase", &R::PromptOnPurchase, &R::SetPromptOnPurchase);
}

}  // namespace Vexa::Core::Data::Remote
