// The text of vexa --help: every command with every option it takes.
#include "app/Commands.h"

namespace vexa::app {
namespace {
// Adjacent literals join into one string, so each line carries its own \n and the last one ends
// the text; callers print it as it is. Nothing ties it to the dispatch in main, which compares
// command names itself: a command added or renamed there has to be edited here by hand too.
constexpr const char* kUsage =
    "usage: vexa <command> [options]\n"
    "\n"
    "commands:\n"
    "  play [--frames N | --levels N | --script FILE] [--seed S] [--data-dir DIR] [--cloud-dir DIR]\n"
    "       [--store-dir DIR] [--clock START] [--realtime] [--dump-ui] [--shop] [--skip-tutorial] [--dev-overlays]\n"
    "       [--viewer [--screenshot FILE]]\n"
    "                 boot the game headless and run it, or let the autoplayer play N levels\n"
    "                 (vexa play --help for each option and the script commands)\n"
    "  db stats [--content-dir DIR]\n"
    "                 count the tables, fields, nested tables, computed fields and rows\n"
    "  db check [--content-dir DIR]\n"
    "                 load the shipped content and list every problem\n"
    "  debug list [--data-dir DIR]\n"
    "                 boot the game and list the debug options with their values\n"
    "  debug run NAME [--set OPTION=VALUE]... [--data-dir DIR]\n"
    "                 boot the game, set the edits, run one debug option and save\n"
    "  --verbose      after any command: the info lines on stderr too (they always go to vexa.log)\n"
    "  --version      print the version and build\n"
    "  --help         show this text\n";

}  // namespace

// The literal has static storage, so the pointer stays valid for the whole run and is not to be
// freed.
const char* MainUsage() { return kUsage; }

}  // namespace vexa::app
