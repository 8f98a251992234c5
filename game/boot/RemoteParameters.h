// The remote configuration values as the game applies them: eleven JSON groups written into
// table rows, in a fixed order, and the configuration version. Only values that come from the
// remote side count; everything else keeps the content shipped with the game.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/boot/RemoteParam.h"

namespace Vexa::Core::Data::Remote {

class RemoteParameters {
public:
    static constexpr std::string_view LOG_KEY = "RemoteParameters";
    static constexpr std::string_view ConfigVersionKey = "ConfigVer";

    struct ExportedConfig {
        std::string Key;
        std::string Json;
    };

    // True once the start-up routine has activated the fetched values; nothing reads before.
    static bool RemoteAvailable();
    static void SetRemoteAvailable(bool available);

    // The groups in the order of application.
    static const std::vector<std::unique_ptr<RemoteParam>>& Groups();
    static const std::vector<std::string>& Keys();

    // The remote value of key, or empty (not available, or the value is a default or static one).
    static std::string ReadConfig(std::string_view key);
    // Applies every group with a remote value, then the configuration version. A group whose
    // value cannot be applied is logged and changes nothing; the others still apply.
    static void ApplyAll();
    static bool ApplyOne(std::string_view key, std::string_view json);
    static void ApplyConfigVersion();
    // Keys applied by the last ApplyAll, in order.
    static const std::vector<std::string>& AppliedKeys();

    static std::vector<ExportedConfig> ExportGroups();
    static std::string ExportAll();

    // Whether the player had a save when this run first asked (the save file then existed), or
    // a cloud copy has brought one since. Remote starting balances are applied only without.
    static bool PlayerSaveExisted();
    static void MarkPlayerSaveExists();

    // Tests and simulated restarts.
    static void ResetStatics();
};

}  // namespace Vexa::Core::Data::Remote
