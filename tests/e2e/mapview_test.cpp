// zorva-asset mapview as a map maker runs it, in the run directory: the picture covers the
// whole grid at 64 pixels a cell, a wall cell shows the wall picture (read here with libtiff),
// a vision block is outlined along its edge and open ground is not; a missing folder or a
// broken level is refused with a message and exit status 1, and writes no picture; the game's
// debug.txt in the folder is left alone.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/process.h"

namespace {

const std::string LEVELS = std::string(ZORVA_SOURCE_DIR) + "/tests/fixtures/levels/";
constexpr int CELL = 64;

struct Ppm {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

bool ReadPpm(const std::string& path, Ppm* ppm) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(in >> magic >> ppm->width >> ppm->height >> maxval) || magic != "P6" || maxval != 255) return false;
    in.get();
    ppm->rgb.resize(static_cast<size_t>(ppm->width) * ppm->height * 3);
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(ppm->rgb.data()), std::streamsize(ppm->rgb.size())));
}

// The wall picture as 8-bit RGBA, top row first.
std::vector<uint32_t> ReadWall(int* width, int* height) {
    std::vector<uint32_t> pixels;
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen("Images/Tiles/wall.tif", "r");
    if (tif == nullptr) return pixels;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    pixels.resize(static_cast<size_t>(w) * h);
    if (TIFFReadRGBAImageOriented(tif, w, h, pixels.data(), ORIENTATION_TOPLEFT, 0) != 1) pixels.clear();
    TIFFClose(tif);
    *width = static_cast<int>(w), *height = static_cast<int>(h);
    return pixels;
}

bool IsOutline(const uint8_t* rgb) { return rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255; }

// The top-left cell is a wall: every pixel is the wall picture's, within one step of the
// display's 5-bit channels (255 / 31, about 8).
void ExpectWallAtTopLeft(const Ppm& ppm) {
    int wallWidth = 0, wallHeight = 0;
    const std::vector<uint32_t> wall = ReadWall(&wallWidth, &wallHeight);
    ASSERT_EQ(wallWidth, CELL);
    ASSERT_EQ(wallHeight, CELL);
    int far = 0;
    for (int y = 0; y < CELL; ++y)
        for (int x = 0; x < CELL; ++x) {
            const uint32_t abgr = wall[static_cast<size_t>(y) * CELL + x];
            const int expected[3] = {int(TIFFGetR(abgr)), int(TIFFGetG(abgr)), int(TIFFGetB(abgr))};
            for (int c = 0; c < 3; ++c)
                if (std::abs(expected[c] - ppm.At(x, y)[c]) > 8) ++far;
        }
    EXPECT_EQ(far, 0);
}

class MapView : public testing::Test {
protected:
    void SetUp() override {
        out = "/tmp/zorva-mapview-" + std::to_string(getpid()) + ".ppm";
        std::remove(out.c_str());
    }
    void TearDown() override { std::remove(out.c_str()); }
    e2e::ProcessRun Run(const std::string& folder) {
        return e2e::RunCommand(std::string(ZORVA_ASSET) + " mapview '" + folder + "' '" + out + "' 2>&1");
    }
    std::string out;
};

// The Squad fixture: 12 × 12 cells, walls all round its edge, one vision block on row 5,
// column 1 (a wall cell), heroes well away from the top-left corner.
TEST_F(MapView, DrawsTheWholeGridWithWallsAndOutlinedVisionBlocks) {
    // The tool starts the engine in the game's folder; the game's log there stays as it was.
    const std::string gameLog = e2e::ReadAll("debug.txt");
    const std::string marked = "a line the game wrote\n";
    std::ofstream("debug.txt", std::ios::binary) << marked;
    const e2e::ProcessRun run = Run(LEVELS + "Squad");
    EXPECT_EQ(e2e::ReadAll("debug.txt"), marked);
    std::ofstream("debug.txt", std::ios::binary) << gameLog;
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    Ppm ppm;
    ASSERT_TRUE(ReadPpm(out, &ppm));
    EXPECT_EQ(ppm.width, 12 * CELL);
    EXPECT_EQ(ppm.height, 12 * CELL);

    ExpectWallAtTopLeft(ppm);

    // The block's edge is outlined at its corners and along its sides, its inside is not.
    const int left = 1 * CELL, top = 5 * CELL, right = 2 * CELL - 1, bottom = 6 * CELL - 1;
    for (const auto& [x, y] :
         {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}, {left + 30, top}})
        EXPECT_TRUE(IsOutline(ppm.At(x, y))) << x << ", " << y;
    EXPECT_FALSE(IsOutline(ppm.At(left + 32, top + 32)));
    EXPECT_FALSE(IsOutline(ppm.At(0, 0)));  // a wall cell without a block
}

// The shipped Beast level, walled all round: its beast keeps puddles that are not on the map
// until laid, and the view shows only what stands on the cells, so the corner is bare wall.
TEST_F(MapView, ShowsOnlyWhatStandsOnTheCells) {
    const e2e::ProcessRun run = Run("Maps/Beast");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    Ppm ppm;
    ASSERT_TRUE(ReadPpm(out, &ppm));
    // Inside the border block's outline, the wall picture's grey stone only: nothing green.
    int puddle = 0;
    for (int y = 4; y < 40; ++y)
        for (int x = 4; x < 40; ++x)
            puddle += ppm.At(x, y)[1] > ppm.At(x, y)[0] + 40;  // green over red: not stone
    EXPECT_EQ(puddle, 0);
}

TEST_F(MapView, RefusesAMissingFolderOrABrokenLevel) {
    for (const std::string& folder : {LEVELS + "NoSuchLevel", LEVELS + "Broken"}) {
        SCOPED_TRACE(folder);
        const e2e::ProcessRun run = Run(folder);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.output.find("mapview: "), std::string::npos) << run.output;
        EXPECT_NE(access(out.c_str(), F_OK), 0);
    }
}

}  // namespace
