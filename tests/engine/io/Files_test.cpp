/*
 * Runs the file helpers against real directories: replacing a file in one step, reading one whole,
 * moving a damaged one aside and clearing temporaries left by dead processes. Each test works in
 * its own directory from FreshDir, lays out files there and then checks the disk as well as the
 * return value. A successful write and a failed one must both leave no extra entry behind, so
 * several tests count or list the directory afterwards.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/io/Files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::FreshDir;
using gw::testing::ReadText;
using gw::testing::WriteText;

namespace {

// Counts direct entries, hidden ones included; a subdirectory counts as one whatever it holds.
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

    // The count 10 is 3 + 1 + 5 + 1. Without it the string would end at the NUL and hold just
    // "new", and the test would prove nothing about binary data.
    std::string bytes("new\0bytes\n", 10);  // binary-safe, embedded NUL included
    ASSERT_TRUE(AtomicWrite(file, bytes));
    EXPECT_EQ(ReadText(file), bytes);
    EXPECT_EQ(EntriesIn(dir), 1u);

    // Empty contents are a real write, not a request to skip: the file must still be there, now
    // with zero bytes.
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
    // The one entry is the directory Save.txt itself, so a leftover temporary would make it 2.
    EXPECT_EQ(EntriesIn(dir), 1u) << "the temporary file must be removed";

    // A missing directory: nothing to write into.
    EXPECT_FALSE(AtomicWrite(dir / "missing" / "Save.txt", "x"));
    // A failed write must not create the parent directory as a side effect.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ReadFile, ReadsWholeFilesAndRefusesMissingOnes) {
    fs::path dir = FreshDir("read");
    // Starts non-empty so the next check shows that a failed read clears the output instead of
    // leaving old text in it.
    std::string out = "stale";
    EXPECT_FALSE(ReadFile(dir / "none.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadFile(dir, out)) << "a directory is not a file";

    // The CR must come back too, so neither side may translate line ends.
    WriteText(dir / "a.txt", "line1\r\nline2");
    ASSERT_TRUE(ReadFile(dir / "a.txt", out));
    EXPECT_EQ(out, "line1\r\nline2");
    WriteText(dir / "empty.txt", "");
    // An empty file is a success with empty output; the return value is what tells it from a
    // missing one.
    ASSERT_TRUE(ReadFile(dir / "empty.txt", out));
    EXPECT_EQ(out, "");
}

TEST(KeepAside, MovesTheFileBesideItselfUnderADatedNameNeverReplacingAnOlderCopy) {
    fs::path dir = FreshDir("aside");
    // Three bad files in a row, within the same second: each keeps its own name.
    const std::string bytes[] = {"first {", "second {", "third {"};
    // Each round recreates prefs.json, which works as a new file because KeepAside has moved the
    // previous one away.
    for (const std::string& b : bytes) {
        WriteText(dir / "prefs.json", b);
        const fs::path aside = KeepAside(dir / "prefs.json");
        ASSERT_FALSE(aside.empty()) << b;
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        EXPECT_EQ(ReadText(aside), b);
        // The shortest name has 11 + 15 + 4 = 30 characters: the prefix with its dot, the date and
        // time, and ".bad". A "-n" part makes it longer, hence a minimum and not an exact size.
        const std::string name = aside.filename().string();
        // prefs.json.YYYYMMDD-HHMMSS[-n].bad
        EXPECT_TRUE(name.rfind("prefs.json.", 0) == 0 && name.size() >= 30 &&
                    name.substr(name.size() - 4) == ".bad")
            << name;
        // Index 11 is just past "prefs.json.", so these 8 characters are the YYYYMMDD part.
        EXPECT_EQ(name.substr(11, 8).find_first_not_of("0123456789"), std::string::npos) << name;
    }
    const auto kept = gw::testing::FilesLike(dir, "prefs.json.", ".bad");
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> held;
    for (const auto& k : kept) held.push_back(ReadText(k));
    // FilesLike orders by name, and '-' sorts before '.', so a numbered copy can come before the
    // plain one written earlier. Sorting the contents frees the comparison from that order.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"first {", "second {", "third {"}));
    EXPECT_TRUE(KeepAside(dir / "prefs.json").empty()) << "nothing left to move";
}

TEST(RemoveStaleTemporaries, RemovesWhatKilledWritersLeftAndNothingElse) {
    fs::path dir = FreshDir("stale");
    // Makes a pid whose process is known to have ended. The child leaves by _exit so it runs no
    // exit handlers and flushes no buffers copied from the test program, and the parent waits for
    // it because an unreaped child still holds its pid.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadTemp = ".Save.txt.tmp-" + std::to_string(dead) + "-3";
    // The parent of the test program stands for another writer that is still running.
    const std::string liveTemp = ".Save.txt.tmp-" + std::to_string(::getppid()) + "-0";
    for (const std::string& name : {deadTemp, liveTemp, std::string("Save.txt"),
                                    std::string(".other.txt.tmp-1-0"), std::string("Save-1.txt")})
        WriteText(dir / name, "x");
    // The result is the number of files removed: just deadTemp fits both the target's name and a
    // dead process.
    EXPECT_EQ(RemoveStaleTemporaries(dir / "Save.txt"), 1);
    EXPECT_FALSE(fs::exists(dir / deadTemp));
    EXPECT_TRUE(fs::exists(dir / liveTemp)) << "a writer that still runs keeps its file";
    EXPECT_TRUE(fs::exists(dir / "Save.txt"));
    EXPECT_TRUE(fs::exists(dir / ".other.txt.tmp-1-0")) << "another file's temporaries stay";
    EXPECT_EQ(RemoveStaleTemporaries(dir / "Save.txt"), 0);
}

TEST(AtomicWrite, AFailureSaysWhy) {
    fs::path dir = FreshDir("why");
    std::string why;
    EXPECT_FALSE(AtomicWrite(dir / "missing" / "file.txt", "x", &why));
    // This is the system's text for ENOENT; the one expected below is for EISDIR.
    EXPECT_EQ(why, "No such file or directory");
    fs::create_directories(dir / "in-the-way");
    // The string still holds the first reason here, so this failure has to overwrite it.
    EXPECT_FALSE(AtomicWrite(dir / "in-the-way", "x", &why));
    EXPECT_EQ(why, "Is a directory");
    EXPECT_EQ(gw::testing::FilesLike(dir, ".in-the-way.tmp-", "").size(), 0u)
        << "the temporary of a failed write is removed";
}
