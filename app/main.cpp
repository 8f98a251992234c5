#include <cstdio>
#include <string>

#include "app/Commands.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(vexa::app::MainUsage(), stderr);
        return 2;
    }
    const std::string command = argv[1];
    vexa::app::Args rest(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(vexa::app::MainUsage(), stdout);
        return 0;
    }
    if (command == "play") return vexa::app::RunPlay(rest);
    if (command == "db") return vexa::app::RunDb(rest);
    if (command == "debug") return vexa::app::RunDebug(rest);
    std::fprintf(stderr, "vexa: unknown command '%s'\n\n%s", command.c_str(), vexa::app::MainUsage());
    return 2;
}
