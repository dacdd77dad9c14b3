// The WAV loader: files written by sox (8/16-bit, mono/stereo, with extra fmt bytes, a
// "fact" chunk, "LIST" chunks on and off the 4-byte grid), compressed files, the two
// fatal boxes, and a table of small hostile fixtures, each through a file on disk and
// through an in-memory stream.
#include "engine/wav.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>

#include "engine/file.h"
#include "engine/winDX.h"
#include "tests/engine/harness.h"

namespace {

// The box names the file that could not be read.
const char INVALID_TEXT[] =
    ".WAV Format Invalid: case.wav\n\nInvalid WAV Format. Not all types of WAV files are supported. Try "
    "saving your WAV file with a different program, or with 'extra wav information' turned off.";

// --- bytes of little-endian files ------------------------------------------------------

std::string Le16(uint32_t value) {
    // Writes the low byte first and drops anything above 16 bits, so 0x1234 becomes the bytes
    // 0x34, 0x12.
    std::string bytes(2, '\0');
    bytes[0] = static_cast<char>(value & 0xFF);
    bytes[1] = static_cast<char>((value >> 8) & 0xFF);
    return bytes;
}

// Splits the value into two 16-bit halves and emits the low half first, so 0x00012345 becomes 45
// 23 01 00, the little-endian order a RIFF file uses.
std::string Le32(uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

// Overwrites the four bytes at offset at without changing the string's length. It patches size
// fields, such as the RIFF size at 4 or the fmt size at 16, after bytes have been inserted.
void PutLe32(std::string* bytes, size_t at, uint32_t value) { bytes->replace(at, 4, Le32(value)); }

// Builds a chunk as id, 32-bit payload size and payload, with no pad byte after an odd payload. An
// odd chunk therefore leaves whatever follows it off the even boundary, as twoData does.
std::string Chunk(const std::string& id, const std::string& payload) {
    return id + Le32(static_cast<uint32_t>(payload.size())) + payload;
}

// "RIFF" size "WAVE" "fmt " N and the 16 field bytes; blockAlign and byte rate as given.
std::string Header(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t fmtSize = 16,
                   int blockAlign = -1) {
    // A negative blockAlign means compute it as channels times whole bytes per sample. The integer
    // division makes 4-bit samples give 0, and 2 channels of 16 bits give 4. The byte rate is rate
    // times block, so 44,100 Hz stereo 16-bit gives 176,400. The RIFF size is left 0 here; only
    // Edit patches it.
    const uint32_t block = blockAlign >= 0 ? static_cast<uint32_t>(blockAlign) : channels * (bits / 8u);
    return "RIFF" + Le32(0) + "WAVE" + "fmt " + Le32(fmtSize) + Le16(tag) + Le16(channels) + Le32(rate) +
           Le32(rate * block) + Le16(block) + Le16(bits);
}

// Gives 36 bytes: the RIFF header and a 16-byte fmt chunk, with no data chunk. Callers append one,
// or leave it off to build a file without samples.
std::string Pcm8Mono() { return Header(1, 1, 11025, 8); }

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes unchanged, and an existing file of that name is replaced.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DataOf(const SoundX& sound) {
    // A sound without a buffer reads as the empty string, so tests compare absent and empty
    // samples the same way and check the pointer separately where it matters.
    if (sound.data == nullptr) return "";
    return std::string(reinterpret_cast<const char*>(sound.data), static_cast<size_t>(sound.dataBytes));
}

// --- sox as an independent writer -----------------------------------------------------

bool HaveSox() { return std::system("sox --version >/dev/null 2>&1") == 0; }

// Sends the command's error output nowhere; true only when the shell reports exit status zero.
bool Run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// A 0.1 s sine at 22,050 Hz, without dither so the file is the same on every run.
std::string SoxSine(int bits, int channels, const std::string& name, const std::string& encoding = "") {
    // -D turns dither off and -n gives no input, so synth produces the sine. Without an encoding,
    // sox picks its default for the given bit depth.
    std::string command = "sox -D -n -r 22050 -b " + std::to_string(bits) + " -c " +
                          std::to_string(channels) + (encoding.empty() ? "" : " -e " + encoding) + " " +
                          name + " synth 0.1 sine 440";
    // A failed sox run is reported together with the exact command, and the test still goes on to
    // read the file.
    EXPECT_TRUE(Run(command)) << command;
    return harness::ReadFile(name);
}

// The samples as sox itself decodes them from the file.
std::string SoxSamples(const std::string& wavPath) {
    const std::string raw = wavPath + ".raw";
    // Converts to headerless raw samples beside the WAV, so the bytes can be compared directly
    // with the loader's buffer.
    EXPECT_TRUE(Run("sox " + wavPath + " -t raw " + raw));
    return harness::ReadFile(raw);
}

// --- the sox files and their variants -------------------------------------------------

enum class Variant { Canonical, ExtraFmtBytes, FactChunk, ListOnGrid, ListOffGrid };

// sox writes 8- and 16-bit mono or stereo PCM with the 44-byte header: fmt at 12 with
// size 16, "data" at 36. Each variant is an edit of those bytes.
std::string Edit(std::string bytes, Variant variant) {
    const size_t dataAt = 36;
    // Confirms that sox really put "data" at 36 before editing; every variant inserts its bytes
    // just in front of it.
    EXPECT_EQ(bytes.substr(dataAt, 4), "data");
    switch (variant) {
        case Variant::Canonical:
            break;
        case Variant::ExtraFmtBytes:
            // Two bytes follow the 16 fmt fields, and the fmt size at offset 16 becomes 18, so the
            // loader has to skip them to stay in step.
            bytes.insert(dataAt, std::string("\x11\x22", 2));
            PutLe32(&bytes, 16, 18);
            break;
        case Variant::FactChunk:
            // The fact payload is 2205, the frame count of 0.1 s at 22,050 Hz. The chunk is 12
            // bytes, so "data" moves to 48 and stays on the 4-byte grid.
            bytes.insert(dataAt, Chunk("fact", Le32(2205)));
            break;
        case Variant::ListOnGrid:
            // An 8-byte payload makes a 16-byte chunk, so "data" moves to 52, still a multiple of
            // 4.
            bytes.insert(dataAt, Chunk("LIST", "INFOabcd"));
            break;
        case Variant::ListOffGrid:
            // A 6-byte payload makes a 14-byte chunk with no pad byte, so "data" lands at 50.
            bytes.insert(dataAt, Chunk("LIST", "INFOab"));
            break;
    }
    // The RIFF size is everything after the "RIFF" id and the size field itself. It is recomputed
    // after the insert: the canonical 44 + 8 bytes + a 4-byte sample count gives its total minus
    // 8.
    PutLe32(&bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    return bytes;
}

// The parameters are bits per sample, channel count and which edit to apply.
class SoxFileTest : public testing::TestWithParam<std::tuple<int, int, Variant>> {};

TEST_P(SoxFileTest, LoadsTheFieldsAndSamplesSoxWrote) {
    // A machine without sox skips these cases instead of failing them.
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed";
    const auto [bits, channels, variant] = GetParam();
    harness::FreshEngine();
    const std::string original = "sine.wav";
    const std::string bytes = SoxSine(bits, channels, original);
    // The reference samples come from the unedited sox file; the loader reads only the edited
    // copy, so each edit must leave the samples intact.
    const std::string samples = SoxSamples(original);
    WriteBytes("edited.wav", Edit(bytes, variant));

    SoundX sound;
    // Cleared first so the check below shows that Load itself set the flag.
    sound.dirty = false;
    ASSERT_TRUE(sound.Load("edited.wav"));
    EXPECT_EQ(sound.samplesPerSecond, 22050);
    EXPECT_EQ(sound.bitsPerSample, bits);
    EXPECT_EQ(sound.channels, channels);
    EXPECT_TRUE(sound.dirty);
    EXPECT_EQ(sound.bufferIndex, -1);
    if (variant == Variant::ListOffGrid) {
        // Six bytes of LIST put "data" two bytes off the 4-byte grid: the scan never sees it.
        EXPECT_EQ(sound.dataBytes, 0);
        EXPECT_EQ(sound.frames, 0);
        EXPECT_EQ(sound.data, nullptr);
        EXPECT_EQ(sound.seconds, 0.0f);
    } else {
        // Bytes per frame: for stereo 16-bit this is 4, so 2205 frames make 8820 bytes.
        const int block = channels * bits / 8;
        EXPECT_EQ(sound.frames, 2205);  // 0.1 s at 22,050 Hz
        EXPECT_EQ(sound.dataBytes, 2205 * block);
        EXPECT_FLOAT_EQ(sound.seconds, 0.1f);
        // Byte-for-byte against sox's own raw decode, so the loader must keep samples exactly as
        // stored.
        EXPECT_TRUE(DataOf(sound) == samples) << "samples differ from sox's own decoding";
    }
    // No variant may produce a log line from SoundX::Load, and none may raise a box.
    EXPECT_TRUE(harness::DebugLogText().find("SoundX::Load") == std::string::npos);
    EXPECT_TRUE(platform::HeadlessBackend().MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, SoxFileTest,
                         testing::Combine(testing::Values(8, 16), testing::Values(1, 2),
                                          testing::Values(Variant::Canonical, Variant::ExtraFmtBytes,
                                                          Variant::FactChunk, Variant::ListOnGrid,
                                                          Variant::ListOffGrid)));

// Compressed and extensible files: refused quietly, and a sound already loaded keeps
// what it had.
class SoxRefusedTest : public testing::TestWithParam<std::tuple<int, std::string, uint16_t>> {};

TEST_P(SoxRefusedTest, ReturnsFalseWithoutAMessageAndKeepsTheSound) {
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed";
    // The parameters are the bit depth handed to sox, the sox encoding name, and the format tag
    // that encoding must put in the file.
    const auto [bits, encoding, tag] = GetParam();
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    // A plain 8-bit mono file that loads, so the sound holds known samples before the refused
    // load.
    SoxSine(8, 1, "kept.wav");
    const std::string refused = SoxSine(bits, 1, "refused.wav", encoding);
    // The format tag sits at bytes 20 and 21: 12 bytes of RIFF header plus 8 bytes of fmt chunk
    // header.
    ASSERT_GE(refused.size(), 22u);
    // Reads the tag little-endian and confirms sox wrote the expected format, so the test really
    // exercises the tag it names.
    EXPECT_EQ(static_cast<uint8_t>(refused[20]) | static_cast<uint8_t>(refused[21]) << 8, tag);

    SoundX sound;
    ASSERT_TRUE(sound.Load("kept.wav"));
    const std::string before = DataOf(sound);
    // Cleared so that a refused load which touched the sound would show up as dirty.
    sound.dirty = false;
    EXPECT_FALSE(sound.Load("refused.wav"));
    EXPECT_EQ(sound.bitsPerSample, 8);
    EXPECT_EQ(sound.frames, 2205);
    EXPECT_EQ(DataOf(sound), before);
    EXPECT_FALSE(sound.dirty);
    EXPECT_TRUE(backend.MessageBoxes().empty());
}

// sox writes a-law as tag 6, MS ADPCM as 2 and float as 3, and writes 24-bit signed integers with
// the extensible tag 0xFFFE, as the check on bytes 20 and 21 confirms.
INSTANTIATE_TEST_SUITE_P(Encodings, SoxRefusedTest,
                         testing::Values(std::make_tuple(8, std::string("a-law"), uint16_t{6}),
                                         std::make_tuple(4, std::string("ms-adpcm"), uint16_t{2}),
                                         std::make_tuple(32, std::string("floating-point"), uint16_t{3}),
                                         std::make_tuple(24, std::string("signed-integer"),
                                                         uint16_t{0xFFFE})));

TEST(WavLoad, LoadingAgainReplacesTheSamplesAndMarksTheSoundDirty) {
    harness::FreshEngine();
    WriteBytes("first.wav", Pcm8Mono() + Chunk("data", "ABCD"));
    // Twelve bytes of stereo 16-bit audio are 4 bytes per frame, so 3 frames.
    WriteBytes("second.wav", Header(1, 2, 44100, 16) + Chunk("data", "0123456789ab"));
    SoundX sound;
    ASSERT_TRUE(sound.Load("first.wav"));
    EXPECT_EQ(DataOf(sound), "ABCD");
    sound.dirty = false;
    ASSERT_TRUE(sound.Load("second.wav"));
    EXPECT_EQ(DataOf(sound), "0123456789ab");
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.bitsPerSample, 16);
    EXPECT_EQ(sound.samplesPerSecond, 44100);
    EXPECT_EQ(sound.frames, 3);
    EXPECT_TRUE(sound.dirty);
    // A file without data leaves the sound empty rather than holding the old samples.
    WriteBytes("empty.wav", Pcm8Mono());
    ASSERT_TRUE(sound.Load("empty.wav"));
    EXPECT_EQ(sound.data, nullptr);
    EXPECT_EQ(sound.dataBytes, 0);
}

TEST(WavLoad, PathsWithBackslashesReachTheFile) {
    harness::FreshEngine();
    // The directories are made with forward slashes, while the path given to Load uses
    // backslashes, so Load has to turn the separators into ones the file system accepts.
    ASSERT_EQ(system("mkdir -p Sounds/Units"), 0);
    WriteBytes("Sounds/Units/hit.wav", Pcm8Mono() + Chunk("data", "xy"));
    SoundX sound;
    ASSERT_TRUE(sound.Load("Sounds\\Units\\hit.wav"));
    EXPECT_EQ(DataOf(sound), "xy");
}

TEST(WavLoad, AMissingFileLogsShowsTheNotFoundBoxAndEndsWithMinusOne) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    // While endings is alive, the program's ending reaches the test as harness::ProgramEnded,
    // caught below, instead of stopping the test run.
    harness::CatchEndings endings;
    SoundX sound;
    int exitCode = 0;
    try {
        sound.Load("Sounds\\Units\\Lizard\\none.wav");
        // Reached only if Load returned, which a missing file must not do.
        ADD_FAILURE() << "the program did not end";
    } catch (const harness::ProgramEnded& ended) {
        exitCode = ended.exitCode;
    }
    EXPECT_EQ(exitCode, -1);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].caption, "Zorva Error");
    EXPECT_EQ(
        backend.MessageBoxes()[0].text,
        ".WAV File Not Found: Sounds\\Units\\Lizard\\none.wav\n\nMake sure paths and names of WAV files are "
        "correct. If you started the game outside of Visual C++, make sure the executable is in the correct "
        "location to find sounds.");
    // The log line comes from File::Open, the layer below Load.
    EXPECT_NE(harness::DebugLogText().find("File::Open: File does not exist for read.\n"), std::string::npos);
}

