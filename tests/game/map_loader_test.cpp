// The map files: the reading rules (tokens, line skips, whole-line picture names, atoi and
// atof conversions), what the three files build in a World, and one table of broken files,
// each with the file, line and problem it must be reported with.
#include "game/world/map_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/map/world.h"
#include "tests/game/world_test_agent.h"

namespace {

// A 2 × 3 grid of two tile types: 0 walkable ground, 1 a blocking object (a tree).
const char* const TILES =
    "2 3 2\n"                     // 1
    "ground\n"                    // 2
    "1 1 0\n"                     // 3
    "0 0 64 64 5 0\n"             // 4
    "Images\\Tiles\\grass.tif\n"  // 5
    "tree\n"                      // 6
    "0 1 1\n"                     // 7
    "0 0 64 64 3 1\n"             // 8
    "Images\\Tiles\\tree.tif\n"   // 9
    "grid\n"                      // 10
    "0 0 1\n"                     // 11
    "0 1 0\n";                    // 12

// Two entries, each a label line and then ten values: kind, team, x and y in cells, state,
// direction, sight range, field of view, awareness radius and attack damage. After them comes an
// extra record count of 1, a label, and one record of eight values. The hero stands at cells (0.5,
// 0.5), in row 0, column 0. The lizard stands at (2.5, 1.5), in row 1, column 2, which TILES makes
// type 0 ground.
const char* const AGENTS =
    "2\n"                               // 1
    "hero\n"                            // 2
    "0 0 0.5 0.5 0 7 300 1.2 100 10\n"  // 3
    "lizard\n"                          // 4
    "1 1 2.5 1.5 1 4 200 1.0 80 5.5\n"  // 5
    "1\n"                               // 6
    "extra\n"                           // 7
    "3 1.0 2.0 3.0 4.0 5.0 6.0 7\n";    // 8

// A 2 × 3 block at row 1, column 4, and a 1 × 1 block at row 0, column 0.
const char* const VISION =
    "2 5 2\n"       // 1
    "pillar\n"      // 2
    "2 3\n"         // 3
    "post\n"        // 4
    "1 1\n"         // 5
    "grid\n"        // 6
    "2 0 0 0 0\n"   // 7
    "0 0 0 0 1\n";  // 8

// Only labels: the parsers receive the text directly, and each formatted problem starts with this
// path, a colon and the text line, as the T, A and V prefixes further down expect.
const char* const TILES_PATH = "Maps\\Test\\tiles-Test.txt";
const char* const AGENTS_PATH = "Maps\\Test\\agents-Test.txt";
const char* const VISION_PATH = "Maps\\Test\\vision-Test.txt";

// Replaces the first occurrence of `from` (which must be there).
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // A missing pattern records a failure here but still returns the text unchanged, so a typo in
    // a case fails the test instead of quietly checking the plain fixture.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A text written 16 bits a character, as editors save "Unicode" text, with or without the
// byte-order mark.
std::string Utf16(const std::string& text, bool bigEndian, bool mark) {
    // The mark bytes follow the UTF-16 convention: FE FF for big-endian and FF FE for
    // little-endian, or nothing when `mark` is false.
    std::string wide = mark ? (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : std::string();
    // Each byte becomes two, with the zero byte first for big-endian and second for little-endian.
    // This gives proper UTF-16 only for the plain ASCII text the fixtures use.
    for (const char c : text) {
        wide += bigEndian ? '\0' : c;
        wide += bigEndian ? c : '\0';
    }
    return wide;
}

// Joins each formatted problem with a newline. It serves as the failure message for the parse
// assertions and as the exact expected text in the BrokenMapsAll tests.
std::string Problems(const std::vector<MapProblem>& problems) {
    std::string all;
    for (const MapProblem& problem : problems) all += problem.Format() + "\n";
    return all;
}

// The floor plan of a tiles text that must parse (TILES by default).
FloorPlan FloorOf(const std::string& tilesText = TILES) {
    TilesMap tiles;
    std::vector<MapProblem> problems;
    EXPECT_TRUE(MapLoader::ParseTiles(tilesText, TILES_PATH, &tiles, &problems)) << Problems(problems);
    return MapLoader::FloorPlanOf(tiles);
}

// --- Reading rules -------------------------------------------------------------------------

TEST(MapTiles, ReadsSizesTypesFramesAndGrid) {
    // TILES reads as follows. The size line gives rows 2, columns 3 and 2 types. Each type has a
    // label, a line of walkable flag, frame count and object flag, then one frame line of x
    // offset, y offset, width, height, duration and mode, then a whole-line picture name.
    TilesMap tiles;
    std::vector<MapProblem> problems;
    ASSERT_TRUE(MapLoader::ParseTiles(TILES, TILES_PATH, &tiles, &problems)) << Problems(problems);
    EXPECT_EQ(tiles.rows, 2);
    EXPECT_EQ(tiles.columns, 3);
    ASSERT_EQ(tiles.types.size(), 2u);
    EXPECT_TRUE(tiles.types[0].walkable);
    EXPECT_EQ(tiles.types[0].isObject, 0);
    EXPECT_FALSE(tiles.types[1].walkable);
    EXPECT_EQ(tiles.types[1].isObject, 1);
    ASSERT_EQ(tiles.types[1].frames.size(), 1u);
    const TileFrame& tree = tiles.types[1].frames[0];
    EXPECT_EQ(tree.width, 64);
    EXPECT_EQ(tree.duration, 3);
    EXPECT_EQ(tree.mode, 1);
    EXPECT_EQ(tree.picture, "Images\\Tiles\\tree.tif");
    // The picture name is the ninth text line, counted from 1, and is kept so that later problems
    // about the picture can point at it.
    EXPECT_EQ(tree.pictureLine, 9);
    // The grid is stored row by row: row 0 is "0 0 1" and row 1 is "0 1 0", so the trees sit at
    // indices 2 and 4.
    EXPECT_EQ(tiles.grid, (std::vector<uint8_t>{0, 0, 1, 0, 1, 0}));
}

// The same map written differently: comments on label lines, tabs and runs of blanks, CRLF
// line ends, numbers split over lines, a frame count written 1.9 (atoi: 1), a mode written
// "x" (no digits: 0), a name with spaces, and no line end at the end of the file.
TEST(MapTiles, SpacingCommentsCrlfAndAtoiTokensReadTheSame) {
    // In this version the walkable flag 1 stands alone on its line, "1.9" is read as a frame count
    // of 1, and 0 is the object flag. Each label line, such as the "#" line, is skipped whole,
    // whatever it holds.
    const std::string odd =
        "  2\t3   2   trailing words on the size line\r\n"
        "# ground: grass, walkable\r\n"
        "1\r\n1.9 0\r\n"
        "\t0 0 64 64 5 x   rest of the frame line\r\n"
        "Images\\Tiles\\my grass.tif\r\n"
        "tree (an object: isObject 1)\r\n"
        "0 1 1\r\n"
        "0 0 64\r\n64 3 1\r\n"
        "Images\\Tiles\\tree.tif\r\n"
        "the grid follows\r\n"
        "0 0 1\r\n"
        "0\t1 0";
    TilesMap tiles;
    std::vector<MapProblem> problems;
    // Parsing must succeed with no problems at all. The trailing words on the size and frame lines
    // are skipped rather than reported.
    ASSERT_TRUE(MapLoader::ParseTiles(odd, TILES_PATH, &tiles, &problems)) << Problems(problems);
    EXPECT_EQ(tiles.types[0].frames.size(), 1u);
    EXPECT_EQ(tiles.types[0].frames[0].mode, 0);
    EXPECT_EQ(tiles.types[0].frames[0].picture, "Images\\Tiles\\my grass.tif") << "no CR kept";
    EXPECT_EQ(tiles.types[1].frames[0].picture, "Images\\Tiles\\tree.tif");
    // The height of 64 is the first token on the line after "0 0 64", so a record's numbers may
    // run on across line ends.
    EXPECT_EQ(tiles.types[1].frames[0].height, 64);
    EXPECT_EQ(tiles.grid, (std::vector<uint8_t>{0, 0, 1, 0, 1, 0}));
}

// Cells are 64 pixels square. Hero: 0.5 × 64 = 32 on each axis. Lizard: 2.5 × 64 = 160 across and
// 1.5 × 64 = 96 down.
TEST(MapAgents, ReadsTheTenValuesWithPositionsInPixels) {
    AgentsMap agents;
    std::vector<MapProblem> problems;
    ASSERT_TRUE(MapLoader::ParseAgents(AGENTS, AGENTS_PATH, FloorOf(), &agents, &problems))
        << Problems(problems);
    ASSERT_EQ(agents.entries.size(), 2u);
    const AgentEntry& hero = agents.entries[0];
    EXPECT_EQ(hero.kind, 0);
    EXPECT_EQ(hero.x, 32.0f) << "0.5 cells";
    EXPECT_EQ(hero.y, 32.0f);
    EXPECT_EQ(hero.direction, 7);
    EXPECT_EQ(hero.sightRange, 300.0f);
    EXPECT_EQ(hero.fieldOfView, 1.2f);
    EXPECT_EQ(hero.awarenessRadius, 100.0f);
    EXPECT_EQ(hero.attackDamage, 10.0f);
    // `line` is the text line of the ten values, 3 and 5, not the line of the label above them.
    EXPECT_EQ(hero.line, 3);
    const AgentEntry& lizard = agents.entries[1];
    EXPECT_EQ(lizard.team, 1);
    EXPECT_EQ(lizard.x, 160.0f);
    EXPECT_EQ(lizard.y, 96.0f);
    EXPECT_EQ(lizard.state, 1);
    EXPECT_EQ(lizard.attackDamage, 5.5f);
    EXPECT_EQ(lizard.line, 5);
}

// The third Replace sets the extra record count to 0 and removes the record, so the text ends
// right after the lizard's entry.
TEST(MapAgents, IntegerFieldsTruncateFloatTokensAndLaterUnknownKindsAreKept) {
    // sight range 300.9 reads as 300, awareness "-0" as 0; kind 9 after the first entry is
    // allowed (the builder skips it).
    const std::string text =
        Replace(Replace(Replace(AGENTS, "300 1.2 100", "300.9 1.2 -0"), "1 1 2.5", "9 1 2.5"),
                "1\nextra\n3 1.0 2.0 3.0 4.0 5.0 6.0 7\n", "0\n");
    AgentsMap agents;
    std::vector<MapProblem> problems;
    ASSERT_TRUE(MapLoader::ParseAgents(text, AGENTS_PATH, FloorOf(), &agents, &problems))
        << Problems(problems);
    // 300.9 is cut to the integer 300 before it is stored as a float, so the .9 is lost.
    EXPECT_EQ(agents.entries[0].sightRange, 300.0f);
    // "-0" gives the integer 0, which is not negative, so the awareness check that refuses -80
    // accepts it.
    EXPECT_EQ(agents.entries[0].awarenessRadius, 0.0f);
    // Kind 9 is kept in the parsed entries; only the first entry's kind must build an agent, as
    // the FirstKindBuildsNothing case shows.
    EXPECT_EQ(agents.entries[1].kind, 9);
}

// VISION has 2 rows, 5 columns and 2 block types. Each type has a label and a line of height, then
// width: pillar 2 × 3, post 1 × 1. In the grid, 0 is no block and n names type n, counted from 1.
TEST(MapVision, BlocksExtendRightAndDownFromTheCellThatNamesThem) {
    VisionMap vision;
    std::vector<MapProblem> problems;
    // The same `problems` vector is reused, so a failed parse would list its problems in the
    // message.
    ASSERT_TRUE(MapLoader::ParseVision(VISION, VISION_PATH, &vision, &problems)) << Problems(problems);
    EXPECT_EQ(vision.rows, 2);
    EXPECT_EQ(vision.columns, 5);
    ASSERT_EQ(vision.blocks.size(), 2u);
    // Reading order: the 1 × 1 block of type 2 at (0, 0), then the 2 × 3 block of type 1 at (1, 4).
    EXPECT_EQ(vision.blocks[0].TopLeft().x, 0.0f);
    // The post covers just cell (0, 0): from 0 to 64 on both axes.
    EXPECT_EQ(vision.blocks[0].BottomRight().x, 64.0f);
    EXPECT_EQ(vision.blocks[0].BottomRight().y, 64.0f);
    const Box& pillar = vision.blocks[1];
    // Pillar at row 1, column 4: left edge 4 × 64 = 256 and top edge 1 × 64 = 64.
    EXPECT_EQ(pillar.TopLeft().x, 256.0f);
    EXPECT_EQ(pillar.TopLeft().y, 64.0f);
    // The right edge is 256 + 3 × 64 = 448 and the bottom 64 + 2 × 64 = 192. Both lie beyond the 5
    // × 64 = 320 by 2 × 64 = 128 grid, so a block is not cut back to the grid.
    EXPECT_EQ(pillar.TopRight().x, 448.0f);
    EXPECT_EQ(pillar.BottomLeft().y, 192.0f);
    EXPECT_EQ(pillar.BottomRight().x, 448.0f);
    EXPECT_EQ(pillar.BottomRight().y, 192.0f);
}

// --- Building a World ------------------------------------------------------------------------

class MapBuild : public testing::Test {
protected:
    // Resets the headless backend so that message boxes recorded by earlier tests are not counted,
    // and turns off printing of the boxes.
    void SetUp() override {
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
        std::vector<MapProblem> problems;
        // Both fixtures are parsed once per test. Tests may change `tiles` before calling Build,
        // since each test gets a fresh fixture.
        ASSERT_TRUE(MapLoader::ParseTiles(TILES, TILES_PATH, &tiles, &problems)) << Problems(problems);
        ASSERT_TRUE(MapLoader::ParseVision(VISION, VISION_PATH, &vision, &problems)) << Problems(problems);
        // Build and Load may set the global player agent and current world, so both are saved here
        // and put back in TearDown. Later tests then start from the same globals.
        savedPlayer = playerAgent;
        savedWorld = currentWorld;
    }
    void TearDown() override {
        playerAgent = savedPlayer;
        currentWorld = savedWorld;
    }
    // Tiles and vision, no agents; pictures from the files unless a stand-in is given.
    bool Build(World& world, Image* standIn) {
        // GameOptions with the given Image used for every picture. Passing nullptr makes Build
        // load pictures from the named files. Any problems Build reports are dropped, and only its
        // result is returned.
        MapLoader::Options options = MapLoader::GameOptions();
        options.pictureStandIn = standIn;
        std::vector<MapProblem> problems;
        // An empty AgentsMap, so no agent is built and the object list holds only tile objects.
        return MapLoader::Build(world, tiles, AgentsMap{}, vision, options, AGENTS_PATH, &problems);
    }

    TilesMap tiles;
    VisionMap vision;
    Image standIn;
    Agent* savedPlayer = nullptr;
    World* savedWorld = nullptr;
};

TEST_F(MapBuild, GridSizeAndCellCorners) {
    World world;
    ASSERT_TRUE(Build(world, &standIn));
    EXPECT_EQ(world.Rows(), 2);
    EXPECT_EQ(world.Columns(), 3);
    // 2 rows × 64 = 128 pixels high and 3 columns × 64 = 192 wide.
    EXPECT_EQ(world.HeightPx(), 128);
    EXPECT_EQ(world.WidthPx(), 192);
    // Cell (1, 2) starts at column 2 × 64 = 128 across and row 1 × 64 = 64 down.
    EXPECT_EQ(world.GetCell(1, 2).X(), 128);
    EXPECT_EQ(world.GetCell(1, 2).Y(), 64);
}

// The tree (type 1, isObject 1, frame offset (0, 0)) at row 0, column 2 and row 1, column 1.
TEST_F(MapBuild, ObjectTilesStandOnTypeZeroGroundWithAWholeCellBox) {
    World world;
    ASSERT_TRUE(Build(world, &standIn));
    // The grid holds type 1 twice, at (0, 2) and (1, 1), and each one becomes an object.
    EXPECT_EQ(world.ObjectCount(), 2);
    // Objects are listed newest first: the tree of (1, 1) was built second, with id 1.
    ASSERT_NE(world.Objects(), nullptr);
    const WorldObject* tree = world.Objects()->object;
    // Ids follow build order in reading order: the tree at (0, 2) got 0 and the tree at (1, 1) got
    // 1.
    EXPECT_EQ(tree->Id(), 1);
    EXPECT_EQ(world.Objects()->next->object->Id(), 0);
    EXPECT_EQ(tree->Kind(), OBJECT_TILE);
    // The position is the cell's centre: 64 + 32 = 96 on both axes.
    EXPECT_EQ(tree->PositionX(), 96.0f);
    EXPECT_EQ(tree->PositionY(), 96.0f);
    EXPECT_EQ(tree->CollisionBox()->TopLeft().x, 64.0f);
    EXPECT_EQ(tree->CollisionBox()->TopLeft().y, 64.0f);
    EXPECT_EQ(tree->CollisionBox()->BottomRight().x, 128.0f);
    EXPECT_EQ(tree->CollisionBox()->BottomRight().y, 128.0f);
    // Offset (0, 0) is taken from the centre, less half a cell: the picture's top-left is
    // the cell's top-left.
    const AnimationFrame* frame = tree->GetAnimation()->CurrentFrame();
    ASSERT_NE(frame, nullptr);
    // Frame offset 0 minus half a cell, 32, gives -32. Drawn from the centre at 96, that puts the
    // picture's corner at 64.
    EXPECT_EQ(frame->x, -32);
    EXPECT_EQ(frame->y, -32);
    EXPECT_EQ(tree->ImageBox()->TopLeft().x, 64.0f);
    EXPECT_EQ(tree->ImageBox()->TopLeft().y, 64.0f);
    // The cell keeps type 0's walkable flag and ground; the box is what blocks.
    EXPECT_TRUE(world.IsWalkable(1, 1));
    // The duration of 5 comes from type 0's frame line, not the tree's 3, so the ground under an
    // object is type 0's animation.
    EXPECT_EQ(world.GetCell(1, 1).Ground()->CurrentFrame()->duration, 5);
    // The box ends on the next cells' borders: (1, 1), (1, 2) and, beyond the last row, nothing.
    auto holds = [&](int row, int column) {
        for (ObjectNode* node = world.CollisionList(row, column); node != nullptr; node = node->next)
            if (node->object == tree) return true;
        return false;
    };
    // The box spans 64…128 on each axis. The shared right edge at 128 files it in column 2 as
    // well, but the left and top edges at 64 do not reach column 0 or row 0.
    EXPECT_TRUE(holds(1, 1));
    EXPECT_TRUE(holds(1, 2));
    EXPECT_FALSE(holds(0, 1));
    EXPECT_FALSE(holds(1, 0));
}

TEST_F(MapBuild, ObjectFlagOtherThanOneIsAnObjectWithoutTheShift) {
    // Any isObject value other than 0 makes an object, but only 1 moves the frame back by half a
    // cell.
    tiles.types[1].isObject = 2;
    World world;
    ASSERT_TRUE(Build(world, &standIn));
    const AnimationFrame* frame = world.Objects()->object->GetAnimation()->CurrentFrame();
    // With isObject 2, the frame keeps the file's offset of 0 instead of becoming -32.
    EXPECT_EQ(frame->x, 0);
    EXPECT_EQ(frame->y, 0);
    EXPECT_EQ(world.ObjectCount(), 2);
}

TEST_F(MapBuild, EveryCellHasItsOwnGroundSharingTheTypesPicture) {
    // Type 0 is made not walkable so the test can see which type's flag an object cell takes.
    tiles.types[0].walkable = false;
    World world;
    // These pictures are read from disk: the grass picture must exist, and the test also expects
    // no message box.
    ASSERT_TRUE(Build(world, nullptr));  // pictures loaded from the files
    Animation* first = world.GetCell(0, 0).Ground();
    Animation* second = world.GetCell(1, 2).Ground();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two cells of the same type get separate Animation objects with separate frames, and only the
    // Image they point to is shared.
    EXPECT_NE(first, second);
    ASSERT_NE(first->CurrentFrame(), nullptr);
    EXPECT_NE(first->CurrentFrame(), second->CurrentFrame());
    EXPECT_EQ(first->CurrentFrame()->image, second->CurrentFrame()->image);
    EXPECT_EQ(first->CurrentFrame()->image->width, 64) << "the grass picture was loaded";
    // Own timing: ticking one leaves the other.
    first->Tick();
    EXPECT_EQ(first->CurrentFrame()->remaining, 4);
    EXPECT_EQ(second->CurrentFrame()->remaining, 5);
    // Cell (1, 1) holds the tree, a type 1 cell, yet it reports type 0's flag, which the test set
    // to false.
    EXPECT_FALSE(world.IsWalkable(1, 1)) << "an object cell takes type 0's flag";
    EXPECT_EQ(platform::HeadlessBackend().MessageBoxes().size(), 0u);
}

// Frames of two types naming one picture with one mode show one decoded copy; the same
// picture drawn masked is a second copy, prepared for its own purpose. A second World
// decodes its own: each World keeps its pictures and frees them with itself.
TEST_F(MapBuild, EachPictureIsDecodedOncePerModeAndSharedByFramesCellsAndTypes) {
    // After this, type 0 shows grass plain twice. Type 1 shows grass masked, taking mode 1 from
    // the tree's frame, and then grass plain.
    tiles.types[0].frames.push_back(tiles.types[0].frames[0]);            // grass again, plain
    tiles.types[1].frames[0].picture = tiles.types[0].frames[0].picture;  // the tree shows grass, masked
    tiles.types[1].frames.push_back(tiles.types[1].frames[0]);
    tiles.types[1].frames.back().mode = MODE_PLAIN;  // and grass plain once more
    World world;
    ASSERT_TRUE(Build(world, nullptr));
    // Four frames of ground and two of the tree use only two pairs of picture and mode, (grass,
    // plain) and (grass, masked), so two pictures are decoded.
    EXPECT_EQ(world.PictureCount(), 2u);
    Animation* ground = world.GetCell(0, 0).Ground();
    const Image* plain = ground->CurrentFrame()->image;
    // The second frame of the ground is reached through `next` and must point at the same plain
    // Image as the first.
    ASSERT_NE(ground->CurrentFrame()->next, nullptr);
    EXPECT_EQ(ground->CurrentFrame()->next->image, plain);
    EXPECT_EQ(world.GetCell(1, 2).Ground()->CurrentFrame()->image, plain);
    EXPECT_EQ(plain->purpose, DRAW_PLAIN);
    const AnimationFrame* tree = world.Objects()->object->GetAnimation()->CurrentFrame();
    EXPECT_NE(tree->image, plain);
    EXPECT_EQ(tree->image->purpose, DRAW_MASKED);
    ASSERT_NE(tree->next, nullptr);
    EXPECT_EQ(tree->next->image, plain);

    // A second World built from the same maps decodes its own two pictures and shares none with
    // the first.
    World other;
    ASSERT_TRUE(Build(other, nullptr));
    EXPECT_EQ(other.PictureCount(), 2u);
    EXPECT_NE(other.GetCell(0, 0).Ground()->CurrentFrame()->image, plain);
}

TEST_F(MapBuild, VisionBlocksEndUpInReverseReadingOrder) {
    World world;
    ASSERT_TRUE(Build(world, &standIn));
    // Vision blocks are read in grid order, post before pillar, and each is put at the head of the
    // list, so the list comes out reversed.
    const VisionNode* node = world.VisionBlocks();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->object->TopLeft().x, 256.0f) << "read last, listed first";
    ASSERT_NE(node->next, nullptr);
    EXPECT_EQ(node->next->object->TopLeft().x, 0.0f);
    EXPECT_EQ(node->next->next, nullptr);
}

TEST_F(MapBuild, FirstEntryThatBuildsNoAgentLeavesTheWorldEmptyAndThePlayerAsItWas) {
    AgentsMap agents;
    std::vector<MapProblem> problems;
    ASSERT_TRUE(MapLoader::ParseAgents(AGENTS, AGENTS_PATH, FloorOf(), &agents, &problems));
    MapLoader::Options options = MapLoader::GameOptions();
    options.pictureStandIn = &standIn;
    // Every kind builds nothing, so the first entry, kind 0, fails. The world must then be left as
    // it was before Build.
    options.buildAgent = [](int32_t, int32_t, const AgentStart&) -> Agent* { return nullptr; };
    World world;
    World other;
    // A different World is made current, to show that a failed Build neither leaves `world`
    // current nor clears the current world.
    currentWorld = &other;
    ASSERT_FALSE(MapLoader::Build(world, tiles, agents, vision, options, AGENTS_PATH, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Format(),
              "Maps\\Test\\agents-Test.txt:3: the first entry is the player's agent, but its kind 0 builds "
              "no agent");
    // The tiles and vision were valid, yet nothing from them remains: no rows, objects, vision
    // blocks, ground or collision lists.
    EXPECT_EQ(world.Rows(), 0);
    EXPECT_EQ(world.ObjectCount(), 0);
    EXPECT_EQ(world.Objects(), nullptr);
    EXPECT_EQ(world.VisionBlocks(), nullptr);
    EXPECT_EQ(world.GetCell(0, 0).Ground(), nullptr);
    EXPECT_EQ(world.CollisionList(1, 1), nullptr);
    EXPECT_EQ(playerAgent, savedPlayer);
    EXPECT_EQ(currentWorld, &other);
}

// --- Broken files: one table ----------------------------------------------------------------

enum WhichFile { TILES_FILE, AGENTS_FILE, VISION_FILE };

// One row of the broken-file table. `expected` must match the first problem exactly, path and text
// line included.
struct BrokenCase {
    const char* name;
    WhichFile file;
    std::string text;
    std::string expected;       // the first problem, formatted
    // Used only for AGENTS_FILE cases: it is parsed into the floor plan that agent positions are
    // checked against.
    std::string tiles = TILES;  // the tiles an agents file is checked against
};

// Lets gtest print a failing case by its name instead of dumping the struct.
std::ostream& operator<<(std::ostream& out, const BrokenCase& c) { return out << c.name; }

// Parses the case's text with the parser for its file. `collectAll` asks the parser to keep
// reading after the first problem.
std::vector<MapProblem> ParseBroken(const BrokenCase& c, bool collectAll) {
    std::vector<MapProblem> problems;
    bool parsed = false;
    switch (c.file) {
        case TILES_FILE: {
            TilesMap tiles;
            parsed = MapLoader::ParseTiles(c.text, TILES_PATH, &tiles, &problems, collectAll);
            break;
        }
        case AGENTS_FILE: {
            AgentsMap agents;
            parsed =
                MapLoader::ParseAgents(c.text, AGENTS_PATH, FloorOf(c.tiles), &agents, &problems, collectAll);
            break;
        }
        case VISION_FILE: {
            VisionMap vision;
            parsed = MapLoader::ParseVision(c.text, VISION_PATH, &vision, &problems, collectAll);
            break;
        }
    }
    // Every case in the table must fail to parse, whichever mode is used.
    EXPECT_FALSE(parsed);
    return problems;
}

class BrokenMaps : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMaps, ReportsTheFileLineAndProblem) {
    const BrokenCase& c = GetParam();
    // In the default mode, parsing stops at the first problem, so exactly one is reported.
    const std::vector<MapProblem> problems = ParseBroken(c, false);
    ASSERT_EQ(problems.size(), 1u) << Problems(problems);
    EXPECT_EQ(problems[0].Format(), c.expected);
    // Reading on for every problem finds the same one first.
    const std::vector<MapProblem> all = ParseBroken(c, true);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].Format(), c.expected);
}

