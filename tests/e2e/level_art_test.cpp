// The three shipped levels as places of their own: their ground pictures, compared by
// content, overlap little between any two levels; and their vision blocks lie exactly over
// the tiles that stop the eye (walls, cliffs, tall rock) and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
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

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelVision, testing::ValuesIn(LEVELS));

}  // namespace