// A null path is a file that is not there: the same box (naming no file) and ending.
TEST(WavLoad, ANullPathEndsAsAMissingFileDoes) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    harness::CatchEndings endings;
    SoundX sound;
    int exitCode = 0;
    try {
        // The cast picks the const char* overload of Load.
        sound.Load(static_cast<const char*>(nullptr));
        ADD_FAILURE() << "the program did not end";
    } catch (const harness::ProgramEnded& ended) {
        exitCode = ended.exitCode;
    }
    EXPECT_EQ(exitCode, -1);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    // rfind at position 0 tests the prefix: the box text begins with the usual words followed by
    // an empty name.
    EXPECT_EQ(backend.MessageBoxes()[0].text.rfind(".WAV File Not Found: \n\n", 0), 0u);
}

// --- hostile fixtures -----------------------------------------------------------------

// WAV_INVALID: the invalid-format box and the ending; WAV_NOT_PCM and WAV_UNSUPPORTED:
// false without a box, the sound unchanged; WAV_LOADED: loads with the fields below.
struct BadCase {
    // Used as the gtest case name and when a case is printed.
    const char* name = "";
    std::string bytes;
    // Defaults to a successful load; Refused overrides it.
    WavResult result = WAV_LOADED;
    // For WAV_LOADED: the fields expected.
    int channels = 0, bits = 0, rate = 0;
    std::string data;
    int frames = 0;
    float seconds = 0;
};