// The prefixes that every expected problem text starts with; the number that follows is the text
// line, counted from 1.
const std::string T = "Maps\\Test\\tiles-Test.txt:";
const std::string A = "Maps\\Test\\agents-Test.txt:";
const std::string V = "Maps\\Test\\vision-Test.txt:";
// 13 characters of "Images\Tiles\" + 87 + 4 of ".tif" = 104, five over the limit of 99.
const std::string LONG_NAME = "Images\\Tiles\\" + std::string(87, 'a') + ".tif";  // 104 characters

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenMaps,
    testing::Values(
        // Tiles: sizes and counts.
        BrokenCase{"EmptyTilesFile", TILES_FILE, "", T + "1: the file ends before the row count"},
        BrokenCase{"NoRows", TILES_FILE, Replace(TILES, "2 3 2", "0 3 2"),
                   T + "1: row count 0 is outside 1…50"},
        BrokenCase{"TooManyColumns", TILES_FILE, Replace(TILES, "2 3 2", "2\n51 2"),
                   T + "2: column count 51 is outside 1…50"},
        BrokenCase{"HugeRowsStopAtTheIntLimit", TILES_FILE, Replace(TILES, "2 3 2", "99999999999 3 2"),
                   T + "1: row count 2147483647 is outside 1…50"},
        BrokenCase{"NoTileTypes", TILES_FILE, Replace(TILES, "2 3 2", "2 3 0"),
                   T + "1: tile type count 0 is outside 1…25"},
        BrokenCase{"TooManyTileTypes", TILES_FILE, Replace(TILES, "2 3 2", "2 3 26"),
                   T + "1: tile type count 26 is outside 1…25"},
        // Tiles: frames.
        BrokenCase{"NoFrames", TILES_FILE, Replace(TILES, "1 1 0", "1 0 0"),
                   T + "3: tile type 0 has frame count 0, below 1"},
        BrokenCase{"TooManyFrames", TILES_FILE, Replace(TILES, "1 1 0", "1 257 0"),
                   T + "3: tile type 0 has frame count 257, more than 256"},
        BrokenCase{"ZeroWidth", TILES_FILE, Replace(TILES, "0 0 64 64 5 0", "0 0 0 64 5 0"),
                   T + "4: frame width 0 is outside 1…4096"},
        BrokenCase{"TallFrame", TILES_FILE, Replace(TILES, "0 0 64 64 3 1", "0 0 64 4097 3 1"),
                   T + "8: frame height 4097 is outside 1…4096"},
        BrokenCase{"FarOffsetX", TILES_FILE, Replace(TILES, "0 0 64 64 5 0", "4097 0 64 64 5 0"),
                   T + "4: frame x offset 4097 is outside -4096…4096"},
        BrokenCase{"FarOffsetY", TILES_FILE, Replace(TILES, "0 0 64 64 5 0", "0 -4097 64 64 5 0"),
                   T + "4: frame y offset -4097 is outside -4096…4096"},
        BrokenCase{"NegativeDuration", TILES_FILE, Replace(TILES, "0 0 64 64 5 0", "0 0 64 64 -1 0"),
                   T + "4: frame duration -1 is outside 0…100000"},
        BrokenCase{"EndlessDuration", TILES_FILE, Replace(TILES, "0 0 64 64 3 1", "0 0 64 64 100001 1"),
                   T + "8: frame duration 100001 is outside 0…100000"},
        BrokenCase{"DrawModeBeyondAlpha", TILES_FILE, Replace(TILES, "0 0 64 64 5 0", "0 0 64 64 5 3"),
                   T + "4: frame draw mode 3 is outside 0…2 (0 plain, 1 masked, 2 alpha)"},
        BrokenCase{"NegativeDrawMode", TILES_FILE, Replace(TILES, "0 0 64 64 3 1", "0 0 64 64 3 -1"),
                   T + "8: frame draw mode -1 is outside 0…2 (0 plain, 1 masked, 2 alpha)"},
        // Tiles: picture names.
        BrokenCase{"LongName", TILES_FILE, Replace(TILES, "Images\\Tiles\\tree.tif", LONG_NAME),
                   T + "9: picture name is 104 characters long, more than 99"},
        BrokenCase{"AbsoluteName", TILES_FILE, Replace(TILES, "Images\\Tiles\\grass.tif", "/etc/passwd"),
                   T + "5: picture name \"/etc/passwd\" is an absolute path"},
        BrokenCase{"RootedBackslashName", TILES_FILE,
                   Replace(TILES, "Images\\Tiles\\grass.tif", "\\Images\\g.tif"),
                   T + "5: picture name \"\\Images\\g.tif\" is an absolute path"},
        BrokenCase{"DriveName", TILES_FILE, Replace(TILES, "Images\\Tiles\\grass.tif", "C:\\g.tif"),
                   T + "5: picture name \"C:\\g.tif\" is an absolute path"},
        BrokenCase{"ParentName", TILES_FILE,
                   Replace(TILES, "Images\\Tiles\\grass.tif", "Images\\..\\..\\g.tif"),
                   T + "5: picture name \"Images\\..\\..\\g.tif\" has a \"..\" part"},
        // Tiles: grid and ends.
        BrokenCase{"TileNumberTooLarge", TILES_FILE, Replace(TILES, "0 1 0\n", "0 7 0\n"),
                   T + "12: tile type 7 is outside 0…1"},
        BrokenCase{"NegativeTileNumber", TILES_FILE, Replace(TILES, "0 0 1\n", "-1 0 1\n"),
                   T + "11: tile type -1 is outside 0…1"},
        BrokenCase{"GridCutShort", TILES_FILE, Replace(TILES, "0 1 0\n", "0 1\n"),
                   T + "12: the file ends before the tile type of row 1, column 2"},
        BrokenCase{"FrameCutShort", TILES_FILE,
                   std::string(TILES).substr(0, std::string(TILES).find("3 1\n") + 2),
                   T + "8: the file ends before the mode of frame 0 of tile type 1"},
        BrokenCase{"NameMissing", TILES_FILE, "2 3 2\nground\n1 1 0\n0 0 64 64 5 0\n",
                   T + "4: the file ends before the picture name of frame 0 of tile type 0"},
        BrokenCase{"RowAfterTheGrid", TILES_FILE, TILES + std::string("\n0 0 0\n"),
                   T + "14: there is more after the last record; are the row and column counts right?"},
        BrokenCase{"WordAfterTheGridOnItsLastLine", TILES_FILE, Replace(TILES, "0 1 0\n", "0 1 0 end\n"),
                   T + "12: there is more after the last record; are the row and column counts right?"},
        BrokenCase{"MarkKeepsTheLineNumbers", TILES_FILE,
                   "\xEF\xBB\xBF" + Replace(TILES, "0 1 0\n", "0 7 0\n"),
                   T + "12: tile type 7 is outside 0…1"},
        BrokenCase{"LittleEndianUtf16", TILES_FILE, Utf16(TILES, false, true),
                   T + "1: the file is UTF-16; save it as plain text"},
        BrokenCase{"SecondTypeCutShort", TILES_FILE, "2 3 2\nground\n1 1 0\n0 0 64 64 5 0\ng.tif\ntree\n0 1",
                   T + "7: the file ends before the object flag of tile type 1"},
        // Agents.
        BrokenCase{"NoAgents", AGENTS_FILE, "0\n0\n",
                   A + "1: agent count 0 is outside 1…25 (the first entry is the player's agent)"},
        BrokenCase{"TooManyAgents", AGENTS_FILE, Replace(AGENTS, "2\n", "26\n"),
                   A + "1: agent count 26 is outside 1…25 (the first entry is the player's agent)"},
        BrokenCase{"FirstKindBuildsNothing", AGENTS_FILE, Replace(AGENTS, "0 0 0.5", "9 0 0.5"),
                   A + "3: the first entry is the player's agent, but its kind 9 builds no agent"},
        BrokenCase{"XBeyondTheGrid", AGENTS_FILE, Replace(AGENTS, "2.5 1.5", "3 1.5"),
                   A + "5: position x 3 lies outside the grid (0 to below 3)"},
        BrokenCase{"YAboveTheGrid", AGENTS_FILE, Replace(AGENTS, "2.5 1.5", "2.5 -0.5"),
                   A + "5: position y -0.5 lies outside the grid (0 to below 2)"},
        BrokenCase{"XNotANumber", AGENTS_FILE, Replace(AGENTS, "0.5 0.5", "nan 0.5"),
                   A + "3: position x nan is not a finite number"},
        BrokenCase{"YInfinite", AGENTS_FILE, Replace(AGENTS, "0.5 0.5", "0.5 1e39"),
                   A + "3: position y inf is not a finite number"},
        BrokenCase{"NegativeSight", AGENTS_FILE, Replace(AGENTS, "300 1.2", "-1 1.2"),
                   A + "3: sight range -1 is negative"},
        BrokenCase{"NegativeAwareness", AGENTS_FILE, Replace(AGENTS, "80 5.5", "-80 5.5"),
                   A + "5: awareness radius -80 is negative"},
        BrokenCase{"NegativeFieldOfView", AGENTS_FILE, Replace(AGENTS, "1.2 100", "-0.1 100"),
                   A + "3: field of view -0.1 is negative"},
        BrokenCase{"WideFieldOfView", AGENTS_FILE, Replace(AGENTS, "1.2 100", "6.3 100"),
                   A + "3: field of view 6.3 is above π"},
        BrokenCase{"FieldOfViewJustAbovePi", AGENTS_FILE, Replace(AGENTS, "1.0 80", "3.1416 80"),
                   A + "5: field of view 3.1416 is above π"},
        BrokenCase{"FieldOfViewZero", AGENTS_FILE, Replace(AGENTS, "1.2 100", "0 100"),
                   A + "3: field of view 0 sees nothing: it must be above 0"},
        BrokenCase{"HeroStateBeyondItsStates", AGENTS_FILE, Replace(AGENTS, "0.5 0.5 0 7", "0.5 0.5 4 7"),
                   A + "3: state 4 is outside 0…3, the states of kind 0"},
        BrokenCase{"NegativeState", AGENTS_FILE, Replace(AGENTS, "0.5 0.5 0 7", "0.5 0.5 -1 7"),
                   A + "3: state -1 is outside 0…3, the states of kind 0"},
        BrokenCase{"RedLizardHasNoSpecialState", AGENTS_FILE, Replace(AGENTS, "2.5 1.5 1 4", "2.5 1.5 3 4"),
                   A + "5: state 3 is outside 0…2, the states of kind 1"},
        BrokenCase{"GreenLizardHasNoAttackState", AGENTS_FILE,
                   Replace(AGENTS, "1 1 2.5 1.5 1 4", "2 1 2.5 1.5 2 4"),
                   A + "5: state 2 is outside 0…1, the states of kind 2"},
        BrokenCase{"DirectionZero", AGENTS_FILE, Replace(AGENTS, "0.5 0.5 0 7", "0.5 0.5 0 0"),
                   A + "3: direction 0 is outside 1…8"},
        BrokenCase{"DirectionNine", AGENTS_FILE, Replace(AGENTS, "2.5 1.5 1 4", "2.5 1.5 1 9"),
                   A + "5: direction 9 is outside 1…8"},
        BrokenCase{"DamageAboveTheLimit", AGENTS_FILE, Replace(AGENTS, "100 10\n", "100 10000.5\n"),
                   A + "3: attack damage 10000.5 is outside -10000…10000"},
        BrokenCase{"DamageBelowTheLimit", AGENTS_FILE, Replace(AGENTS, "80 5.5", "80 -20000"),
                   A + "5: attack damage -20000 is outside -10000…10000"},
        BrokenCase{"StandsOnATileObject", AGENTS_FILE, Replace(AGENTS, "2.5 1.5", "2.5 0.5"),
                   A + "5: agent entry 1 stands on row 0, column 2, which holds a tile object"},
        BrokenCase{"StandsOnABlockedCell", AGENTS_FILE, Replace(AGENTS, "2.5 1.5", "1.5 1.5"),
                   A + "5: agent entry 1 stands on row 1, column 1, which is not walkable",
                   Replace(TILES, "0 1 1\n", "0 1 0\n")},  // the tree becomes a wall
        BrokenCase{"OneAgentTooFew", AGENTS_FILE, Replace(AGENTS, "2\n", "1\n"),
                   A + "5: there is more after the last record; is the agent count right?"},
        BrokenCase{"TextAfterTheExtraRecords", AGENTS_FILE, AGENTS + std::string("\n\nmore\n"),
                   A + "11: there is more after the last record; are the agent count and the extra record "
                       "count right?"},
        BrokenCase{"BigEndianUtf16", AGENTS_FILE, Utf16(AGENTS, true, true),
                   A + "1: the file is UTF-16; save it as plain text"},
        BrokenCase{"FieldOfViewNotANumber", AGENTS_FILE, Replace(AGENTS, "1.2 100", "-nan 100"),
                   A + "3: field of view -nan is not a finite number"},
        BrokenCase{"InfiniteDamage", AGENTS_FILE, Replace(AGENTS, "100 10\n", "100 inf\n"),
                   A + "3: attack damage inf is not a finite number"},
        BrokenCase{"EntryCutShort", AGENTS_FILE,
                   "2\nhero\n0 0 0.5 0.5 0 7 300 1.2 100 10\nlizard\n1 1 2.5 1.5 1 4",
                   A + "5: the file ends before the sight range of agent entry 1"},
        BrokenCase{"ExtraRecordCutShort", AGENTS_FILE, Replace(AGENTS, "6.0 7\n", "6.0\n"),
                   A + "8: the file ends before value 8 of extra record 0"},
        BrokenCase{"ExtraCountMissing", AGENTS_FILE,
                   Replace(AGENTS, "1\nextra\n3 1.0 2.0 3.0 4.0 5.0 6.0 7\n", ""),
                   A + "5: the file ends before the extra record count"},
        // Vision.
        BrokenCase{"NoVisionRows", VISION_FILE, Replace(VISION, "2 5 2", "0 5 2"),
                   V + "1: row count 0 is outside 1…50"},
        BrokenCase{"TooManyVisionColumns", VISION_FILE, Replace(VISION, "2 5 2", "2 60 2"),
                   V + "1: column count 60 is outside 1…50"},
        BrokenCase{"TooManyBlockTypes", VISION_FILE, Replace(VISION, "2 5 2", "2 5 26"),
                   V + "1: block type count 26 is outside 0…25"},
        BrokenCase{"NegativeBlockTypes", VISION_FILE, Replace(VISION, "2 5 2", "2 5 -1"),
                   V + "1: block type count -1 is outside 0…25"},
        BrokenCase{"FlatBlock", VISION_FILE, Replace(VISION, "2 3\n", "0 3\n"),
                   V + "3: block type 1 has height 0, outside 1…50"},
        BrokenCase{"WideBlock", VISION_FILE, Replace(VISION, "1 1\n", "1 2000000000\n"),
                   V + "5: block type 2 has width 2000000000, outside 1…50"},
        BrokenCase{"BlockNumberTooLarge", VISION_FILE, Replace(VISION, "0 0 0 0 1\n", "0 0 3 0 1\n"),
                   V + "8: block type 3 is outside 0…2"},
        BrokenCase{"RowAfterTheVisionGrid", VISION_FILE, VISION + std::string("\t\n\n0 0 0 0 0\n"),
                   V + "11: there is more after the last record; are the row and column counts right?"},
        BrokenCase{"Utf16WithoutAMark", VISION_FILE, Utf16(VISION, false, false),
                   V + "1: the file is UTF-16; save it as plain text"},
        BrokenCase{"VisionCutShort", VISION_FILE, Replace(VISION, "0 0 0 0 1\n", "0 0 0\n"),
                   V + "8: the file ends before the block of row 1, column 3"}));

