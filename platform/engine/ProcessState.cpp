#include "platform/engine/ProcessState.h"

#include <vector>

#include "platform/engine/App.h"

namespace engine {

namespace {
bool s_gone = false;  // trivially destroyed: readable to the end
}  // namespace

struct ProcessStateOwner {
    std::vector<std::unique_ptr<ProcessState::Base>> states;

    ~ProcessStateOwner() {
        App::ResetAll();
        // Newest first; a state's destructor may still make another, which goes next.
        while (!states.empty()) {
            std::unique_ptr<ProcessState::Base> last = std::move(states.back());
            states.pop_back();
            last.reset();
        }
        s_gone = true;
    }
};

namespace {
ProcessStateOwner& Owner() {
    static ProcessStateOwner owner;
    return owner;
}
}  // namespace

void ProcessState::Adopt(std::unique_ptr<Base> state) {
    // A state first made after the owner went (from another static's destructor) is left to the
    // operating system: there is nothing left to order it against.
    if (s_gone) {
        (void)state.release();
        return;
    }
    Owner().states.push_back(std::move(state));
}

}  // namespace engine
