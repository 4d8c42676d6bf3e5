#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::FreshDir;
using gw::testing::ReadText;
using gw::testing::WriteText;

namespace {

std::size_t EntriesIn(const fs::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    fs::path dir = FreshDir("atomic");
    fs::path file = dir / "Save.txt";
    WriteText(file, "old contents that are longer than the new ones");

    std::string bytes("new\0bytes\n", 10);  // binary-safe, embedded NUL included
    ASSERT_TRUE(AtomicWrite(file, bytes));
    EXPECT_EQ(ReadText(file), bytes);
    EXPECT_EQ(EntriesIn(dir), 1u);

    ASSERT_TRUE(AtomicWrite(file, ""));
    EXPECT_EQ(ReadText(file), "");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(AtomicWrite, FailureLeavesTheOldFileUntouched) {
    fs::path dir = FreshDir("atomic-fail");
    // A directory where the file should be: the rename cannot replace it.
    fs::create_directories(dir / "Save.txt");
    EXPECT_FALSE(AtomicWrite(dir / "Save.txt", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "Save.txt"));
    EXPECT_EQ(EntriesIn(dir), 1u) << "the temporary file must be removed";

    // A missing directory: nothing to write into.
    EXPECT_FALSE(AtomicWrite(dir / "missing" / "Save.txt", "x"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ReadFile, ReadsWholeFilesAndRefusesMissingOnes) {
    fs::path dir = FreshDir("read");
    std::string out = "stale";
    EXPECT_FALSE(ReadFile(dir / "none.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadFile(dir, out)) << "a directory is not a file";

    WriteText(dir / "a.txt", "line1\r\nline2");
    ASSERT_TRUE(ReadFile(dir / "a.txt", out));
    EXPECT_EQ(out, "line1\r\nline2");
    WriteText(dir / "empty.txt", "");
    ASSERT_TRUE(ReadFile(dir / "empty.txt", out));
    EXPECT_EQ(out, "");
}

TEST(KeepAside, MovesTheFileBesideItselfReplacingAnOlderCopy) {
    fs::path dir = FreshDir("aside");
    WriteText(dir / "prefs.json", "second {");
    WriteText(dir / "prefs.json.bad", "first {");
    ASSERT_TRUE(KeepAside(dir / "prefs.json"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    EXPECT_EQ(ReadText(dir / "prefs.json.bad"), "second {");
    EXPECT_FALSE(KeepAside(dir / "prefs.json")) << "nothing left to move";
}