TEST(BrokenMapsAll, ReadingOnReportsEveryValueProblemOnItsLine) {
    // Two grid values are refused, 9 on the row-0 line and -3 on the row-1 line.
    const std::string text = Replace(Replace(TILES, "0 0 1\n", "0 9 1\n"), "0 1 0\n", "0 1 -3\n");
    std::vector<MapProblem> problems;
    TilesMap tiles;
    // Reading on reports both, each on its own line and in reading order, separated by the newline
    // that Problems adds.
    EXPECT_FALSE(MapLoader::ParseTiles(text, TILES_PATH, &tiles, &problems, true));
    EXPECT_EQ(Problems(problems),
              T + "11: tile type 9 is outside 0…1\n" + T + "12: tile type -3 is outside 0…1\n");
}

// After a refused value the rest of its line is not judged: one problem per line.
TEST(BrokenMapsAll, OneProblemPerLineTheFirstRefusedValue) {
    // Direction 0, field of view 0 and damage 20000 on the hero's line; state 7 on the lizard's.
    const std::string text = Replace(Replace(AGENTS, "0 7 300 1.2 100 10\n", "0 0 300 0 100 20000\n"),
                                     "2.5 1.5 1 4", "2.5 1.5 7 4");
    std::vector<MapProblem> problems;
    AgentsMap agents;
    EXPECT_FALSE(MapLoader::ParseAgents(text, AGENTS_PATH, FloorOf(), &agents, &problems, true));
    EXPECT_EQ(Problems(problems), A + "3: direction 0 is outside 1…8\n" + A +
                                      "5: state 7 is outside 0…2, the states of kind 1\n");
}

