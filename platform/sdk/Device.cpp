/*
 * Both accessors work on one shared string, and the getter returns a reference to it, not a copy.
 */
#include "platform/sdk/Device.h"

#include "platform/sdk/StandInState.h"

namespace sdk {
namespace {

struct State {
    std::string advertisingId;
};

}  // namespace

const std::string& Device::AdvertisingId() { return StandInState<State>().advertisingId; }
void Device::SetAdvertisingId(std::string id) { StandInState<State>().advertisingId = std::move(id); }

}  // namespace sdk
