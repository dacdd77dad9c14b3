// zorva-asset's picture commands as a person runs them: PPM to TIFF and back keeps every
// sample, a TIFF's alpha comes out as a PGM, malformed PPM headers are refused with a
// message, a write that never reaches the disk fails, and the game's debug.txt in the
// folder is left alone.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/process.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteText(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Each test works in a folder of its own.
class AssetTool : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorva-asset-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    e2e::ProcessRun Run(const std::string& arguments) const {
        return e2e::RunCommand("cd '" + dir + "' && " + std::string(ZORVA_ASSET) + " " + arguments);
    }

    std::string dir;
};

// --- round trips ---------------------------------------------------------------------

struct RoundTrip {
    const char* name;
    std::string header;             // up to and including the blank before the samples
    std::vector<uint8_t> samples;   // 3 × 2 pixels
    std::vector<uint8_t> expected;  // the samples at 255 levels
};

std::vector<uint8_t> Counting(int count, int step) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(i * step));
    return bytes;
}

std::vector<RoundTrip> RoundTrips() {
    std::vector<uint8_t> full = Counting(18, 15);
    // 16 levels: level v becomes (v × 255 + 7) / 15, so 0 → 0, 1 → 17, 15 → 255.
    std::vector<uint8_t> sixteen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 0};
    std::vector<uint8_t> scaled;
    for (uint8_t v : sixteen) scaled.push_back(static_cast<uint8_t>(v * 17));
    return {
        {"plain", "P6\n3 2\n255\n", full, full},
        {"comments_and_blanks", "P6 # made by hand\n3\t2 # size\n255 ", full, full},
        {"sixteen_levels", "P6\n3 2\n15\n", sixteen, scaled},
    };
}

class AssetToolRoundTrip : public AssetTool, public testing::WithParamInterface<RoundTrip> {};

TEST_P(AssetToolRoundTrip, PpmToTiffAndBackKeepsEverySample) {
    const RoundTrip& c = GetParam();
    WriteText(Path("in.ppm"), c.header + std::string(c.samples.begin(), c.samples.end()));
    e2e::ProcessRun toTiff = Run("ppm2tiff in.ppm out.tif");
    ASSERT_EQ(toTiff.exitStatus, 0) << toTiff.output;
    e2e::ProcessRun back = Run("tiff2ppm out.tif back.ppm alpha.pgm");
    ASSERT_EQ(back.exitStatus, 0) << back.output;
    EXPECT_EQ(ReadBytes(Path("back.ppm")),
              "P6\n3 2\n255\n" + std::string(c.expected.begin(), c.expected.end()));
    EXPECT_EQ(ReadBytes(Path("alpha.pgm")), "P5\n3 2\n255\n" + std::string(6, '\xFF')) << "no alpha: opaque";

    // An independent reader sees the same pixels in the TIFF.
    TIFF* tif = TIFFOpen(Path("out.tif").c_str(), "r");
    ASSERT_NE(tif, nullptr);
    std::vector<uint32_t> abgr(6);
    ASSERT_EQ(TIFFReadRGBAImageOriented(tif, 3, 2, abgr.data(), ORIENTATION_TOPLEFT, 0), 1);
    TIFFClose(tif);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TIFFGetR(abgr[i]), c.expected[3 * i]) << i;
        EXPECT_EQ(TIFFGetG(abgr[i]), c.expected[3 * i + 1]) << i;
        EXPECT_EQ(TIFFGetB(abgr[i]), c.expected[3 * i + 2]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AssetToolRoundTrip, testing::ValuesIn(RoundTrips()),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                             return std::string(info.param.name);
                         });

// An RGBA file written by libtiff: colours to the PPM, alpha to the PGM.
TEST_F(AssetTool, TiffAlphaBecomesThePgm) {
    const uint8_t rgba[2][4] = {{10, 20, 30, 255}, {40, 50, 60, 0}};
    TIFF* tif = TIFFOpen(Path("sprite.tif").c_str(), "w");
    ASSERT_NE(tif, nullptr);
    uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    ASSERT_EQ(TIFFWriteScanline(tif, const_cast<uint8_t*>(&rgba[0][0]), 0, 0), 1);
    TIFFClose(tif);
    e2e::ProcessRun run = Run("tiff2ppm sprite.tif out.ppm alpha.pgm");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(ReadBytes(Path("out.ppm")), std::string("P6\n2 1\n255\n\x0A\x14\x1E\x28\x32\x3C", 17));
    EXPECT_EQ(ReadBytes(Path("alpha.pgm")), std::string("P5\n2 1\n255\n\xFF\x00", 13));
}