// A refused tile value leaves its cell unjudged: an agent standing there is not reported as
// well (the tile value is what needs mending).
TEST(BrokenMapsAll, RefusedTileValueLeavesItsCellUnjudged) {
    TilesMap tiles;
    std::vector<MapProblem> problems;
    EXPECT_FALSE(
        MapLoader::ParseTiles(Replace(TILES, "0 0 1\n", "0 0 9\n"), TILES_PATH, &tiles, &problems, true));
    const FloorPlan floor = MapLoader::FloorPlanOf(tiles);
    // The refused cell is marked unread rather than given a type, while the tree at (1, 1) that
    // was read stays an object.
    EXPECT_EQ(floor.At(0, 2), FLOOR_UNREAD);
    EXPECT_EQ(floor.At(1, 1), FLOOR_OBJECT);
    AgentsMap agents;
    problems.clear();
    // x 2.5, y 0.5 is row 0, column 2, the unread cell. The agent there is accepted, so the tile
    // value is the only problem reported.
    EXPECT_TRUE(MapLoader::ParseAgents(Replace(AGENTS, "2.5 1.5", "2.5 0.5"), AGENTS_PATH, floor, &agents,
                                       &problems, true))
        << Problems(problems);
    // The same agent on the tree that was read is refused.
    EXPECT_FALSE(MapLoader::ParseAgents(Replace(AGENTS, "2.5 1.5", "1.5 1.5"), AGENTS_PATH, floor, &agents,
                                        &problems, true));
}