// Lets gtest print a failing parameter by its name instead of dumping raw struct bytes.
std::ostream& operator<<(std::ostream& out, const BadCase& c) { return out << c.name; }

std::string Zeros(size_t count) { return std::string(count, '\0'); }

BadCase Loads(const char* name, std::string bytes, int channels, int bits, int rate, std::string data,
              int frames, float seconds) {
    return BadCase{name, std::move(bytes), WAV_LOADED, channels, bits,
                   rate, std::move(data),  frames,     seconds};
}

// Leaves the expected fields at zero, since refused cases check the sound against the earlier
// known load instead.
BadCase Refused(const char* name, std::string bytes, WavResult result) {
    BadCase c;
    c.name = name;
    c.bytes = std::move(bytes);
    c.result = result;
    return c;
}

std::vector<BadCase> BadCases() {
    // 48 bytes: the 36-byte header and a data chunk holding "abcd".
    const std::string good = Pcm8Mono() + Chunk("data", "abcd");
    std::string riffx = good;
    // "RIFX" is the big-endian form of the RIFF id; this case expects it to be refused as invalid.
    riffx[3] = 'X';
    std::string rf64 = good;
    rf64.replace(0, 4, "RF64");
    // A 12-byte JUNK chunk pushes fmt to offset 24. The case expects WAV_INVALID, so the loader
    // requires fmt at 12.
    std::string fmtElsewhere = "RIFF" + Le32(0) + "WAVE" + Chunk("JUNK", "1234") + good.substr(12);
    // Skipping a fmt size of 0xFFFFFFFF runs past the end, so the case expects no data at all
    // while the fields still load.
    std::string fmtHuge = Header(1, 1, 11025, 8, 0xFFFFFFFFu) + Chunk("data", "abcd");
    std::string fmtZero = Header(1, 1, 11025, 8, 0) + Chunk("data", "abcd");
    // Header with fmt size 4 is 36 bytes; cut to 26, it stops two bytes into the 4-byte rate at
    // offset 24.
    std::string fmtShort = Header(1, 1, 11025, 8, 4).substr(0, 26);  // ends inside the rate
    std::string twoData = Pcm8Mono() + Chunk("data", "abcd") + Chunk("data", "xyz");
    // The fact id is followed by only two of its four size bytes, at the very end of the file.
    std::string factCut = Pcm8Mono() + Chunk("data", "abcd") + "fact" + Le16(4);
    // LIST at 36 has size 12, and its payload begins with "data" at 44, a multiple of 4. The case
    // expects "hi", so a data tag found on the grid counts even inside another chunk.
    std::string dataInList = Pcm8Mono() + "LIST" + Le32(12) + "data" + Le32(2) + "hi" + Zeros(2);
    std::string dataNoSize = Pcm8Mono() + "data";
    // The size field claims 0xFFFFFFFF bytes but only 4 follow; the case expects those 4 kept.
    std::string declaredHuge = Pcm8Mono() + "data" + Le32(0xFFFFFFFFu) + "wxyz";
    std::string twoFrames8 = Pcm8Mono() + Chunk("data", std::string("\x80\xFF", 2));
    // Two little-endian 16-bit samples, 0x8000 and 0x7FFF, which must come back unchanged.
    std::string twoFrames16 = Header(1, 1, 11025, 16) + Chunk("data", std::string("\x00\x80\xFF\x7F", 4));
    // A header followed by 1 MiB of zero bytes and no data tag; the case expects an empty load
    // after the scan.
    std::string megabyteOfZeros = Pcm8Mono() + Zeros(1 << 20);

    // Frame counts follow dataBytes divided by channels times bits/8. Seven bytes of 3-channel
    // 8-bit audio give 2. Three bytes of 16-bit mono give 1. Eight bytes of 16-bit stereo give 2
    // even with blockAlign set to 1, so blockAlign is not used. Seconds are frames divided by
    // rate, and 0 when the rate is 0.
    return {
        Refused("W1_three_bytes", "RIF", WAV_INVALID),
        Refused("W1_nineteen_bytes", good.substr(0, 19), WAV_INVALID),
        Refused("W1_header_ends_after_fmt_size", good.substr(0, 20), WAV_INVALID),
        Refused("W1_RIFX", riffx, WAV_INVALID),
        Refused("W1_RF64", rf64, WAV_INVALID),
        Refused("W1_fmt_not_at_12", fmtElsewhere, WAV_INVALID),
        Refused("W1_empty_file", "", WAV_INVALID),
        Loads("W2_fmt_size_FFFFFFFF_skips_past_the_end", fmtHuge, 1, 8, 11025, "", 0, 0.0f),
        Loads("W2_fmt_size_0_still_reads_the_fields", fmtZero, 1, 8, 11025, "abcd", 4, 4 / 11025.0f),
        Refused("W2_fmt_fields_cut_by_the_end", fmtShort, WAV_INVALID),
        Refused("W3_tag_2_adpcm", Header(2, 1, 11025, 4) + Chunk("data", "abcd"), WAV_NOT_PCM),
        Refused("W3_tag_3_float", Header(3, 1, 11025, 32) + Chunk("data", "abcd"), WAV_NOT_PCM),
        Refused("W3_tag_6_alaw", Header(6, 1, 11025, 8) + Chunk("data", "abcd"), WAV_NOT_PCM),
        Refused("W3_tag_FFFE_extensible", Header(0xFFFE, 1, 11025, 16) + Chunk("data", "abcd"), WAV_NOT_PCM),
        Refused("W3_tag_0", Header(0, 1, 11025, 16) + Chunk("data", "abcd"), WAV_NOT_PCM),
        Refused("W4_channels_0", Header(1, 0, 11025, 8) + Chunk("data", "abcd"), WAV_INVALID),
        Refused("W4_bits_4", Header(1, 1, 11025, 4) + Chunk("data", "abcd"), WAV_INVALID),
        Refused("W4_bits_0", Header(1, 2, 11025, 0) + Chunk("data", "abcd"), WAV_INVALID),
        Loads("W5_rate_0_has_no_duration", Header(1, 1, 0, 8) + Chunk("data", "abcd"), 1, 8, 0, "abcd", 4,
              0.0f),
        Loads("W5_three_channels", Header(1, 3, 8000, 8) + Chunk("data", "abcdefg"), 3, 8, 8000, "abcdefg", 2,
              2 / 8000.0f),
        Loads("W5_block_align_ignored", Header(1, 2, 8000, 16, 16, 1) + Chunk("data", "abcdefgh"), 2, 16,
              8000, "abcdefgh", 2, 2 / 8000.0f),
        Refused("W6_24_bits", Header(1, 1, 11025, 24) + Chunk("data", "abcdef"), WAV_UNSUPPORTED),
        Refused("W6_32_bits", Header(1, 1, 11025, 32) + Chunk("data", "abcdefgh"), WAV_UNSUPPORTED),
        Loads("W7_declared_FFFFFFFF_keeps_the_bytes_present", declaredHuge, 1, 8, 11025, "wxyz", 4,
              4 / 11025.0f),
        Loads("W8_three_bytes_of_16_bit_mono", Header(1, 1, 11025, 16) + Chunk("data", "abc"), 1, 16, 11025,
              "abc", 1, 1 / 11025.0f),
        Loads("W9_data_size_0", Pcm8Mono() + Chunk("data", ""), 1, 8, 11025, "", 0, 0.0f),
        Loads("W9_no_data_chunk", Pcm8Mono() + Chunk("LIST", "INFO"), 1, 8, 11025, "", 0, 0.0f),
        Loads("W9_data_id_without_size", dataNoSize, 1, 8, 11025, "", 0, 0.0f),
        Loads("W10_second_data_replaces_first", twoData, 1, 8, 11025, "xyz", 3, 3 / 11025.0f),
        Loads("W10_fact_cut_by_the_end", factCut, 1, 8, 11025, "abcd", 4, 4 / 11025.0f),
        Loads("W10_data_tag_on_the_grid_inside_LIST", dataInList, 1, 8, 11025, "hi", 2, 2 / 11025.0f),
        Loads("W12_8_bit_two_frames_as_stored", twoFrames8, 1, 8, 11025, std::string("\x80\xFF", 2), 2,
              2 / 11025.0f),
        Loads("W12_16_bit_two_frames_as_stored", twoFrames16, 1, 16, 11025,
              std::string("\x00\x80\xFF\x7F", 4), 2, 2 / 11025.0f),
        Loads("W13_a_megabyte_of_zeros", megabyteOfZeros, 1, 8, 11025, "", 0, 0.0f),
    };
}

