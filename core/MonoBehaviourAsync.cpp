#include "core/MonoBehaviourAsync.h"

#include "core/CancellationTokenSourceExtensions.h"

namespace Vexa::Core::Utilities {

void MonoBehaviourAsync::OnEnable() {
    CancellationTokenSourceExtensions::CancelAndDispose(cts);
    cts.emplace();
}

void MonoBehaviourAsync::OnDisable() { CancellationTokenSourceExtensions::CancelAndDispose(cts); }

void MonoBehaviourAsync::OnDestroy() { CancellationTokenSourceExtensions::CancelAndDispose(cts); }

}  // namespace Vexa::Core::Utilities
