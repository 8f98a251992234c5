// One call at start-up registers every calculator this library owns (player progress eras and
// currency regeneration); the other computed fields are registered by the code that owns them.
#pragma once

namespace Vexa::Core::Data {

void RegisterCoreCalculators();

}  // namespace Vexa::Core::Data