// --- Accepted forms ------------------------------------------------------------------------------

struct AcceptedCase {
    // One form that must parse cleanly; the values it must give are checked per file in
    // ReadWithoutAProblem.
    const char* name;
    WhichFile file;
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const AcceptedCase& c) { return out << c.name; }

class AcceptedMaps : public testing::TestWithParam<AcceptedCase> {};

// Each reads without a problem, in the game's mode and the checker's, and reads the same
// values as the plain fixture where the form changes nothing.
TEST_P(AcceptedMaps, ReadWithoutAProblem) {
    const AcceptedCase& c = GetParam();
    // Each form is parsed twice, stopping at the first problem and then reading on, and both runs
    // must report no problems.
    for (const bool collectAll : {false, true}) {
        std::vector<MapProblem> problems;
        switch (c.file) {
            case TILES_FILE: {
                TilesMap tiles;
                EXPECT_TRUE(MapLoader::ParseTiles(c.text, TILES_PATH, &tiles, &problems, collectAll));
                // Every tiles form must give the fixture's grid, so whatever changed must not move
                // a single value.
                EXPECT_EQ(tiles.grid, (std::vector<uint8_t>{0, 0, 1, 0, 1, 0}));
                EXPECT_EQ(tiles.types.size(), 2u);
                break;
            }
            case AGENTS_FILE: {
                AgentsMap agents;
                EXPECT_TRUE(
                    MapLoader::ParseAgents(c.text, AGENTS_PATH, FloorOf(), &agents, &problems, collectAll));
                EXPECT_EQ(agents.entries.size(), 2u);
                break;
            }
            case VISION_FILE: {
                VisionMap vision;
                EXPECT_TRUE(MapLoader::ParseVision(c.text, VISION_PATH, &vision, &problems, collectAll));
                EXPECT_EQ(vision.blocks.size(), 2u);
                break;
            }
        }
        EXPECT_TRUE(problems.empty()) << Problems(problems);
    }
}

