// The commit the program was built from (full hash), stamped at build time; empty when the
// build was made outside a git checkout.
#pragma once
#include <string_view>

namespace Vexa::Game {

std::string_view BuildCommitId();

}  // namespace Vexa::Game
