// The one way owners end their asynchronous work: cancel the source (unless it already is) and
// release it. The caller keeps its released source; the next activation replaces it.
#pragma once
#include <optional>

#include "platform/tasks/CancellationToken.h"

namespace Vexa::Core::Utilities {

class CancellationTokenSourceExtensions {
public:
    // Nothing for a null or empty source.
    static void CancelAndDispose(tasks::CancellationTokenSource* _cts);
    static void CancelAndDispose(std::optional<tasks::CancellationTokenSource>& _cts) {
        CancelAndDispose(_cts ? &*_cts : nullptr);
    }
};

}  // namespace Vexa::Core::Utilities