class BadWavTest : public testing::TestWithParam<BadCase> {};

// Through a file on disk and Load: the reaction the game sees.
TEST_P(BadWavTest, LoadReactsAsTheTableSays) {
    const BadCase& c = GetParam();
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    harness::CatchEndings endings;
    // KNOWN is 5 bytes of 8-bit mono, so a refused case must leave 5 frames and those bytes.
    WriteBytes("known.wav", Pcm8Mono() + Chunk("data", "KNOWN"));
    WriteBytes("case.wav", c.bytes);
    SoundX sound;
    ASSERT_TRUE(sound.Load("known.wav"));
    sound.dirty = false;

    bool ended = false, result = false;
    try {
        result = sound.Load("case.wav");
    } catch (const harness::ProgramEnded& ending) {
        ended = true;
        // The invalid-format ending uses exit code -1, like the missing-file ending.
        EXPECT_EQ(ending.exitCode, -1);
    }
    switch (c.result) {
        case WAV_INVALID:
            EXPECT_TRUE(ended);
            ASSERT_EQ(backend.MessageBoxes().size(), 1u);
            EXPECT_EQ(backend.MessageBoxes()[0].caption, "Zorva Error");
            EXPECT_EQ(backend.MessageBoxes()[0].text, INVALID_TEXT);
            // The log names the file after the method, followed by a reason whose text varies by
            // case.
            EXPECT_NE(harness::DebugLogText().find("SoundX::Load: case.wav: "), std::string::npos);
            break;
        case WAV_NOT_PCM:
        case WAV_UNSUPPORTED:
            EXPECT_FALSE(ended);
            EXPECT_FALSE(result);
            EXPECT_TRUE(backend.MessageBoxes().empty());
            EXPECT_EQ(DataOf(sound), "KNOWN");
            EXPECT_EQ(sound.frames, 5);
            EXPECT_FALSE(sound.dirty);
            break;
        case WAV_LOADED:
            EXPECT_FALSE(ended);
            EXPECT_TRUE(result);
            EXPECT_TRUE(backend.MessageBoxes().empty());
            EXPECT_EQ(sound.channels, c.channels);
            EXPECT_EQ(sound.bitsPerSample, c.bits);
            EXPECT_EQ(sound.samplesPerSecond, c.rate);
            EXPECT_EQ(DataOf(sound), c.data);
            EXPECT_EQ(sound.dataBytes, static_cast<int>(c.data.size()));
            // The buffer pointer is null exactly when the expected samples are empty, so an empty
            // chunk never leaves a zero-length buffer behind.
            EXPECT_EQ(sound.data == nullptr, c.data.empty());
            EXPECT_EQ(sound.frames, c.frames);
            EXPECT_FLOAT_EQ(sound.seconds, c.seconds);
            EXPECT_TRUE(sound.dirty);
            break;
    }
}

