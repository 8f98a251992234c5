// The device as the game sees it: memory, model, name and a stable identifier. Each value can
// be set for tests; the harness reset clears what was set.
#pragma once
#include <string>

namespace engine {

class SystemInfo {
public:
    static int systemMemorySize();  // MB, from /proc/meminfo; 0 when unknown
    static std::string deviceModel();
    static std::string deviceName();
    // Stable for the machine: a hash of its machine id (or host name) mixed with the game's
    // name, so the raw machine id is never shown to the game or sent anywhere.
    static std::string deviceUniqueIdentifier();

    static void SetSystemMemorySize(int megabytes);
    static void SetDeviceModel(std::string model);
    static void SetDeviceName(std::string name);
    static void SetDeviceUniqueIdentifier(std::string id);
};

}  // namespace engine
