// The small files' helpers: reading one without waiting and never more than its limit, and
// moving one aside under a free name without ever replacing a file kept before.
#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder from mkdtemp, and progress.ini inside it as the path under test;
// TearDown removes the whole folder, so the FIFOs, links and folders made by the cases go with it.
class SmallFileTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorva-small-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/progress.ini";
    }
    void TearDown() override { fs::remove_all(folder); }
    // Binary mode, so the file holds exactly the given bytes and the sizes the cases expect match
    // them.
    static void Write(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string folder, path;
};

// One case of ReadSmallFile: make puts whatever the case needs at the path, then the call's
// status, the length of the text it leaves and a piece of its explanation are checked.
struct ReadCase {
    const char* name;
    std::function<void(const std::string&)> make;
    SmallFileRead expected;
    size_t size;       // bytes read
    const char* why;   // part of *why; "" when none
};

// With a limit of 100, a file longer than the limit gives 101 bytes, one past the limit, whether
// it has 5,000 real bytes or is a sparse gigabyte; a file of exactly 100 gives 100.
TEST_F(SmallFileTest, ReadsOnlyARegularFileAndNoMoreThanItsLimit) {
    const std::vector<ReadCase> cases = {
        {"missing", [](const std::string&) {}, SmallFileRead::MISSING, 0, ""},
        {"in a missing folder", [](const std::string& p) { fs::remove(p); }, SmallFileRead::MISSING, 0, ""},
        {"small", [](const std::string& p) { Write(p, "a = 1\n"); }, SmallFileRead::OK, 6, ""},
        {"at the limit", [](const std::string& p) { Write(p, std::string(100, 'x')); }, SmallFileRead::OK, 100, ""},
        {"over the limit", [](const std::string& p) { Write(p, std::string(5000, 'x')); }, SmallFileRead::OK, 101, ""},
        {"sparse, a gigabyte",
         [](const std::string& p) {
             // Resizing an empty file makes it sparse: a gigabyte long but with almost nothing on
             // disk, so the read has to stop at the limit rather than go by the file's size.
             Write(p, "");
             fs::resize_file(p, 1u << 30);
         },
         SmallFileRead::OK, 101, ""},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, SmallFileRead::NOT_A_FILE, 0, "folder"},
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, SmallFileRead::NOT_A_FILE, 0, "FIFO"},
        {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, SmallFileRead::NOT_A_FILE, 0,
         "device"},
        {"a loop of links", [](const std::string& p) { fs::create_symlink(p, p); }, SmallFileRead::UNREADABLE, 0,
         "symbolic links"},
    };
    // The path is cleared before every case, so a FIFO or folder left by the previous case cannot
    // change the result.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        // Only this case reads from a folder that does not exist, so its make has nothing to set
        // up.
        const std::string where = std::string(c.name) == "in a missing folder" ? folder + "/none/x.ini" : path;
        c.make(where);
        // The text starts as "old" so that a length of 0 shows the call emptied it; why starts
        // empty, and for the cases that expect "" it must stay that way.
        std::string text = "old", why;
        EXPECT_EQ(ReadSmallFile(where, 100, &text, &why), c.expected) << why;
        EXPECT_EQ(text.size(), c.size);
        // An empty why in the case means the call must give no explanation at all.
        if (*c.why == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// The suffixes in taken are written before the move, each holding its own text, so any overwrite
// shows afterwards.
struct AsideCase {
    const char* name;
    std::vector<std::string> taken;  // suffixes present before
    const char* expected;            // the suffix it goes to
};

// Gives the test output the case's name.
std::ostream& operator<<(std::ostream& out, const AsideCase& c) { return out << c.name; }

class MoveAsideTest : public SmallFileTest, public testing::WithParamInterface<AsideCase> {};

// The moved file keeps its contents and leaves its old name, and every file kept before still
// holds its own text.
TEST_P(MoveAsideTest, GoesToTheFirstFreeNameAndReplacesNothing) {
    const AsideCase& c = GetParam();
    for (const std::string& suffix : c.taken) Write(path + suffix, "kept " + suffix);
    Write(path, "broken");
    std::string aside, problem;
    ASSERT_TRUE(MoveAside(path, &aside, &problem)) << problem;
    EXPECT_EQ(aside, path + c.expected);
    EXPECT_EQ(Read(aside), "broken");
    EXPECT_FALSE(fs::exists(path));
    for (const std::string& suffix : c.taken) EXPECT_EQ(Read(path + suffix), "kept " + suffix);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MoveAsideTest,
    testing::Values(AsideCase{"none kept yet", {}, ".bad"}, AsideCase{"one kept", {".bad"}, ".bad-2"},
                    AsideCase{"a gap", {".bad", ".bad-3"}, ".bad-2"},
                    AsideCase{"older names of another scheme are no obstacle", {".bad", ".bad.2", ".bad-2"}, ".bad-3"}),
    [](const testing::TestParamInfo<AsideCase>& info) { return "case" + std::to_string(info.index); });

// .bad is a file and .bad-2 up to MOST_ASIDE_NAMES are dangling links, so a name counts as taken
// even when nothing is behind it. The last link still pointing to "nowhere" shows it was not
// replaced.
TEST_F(SmallFileTest, WithEveryNameTakenNothingMoves) {
    Write(path + ".bad", "kept");
    for (int n = 2; n <= MOST_ASIDE_NAMES; ++n) fs::create_symlink("nowhere", path + ".bad-" + std::to_string(n));
    Write(path, "broken");
    std::string aside, problem;
    EXPECT_FALSE(MoveAside(path, &aside, &problem));
    EXPECT_NE(problem.find("all taken"), std::string::npos) << problem;
    EXPECT_EQ(Read(path), "broken");
    EXPECT_EQ(Read(path + ".bad"), "kept");
    EXPECT_EQ(fs::read_symlink(path + ".bad-" + std::to_string(MOST_ASIDE_NAMES)), "nowhere");
}

// With nothing at the path the move fails, and the problem text carries the system's reason.
TEST_F(SmallFileTest, AFileThatCannotBeMovedSaysWhy) {
    std::string aside, problem;
    EXPECT_FALSE(MoveAside(path, &aside, &problem));  // nothing there
    EXPECT_NE(problem.find("No such file"), std::string::npos) << problem;
}

}  // namespace