// Through an in-memory stream and Decode, as the fuzz target drives it: the same result,
// and no box or ending from the reader itself.
TEST_P(BadWavTest, DecodeOfAMemoryStreamGivesTheSameResult) {
    const BadCase& c = GetParam();
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    std::string bytes = c.bytes;
    // fmemopen gets no buffer for the empty case; if it returns null, an empty temporary file is
    // read instead.
    std::FILE* stream = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
    if (stream == nullptr && bytes.empty()) stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    File file;
    // The name passed here is the case name, so Decode's messages name the fixture.
    file.AttachStream(stream, FILE_READ | FILE_RANDOM, c.name);
    SoundX sound;
    WavProblem problem;
    // On a mismatch the failure prints Decode's own description of the problem.
    EXPECT_EQ(sound.Decode(file, &problem), c.result) << problem.what;
    EXPECT_TRUE(backend.MessageBoxes().empty());
    if (c.result == WAV_LOADED) {
        EXPECT_EQ(DataOf(sound), c.data);
        EXPECT_EQ(sound.frames, c.frames);
    } else {
        // A fresh sound that Decode refuses keeps no samples and no channel count, so Decode sets
        // none of the fields on failure.
        EXPECT_EQ(sound.data, nullptr);
        EXPECT_EQ(sound.channels, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadWavTest, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             return std::string(info.param.name);
                         });

// W11: a data chunk of 100 MB (a sparse file, so nothing is written) is over the cap: the
// sound is refused before anything is allocated or read, quietly, and stays as it was.
TEST(WavLoad, DataLargerThanTheCapIsRefusedWithoutAllocating) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    // 100 << 20 is 104,857,600 bytes.
    const uint32_t hundredMegabytes = 100u << 20;
    WriteBytes("huge.wav", Pcm8Mono() + "data" + Le32(hundredMegabytes));
    // Extends the file to the 44 header bytes plus the declared size. The bytes are present but
    // read as zeros, and nothing is actually written.
    ASSERT_EQ(truncate("huge.wav", 44 + static_cast<off_t>(hundredMegabytes)), 0);
    // One byte over WAV_MAX_DATA_BYTES checks the edge of the cap, not just a far-off size.
    WriteBytes("justOver.wav", Pcm8Mono() + "data" + Le32(WAV_MAX_DATA_BYTES + 1));
    ASSERT_EQ(truncate("justOver.wav", 44 + static_cast<off_t>(WAV_MAX_DATA_BYTES) + 1), 0);

    SoundX sound;
    EXPECT_FALSE(sound.Load("huge.wav"));
    EXPECT_FALSE(sound.Load("justOver.wav"));
    // The sound never loaded anything, so the refusals must not have allocated a buffer for it.
    EXPECT_EQ(sound.data, nullptr);
    EXPECT_EQ(sound.frames, 0);
    EXPECT_TRUE(backend.MessageBoxes().empty());
    // Only the first refusal's log line is checked; the reason text is the same check both files
    // meet.
    EXPECT_NE(harness::DebugLogText().find("SoundX::Load: huge.wav: more sample data than a sound may hold"),
              std::string::npos);
}

}  // namespace
