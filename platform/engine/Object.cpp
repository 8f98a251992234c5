/*
 * Hands out instance ids and keeps the liveness flag that references share, leaving destruction to
 * Lifecycle.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Lifecycle.h"

namespace engine {
namespace {
// Incremented before use, so the first object gets id 1.
int s_nextInstanceId = 0;
}

Object::Object() : _instanceId(++s_nextInstanceId), _live(std::make_shared<bool>(true)) {}

Object::~Object() {
    *_live = false;
    _alive = false;
}

void Destroy(Object* object, float delay) { Lifecycle::QueueDestroy(object, delay); }

void DestroyImmediate(Object* object) { Lifecycle::DestroyNow(object); }

}  // namespace engine
