// The three shipped levels as places of their own: their ground pictures, compared by
// content, overlap little between any two levels; their vision blocks lie exactly over the
// tiles that stop the eye (walls, cliffs, tall rock) and nowhere else; and the pictures of
// those tiles cover the blocks' cells, so no floor shows inside a block.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/map_files.h"
#include "tests/e2e/pictures.h"

namespace {

const char* const LEVELS[] = {"Training", "Beast", "Stone"};
constexpr double MOST_SHARED = 0.40;  // of the smaller level's cells

// A picture's content: FNV-1a over its size and pixels. Two files drawn alike hash alike,
// whatever their names.
uint64_t ContentHash(const e2e::Rgb& picture) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t byte) { h = (h ^ byte) * 1099511628211ull; };
    mix(static_cast<uint64_t>(picture.width));
    mix(static_cast<uint64_t>(picture.height));
    for (uint8_t b : picture.bytes) mix(b);
    return h;
}

std::string RunPath(std::string gamePath) {
    std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
    return std::string(ZORVA_RUN_DIR) + "/" + gamePath;
}

// Per cell, the content of its ground picture (all frames of an animated one together).
std::vector<uint64_t> GroundContents(const std::string& level) {
    const e2e::TilesFile tiles = e2e::ReadTilesFile(e2e::MapFile(level, "tiles"));
    std::vector<uint64_t> typeHash;
    for (const e2e::TileType& type : tiles.types) {
        uint64_t h = 0;
        for (const std::string& picture : type.pictures) {
            const e2e::Rgb read = e2e::ReadTiff(RunPath(picture));
            EXPECT_GT(read.width, 0) << picture;
            h = h * 31 + ContentHash(read);
        }
        typeHash.push_back(h);
    }
    std::vector<uint64_t> cells;
    for (int r = 0; r < tiles.rows; ++r)
        for (int c = 0; c < tiles.columns; ++c) cells.push_back(typeHash[tiles.GroundType(r, c)]);
    return cells;
}

// The share of the smaller level's cells whose ground picture the other level also shows.
double SharedShare(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    const std::vector<uint64_t>& smaller = a.size() <= b.size() ? a : b;
    const std::vector<uint64_t>& larger = a.size() <= b.size() ? b : a;
    const std::set<uint64_t> other(larger.begin(), larger.end());
    const auto shared =
        std::count_if(smaller.begin(), smaller.end(), [&](uint64_t h) { return other.count(h) > 0; });
    return static_cast<double>(shared) / static_cast<double>(smaller.size());
}