// These three bytes are placed before the whole text in the *WithAMark and MarkAndCrlf cases.
const std::string MARK = "\xEF\xBB\xBF";  // the UTF-8 byte-order mark

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedMaps,
    testing::Values(
        AcceptedCase{"TilesWithAMark", TILES_FILE, MARK + TILES},
        AcceptedCase{"AgentsWithAMark", AGENTS_FILE, MARK + AGENTS},
        AcceptedCase{"VisionWithAMark", VISION_FILE, MARK + VISION},
        AcceptedCase{"MarkAndCrlf", TILES_FILE,
                     MARK + Replace(Replace(TILES, "2 3 2\n", "2 3 2\r\n"), "tree\n", "tree\r\n")},
        AcceptedCase{"BlankLinesAfterTheGrid", TILES_FILE, TILES + std::string("\n \t\r\n\n")},
        AcceptedCase{"BlankLinesAfterTheExtraRecords", AGENTS_FILE, AGENTS + std::string("\r\n\t\n")},
        AcceptedCase{"WordsAfterTheLastExtraRecordOnItsLine", AGENTS_FILE,
                     Replace(AGENTS, "6.0 7\n", "6.0 7 the line's rest is skipped\n")},
        AcceptedCase{"BlankLinesAfterTheVisionGrid", VISION_FILE, VISION + std::string("\n\n")},
        AcceptedCase{"NoLineEndAfterTheVisionGrid", VISION_FILE, Replace(VISION, "0 0 0 0 1\n", "0 0 0 0 1")},
        // The edges of each limit.
        AcceptedCase{"HeroInItsLastState", AGENTS_FILE, Replace(AGENTS, "0.5 0.5 0 7", "0.5 0.5 3 7")},
        AcceptedCase{"RedLizardAttacking", AGENTS_FILE, Replace(AGENTS, "2.5 1.5 1 4", "2.5 1.5 2 4")},
        AcceptedCase{"StoneLanding", AGENTS_FILE, Replace(AGENTS, "1 1 2.5 1.5 1 4", "5 1 2.5 1.5 4 4")},
        AcceptedCase{"SkippedKindAnyState", AGENTS_FILE,
                     Replace(AGENTS, "1 1 2.5 1.5 1 4", "9 1 2.5 0.5 9 4")},
        AcceptedCase{"DirectionsOneAndEight", AGENTS_FILE,
                     Replace(Replace(AGENTS, "0.5 0.5 0 7", "0.5 0.5 0 1"), "2.5 1.5 1 4", "2.5 1.5 1 8")},
        AcceptedCase{"FieldOfViewPi", AGENTS_FILE, Replace(AGENTS, "1.2 100", "3.14159265 100")},
        AcceptedCase{"FieldOfViewJustAboveZero", AGENTS_FILE, Replace(AGENTS, "1.0 80", "0.001 80")},
        AcceptedCase{"DamageAtBothLimits", AGENTS_FILE,
                     Replace(Replace(AGENTS, "100 10\n", "100 10000\n"), "80 5.5", "80 -10000")}));

