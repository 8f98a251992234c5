// The device stand-in: its advertising id, empty as on a device that gives none. A tester's tools
// run as a listed test device by setting it.
#pragma once
#include <string>

namespace sdk {

class Device {
public:
    static const std::string& AdvertisingId();
    static void SetAdvertisingId(std::string id);
};

}  // namespace sdk