TEST(LevelArt, TheShareCountsCellsOfTheSmallerLevelWhosePictureTheOtherShows) {
    // Five cells of pictures 1 and 2 against eight cells showing 2 and 3: two of the five share.
    EXPECT_DOUBLE_EQ(SharedShare({1, 1, 1, 2, 2}, {2, 3, 3, 3, 3, 3, 3, 3}), 0.4);
    EXPECT_DOUBLE_EQ(SharedShare({3, 3, 3, 3, 3, 3, 3, 3}, {1, 2}), 0.0);
    e2e::Rgb one{2, 1, {1, 2, 3, 4, 5, 6}}, same = one, other{1, 2, {1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(ContentHash(one), ContentHash(same));
    EXPECT_NE(ContentHash(one), ContentHash(other)) << "the size is part of the content";
}

TEST(LevelArt, NoTwoLevelsShareGroundPicturesOnMoreThanFortyPercentOfTheSmallersCells) {
    std::map<std::string, std::vector<uint64_t>> ground;
    for (const char* level : LEVELS) {
        ground[level] = GroundContents(level);
        ASSERT_FALSE(ground[level].empty()) << level;
    }
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_LE(SharedShare(ground[LEVELS[i]], ground[LEVELS[j]]), MOST_SHARED)
                << LEVELS[i] << " and " << LEVELS[j];
}

// The pictures of the tiles that stop the eye; every other tile (pools, mud, fences, cages,
// reeds, boulders …) is seen across.
bool StopsTheEye(const e2e::TileType& type) {
    static const char* const TALL[] = {"\\wall.tif", "\\ridge.tif", "\\cliff.tif", "\\cliffRidge.tif",
                                       "\\spire.tif"};
    for (const char* tall : TALL) {
        const std::string& first = type.pictures.empty() ? std::string() : type.pictures[0];
        if (first.size() >= std::string(tall).size() &&
            first.compare(first.size() - std::string(tall).size(), std::string::npos, tall) == 0)
            return true;
    }
    return false;
}

class LevelVision : public testing::TestWithParam<const char*> {};

TEST_P(LevelVision, BlocksLieExactlyOverTheTilesThatStopTheEye) {
    const std::string level = GetParam();
    const e2e::TilesFile tiles = e2e::ReadTilesFile(e2e::MapFile(level, "tiles"));
    ASSERT_GT(tiles.rows, 0);
    const e2e::VisionCover vision =
        e2e::ReadVisionCover(e2e::MapFile(level, "vision"), tiles.rows, tiles.columns);
    const std::vector<std::vector<int>>& cover = vision.cells;
    EXPECT_EQ(vision.offGrid, 0);
    int tall = 0;
    for (int r = 0; r < tiles.rows; ++r)
        for (int c = 0; c < tiles.columns; ++c) {
            const bool stops = StopsTheEye(tiles.types[tiles.grid[r][c]]);
            tall += stops ? 1 : 0;
            EXPECT_EQ(cover[r][c], stops ? 1 : 0)
                << "row " << r << ", column " << c << ": " << tiles.types[tiles.grid[r][c]].label;
        }
    EXPECT_GT(tall, 0) << "every level has walls that cast shadows";
    // Low obstacles exist too, and stay clear.
    int lowBlocking = 0;
    for (int r = 0; r < tiles.rows; ++r)
        for (int c = 0; c < tiles.columns; ++c) {
            const e2e::TileType& type = tiles.types[tiles.grid[r][c]];
            lowBlocking += (!type.walkable || type.object) && !StopsTheEye(type) ? 1 : 0;
        }
    EXPECT_GT(lowBlocking, 0) << "pools, fences, cages or boulders one can see across";
}

// --- what the blocks look like ---------------------------------------------------------------

// The first frame of a tile type as the tiles file gives it: where its picture lies from the
// cell's corner, and how it is drawn (0 plain: every pixel; 1 masked: where it is opaque).
struct FirstFrame {
    int x = 0, y = 0, mode = 0;
    std::string picture;
};

std::vector<FirstFrame> FirstFrames(const std::string& path) {
    const std::vector<std::string> lines = e2e::Lines(path);
    std::vector<FirstFrame> frames;
    if (lines.empty()) return frames;
    int rows = 0, columns = 0, typeCount = 0;
    std::istringstream(lines[0]) >> rows >> columns >> typeCount;
    size_t at = 1;
    for (int t = 0; t < typeCount && at + 3 < lines.size(); ++t) {
        int walkable = 0, count = 0, width = 0, height = 0;
        std::istringstream(lines[at + 1]) >> walkable >> count;
        FirstFrame frame;
        int duration = 0;
        std::istringstream(lines[at + 2]) >> frame.x >> frame.y >> width >> height >> duration >> frame.mode;
        frame.picture = lines[at + 3];
        frames.push_back(frame);
        at += 2 + 2 * static_cast<size_t>(count);
    }
    return frames;
}

// A picture's opaque pixels, read with libtiff: alpha above zero where the file has alpha,
// every pixel where it has none.
struct Opacity {
    int width = 0, height = 0;
    std::vector<bool> opaque;
};

Opacity ReadOpacity(const std::string& path) {
    Opacity result;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return result;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) == 1) {
        result.width = static_cast<int>(w), result.height = static_cast<int>(h);
        for (uint32_t p : raster) result.opaque.push_back((p >> 24) != 0);
    }
    TIFFClose(tif);
    return result;
}

// The vision blocks as cell rectangles: top row, left column, height and width in cells.
struct BlockCells {
    int row, column, height, width;
};

