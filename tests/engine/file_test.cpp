// File: the open rules as one table, typed reads and writes, seeking, lines, ByteOrder.
#include "engine/file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/debuglog.h"
#include "engine/image.h"
#include "engine/tiff.h"
#include "engine/wav.h"
#include "tests/engine/harness.h"

namespace {

// Whether the file exists before Open is called; Present files are created holding four bytes.
enum class Prior { Missing, Present };
// Ends means Open never returned: the ending handler ran, and under CatchEndings it throws
// ProgramEnded.
enum class Outcome { Opens, NotFound, Ends };

// One row of the open rules: the flags passed to Open, the file's prior state, the expected
// outcome, the fopen mode on success and a log line to look for.
struct OpenCase {
    const char* label;
    int flags;
    Prior prior;
    Outcome outcome;
    const char* mode;     // when it opens
    const char* logLine;  // the line the log must hold, or ""
};

// Traced rows: FILE_READ | FILE_WRITE | FILE_AUTOCREATE on a present file opens "w+b", which
// empties it; FILE_LEAVEEOF turns append's "a+t" into "at"; contradictory flags end the program
// even when the file exists, while a misused FILE_AUTOCREATE or FILE_LEAVEEOF only logs a warning
// and opens.
const OpenCase OPEN_CASES[] = {
    {"read_random_missing", FILE_READ | FILE_RANDOM, Prior::Missing, Outcome::NotFound, "",
     "File::Open: File does not exist for read.\n"},
    {"read_random_present", FILE_READ | FILE_RANDOM, Prior::Present, Outcome::Opens, "rb", ""},
    {"write_autocreate_missing", FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM, Prior::Missing, Outcome::Opens,
     "wb", ""},
    {"write_missing", FILE_WRITE | FILE_RANDOM, Prior::Missing, Outcome::NotFound, "",
     "File::Open: File does not exist for write (Use FILE_AUTOCREATE is desired).\n"},
    {"readwrite_missing", FILE_READ | FILE_WRITE | FILE_RANDOM, Prior::Missing, Outcome::NotFound, "",
     "File::Open: File does not exist for read/write. (Use FILE_AUTOCREATE if desired)\n"},
    {"readwrite_present", FILE_READ | FILE_WRITE | FILE_RANDOM, Prior::Present, Outcome::Opens, "r+b", ""},
    {"readwrite_autocreate", FILE_READ | FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM, Prior::Present,
     Outcome::Opens, "w+b", ""},
    {"append_autocreate_sequential", FILE_APPEND | FILE_AUTOCREATE | FILE_SEQUENTIAL, Prior::Missing,
     Outcome::Opens, "a+t", ""},
    {"append_leaveeof", FILE_APPEND | FILE_AUTOCREATE | FILE_LEAVEEOF | FILE_SEQUENTIAL, Prior::Missing,
     Outcome::Opens, "at", ""},
    {"append_missing", FILE_APPEND | FILE_RANDOM, Prior::Missing, Outcome::NotFound, "",
     "File::Open: File does not exist for append. (Use FILE_AUTOCREATE if desired)\n"},
    {"read_autocreate_warns", FILE_READ | FILE_AUTOCREATE | FILE_RANDOM, Prior::Present, Outcome::Opens, "rb",
     "File::Open: (Warning only) FILE_AUTOCREATE has no meaning when using FILE_READ without FILE_APPEND or "
     "FILE_WRITE.\n"},
    {"leaveeof_without_append_warns", FILE_READ | FILE_LEAVEEOF | FILE_RANDOM, Prior::Present, Outcome::Opens,
     "rb", "File::Open: (Warning only) FILE_LEAVEEOF only has meaning with FILE_APPEND.\n"},
    {"append_and_read_ends_even_when_present", FILE_APPEND | FILE_READ | FILE_RANDOM, Prior::Present,
     Outcome::Ends, "", "File::Open: Cannot open file in both APPEND and READ modes.\n"},
    {"append_and_write_ends", FILE_APPEND | FILE_WRITE | FILE_RANDOM, Prior::Present, Outcome::Ends, "",
     "File::Open: Cannot open file in both APPEND and WRITE modes.\n"},
    {"no_access_ends", FILE_RANDOM, Prior::Present, Outcome::Ends, "",
     "File::Open: Must open file using FILE_APPEND, FILE_READ, or FILE_WRITE.\n"},
    {"notopen_ends", FILE_NOTOPEN | FILE_READ | FILE_RANDOM, Prior::Present, Outcome::Ends, "",
     "File::Open: Cannot open a file using FILE_NOTOPEN command!!\n"},
    {"random_and_sequential_end", FILE_READ | FILE_RANDOM | FILE_SEQUENTIAL, Prior::Present, Outcome::Ends,
     "", "File::Open: Cannot open in SEQUENTIAL and RANDOM access modes.\n"},
    {"no_access_mode_ends", FILE_READ, Prior::Present, Outcome::Ends, "",
     "File::Open: Must open in SEQUENTIAL or RANDOM access mode.\n"},
    // A missing file is reported before a missing access mode would end the program.
    {"missing_before_access_mode", FILE_READ, Prior::Missing, Outcome::NotFound, "",
     "File::Open: File does not exist for read.\n"},
};

class FileOpenTest : public testing::TestWithParam<OpenCase> {};

// Each case runs against a fresh engine and a file named after its label, so no case sees another
// case's file or log lines.
TEST_P(FileOpenTest, FollowsTheFlagRules) {
    const OpenCase& c = GetParam();
    harness::FreshEngine();
    std::string path = std::string("open-") + c.label + ".bin";
    // Removed first so that a Missing case really starts with no file, even if an earlier run left
    // one.
    std::remove(path.c_str());
    if (c.prior == Prior::Present) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("abcd", f);
        std::fclose(f);
    }
    // Any ending in this scope throws instead of exiting; the destructor removes the handler when
    // the test ends.
    harness::CatchEndings catching;
    File file;
    // Open returns no -100 here, so if result still holds it, Open never returned.
    int result = -100;
    int ended = 0;
    try {
        result = file.Open(path.c_str(), c.flags);
    } catch (const harness::ProgramEnded& ending) {
        ended = ending.exitCode;
    }
    switch (c.outcome) {
        case Outcome::Opens:
            EXPECT_EQ(result, FILE_OK);
            EXPECT_STREQ(file.Mode(), c.mode);
            EXPECT_TRUE(file.IsOpen());
            EXPECT_EQ(file.Flags(), c.flags);
            break;
        case Outcome::NotFound:
            EXPECT_EQ(result, FILE_NOTFOUND);
            EXPECT_FALSE(file.IsOpen());
            // Exists must still report FILE_NOTFOUND: a refused open may not leave an empty file
            // behind.
            EXPECT_EQ(File::Exists(path.c_str()), FILE_NOTFOUND) << "a refused open must not create the file";
            break;
        case Outcome::Ends:
            // Every ending in the table carries exit code -1.
            EXPECT_EQ(ended, -1);
            EXPECT_EQ(result, -100);
            break;
    }
    // An empty logLine means the case checks no log text; otherwise the line only has to appear
    // somewhere in debug.txt.
    if (c.logLine[0] != '\0') {
        EXPECT_NE(harness::DebugLogText().find(c.logLine), std::string::npos);
    }
    // Close runs on every outcome; a File that is not open still closes with FILE_OK, as the close
    // test below shows.
    file.Close();
    std::remove(path.c_str());
}