TEST(AcceptedMaps, BlanksAndTabsAfterAPictureNameAreDropped) {
    // The grass name is followed by blanks and a tab, and the tree name by a tab and a CR.
    const std::string text =
        Replace(Replace(TILES, "grass.tif\n", "grass.tif \t \n"), "tree.tif\n", "tree.tif\t\r\n");
    TilesMap tiles;
    std::vector<MapProblem> problems;
    ASSERT_TRUE(MapLoader::ParseTiles(text, TILES_PATH, &tiles, &problems)) << Problems(problems);
    EXPECT_EQ(tiles.types[0].frames[0].picture, "Images\\Tiles\\grass.tif");
    EXPECT_EQ(tiles.types[1].frames[0].picture, "Images\\Tiles\\tree.tif");
    // Blanks inside a name are part of it; a name of 99 characters and trailing blanks fits.
    const std::string longest = "Images\\" + std::string(92, 'a');
    ASSERT_EQ(longest.size(), 99u);
    // `tiles` and `problems` are reused, and the second parse replaces the first one's picture
    // name.
    ASSERT_TRUE(MapLoader::ParseTiles(Replace(TILES, "Images\\Tiles\\grass.tif", longest + "   "), TILES_PATH,
                                      &tiles, &problems))
        << Problems(problems);
    EXPECT_EQ(tiles.types[0].frames[0].picture, longest);
}

// A tile object blocks its cell whatever the ground under it; ground that is not walkable
// blocks too.
TEST(FloorPlans, TilesGiveOpenBlockedAndObjectCells) {
    // A third type, a wall: not walkable and no object, at row 1, column 2.
    const std::string text = Replace(Replace(Replace(TILES, "0 1 0\n", "0 1 2\n"), "2 3 2", "2 3 3"),
                                     "grid\n", "wall\n0 1 0\n0 0 64 64 1 0\nw.tif\ngrid\n");
    // The third type, wall, has walkable 0, one frame and object flag 0, and sits at row 1, column
    // 2. It is listed before the "grid" label, so the grid still follows it.
    const FloorPlan floor = FloorOf(text);
    EXPECT_EQ(floor.rows, 2);
    EXPECT_EQ(floor.columns, 3);
    // Row 0 is open, open, then the tree's object. Row 1 is open, the tree's object, then the
    // wall, blocked.
    EXPECT_EQ(floor.cells, (std::vector<uint8_t>{FLOOR_OPEN, FLOOR_OPEN, FLOOR_OBJECT, FLOOR_OPEN,
                                                 FLOOR_OBJECT, FLOOR_BLOCKED}));
}

// --- World::Load: files on disk and the one box -------------------------------------------

class WorldLoad : public testing::Test {
protected:
    void SetUp() override {
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
        // mkdtemp replaces the X's in place, so `pattern` then holds the new folder's path.
        char pattern[] = "/tmp/zorva-maps-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        savedPlayer = playerAgent;
        savedWorld = currentWorld;
    }
    void TearDown() override {
        // Removes the folder and every file a test wrote into it, even when the test failed part
        // way.
        std::filesystem::remove_all(folder);
        playerAgent = savedPlayer;
        currentWorld = savedWorld;
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        // Binary mode writes the bytes exactly as given, so CRLF or UTF-16 text reaches the loader
        // without being changed.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The boxes that the headless backend recorded since the Reset in SetUp.
    const std::vector<platform::RecordedBox>& Boxes() { return platform::HeadlessBackend().MessageBoxes(); }

    std::string folder;
    Agent* savedPlayer = nullptr;
    World* savedWorld = nullptr;
};

TEST_F(WorldLoad, MissingFileIsOneBoxNamingItAndTheWorldStaysEmpty) {
    const std::string tiles = Write("tiles.txt", TILES);
    const std::string agents = Write("agents.txt", AGENTS);
    // Only this path is never written. The tiles and agents files are valid, yet the load still
    // fails.
    const std::string vision = folder + "/vision-missing.txt";
    World world;
    EXPECT_FALSE(world.Load(tiles.c_str(), agents.c_str(), vision.c_str()));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Map Error");
    EXPECT_EQ(Boxes()[0].text, vision + ":0: cannot open the file");
    EXPECT_EQ(world.Rows(), 0);
    EXPECT_EQ(world.ObjectCount(), 0);
}

TEST_F(WorldLoad, BrokenFileIsOneBoxWithItsPathAsGiven) {
    const std::string tiles = Write("tiles.txt", Replace(TILES, "0 1 0\n", "0 7 9\n"));
    const std::string agents = Write("agents.txt", AGENTS);
    const std::string vision = Write("vision.txt", VISION);
    // Backslashes as the levels write them: the box repeats the path as it was passed.
    std::string given = tiles;
    // The path is rewritten with backslashes, and the box must repeat it exactly as it was passed.
    for (char& c : given)
        if (c == '/') c = '\\';
    World world;
    EXPECT_FALSE(world.Load(given.c_str(), agents.c_str(), vision.c_str()));
    ASSERT_EQ(Boxes().size(), 1u) << "one box, for the first problem only";
    EXPECT_EQ(Boxes()[0].text, given + ":12: tile type 7 is outside 0…1");
    EXPECT_EQ(world.ObjectCount(), 0);
    EXPECT_EQ(world.Rows(), 0) << "nothing was built from a broken map";
}

TEST_F(WorldLoad, FolderInPlaceOfAFileIsRefused) {
    const std::string folderPath = folder + "/tiles.txt";
    // A folder named like a file is given for all three maps; a single box comes back, naming the
    // path given.
    std::filesystem::create_directory(folderPath);
    World world;
    EXPECT_FALSE(world.Load(folderPath.c_str(), folderPath.c_str(), folderPath.c_str()));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, folderPath + ":0: the path names a folder or a device, not a file");
}

