// Built without SDL2: --viewer says so.
#include <cstdio>

#include "app/viewer/Viewer.h"

namespace vexa::app::viewer {

bool Built() { return false; }

int RunViewer(const Args&) {
    std::fprintf(
        stderr,
        "vexa play: --viewer: this vexa was built without a window (SDL2, SDL2_ttf and libpng were not found)\n");
    return 2;
}

}  // namespace vexa::app::viewer