// The label becomes the test's name, so labels must stay unique and use only characters allowed in
// names.
INSTANTIATE_TEST_SUITE_P(Flags, FileOpenTest, testing::ValuesIn(OPEN_CASES),
                         [](const testing::TestParamInfo<OpenCase>& info) { return info.param.label; });

// Seek(-2) moves to the end and returns 0 on success; a Tell of 0 there shows that "w+b" truncated
// the twelve old bytes.
TEST(File, AutocreateReadWriteEmptiesAnExistingFile) {
    harness::FreshEngine();
    const char* path = "emptied.bin";
    std::FILE* f = std::fopen(path, "wb");
    std::fputs("old contents", f);
    std::fclose(f);
    File file;
    ASSERT_EQ(file.Open(path, FILE_READ | FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM), FILE_OK);
    EXPECT_EQ(file.Seek(-2), 0);
    EXPECT_EQ(file.Tell(), 0);
    file.Close();
    std::remove(path);
}

// Byte count: the word writes 2 bytes, the long 4, the char 1 and the string 17, so the file holds
// 24 bytes, which Tell reports after seeking to the end.
TEST(File, TypedReadsWritesSeekAndTell) {
    harness::FreshEngine();
    const char* path = "typed.bin";
    {
        File out;
        ASSERT_EQ(out.Open(path, FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM), FILE_OK);
        EXPECT_EQ(out.WriteWord(0x12345678), FILE_OK);  // only the two low bytes
        EXPECT_EQ(out.WriteLong(0xA1B2C3D4), FILE_OK);
        EXPECT_EQ(out.WriteChar('z'), FILE_OK);
        EXPECT_EQ(out.WriteString("line one\nline two"), FILE_OK);
        uint8_t dummy = 0;
        // A file opened only for writing refuses reads with FILE_NOTREAD.
        EXPECT_EQ(out.Read(1, &dummy), FILE_NOTREAD);
    }
    // The end of the block has destroyed out, and this check relies on its bytes having reached
    // the disk: both numbers are written low byte first.
    EXPECT_EQ(harness::ReadFile(path).substr(0, 7), std::string("\x78\x56\xD4\xC3\xB2\xA1z", 7));

    File in(path, FILE_READ | FILE_RANDOM);
    ASSERT_TRUE(in.IsOpen());
    uint16_t word = 0;
    uint32_t value = 0;
    char c = 0;
    EXPECT_EQ(in.ReadWord(&word), FILE_OK);
    EXPECT_EQ(word, 0x5678);
    EXPECT_EQ(in.ReadLong(&value), FILE_OK);
    EXPECT_EQ(value, 0xA1B2C3D4u);
    EXPECT_EQ(in.ReadChar(&c), FILE_OK);
    EXPECT_EQ(c, 'z');
    char line[500];
    // ReadLine returns 0 for a line that ended in a newline, which it keeps, and 1 for a last line
    // cut off by the end of the file; line must be large enough for the longest line.
    EXPECT_EQ(in.ReadLine(line), 0);
    EXPECT_STREQ(line, "line one\n");
    EXPECT_EQ(in.ReadLine(line), 1);
    EXPECT_STREQ(line, "line two");
    // A read-only file refuses writes with FILE_NOTWRITE.
    EXPECT_EQ(in.WriteChar('x'), FILE_NOTWRITE);

    EXPECT_EQ(in.Seek(-2), 0);
    EXPECT_EQ(in.Tell(), 24);  // the file's size
    // Offset 22 leaves 2 of the 24 bytes, fewer than a long needs.
    EXPECT_EQ(in.Seek(22), 0);
    EXPECT_EQ(in.ReadLong(&value), FILE_EOF) << "a long two bytes before the end";
    // At the end ReadChar returns FILE_EOF and stores 0xFF in c.
    EXPECT_EQ(in.ReadChar(&c), FILE_EOF);
    EXPECT_EQ(static_cast<uint8_t>(c), 0xFF);
    // Seek(-1) moves to the start, just as -2 moves to the end.
    EXPECT_EQ(in.Seek(-1), 0);
    EXPECT_EQ(in.Tell(), 0);
    in.Close();
    // Close resets the flags to FILE_NOTOPEN.
    EXPECT_EQ(in.Flags(), FILE_NOTOPEN);
    std::remove(path);
}