TEST_F(WorldLoad, FileLargerThanTheLimitIsRefusedBeforeReading) {
    // A file of nothing but blanks, one byte over MAP_MAX_FILE_BYTES. It is refused for its size
    // alone, before any token is read.
    const std::string tiles = Write("tiles.txt", std::string(MAP_MAX_FILE_BYTES + 1, ' '));
    World world;
    EXPECT_FALSE(world.Load(tiles.c_str(), tiles.c_str(), tiles.c_str()));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, tiles + ":0: the file is larger than 4 MiB");
}

// The game refuses what the map checker refuses: an agent that could never move is a Map
// Error of its line.
TEST_F(WorldLoad, AgentOnATileObjectIsOneBoxAndNothingIsBuilt) {
    const std::string tiles = Write("tiles.txt", TILES);
    // x 1.5, y 1.5 is row 1, column 1, which holds a tree.
    const std::string agents = Write("agents.txt", Replace(AGENTS, "2.5 1.5", "1.5 1.5"));
    const std::string vision = Write("vision.txt", VISION);
    World world;
    EXPECT_FALSE(world.Load(tiles.c_str(), agents.c_str(), vision.c_str()));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Map Error");
    EXPECT_EQ(Boxes()[0].text,
              agents + ":5: agent entry 1 stands on row 1, column 1, which holds a tile object");
    EXPECT_EQ(world.Rows(), 0);
    // Neither tiles nor agents were built, so a failed agents check leaves the whole world empty.
    EXPECT_EQ(world.Agents(), nullptr);
}

// --- Agents built by a kinds table ----------------------------------------------------------

// A kinds table for tests: kinds 0 … 5 build a TestAgent and note the id they were given.
std::vector<int32_t> builtIds;
// Kinds 0 to 5 build a TestAgent at the start's team and position, recording its id in builtIds;
// any other kind builds nothing and records no id.
Agent* BuildTestAgent(int32_t kind, int32_t id, const AgentStart& start) {
    if (kind < 0 || kind > 5) return nullptr;
    builtIds.push_back(id);
    return new TestAgent(id, start.team, start.x, start.y);
}

TEST_F(WorldLoad, AgentsGetTheObjectCountAsIdTheFirstBecomesThePlayerAndEachIsFiledInItsCell) {
    const std::string tiles = Write("tiles.txt", TILES);
    // A third entry of kind 9 builds nothing and is skipped.
    std::string text = Replace(AGENTS, "2\n", "3\n");
    // A kind 9 entry is added after the lizard and before the extra record count, raising the
    // agent count to 3.
    text = Replace(text, "1\nextra", "kind nine\n9 1 1.5 0.5 0 4 200 1.0 80 5.5\n1\nextra");
    const std::string agents = Write("agents.txt", text);
    const std::string vision = Write("vision.txt", VISION);
    builtIds.clear();
    MapLoader::Options options = MapLoader::GameOptions();
    options.buildAgent = BuildTestAgent;
    Image standIn;
    options.pictureStandIn = &standIn;
    World world;
    std::vector<MapProblem> problems;
    ASSERT_TRUE(MapLoader::Load(world, tiles.c_str(), agents.c_str(), vision.c_str(), options, &problems))
        << Problems(problems);
    // Two tile objects came first (ids 0 and 1).
    EXPECT_EQ(builtIds, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(world.AgentCount(), 2);
    // 2 tree objects + 2 agents = 4, and the entry that built nothing is not counted.
    EXPECT_EQ(world.ObjectCount(), 4);
    ASSERT_NE(world.Agents(), nullptr);
    // The agent list is newest first: the lizard, built second, is at the head, and the hero
    // follows.
    Agent* lizard = world.Agents()->object;
    Agent* hero = world.Agents()->next->object;
    EXPECT_EQ(playerAgent, hero);
    EXPECT_EQ(currentWorld, &world) << "the World was current while its agents were built";
    EXPECT_EQ(hero->Id(), 2);
    EXPECT_EQ(hero->PositionX(), 32.0f);
    EXPECT_EQ(hero->PositionY(), 32.0f);
    EXPECT_EQ(lizard->Team(), 1);
    EXPECT_EQ(lizard->PositionX(), 160.0f);
    // The hero's 20 × 20 box around (32, 32) lies in cell (0, 0) alone.
    ASSERT_NE(world.CollisionList(0, 0), nullptr);
    EXPECT_EQ(world.CollisionList(0, 0)->object, hero);
    EXPECT_EQ(world.CollisionList(0, 0)->next, nullptr);
    EXPECT_EQ(world.CollisionList(0, 1), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

// The loader hands back each agent it built with its entry's position and kind (an entry
// that builds nothing keeps its place), and the first entry's team becomes the squad.
TEST_F(WorldLoad, EachBuiltAgentIsHandedBackWithItsEntryAndTheFirstEntrysTeamIsTheSquad) {
    // The hero's team becomes 1, and a kind 9 entry is put between the hero and the lizard, so the
    // lizard is entry index 2.
    std::string text = Replace(Replace(AGENTS, "2\n", "3\n"), "0 0 0.5 0.5", "0 1 0.5 0.5");
    text = Replace(text, "lizard\n", "kind nine\n9 1 1.5 0.5 0 4 200 1.0 80 5.5\nlizard\n");
    const std::string tiles = Write("tiles.txt", TILES), agents = Write("agents.txt", text),
                      vision = Write("vision.txt", VISION);
    // This vector starts with a leftover entry. After the load it must hold only the two built
    // agents, so Load replaces its contents instead of adding to them.
    std::vector<LoadedAgent> loaded = {LoadedAgent{7, 7, nullptr}};  // replaced, not added to
    MapLoader::Options options = MapLoader::GameOptions();
    options.buildAgent = BuildTestAgent;
    Image standIn;
    options.pictureStandIn = &standIn;
    options.loaded = &loaded;
    World world;
    std::vector<MapProblem> problems;
    ASSERT_TRUE(MapLoader::Load(world, tiles.c_str(), agents.c_str(), vision.c_str(), options, &problems))
        << Problems(problems);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].index, 0);
    EXPECT_EQ(loaded[0].kind, 0);
    EXPECT_EQ(loaded[0].agent, playerAgent);
    // The lizard keeps its entry index, 2, even though index 1 built nothing.
    EXPECT_EQ(loaded[1].index, 2);
    EXPECT_EQ(loaded[1].kind, 1);
    ASSERT_NE(world.Agents(), nullptr);
    EXPECT_EQ(loaded[1].agent, world.Agents()->object) << "the lizard was built last";
    // The squad team is the first entry's team, set to 1 above, not team 0.
    EXPECT_EQ(world.SquadTeam(), 1);
}

TEST_F(WorldLoad, GameKindsTableBuildsTheHeroAsThePlayer) {
    // The game's real kinds table and picture loading need an initialized Zorva, so it is
    // initialized once if an earlier test has not done so.
    if (Zorva.status != INIT_DONE) Zorva.Initialize(0, 1024, 768);
    ASSERT_EQ(Zorva.status, INIT_DONE);
    const std::string tiles = Write("tiles.txt", TILES);
    const std::string agents = Write("agents.txt", AGENTS);
    const std::string vision = Write("vision.txt", VISION);
    World world;
    ASSERT_TRUE(world.Load(tiles.c_str(), agents.c_str(), vision.c_str()));
    ASSERT_NE(playerAgent, nullptr);
    // Again the two trees took ids 0 and 1, so the hero built by the game's kinds table gets 2.
    EXPECT_EQ(playerAgent->Id(), 2);
    EXPECT_EQ(playerAgent->PositionX(), 32.0f);
    EXPECT_EQ(world.Agents() != nullptr, true);
    // gtest builds the streamed message only when the expectation fails, so Boxes()[0] is read
    // only when at least one box exists.
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text;
}

}  // namespace
