#include <cstdio>
#include <string>

#include "app/Commands.h"

namespace {

constexpr const char* kUsage =
    "usage: vexa <command> [options]\n"
    "\n"
    "commands:\n"
    "  play [--frames N] [--seed S] [--data-dir DIR] [--realtime]\n"
    "                 boot the game headless and run it\n"
    "  db stats       count the tables, fields, nested tables, computed fields and rows\n"
    "  db check       load the shipped content and list every problem\n"
    "  debug list     boot the game and list the debug options with their values\n"
    "  debug run NAME [--set OPTION=VALUE]...\n"
    "                 boot the game, set the edits, run one debug option and save\n"
    "  --help         show this text\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    vexa::app::Args rest(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "play") return vexa::app::RunPlay(rest);
    if (command == "db") return vexa::app::RunDb(rest);
    if (command == "debug") return vexa::app::RunDebug(rest);
    std::fprintf(stderr, "vexa: unknown command '%s'\n\n%s", command.c_str(), kUsage);
    return 2;
}