// Open on a File that is already open first closes the earlier stream, so its buffered "kept"
// reaches first.bin before the new file opens.
TEST(File, OpeningAgainKeepsWhatTheEarlierStreamHeld) {
    harness::FreshEngine();
    File file;
    ASSERT_EQ(file.Open("first.bin", FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM), FILE_OK);
    EXPECT_EQ(file.WriteString("kept"), FILE_OK);
    ASSERT_EQ(file.Open("second.bin", FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM), FILE_OK);
    EXPECT_EQ(harness::ReadFile("first.bin"), "kept");
    EXPECT_STREQ(file.Name(), "second.bin");
    file.Close();
    std::remove("first.bin");
    std::remove("second.bin");
}

// Each pass opens the file again with FILE_LEAVEEOF, and every write lands after what the earlier
// pass left, giving "one .two.".
TEST(File, AppendingWritesAtTheEndAndReportsSuccess) {
    harness::FreshEngine();
    const char* path = "appended.txt";
    std::remove(path);
    for (const char* part : {"one ", "two"}) {
        File file;
        ASSERT_EQ(file.Open(path, FILE_APPEND | FILE_AUTOCREATE | FILE_LEAVEEOF | FILE_SEQUENTIAL), FILE_OK);
        // Write takes the byte count first, then the data.
        EXPECT_EQ(file.Write(static_cast<int>(std::strlen(part)), part), FILE_OK);
        EXPECT_EQ(file.WriteChar('.'), FILE_OK);
    }
    EXPECT_EQ(harness::ReadFile(path), "one .two.");
    std::remove(path);
}

