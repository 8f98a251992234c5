/*
 * Checks that what is read from the machine is usable, with an identifier of 32 hex digits that
 * stays the same between calls, and that values set by hand win until App::ResetAll brings the
 * real ones back.
 */
#include "platform/engine/SystemInfo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "platform/engine/App.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

class SystemInfoTest : public ::testing::Test {
protected:
    testing::Harness harness;
};

TEST_F(SystemInfoTest, ReadsTheMachine) {
    // The memory size is checked only where /proc/meminfo opens, so the test still passes on a
    // system without it.
    if (std::ifstream("/proc/meminfo")) {
        EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    }
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    EXPECT_FALSE(SystemInfo::deviceName().empty());
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // isxdigit is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (char c : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << id;
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);  // stable
    std::string machineId;
    std::getline(std::ifstream("/etc/machine-id"), machineId);
    if (!machineId.empty()) {
        EXPECT_EQ(id.find(machineId), std::string::npos);  // never the raw id
    }
}

TEST_F(SystemInfoTest, OverridesLastUntilReset) {
    // Taken before the overrides, because the identifier must equal it again after the reset.
    const std::string realId = SystemInfo::deviceUniqueIdentifier();
    SystemInfo::SetSystemMemorySize(1024);
    SystemInfo::SetDeviceModel("Phone X");
    SystemInfo::SetDeviceName("Test Phone");
    SystemInfo::SetDeviceUniqueIdentifier("device-1");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1024);
    EXPECT_EQ(SystemInfo::deviceModel(), "Phone X");
    EXPECT_EQ(SystemInfo::deviceName(), "Test Phone");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "device-1");
    App::ResetAll();
    EXPECT_NE(SystemInfo::deviceModel(), "Phone X");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), realId);
}

}  // namespace
}  // namespace engine