std::vector<BlockCells> ReadBlocks(const std::string& path) {
    const std::vector<std::string> lines = e2e::Lines(path);
    std::vector<BlockCells> blocks;
    if (lines.empty()) return blocks;
    int rows = 0, columns = 0, typeCount = 0;
    std::istringstream(lines[0]) >> rows >> columns >> typeCount;
    std::vector<std::pair<int, int>> sizes;
    for (int t = 0; t < typeCount && 2 + 2 * static_cast<size_t>(t) < lines.size(); ++t) {
        int h = 0, w = 0;
        std::istringstream(lines[2 + 2 * static_cast<size_t>(t)]) >> h >> w;
        sizes.emplace_back(h, w);
    }
    size_t at = 2 + 2 * static_cast<size_t>(typeCount);
    for (int r = 0; r < rows && at < lines.size(); ++r, ++at) {
        std::istringstream row(lines[at]);
        for (int c = 0, v = 0; c < columns && row >> v; ++c)
            if (v >= 1 && v <= static_cast<int>(sizes.size()))
                blocks.push_back({r, c, sizes[static_cast<size_t>(v - 1)].first,
                                  sizes[static_cast<size_t>(v - 1)].second});
    }
    return blocks;
}

constexpr double LEAST_COVER = 0.85;  // of each block's pixels

class BlockPictures : public testing::TestWithParam<const char*> {};

// The level laid out as it is drawn, ground first and then the tile objects row by row: each
// pixel remembers whether the picture on top there is one that stops the eye. Every vision
// block must then show such a picture on at least 85 % of its pixels.
TEST_P(BlockPictures, EveryBlockIsCoveredByTheTallPictureThatMakesIt) {
    const std::string level = GetParam();
    const std::string tilesPath = e2e::MapFile(level, "tiles");
    const e2e::TilesFile tiles = e2e::ReadTilesFile(tilesPath);
    const std::vector<FirstFrame> frames = FirstFrames(tilesPath);
    ASSERT_GT(tiles.rows, 0);
    ASSERT_EQ(frames.size(), tiles.types.size());
    std::vector<Opacity> pictures;
    for (const FirstFrame& frame : frames) {
        pictures.push_back(ReadOpacity(RunPath(frame.picture)));
        ASSERT_GT(pictures.back().width, 0) << frame.picture;
    }
    const int width = tiles.columns * 64, height = tiles.rows * 64;
    std::vector<uint8_t> tall(static_cast<size_t>(width) * height, 0);
    auto lay = [&](int type, int cellX, int cellY) {
        const FirstFrame& frame = frames[static_cast<size_t>(type)];
        const Opacity& picture = pictures[static_cast<size_t>(type)];
        const uint8_t stops = StopsTheEye(tiles.types[static_cast<size_t>(type)]) ? 1 : 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const int wx = cellX + frame.x + x, wy = cellY + frame.y + y;
                if (wx < 0 || wy < 0 || wx >= width || wy >= height) continue;
                if (frame.mode == 0 || picture.opaque[static_cast<size_t>(y) * picture.width + x])
                    tall[static_cast<size_t>(wy) * width + wx] = stops;
            }
    };
    for (int r = 0; r < tiles.rows; ++r)
        for (int c = 0; c < tiles.columns; ++c) lay(tiles.GroundType(r, c), c * 64, r * 64);
    for (int r = 0; r < tiles.rows; ++r)
        for (int c = 0; c < tiles.columns; ++c)
            if (tiles.types[static_cast<size_t>(tiles.grid[r][c])].object)
                lay(tiles.grid[r][c], c * 64, r * 64);

    const std::vector<BlockCells> blocks = ReadBlocks(e2e::MapFile(level, "vision"));
    ASSERT_FALSE(blocks.empty());
    for (const BlockCells& block : blocks) {
        long covered = 0, all = 0;
        for (int y = block.row * 64; y < (block.row + block.height) * 64 && y < height; ++y)
            for (int x = block.column * 64; x < (block.column + block.width) * 64 && x < width; ++x) {
                covered += tall[static_cast<size_t>(y) * width + x];
                ++all;
            }
        ASSERT_GT(all, 0);
        EXPECT_GE(static_cast<double>(covered) / static_cast<double>(all), LEAST_COVER)
            << "block at row " << block.row << ", column " << block.column << ": " << covered << " of "
            << all;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelVision, testing::ValuesIn(LEVELS));
INSTANTIATE_TEST_SUITE_P(ShippedLevels, BlockPictures, testing::ValuesIn(LEVELS));

}  // namespace