// The backslash acts as a directory separator, and a path longer than 99 characters still opens,
// as the Exists checks under both spellings show.
TEST(File, BackslashesAndLongPathsWork) {
    harness::FreshEngine();
    std::string dir = "nested-directory-with-a-rather-long-name-to-pass-the-old-ninety-nine-character-field";
    std::string mkdir = "mkdir -p " + dir;
    // The shell's mkdir -p creates the directory; the test stops if it fails.
    ASSERT_EQ(std::system(mkdir.c_str()), 0);
    std::string windowsPath = dir + "\\and-a-file-with-a-long-name-as-well-to-be-sure.bin";
    ASSERT_GT(windowsPath.size(), 99u);
    File out;
    ASSERT_EQ(out.Open(windowsPath.c_str(), FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM), FILE_OK);
    out.Close();
    EXPECT_EQ(File::Exists((dir + "/and-a-file-with-a-long-name-as-well-to-be-sure.bin").c_str()),
              FILE_EXISTS);
    EXPECT_EQ(File::Exists(windowsPath.c_str()), FILE_EXISTS);
    std::string rm = "rm -rf " + dir;
    ASSERT_EQ(std::system(rm.c_str()), 0);
}

// Writes that never reach the disk: the stream buffers them, so the failure shows only when
// the buffer is flushed on closing. A file size limit of 2 bytes (its signal ignored) lets
// the open through and refuses the bytes beyond it.
TEST(File, CloseReportsWritesThatNeverReachedTheDisk) {
    harness::FreshEngine();
    File file;
    ASSERT_EQ(file.Open("limited.bin", FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM), FILE_OK);
    EXPECT_EQ(file.Write(5, "lost!"), FILE_OK) << "buffered: the failure is not known yet";
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ would otherwise kill the process when the flush passes the limit; with the signal
    // ignored, the write fails with an error instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit shrinks, to 2 bytes, below the 5 buffered bytes.
    small.rlim_cur = 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int closed = file.Close();
    // Limit and handler are restored right after Close, before any expectation, so later log
    // writes and kept.bin are not capped.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    // Close reports the failed flush as FILE_WRITEERROR and still leaves the File closed.
    EXPECT_EQ(closed, FILE_WRITEERROR);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Flags(), FILE_NOTOPEN);
    EXPECT_EQ(file.Close(), FILE_OK) << "closing a closed file";
    std::remove("limited.bin");

    // After a failed close the same File opens and writes normally.
    ASSERT_EQ(file.Open("kept.bin", FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM), FILE_OK);
    EXPECT_EQ(file.Write(4, "kept"), FILE_OK);
    EXPECT_EQ(file.Close(), FILE_OK);
    EXPECT_EQ(harness::ReadFile("kept.bin"), "kept");
    std::remove("kept.bin");
}

// Whatever stands where a file should be and is no file is refused as a missing file, at
// once and with a log line saying what it is: a FIFO would otherwise hold a reader until
// something writes to it (and a writer until something reads), a device or a folder holds
// no file's bytes. The alarm ends the test program should an open wait after all.
TEST(File, OnlyARegularFileIsOpenedAndNothingWaits) {
    harness::FreshEngine();
    mkfifo("waiting.fifo", 0600);
    std::filesystem::create_directories("a-folder.bin");
    const struct {
        const char* path;
        const char* kind;
    } places[] = {{"waiting.fifo", "a FIFO"}, {"a-folder.bin", "a folder"}, {"/dev/null", "a device"}};
    const int openings[] = {FILE_READ | FILE_RANDOM, FILE_READ | FILE_SEQUENTIAL,
                            FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM, FILE_READ | FILE_WRITE | FILE_RANDOM,
                            FILE_APPEND | FILE_AUTOCREATE | FILE_SEQUENTIAL};
    // SIGALRM ends the whole test program after 60 seconds if any Open below blocks; alarm(0)
    // cancels it once every open has returned.
    alarm(60);
    for (const auto& place : places)
        for (int flags : openings) {
            File file;
            // All 15 pairs of place and opening mode, the creating ones included, must return
            // FILE_NOTFOUND.
            EXPECT_EQ(file.Open(place.path, flags), FILE_NOTFOUND) << place.path << " " << flags;
            EXPECT_FALSE(file.IsOpen());
            // The log line names the path and its kind in the form "<path> is <kind>, not a
            // file.".
            EXPECT_NE(
                harness::DebugLogText().find(std::string(place.path) + " is " + place.kind + ", not a file."),
                std::string::npos)
                << place.path;
        }
    // Exists counts the FIFO as present, unlike Open, and returns without waiting for a writer.
    EXPECT_EQ(File::Exists("waiting.fifo"), FILE_EXISTS) << "found without waiting";
    alarm(0);
    std::remove("waiting.fifo");
    std::filesystem::remove_all("a-folder.bin");
}

