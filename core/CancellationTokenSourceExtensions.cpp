/*
 * Cancels before disposing, so holders of a token see the cancellation before its source is
 * released.
 */
#include "core/CancellationTokenSourceExtensions.h"

namespace Vexa::Core::Utilities {

void CancellationTokenSourceExtensions::CancelAndDispose(tasks::CancellationTokenSource* _cts) {
    if (!_cts) return;
    if (!_cts->IsCancellationRequested()) _cts->Cancel();
    _cts->Dispose();
}

}  // namespace Vexa::Core::Utilities
