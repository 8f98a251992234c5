// SDL's renderer loads the software GL driver with each window and unloads it with the window.
// What the driver keeps for the process is then held by nothing the leak check can see, and it
// reports it: the tests keep the driver loaded from the start to the end of the run instead, so
// the check stays on for everything else.
#include <dlfcn.h>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
#ifdef VEXA_GL_DRIVER
        // Never closed: RTLD_NODELETE keeps it for the process even if this handle were.
        dlopen(VEXA_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);
#endif
    }
};

const KeepGlDriverLoaded keep;

}  // namespace
