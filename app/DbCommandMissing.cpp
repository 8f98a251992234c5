// Stands in for the database command while the table database is not part of the build.
#include <cstdio>

#include "app/Commands.h"

namespace vexa::app {

int RunDb(const Args&) {
    std::fputs("vexa db: the table database is not built in\n", stderr);
    return 2;
}

}  // namespace vexa::app
