// Feeds arbitrary text as an era's saved level-end column state. Refused text must leave the
// caller's rows as they were; accepted text must write back to text that reads the same, and
// every platform record in it must survive its own write and read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/finish/LevelEndColumnStateText.h"
#include "game/finish/PlatformColumnData.h"
#include "platform/engine/Debug.h"

using Vexa::Game::Components::LevelEnd::LevelEndColumnStateText;
using Vexa::Game::Components::LevelEnd::PlatformColumnData;

namespace {

void Check(bool ok, const char* what) { fuzz::Check("level_end_state", ok, what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Debug::SetEchoToStderr(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const LevelEndColumnStateText::RowRecords before{{7, "kept"}};
    LevelEndColumnStateText::RowRecords rows = before;
    if (!LevelEndColumnStateText::TryParseEraState(text, rows)) {
        Check(rows == before, "refused text changed the rows");
        return 0;
    }
    const std::string written = LevelEndColumnStateText::WriteEraState(rows);
    LevelEndColumnStateText::RowRecords again;
    Check(LevelEndColumnStateText::TryParseEraState(written, again) || rows.empty(), "written state was refused");
    Check(again == rows || rows.empty(), "written state read back differently");

    for (const auto& [row, record] : rows) {
        const PlatformColumnData sentinel{std::nullopt, true};
        PlatformColumnData platform = sentinel;
        if (!PlatformColumnData::TryParse(record, platform)) {
            Check(platform == sentinel, "a refused record changed the platform");
            continue;
        }
        const std::string json = platform.ToJson();
        PlatformColumnData reread;
        Check(PlatformColumnData::TryParse(json, reread), "a written record was refused");
        Check(reread.ToJson() == json, "a record did not survive its own write and read");
        LevelEndColumnStateText::ShouldSpawnPlatform(record);
    }
    return 0;
}