// A FIFO where a picture or a sound should be gives that kind's own box for a missing file,
// at once: the picture is left out (the game goes on), the sound ends the program.
TEST(File, APictureOrASoundThatIsAFifoGivesItsMissingFileBox) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    // The sound loader ends the program, so the ending has to throw here.
    harness::CatchEndings endings;
    mkfifo("picture.tif", 0600);
    mkfifo("sound.wav", 0600);
    alarm(60);
    Image image;
    EXPECT_FALSE(LoadTiff("picture.tif", &image));
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    // rfind at position 0 tests whether the box text starts with this line.
    EXPECT_EQ(backend.MessageBoxes()[0].text.rfind(".TIF File Not Found: picture.tif\n", 0), 0u)
        << backend.MessageBoxes()[0].text;
    SoundX sound;
    int ended = 0;
    try {
        sound.Load("sound.wav");
    } catch (const harness::ProgramEnded& ending) {
        ended = ending.exitCode;
    }
    alarm(0);
    // A sound that cannot load ends the program with -1, the same code as Open's endings.
    EXPECT_EQ(ended, -1);
    ASSERT_EQ(backend.MessageBoxes().size(), 2u);
    EXPECT_EQ(backend.MessageBoxes()[1].text.rfind(".WAV File Not Found: sound.wav\n", 0), 0u)
        << backend.MessageBoxes()[1].text;
    EXPECT_NE(harness::DebugLogText().find("sound.wav is a FIFO, not a file."), std::string::npos);
    std::remove("picture.tif");
    std::remove("sound.wav");
}

// A null path is a file that does not exist; a closed File refuses every read and write
// with an error status and touches nothing.
TEST(File, NullPathsAndClosedFilesGiveErrorStatuses) {
    harness::FreshEngine();
    // A null path is reported as not found, both by Exists and by Open in every mode below.
    EXPECT_EQ(File::Exists(nullptr), FILE_NOTFOUND);
    const int openings[] = {FILE_READ | FILE_RANDOM, FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM,
                            FILE_READ | FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM,
                            FILE_APPEND | FILE_AUTOCREATE | FILE_SEQUENTIAL};
    for (int flags : openings) {
        File file;
        EXPECT_EQ(file.Open(nullptr, flags), FILE_NOTFOUND) << flags;
        EXPECT_FALSE(file.IsOpen());
    }

    File closed;
    char buffer[500] = "untouched";
    uint32_t value = 0;
    char c = 'q';
    // Read takes the byte count and a destination; on a closed File every read returns
    // FILE_READERROR.
    EXPECT_EQ(closed.Read(4, &value), FILE_READERROR);
    EXPECT_EQ(closed.ReadWord(&value), FILE_READERROR);
    EXPECT_EQ(closed.ReadLong(&value), FILE_READERROR);
    EXPECT_EQ(closed.ReadChar(&c), FILE_READERROR);
    EXPECT_EQ(closed.ReadLine(buffer), FILE_READERROR);
    // ReadLine empties the buffer even when it fails, so the caller never sees stale text.
    EXPECT_STREQ(buffer, "") << "an empty line comes back";
    EXPECT_EQ(closed.Write(4, "data"), FILE_WRITEERROR);
    EXPECT_EQ(closed.WriteWord(1), FILE_WRITEERROR);
    EXPECT_EQ(closed.WriteLong(1), FILE_WRITEERROR);
    EXPECT_EQ(closed.WriteChar('x'), FILE_WRITEERROR);
    EXPECT_EQ(closed.WriteString("text"), FILE_WRITEERROR);
    // On a closed File, Seek returns non-zero both for a plain offset and for the end, while Tell
    // and Size give -1.
    EXPECT_NE(closed.Seek(0), 0);
    EXPECT_NE(closed.Seek(-2), 0);
    EXPECT_EQ(closed.Tell(), -1);
    EXPECT_EQ(closed.Size(), -1);
}

