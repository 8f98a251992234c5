#include "platform/engine/DurableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ino_t Inode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A write replaces the file through a new one; the same bytes again leave the file as it is (no
// rename, no temporary left); other bytes, even of the same length, replace it again.
TEST(DurableFile, TheSameBytesAgainLeaveTheFileAsItIs) {
    testing::Harness h;
    const fs::path path = h.dataFolder() / "state.json";
    ASSERT_TRUE(WriteFileAtomically(path, "{\"a\": 1}\n"));
    const ino_t first = Inode(path);
    ASSERT_TRUE(WriteFileAtomically(path, "{\"a\": 1}\n"));
    EXPECT_EQ(Inode(path), first);
    EXPECT_EQ(Read(path), "{\"a\": 1}\n");
    ASSERT_TRUE(WriteFileAtomically(path, "{\"a\": 2}\n"));
    EXPECT_NE(Inode(path), first);
    EXPECT_EQ(Read(path), "{\"a\": 2}\n");
    ASSERT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_EQ(Read(path), "");
    EXPECT_TRUE(fs::exists(path));
    for (const auto& entry : fs::directory_iterator(h.dataFolder()))
        EXPECT_NE(entry.path().filename().string().rfind("state.json.tmp", 0), 0u) << "a temporary is left";
}

}  // namespace
}  // namespace engine
