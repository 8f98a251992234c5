/*
 * Reports facts about the host machine. A getter first looks in one shared set of overrides and,
 * when its value is not set there, reads a Linux source such as /proc, /sys, uname or the host
 * name. Those readings are not cached, so a later call reads them again. The setters fill the
 * overrides, and a hook registered with App swaps them for an empty set.
 */
#include "platform/engine/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"

namespace engine {

namespace {

struct Overrides {
    std::optional<int> memory;
    std::optional<std::string> model;
    std::optional<std::string> name;
    std::optional<std::string> id;
};

// The hook is registered on the first call only. It assigns into the existing object, so
// references handed out earlier stay valid.
Overrides& O() {
    static Overrides& overrides = engine::ProcessState::Make<Overrides>();
    static const bool installed = [] {
        App::AddResetHook([] { O() = Overrides{}; });
        return true;
    }();
    (void)installed;
    return overrides;
}

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string HostName() {
    // The zeroed buffer and the size less one keep a final zero byte, even if a long name is cut
    // off without a terminator.
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0) return "localhost";
    return buffer;
}

std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash) {
    // Reading bytes as unsigned keeps values above 127 from being sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

int SystemInfo::systemMemorySize() {
    if (O().memory) return *O().memory;
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        long long kilobytes = 0;
        // A line "MemTotal: 16384000 kB" gives 16000.
        if (fields >> key >> kilobytes && key == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

std::string SystemInfo::deviceModel() {
    if (O().model) return *O().model;
    std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty()) return product;
    utsname info{};
    if (uname(&info) == 0) return fmt::format("{} {}", info.sysname, info.machine);
    return "Linux";
}

std::string SystemInfo::deviceName() {
    if (O().name) return *O().name;
    return HostName();
}

std::string SystemInfo::deviceUniqueIdentifier() {
    if (O().id) return *O().id;
    std::string source = ReadFirstLine("/etc/machine-id");
    if (source.empty()) source = HostName();
    // Two differently seeded passes give 128 bits of hex.
    const std::string salted = "vexa-device:" + source;
    // Zero padding keeps the result at 32 digits. Changing the prefix or either seed changes the
    // identifier of existing devices.
    return fmt::format("{:016x}{:016x}", Fnv1a(salted, 14695981039346656037ull), Fnv1a(salted, 0x9E3779B97F4A7C15ull));
}

void SystemInfo::SetSystemMemorySize(int megabytes) { O().memory = megabytes; }
void SystemInfo::SetDeviceModel(std::string model) { O().model = std::move(model); }
void SystemInfo::SetDeviceName(std::string name) { O().name = std::move(name); }
void SystemInfo::SetDeviceUniqueIdentifier(std::string id) { O().id = std::move(id); }

}  // namespace engine
