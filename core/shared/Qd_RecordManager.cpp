/*
 * Holds one map from target address to records; WriteBack looks up with find, so asking for an
 * unrecorded target adds no empty entry.
 */
#include "core/shared/Qd_RecordManager.h"

#include "core/shared/QdResettableStatic.h"

namespace Qd {

Qd_RecordManager::RecordMap& Qd_RecordManager::Records() { return QdResettableStatic<RecordMap>(); }

void Qd_RecordManager::WriteBack(const void* target) {
    auto it = Records().find(target);
    if (it == Records().end()) return;
    for (const auto& record : it->second) record->UndoAction();
}

void Qd_RecordManager::Clear() { Records().clear(); }

}  // namespace Qd
