// vexa db stats | check: counts of the table database, and a check of the shipped content.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Commands.h"
#include "content/screens/EventScreens.h"
#include "content/layouts/LevelLayouts.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/TemplateCheck.h"
#include "content/screens/Screens.h"
#include "data/Tables.h"
#include "game/boot/PlayerDataSoChecks.h"
#include "platform/engine/Debug.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Field.h"

namespace vexa::app {
namespace {

constexpr const char* kDbUsage =
    "usage: vexa db stats|check [--content-dir DIR]\n"
    "  stats            count tables, fields by kind, nested tables, computed fields and rows\n"
    "  check            load the shipped content and list every problem, templates named by the\n"
    "                   tables and layouts but not registered included (exit 1 if any)\n"
    "  --content-dir    content folder holding database/<Table>.json\n"
    "                   (default: $VEXA_CONTENT_DIR, else the source tree's content/)\n";

// Picks the content folder: the argument first, then the environment variable, then the default of
// the build. A variable that is set but empty counts as unset.
std::string ContentDir(const std::string& fromArgs) {
    if (!fromArgs.empty()) return fromArgs;
    if (const char* env = std::getenv("VEXA_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
#ifdef VEXA_CONTENT_DIR
    // Here the name is a macro rather than the environment variable, and it must expand to a
    // string.
    return VEXA_CONTENT_DIR;
#else
    // Relative, so it depends on the folder the command is started from.
    return "content";
#endif
}

void PrintStats(const tabledb::Database& db) {
    const tabledb::DatabaseStats stats = db.Stats();
    std::printf("tables: %d\n", stats.tables);
    std::printf("nested tables: %d\n", stats.nestedTables);
    std::printf("fields: %d\n", stats.fields);
    // Kinds that no field uses are left out of the listing.
    for (int kind = 0; kind < tabledb::FieldKindCount; ++kind)
        if (stats.fieldsByKind[kind] > 0)
            std::printf("  %-9s %d\n", std::string(tabledb::KindName(static_cast<tabledb::FieldKind>(kind))).c_str(),
                        stats.fieldsByKind[kind]);
    std::printf("computed fields: %d\n", stats.computedFields);
    std::printf("rows: %d\n", stats.rows);
}

// Template and material names that the tables and layouts use and the content does not register.
int ReportMissingTemplates(const tabledb::Database& db, const std::string& contentDir) {
    // All registrations come before the search below, which would otherwise report names that the
    // content does register.
    content::RegisterLevelObjectPrefabs();
    content::RegisterWorldPrefabs();
    content::RegisterTrackPrefabs();
    content::RegisterPlayerPrefabs();
    content::RegisterHeroPrefabs();
    content::RegisterShopPrefabs();
    content::screens::RegisterSkillCards();
    content::RegisterLevelLayouts(contentDir + "/layouts");
    content::RegisterEventLevels();
    const auto missing = content::FindMissingTemplates(db, contentDir + "/layouts");
    // Prints its own lines and returns only their number, which RunDb adds to its total.
    for (const auto& m : missing) std::printf("%s\n", m.ToString().c_str());
    return static_cast<int>(missing.size());
}

}  // namespace

int RunDb(const Args& args) {
    std::string command, contentDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // As the last argument, without a folder after it, the option falls through to the
        // unexpected-argument branch and exits with 2.
        if (args[i] == "--content-dir" && i + 1 < args.size()) contentDir = args[++i];
        else if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kDbUsage, stdout);
            return 0;
        } else if (command.empty() && (args[i] == "stats" || args[i] == "check")) command = args[i];
        else {
            // A second command word also ends here: in "stats check" the command is already taken
            // when "check" is read.
            std::fprintf(stderr, "vexa db: unexpected argument '%s'\n\n%s", args[i].c_str(), kDbUsage);
            return 2;
        }
    }
    if (command.empty()) {
        std::fputs(kDbUsage, stderr);
        return 2;
    }

    const std::string dir = ContentDir(contentDir) + "/database";
    // Off only while the tables load; the checks further down run with the echo on again.
    engine::Debug::SetEchoToStderr(false);  // problems are listed below, once
    tabledb::Database db;
    data::RegisterTables(db);
    // The current database is a pointer to this local object, so each path from here must reach
    // the reset at the end before returning.
    tabledb::Database::SetCurrent(&db);
    const auto problems = tabledb::ContentLoader::LoadDirectory(db, dir);
    engine::Debug::SetEchoToStderr(true);

    // Stays 0 for stats even when the content has problems: that command only notes their number
    // on stderr, which keeps stdout to the counts.
    int result = 0;
    if (command == "stats") {
        PrintStats(db);
        if (!problems.empty())
            std::fprintf(stderr, "vexa db: the content has %zu problem(s); run `vexa db check`\n", problems.size());
    } else {
        auto all = Vexa::Core::Data::ShippedContentProblems(db);
        for (std::string& problem : content::LevelLayoutProblems(ContentDir(contentDir) + "/layouts"))
            all.push_back(std::move(problem));
        for (const auto& p : all) std::printf("%s\n", p.c_str());
        const int missing = ReportMissingTemplates(db, ContentDir(contentDir));
        // Two content problems and three missing templates print five lines, then "5 problem(s)",
        // and the exit code is 1.
        const std::size_t total = all.size() + static_cast<std::size_t>(missing);
        if (total == 0) std::printf("content of %zu table(s) in %s: no problems\n", db.Tables().size(), dir.c_str());
        else std::printf("%zu problem(s)\n", total);
        result = total == 0 ? 0 : 1;
    }
    // Cleared while db still exists, so that no pointer to it is left once the function returns.
    tabledb::Database::SetCurrent(nullptr);
    return result;
}

}  // namespace vexa::app