// The log takes no null text and carries on.
TEST(DebugLogNull, NullMessageWritesNothing) {
    harness::FreshEngine();
    std::string before = harness::DebugLogText();
    // A null message writes nothing, not even the two spaces or the extra.
    debugLog.Write(nullptr);
    debugLog.Write(nullptr, "extra");
    EXPECT_EQ(harness::DebugLogText(), before);
    // A null extra is written as empty text: "line" plus two spaces.
    debugLog.Write("line", nullptr);
    EXPECT_EQ(harness::DebugLogText(), before + "line  ");
}

TEST(ByteOrder, SixteenAndThirtyTwoBitSlotsInBothOrders) {
    // The raw values hold these bytes in memory order, as a file read would leave them.
    const uint8_t bytes[8] = {0x01, 0x82, 0x03, 0x84, 0x05, 0x06, 0x07, 0x08};
    uint16_t raw16;
    uint32_t raw32;
    std::memcpy(&raw16, bytes, 2);
    std::memcpy(&raw32, bytes, 4);
    ByteOrder order;
    EXPECT_EQ(order.Order(), LBF);
    // Little-endian, the default order: bytes 01 82 give 0x8201, and because the high bit is set
    // the signed read is negative.
    EXPECT_EQ(order.ReadU16(raw16), 0x8201);  // low byte is the first read
    EXPECT_EQ(order.ReadS16(raw16), static_cast<int16_t>(0x8201));
    EXPECT_EQ(order.ReadU32(raw32), 0x84038201u);
    EXPECT_EQ(order.ReadU8(0xFE), 0xFE);
    // 0xFE read as a signed 8-bit value is -2.
    EXPECT_EQ(order.ReadS8(0xFE), -2);
    order.SetOrder(MBF);
    // Big-endian: the same two bytes give 0x0182, which is positive, so the signed read gives the
    // same value.
    EXPECT_EQ(order.ReadU16(raw16), 0x0182);  // high byte is the first read
    EXPECT_EQ(order.ReadS16(raw16), 0x0182);
    EXPECT_EQ(order.ReadU32(raw32), 0x01820384u);
    EXPECT_EQ(order.ReadS32(raw32), 0x01820384);
    // Writes undo reads: writing 0x0182 gives back the raw slot holding 01 82.
    EXPECT_EQ(order.WriteU16(0x0182), raw16);
    // -2 is 0xFFFE; with its two bytes swapped the slot holds 0xFEFF.
    EXPECT_EQ(order.WriteS16(-2), 0xFEFF);
    EXPECT_EQ(order.WriteU32(0x01820384u), raw32);
}

TEST(ByteOrder, FloatSlotsReinterpretBitsAndRoundTrip) {
    ByteOrder order;
    const float f = -1.5f;
    const double d = 1234.5678;
    // Floats pass through their bits, so writing and reading back gives the exact value in either
    // order.
    EXPECT_EQ(order.ReadF32(order.WriteF32(f)), f);
    EXPECT_EQ(order.ReadF64(order.WriteF64(d)), d);
    // 0x3F800000 is the IEEE-754 single-precision bit pattern of 1.0.
    EXPECT_EQ(order.ReadF32(0x3F800000u), 1.0f);
    order.SetOrder(MBF);
    // Big-endian bytes 3F 80 00 00 held in memory order.
    EXPECT_EQ(order.ReadF32(0x0000803Fu), 1.0f);
    // Big-endian 1.0 as a double: 3F F0 00 .. 00, all eight bytes reversed.
    EXPECT_EQ(order.ReadF64(0x000000000000F03Full), 1.0);
    EXPECT_EQ(order.ReadF64(order.WriteF64(d)), d);
    // Writing reverses the bytes the same way: 1.0 in big-endian order gives the slot that was
    // just read.
    EXPECT_EQ(order.WriteF64(1.0), 0x000000000000F03Full);
}

}  // namespace