// --- malformed PPM files ---------------------------------------------------------------

struct BadPpm {
    const char* name;
    std::string bytes;
    const char* message;  // a part of the line on the error stream
};

std::vector<BadPpm> BadPpms() {
    const char* notPpm = "not a binary PPM (P6) with at most 8 bits per sample";
    return {
        {"empty", "", notPpm},
        {"ascii_ppm", "P3\n1 1\n255\n0 0 0\n", notPpm},
        {"grey_pgm", "P5\n1 1\n255\n\x01", notPpm},
        {"no_height", "P6\n1\n", notPpm},
        {"negative_width", "P6\n-1 1\n255\n", notPpm},
        {"letters_in_size", "P6\n1x 1\n255\n", notPpm},
        {"maxval_0", "P6\n1 1\n0\n\x01\x02\x03", notPpm},
        {"maxval_256", "P6\n1 1\n256\n\x01\x02\x03\x04\x05\x06", notPpm},
        {"maxval_without_blank", "P6\n1 1\n255", notPpm},
        {"number_too_long", "P6\n99999999999999999999 1\n255\n", notPpm},
        {"comment_to_the_end", "P6\n1 1 # and nothing after", notPpm},
        {"width_0", "P6\n0 1\n255\n", "size 0 x 1 is outside 1 to 16384 a side"},
        {"width_16385", "P6\n16385 1\n255\n", "size 16385 x 1 is outside 1 to 16384 a side"},
        {"short_pixels", "P6\n2 1\n255\n\x01\x02\x03\x04\x05", "ends before its 6 bytes of pixels"},
        // Refused from the bytes present, before 805 MB are asked for.
        {"huge_size_tiny_file", "P6\n16384 16384\n255\n\x01", "ends before its 805306368 bytes of pixels"},
    };
}

class AssetToolBadPpm : public AssetTool, public testing::WithParamInterface<BadPpm> {};

TEST_P(AssetToolBadPpm, IsRefusedWithAMessageAndWritesNothing) {
    const BadPpm& c = GetParam();
    WriteText(Path("bad.ppm"), c.bytes);
    e2e::ProcessRun run = Run("ppm2tiff bad.ppm out.tif");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("zorva-asset: bad.ppm: ") + c.message), std::string::npos)
        << run.output;
    EXPECT_FALSE(Exists(Path("out.tif")));
}

INSTANTIATE_TEST_SUITE_P(Headers, AssetToolBadPpm, testing::ValuesIn(BadPpms()),
                         [](const testing::TestParamInfo<BadPpm>& info) {
                             return std::string(info.param.name);
                         });

// --- writes and the log --------------------------------------------------------------

// /dev/full takes the open and refuses the bytes: the TIFF never reached the disk.
TEST_F(AssetTool, AWriteThatNeverReachesTheDiskFails) {
    WriteText(Path("in.ppm"), "P6\n2 2\n255\n" + std::string(12, '\x40'));
    e2e::ProcessRun run = Run("ppm2tiff in.ppm /dev/full");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_NE(run.output.find("zorva-asset: cannot write /dev/full"), std::string::npos) << run.output;
}

// The tool runs in the game's folder: the game's debug.txt stays as it was and the tool
// writes no log file; why the WAV loader refused a file appears on the error stream.
TEST_F(AssetTool, LeavesTheGamesDebugLogAloneAndReportsOnTheErrorStream) {
    const std::string gameLog = "* Debugging Output *\n  WindowsDX: Initialization started.\n";
    WriteText(Path("debug.txt"), gameLog);
    e2e::ProcessRun run = Run("tiff2ppm missing.tif out.ppm");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_EQ(ReadBytes(Path("debug.txt")), gameLog);

    std::remove(Path("debug.txt").c_str());
    // 24-bit PCM: a fixed header of 36 bytes, then 3 bytes of samples.
    std::string wav(
        "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x66\x02\x01\0\x03\0\x18\0"
        "data\x03\0\0\0\x01\x02\x03",
        47);
    WriteText(Path("deep.wav"), wav);
    run = e2e::RunCommand("cd '" + dir + "' && { " + ZORVA_ASSET + " wavinfo deep.wav 2>errors.txt; }");
    EXPECT_NE(run.output.find("loaded=false"), std::string::npos) << run.output;
    EXPECT_NE(
        ReadBytes(Path("errors.txt")).find("SoundX::Load: deep.wav: more than 16 bits per sample at byte 34"),
        std::string::npos)
        << ReadBytes(Path("errors.txt"));
    EXPECT_FALSE(Exists(Path("debug.txt"))) << "no log file of its own";
}

}  // namespace
