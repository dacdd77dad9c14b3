// The agent base: facing sectors and their edges, directions and the off-facing ring, the
// view cone and what it sees, the collision test at the map edge and against walls and
// bodies, the slide, health and the hurt window, death, state changes, turning to the goal,
// the searches and their tie rule, squad orders and the walking step.
#include "game/agents/agent.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>

#include "game/agents/frame_table.h"
#include "tests/game/agent_fixtures.h"

namespace {

using agent_test::AgentTest;
using agent_test::StandIn;
using agent_test::TestShot;

// --- facing --------------------------------------------------------------------------------

struct FacingCase {
    const char* name;
    // The aim offset from the agent in screen terms, with y growing downward: a positive dy
    // ("straight down") is expected to give DIR_SOUTH.
    float dx, dy;
    int facing;
};

// Lets googletest print a failing case by its label instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const FacingCase& c) { return out << c.name; }

// The smallest float at or above a double, and the largest below it.
float FloatAtOrAbove(double value) {
    // Starts from the nearest float, which may round below the double, then climbs one
    // representable step at a time until it is not below. nextafter steps toward 10, so this
    // climbs only for values under 10, as both edges used here are.
    float f = static_cast<float>(value);
    while (static_cast<double>(f) < value) f = std::nextafter(f, 10.0f);
    return f;
}
float FloatBelow(double value) {
    // Mirror of the above for positive values: steps toward zero until strictly below, giving the
    // largest float under the edge.
    float f = static_cast<float>(value);
    while (static_cast<double>(f) >= value) f = std::nextafter(f, 0.0f);
    return f;
}

// Slopes |dy| / |dx| at the two sector edges. The cases below show that a slope just under SHALLOW
// stays level (east), while one at or above it turns diagonal; likewise at STEEP the diagonal
// gives way to vertical. So an edge belongs to the sector farther from the horizontal.
const double SHALLOW = std::tan(0.392875), STEEP = std::tan(1.1786249999999998);

class FacingTable : public testing::TestWithParam<FacingCase> {};

TEST_P(FacingTable, AimGivesSector) {
    const FacingCase& c = GetParam();
    // FacingToward is static and needs no agent or world, so a plain parameterised test is enough
    // here.
    EXPECT_EQ(Agent::FacingToward(c.dx, c.dy), c.facing);
}

INSTANTIATE_TEST_SUITE_P(
    AxesAndEdges, FacingTable,
    testing::Values(FacingCase{"on the agent", 0, 0, DIR_NORTH}, FacingCase{"straight down", 0, 7, DIR_SOUTH},
                    FacingCase{"straight up", 0, -7, DIR_NORTH}, FacingCase{"level right", 7, 0, DIR_EAST},
                    FacingCase{"level left", -7, 0, DIR_WEST},
                    FacingCase{"down right 45", 5, 5, DIR_SOUTH_EAST},
                    FacingCase{"up right 45", 5, -5, DIR_NORTH_EAST},
                    FacingCase{"down left 45", -5, 5, DIR_SOUTH_WEST},
                    FacingCase{"up left 45", -5, -5, DIR_NORTH_WEST},
                    FacingCase{"just below the shallow edge", 1, -FloatBelow(SHALLOW), DIR_EAST},
                    FacingCase{"on the shallow edge", 1, -FloatAtOrAbove(SHALLOW), DIR_NORTH_EAST},
                    FacingCase{"on the shallow edge, west", -1, FloatAtOrAbove(SHALLOW), DIR_SOUTH_WEST},
                    FacingCase{"just below the steep edge", 1, FloatBelow(STEEP), DIR_SOUTH_EAST},
                    FacingCase{"on the steep edge", 1, FloatAtOrAbove(STEEP), DIR_SOUTH},
                    FacingCase{"on the steep edge, up left", -1, -FloatAtOrAbove(STEEP), DIR_NORTH}),
    [](const testing::TestParamInfo<FacingCase>& info) {
        // googletest accepts only letters, digits and underscores in parameter names, so spaces
        // and commas in the labels become underscores. The cast to unsigned char keeps isalnum
        // defined for any byte.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Units draw four picture directions for the eight facings; a code outside 1 … 8 has none.
TEST(PictureDirectionTest, EightFacingsShareFourPictureDirections) {
    const struct {
        // Codes 1 … 8 fold onto four picture rows: north alone, the three west-leaning facings,
        // the three east-leaning facings, then south alone.
        int facing, picture;
    } cases[] = {{DIR_NORTH, 0},
                 {DIR_NORTH_WEST, 1},
                 {DIR_WEST, 1},
                 {DIR_SOUTH_WEST, 1},
                 {DIR_NORTH_EAST, 2},
                 {DIR_EAST, 2},
                 {DIR_SOUTH_EAST, 2},
                 {DIR_SOUTH, 3},
                 {0, -1},
                 {9, -1},
                 {-1, -1},
                 {INT_MIN, -1}};
    for (const auto& c : cases) EXPECT_EQ(PictureDirection(c.facing), c.picture) << "facing " << c.facing;
}

TEST_F(AgentTest, PlayerFacesTheAimAndOthersFaceWhereTheyWalk) {
    StandIn* agent = AddStandIn(200, 200);
    agent->moveDir = DIR_SOUTH_WEST;
    AimAt(200, 200);  // on the agent
    // As the player, facing comes from the mouse aim. An aim on the agent itself is a zero offset,
    // which FacingToward turns into DIR_NORTH, as in the table above.
    agent->UpdateFacing(true);
    EXPECT_EQ(agent->Facing(), DIR_NORTH);
    AimAt(150, 200);  // level, to the west
    agent->UpdateFacing(true);
    EXPECT_EQ(agent->Facing(), DIR_WEST);
    // Not the player: the aim is ignored and facing is taken from moveDir, set to south-west
    // above.
    agent->UpdateFacing(false);
    EXPECT_EQ(agent->Facing(), DIR_SOUTH_WEST);
}

// --- directions ------------------------------------------------------------------------------

TEST_F(AgentTest, DirectionVectorsUseThePointSevenOSevenDiagonal) {
    StandIn* agent = AddStandIn(200, 200);
    // Indexed by direction code. Codes 1 … 8 run NW, N, NE, W, E, SW, S, SE, and codes 0 and 9
    // give no movement. EXPECT_EQ is exact, so the diagonals must be exactly 0.707f and not a
    // computed 1/√2.
    const float expected[10][2] = {{0, 0}, {-0.707f, -0.707f}, {0, -1}, {0.707f, -0.707f}, {-1, 0},
                                   {1, 0}, {-0.707f, 0.707f},  {0, 1},  {0.707f, 0.707f},  {0, 0}};
    for (int code = 0; code <= 9; ++code) {
        // Seeded with 99 so that a code which wrote nothing would fail instead of passing on
        // leftover zeros.
        float vx = 99, vy = 99;
        agent->DirectionVector(code, vx, vy);
        EXPECT_EQ(vx, expected[code][0]) << code;
        EXPECT_EQ(vy, expected[code][1]) << code;
    }
    float vx = 99, vy = 99;
    // A negative code also yields the zero vector rather than reading outside the table.
    agent->DirectionVector(-3, vx, vy);
    EXPECT_EQ(vx, 0.0f);
    EXPECT_EQ(vy, 0.0f);
}

TEST_F(AgentTest, OffFacingAgainstNorthEastForEveryFacing) {
    StandIn* agent = AddStandIn(200, 200);
    agent->moveDir = DIR_NORTH_EAST;
    // Facing 0 (none) is included and counts as off-facing. Only moveDir itself and its two ring
    // neighbours count as near.
    for (int facing = 0; facing <= 8; ++facing) {
        agent->facing = facing;
        const bool near = facing == DIR_NORTH || facing == DIR_NORTH_EAST || facing == DIR_EAST;
        EXPECT_EQ(agent->IsOffFacing(), !near) << "facing " << facing;
    }
    // The ring closes: west and north-west are neighbours.
    agent->moveDir = DIR_WEST;
    agent->facing = DIR_NORTH_WEST;
    EXPECT_FALSE(agent->IsOffFacing());
    agent->moveDir = DIR_NONE;
    agent->facing = DIR_NONE;
    EXPECT_TRUE(agent->IsOffFacing());
    // Equal but out-of-range codes are still off-facing, so equality alone is not what decides.
    agent->moveDir = 12;
    agent->facing = 12;
    EXPECT_TRUE(agent->IsOffFacing());
}

TEST_F(AgentTest, WalkStepIsSlowerWhenLookingAway) {
    StandIn::Options nine;
    nine.speed = 9.0f;
    StandIn* agent = AddStandIn(200, 200, nine);
    struct {
        int facing;
        float step;
    } cases[] = {{DIR_EAST, 9.0f},         {DIR_NORTH_EAST, 9.0f},  {DIR_SOUTH_EAST, 9.0f},
                 {DIR_NORTH, 9.0f * 0.7f}, {DIR_WEST, 9.0f * 0.7f}, {DIR_NONE, 9.0f * 0.7f}};
    for (const auto& c : cases) {
        // Position and moveDir are reset for each case so the steps do not add up across cases.
        agent->x = 200;
        agent->y = 200;
        agent->moveDir = DIR_EAST;
        agent->facing = c.facing;
        // A full step is speed pixels. Facing more than one ring step from the walking direction,
        // or facing none, scales it by 0.7: 9 × 0.7 = 6.3.
        agent->WalkStep(DIR_EAST);
        EXPECT_NEAR(agent->x, 200.0f + c.step, 1e-4) << "facing " << c.facing;
        // East has a zero y component, so no drift on y is allowed.
        EXPECT_EQ(agent->y, 200.0f);
    }
    // 6.3 pixels for the hero's speed: 9 × 0.7.
    EXPECT_NEAR(9.0f * 0.7f, 6.3f, 1e-6);
}

// --- the view shape ------------------------------------------------------------------------

struct SightCase {
    const char* where;
    float x, y;
    bool seen;
};

std::ostream& operator<<(std::ostream& out, const SightCase& c) { return out << c.where; }

// Mixing the fixture with the parameter interface gives each sight case its own fresh World and
// globals.
class SightTable : public AgentTest, public testing::WithParamInterface<SightCase> {};

// A watcher at (200, 200) looking east, sight 100, a quarter-turn field of view: the cone is
// the quadrilateral (200, 200), (270.7, 129.3), (300, 200), (270.7, 270.7).
TEST_P(SightTable, ConeAndCircle) {
    const SightCase& c = GetParam();
    StandIn::Options eye;
    eye.sightRange = 100;
    eye.fieldOfView = 1.5707963f;
    // With awareness 0, only the cone can make the other agent seen.
    eye.awarenessRadius = 0;
    eye.team = 1;
    StandIn* watcher = AddStandIn(200, 200, eye);
    watcher->UpdateViewCone(false);
    // Forward is the sight range along the facing. Each edge is forward turned by half the
    // opening: 100 × cos 45° = 70.71, with negative y on the left edge because up is negative.
    EXPECT_NEAR(watcher->Forward().x, 100.0f, 1e-3);
    EXPECT_NEAR(watcher->LeftEdge().x, 70.71f, 1e-2);
    EXPECT_NEAR(watcher->LeftEdge().y, -70.71f, 1e-2);
    EXPECT_NEAR(watcher->RightEdge().y, 70.71f, 1e-2);
    StandIn::Options thin;
    thin.width = 2;  // a box 2 wide and 20 high
    StandIn* other = AddStandIn(c.x, c.y, thin);
    // The other agent is on team 0 and the watcher on team 1, but CanSee itself is only a view
    // test (the awareness test below uses one team).
    EXPECT_EQ(watcher->CanSee(*other), c.seen);
}

// The labels hold spaces and commas, so the cases are named by index instead.
INSTANTIATE_TEST_SUITE_P(
    Watcher, SightTable,
    testing::Values(SightCase{"inside the near triangle", 240, 200, true},
                    SightCase{"inside the far triangle only", 285, 200, true},
                    SightCase{"beyond the tip", 320, 200, false}, SightCase{"behind", 150, 200, false},
                    // Within 100 pixels and 15 degrees of forward, yet beyond the straight
                    // edge from the right edge's end to the tip: the cone is cut straight.
                    SightCase{"inside an arc, outside the cut", 295, 225, false},
                    SightCase{"outside the opening", 230, 260, false}),
    [](const testing::TestParamInfo<SightCase>& info) { return std::to_string(info.index); });

TEST_F(AgentTest, AwarenessCircleSeesAllRound) {
    StandIn::Options eye;
    eye.awarenessRadius = 60;
    eye.sightRange = 100;
    StandIn* watcher = AddStandIn(200, 200, eye);
    // Facing east by default, so the first body at x 150 is behind the cone and only the 60-pixel
    // circle can catch it.
    watcher->UpdateViewCone(false);
    StandIn::Options thin;
    thin.width = 2;
    StandIn* behind = AddStandIn(150, 200, thin);  // corner (151, 190) is 50.99 away
    EXPECT_TRUE(watcher->CanSee(*behind));
    // PlaceAt also rebuilds the box. At x 120 the nearest corner is at least 79 pixels off,
    // outside the circle and still behind the cone.
    behind->PlaceAt(120, 200);
    EXPECT_FALSE(watcher->CanSee(*behind));
}

// A degenerate cone (no length, no opening, or a full turn whose edges fall together) sees
// nothing through its triangles; only the awareness circle is left.
struct DegenerateCase {
    const char* name;
    float sightRange, fieldOfView;
};

std::ostream& operator<<(std::ostream& out, const DegenerateCase& c) { return out << c.name; }

class DegenerateCone : public AgentTest, public testing::WithParamInterface<DegenerateCase> {};

TEST_P(DegenerateCone, SeesNothingBeyondItsCircle) {
    StandIn::Options eye;
    // Each case breaks the cone one way while leaving the 30-pixel awareness circle intact.
    eye.sightRange = GetParam().sightRange;
    eye.fieldOfView = GetParam().fieldOfView;
    eye.awarenessRadius = 30;
    eye.team = 1;
    StandIn* watcher = AddStandIn(250, 250, eye);
    watcher->UpdateViewCone(false);
    StandIn* far = AddStandIn(450, 100);
    // Twenty pixels straight below the watcher, so well inside the circle whatever the cone does.
    StandIn* near = AddStandIn(250, 270);
    EXPECT_FALSE(watcher->CanSee(*far));
    EXPECT_TRUE(watcher->CanSee(*near));
    // Both bodies default to team 0 against the watcher's team 1, so the nearest enemy search
    // agrees with CanSee: only the near one qualifies.
    EXPECT_EQ(watcher->FindNearestEnemy(), near);
}

INSTANTIATE_TEST_SUITE_P(Cones, DegenerateCone,
                         testing::Values(DegenerateCase{"SightRangeZero", 0.0f, 1.5f},
                                         DegenerateCase{"FieldOfViewZero", 200.0f, 0.0f},
                                         DegenerateCase{"FieldOfViewFullTurn", 200.0f, 6.2831855f}),
                         [](const testing::TestParamInfo<DegenerateCase>& info) { return info.param.name; });

TEST_F(AgentTest, ZeroAimKeepsTheConeAndAFreshAgentFacingNothingLooksNorth) {
    StandIn::Options none;
    none.direction = DIR_NONE;
    none.sightRange = 100;
    StandIn* agent = AddStandIn(200, 200, none);
    // An agent built facing nothing starts with its cone pointing north at full sight range.
    EXPECT_FLOAT_EQ(agent->Forward().x, 0.0f);
    EXPECT_FLOAT_EQ(agent->Forward().y, -100.0f);
    // Without a facing, the non-player update leaves the cone where it was.
    agent->UpdateViewCone(false);  // facing 0: no direction
    EXPECT_FLOAT_EQ(agent->Forward().y, -100.0f);

    AimAt(300, 200);
    agent->UpdateViewCone(true);
    EXPECT_FLOAT_EQ(agent->Forward().x, 100.0f);
    const Vec2 left = agent->LeftEdge(), right = agent->RightEdge();
    AimAt(200, 200);  // on the agent
    // A zero aim gives no direction to point at, so the cone keeps its previous forward vector and
    // both edges instead of snapping north the way FacingToward(0, 0) does.
    agent->UpdateViewCone(true);
    EXPECT_FLOAT_EQ(agent->Forward().x, 100.0f);
    EXPECT_FLOAT_EQ(agent->LeftEdge().y, left.y);
    EXPECT_FLOAT_EQ(agent->RightEdge().y, right.y);
}

// --- boxes -----------------------------------------------------------------------------------

TEST_F(AgentTest, CollisionBoxHalvesInFloatsAndImageBoxFollowsTheShownFrame) {
    StandIn::Options odd;
    odd.width = 25;
    StandIn* agent = AddStandIn(100, 100, odd);
    // The collision box is width by a fixed 20, centred in floats: half of 25 is 12.5, so x runs
    // 87.5 … 112.5 and y runs 90 … 110.
    const Box* box = agent->CollisionBox();
    EXPECT_EQ(box->TopLeft().x, 87.5f);
    EXPECT_EQ(box->TopRight().x, 112.5f);
    EXPECT_EQ(box->TopLeft().y, 90.0f);
    EXPECT_EQ(box->BottomLeft().y, 110.0f);

    agent->UpdateImageBox();  // frame offset (-12, -40), 25 × 50
    // The frame offset is -width / 2 in integer arithmetic, which truncates 12.5 to 12. So the
    // image box starts at 88, half a pixel right of the collision box, and ends at 88 + 25 = 113.
    EXPECT_EQ(agent->ImageBox()->TopLeft().x, 88.0f);
    EXPECT_EQ(agent->ImageBox()->TopLeft().y, 60.0f);
    EXPECT_EQ(agent->ImageBox()->BottomRight().x, 113.0f);
    EXPECT_EQ(agent->ImageBox()->BottomRight().y, 110.0f);

    // State 9 is outside the four animated states, so SelectAnimations clears both animation
    // pointers.
    agent->SetState(9, DIR_EAST, DIR_EAST);  // no animation
    agent->UpdateImageBox();
    // With no frame to follow, the image box collapses to zeros.
    EXPECT_EQ(agent->ImageBox()->TopLeft().x, 0.0f);
    EXPECT_EQ(agent->ImageBox()->BottomRight().y, 0.0f);
    agent->Animate();  // nothing to animate: no crash, nothing drawn
    agent->Draw();
}

// --- collisions ---------------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    float x, y;
    bool collides;
};

std::ostream& operator<<(std::ostream& out, const EdgeCase& c) { return out << c.name; }

class MapEdge : public AgentTest, public testing::WithParamInterface<EdgeCase> {};

// An 8 × 8 open field (512 pixels square); the stand-in's box is 30 × 20.
TEST_P(MapEdge, Collides) {
    ASSERT_TRUE(LoadMap("open"));
    RemoveLoadedAgents();
    StandIn* agent = AddStandIn(GetParam().x, GetParam().y);
    // Half extents are 15 and 10. A left or top edge of -1 is off the map while -0.5 still counts
    // as on it. A right or bottom edge of exactly 512, the first pixel past the 8 × 64 grid,
    // collides.
    EXPECT_EQ(agent->Collides(), GetParam().collides);
}

INSTANTIATE_TEST_SUITE_P(Field, MapEdge,
                         testing::Values(EdgeCase{"LeftAtMinusOne", 14.0f, 100.0f, true},
                                         EdgeCase{"LeftAtMinusHalf", 14.5f, 100.0f, false},
                                         EdgeCase{"LeftAtZero", 15.0f, 100.0f, false},
                                         EdgeCase{"TopAtMinusOne", 100.0f, 9.0f, true},
                                         EdgeCase{"TopAtMinusHalf", 100.0f, 9.5f, false},
                                         EdgeCase{"RightOnTheLastBorder", 497.0f, 100.0f, true},
                                         EdgeCase{"RightJustInside", 496.9f, 100.0f, false},
                                         EdgeCase{"BottomOnTheLastBorder", 100.0f, 502.0f, true},
                                         EdgeCase{"FarOutside", -900.0f, 3000.0f, true}),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST_F(AgentTest, WallsAndOtherBodiesCollideButObjectsWithTheOwnIdDoNot) {
    ASSERT_TRUE(LoadMap("room"));  // wall cell at row 2, column 4: x 256 … 319, y 128 … 191
    RemoveLoadedAgents();
    StandIn* agent = AddStandIn(240, 160);  // right edge 255
    EXPECT_FALSE(agent->Collides());
    agent->PlaceAt(241, 160);  // right edge 256: in the wall's cell
    // The box spans 225 … 255 at x 240. One pixel more reaches 256, the wall cell's first column,
    // so the test is by cell rather than by exact pixels.
    EXPECT_TRUE(agent->Collides());

    agent->PlaceAt(100, 100);
    StandIn* other = AddStandIn(130, 100);  // edges touch at x 115
    // Touching edges count as overlap: both boxes include x 115. At 131 the other's left edge is
    // 116 and the bodies are apart.
    EXPECT_TRUE(agent->Collides());
    other->PlaceAt(131, 100);
    EXPECT_FALSE(agent->Collides());

    // A shot built by the agent carries its id and never blocks it.
    TestShot* own = AddShot(agent->Id(), agent->Team(), 5);
    own->Fire(100, 100, 0, 0);
    EXPECT_FALSE(agent->Collides());
    TestShot* foreign = AddShot(other->Id(), other->Team(), 5);
    foreign->Fire(100, 100, 0, 0);
    // The same test at the same spot with another agent's id collides, so shots are obstacles to
    // everyone except their own shooter.
    EXPECT_TRUE(agent->Collides());
}

struct SlideCase {
    const char* name;
    // The from point is saved as the previous position, the to point is the attempted move into
    // the wall, and the end point is where resolution must leave the agent.
    float fromX, fromY, toX, toY;
    float endX, endY;
};

std::ostream& operator<<(std::ostream& out, const SlideCase& c) { return out << c.name; }

class Slide : public AgentTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(Slide, ResolveKeepsOneAxisOrGoesBack) {
    const SlideCase& c = GetParam();
    ASSERT_TRUE(LoadMap("room"));  // wall cell x 256 … 319, y 128 … 191
    RemoveLoadedAgents();
    StandIn* agent = AddStandIn(c.fromX, c.fromY);
    // ResolveCollision works from the snapshot, so it has to be taken before the move.
    agent->SaveSnapshot();
    agent->PlaceAt(c.toX, c.toY);
    ASSERT_TRUE(agent->Collides());
    agent->ResolveCollision();
    EXPECT_EQ(agent->PositionX(), c.endX);
    EXPECT_EQ(agent->PositionY(), c.endY);
    // The box is rebuilt at the end position, still 15 either side of the centre.
    EXPECT_EQ(agent->CollisionBox()->TopLeft().x, c.endX - 15.0f);
    // Filed again where it ended: the cell under its centre lists it.
    bool listed = false;
    // Cell indices are whole pixels divided by the 64-pixel cell size.
    const int row = static_cast<int>(c.endY) / 64, column = static_cast<int>(c.endX) / 64;
    for (ObjectNode* n = world->CollisionList(row, column); n != nullptr; n = n->next)
        listed |= n->object == agent;
    EXPECT_TRUE(listed);
}

INSTANTIATE_TEST_SUITE_P(IntoTheWall, Slide,
                         testing::Values(SlideCase{"KeepsTheVerticalMove", 240, 160, 250, 150, 240, 150},
                                         SlideCase{"KeepsTheHorizontalMove", 288, 208, 298, 198, 298, 208},
                                         // The frame began in the wall already: back there all the same.
                                         SlideCase{"GoesBackEvenIntoACollision", 250, 160, 255, 165, 250,
                                                   160}),
                         [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

// --- health, hurt and death ----------------------------------------------------------------

TEST_F(AgentTest, ChangeHealthClamps) {
    StandIn* agent = AddStandIn(100, 100);
    struct {
        int start, delta, end;
    } cases[] = {{90, 50, 100}, {90, -500, 0},      {50, -20, 30},
                 {50, 0, 50},   {50, INT_MAX, 100}, {50, INT_MIN, 0}};
    for (const auto& c : cases) {
        // Health is written directly so each case starts from its own value; the maximum is the
        // Options default of 100.
        agent->health = c.start;
        agent->ChangeHealth(c.delta);
        // The INT_MAX and INT_MIN deltas check that clamping still holds at the limits of int.
        EXPECT_EQ(agent->Health(), c.end) << c.start << " + " << c.delta;
    }
}

TEST_F(AgentTest, HurtFromTheHitThroughTheNextFrame) {
    StandIn* agent = AddStandIn(100, 100);
    agent->TakeDamage(10);  // frame N
    EXPECT_TRUE(agent->IsHurt());
    EXPECT_EQ(agent->Health(), 90);
    // The hit switches the shown frame to the hurt twin at once, without waiting for an update.
    EXPECT_EQ(agent->CurrentFrame(), agent->StateAnimation(Stand, true)->CurrentFrame());
    agent->Update(false);  // frame N + 1
    EXPECT_TRUE(agent->IsHurt());
    // The hurt window spans the hit's frame and the next whole update; it ends when the second
    // update begins.
    agent->Update(false);  // frame N + 2: cleared at the start of the update
    EXPECT_FALSE(agent->IsHurt());
    EXPECT_EQ(agent->CurrentFrame(), agent->StateAnimation(Stand, false)->CurrentFrame());
}

TEST_F(AgentTest, HurtAgentIsDrawnWithItsHurtAnimation) {
    StandIn* agent = AddStandIn(100, 100);
    agent->TakeDamage(1);
    const Animation* hurtShown = agent->StateAnimation(Stand, true);
    ASSERT_NE(hurtShown->CurrentFrame(), nullptr);
    EXPECT_EQ(agent->CurrentFrame(), hurtShown->CurrentFrame());
    // Both twins use the same picture but are distinct Animation objects, so their frame pointers
    // differ and show which twin is drawn.
    EXPECT_NE(agent->CurrentFrame(), agent->StateAnimation(Stand, false)->CurrentFrame());
}

TEST_F(AgentTest, DeathLeavesTheWorldAndHandsControlToATeamMate) {
    ASSERT_TRUE(LoadMap("open"));
    RemoveLoadedAgents();
    // The mate is on the player's team 0, and the enemy added below is on team 1.
    StandIn* mate = AddStandIn(300, 300);
    StandIn* player = AddStandIn(100, 100);
    StandIn::Options enemyTeam;
    enemyTeam.team = 1;
    AddStandIn(200, 200, enemyTeam);
    playerAgent = player;
    ASSERT_GT(CellsHolding(player), 0);

    player->TakeDamage(100);
    EXPECT_FALSE(player->IsAlive());
    EXPECT_FALSE(InAgentList(player));
    EXPECT_EQ(CellsHolding(player), 0);
    // Control passes to a living agent of the dead player's team, never to the enemy.
    EXPECT_EQ(playerAgent, mate);
    // Death also removes the agent from the World's general object list, not only from the agent
    // list and the cells.
    for (ObjectNode* n = world->Objects(); n != nullptr; n = n->next) EXPECT_NE(n->object, player);

    // Struck again once dead: health stays 0 and nothing else changes.
    player->TakeDamage(5);
    EXPECT_EQ(player->Health(), 0);
    EXPECT_EQ(playerAgent, mate);
}

// --- state changes -------------------------------------------------------------------------------

TEST_F(AgentTest, SetStateRestartsOnlyAChangedAnimationAndItsHurtTwin) {
    StandIn::Options walking;
    walking.state = Walk;
    StandIn* agent = AddStandIn(100, 100, walking);
    Animation* walk = agent->StateAnimation(Walk, false);
    // Walk frames last 2 ticks each, so two ticks reach the second frame.
    walk->Tick();
    walk->Tick();  // second walk frame
    const AnimationFrame* second = walk->CurrentFrame();
    agent->SetState(Walk, DIR_WEST, DIR_SOUTH);  // same animation, other directions
    // The same state keeps the animation where it was; only the facing and the move direction
    // change.
    EXPECT_EQ(walk->CurrentFrame(), second);
    EXPECT_EQ(agent->Facing(), DIR_WEST);
    EXPECT_EQ(agent->MoveDir(), DIR_SOUTH);

    Animation* stand = agent->StateAnimation(Stand, false);
    Animation* hurtStand = agent->StateAnimation(Stand, true);
    stand->Tick();
    hurtStand->Tick();  // both part-way through their frame
    agent->SetState(Stand, DIR_WEST, DIR_SOUTH);
    EXPECT_EQ(agent->GetAnimation(), stand);
    // Changing state restarts both the plain and the hurt animation of the new state, so a later
    // hit shows the hurt twin from its start too.
    EXPECT_EQ(stand->CurrentFrame()->remaining, stand->CurrentFrame()->duration);
    EXPECT_EQ(hurtStand->CurrentFrame()->remaining, hurtStand->CurrentFrame()->duration);
}

TEST_F(AgentTest, SetStateWithdrawsTheEventTheAgentPosted) {
    EventBoard board(world.get());
    eventBoard = &board;
    StandIn* agent = AddStandIn(100, 100);
    // Posted under another second argument, 99, so this event is not the agent's and must survive.
    const int32_t kept = board.Post(0, 99, 0, 0, 0);
    agent->heldEventId = board.Post(0, agent->Id(), 100, 100, 0);
    agent->SetState(Stand, DIR_EAST, DIR_EAST);
    // Any state change withdraws the agent's held event from the board and clears the id.
    EXPECT_EQ(agent->HeldEventId(), 0);
    EXPECT_EQ(board.Count(), 1);
    ASSERT_NE(board.First(2), nullptr);
    EXPECT_EQ(board.First(2)->id, kept);
}

// --- turning to the goal ------------------------------------------------------------------------

struct GoalCase {
    int dx, dy;
    int direction;  // DIR_NONE: unchanged
};

class FaceGoalTable : public AgentTest, public testing::WithParamInterface<GoalCase> {};

TEST_P(FaceGoalTable, DeadZoneOfTwentyPixels) {
    StandIn::Options south;
    south.direction = DIR_SOUTH;
    StandIn* agent = AddStandIn(100, 100, south);
    // The goal is an offset from the agent at (100, 100), which faces south to begin with.
    agent->goalX = 100 + GetParam().dx;
    agent->goalY = 100 + GetParam().dy;
    agent->FaceGoal();
    const int expected = GetParam().direction == DIR_NONE ? DIR_SOUTH : GetParam().direction;
    // The dead zone is per axis: an offset of up to 20 pixels on an axis is ignored. (21, 15)
    // turns pure east, (20, -20) does not turn at all, and (-30, 25) uses both axes to turn
    // south-west.
    EXPECT_EQ(agent->Facing(), expected);
    EXPECT_EQ(agent->MoveDir(), expected);
}

INSTANTIATE_TEST_SUITE_P(Offsets, FaceGoalTable,
                         testing::Values(GoalCase{15, 15, DIR_NONE}, GoalCase{21, 15, DIR_EAST},
                                         GoalCase{20, -20, DIR_NONE}, GoalCase{-21, 0, DIR_WEST},
                                         GoalCase{0, -21, DIR_NORTH}, GoalCase{21, 21, DIR_SOUTH_EAST},
                                         GoalCase{-21, -21, DIR_NORTH_WEST},
                                         GoalCase{-30, 25, DIR_SOUTH_WEST},
                                         GoalCase{40, -40, DIR_NORTH_EAST}));

TEST_F(AgentTest, ApproachGoalStandsWithinOneStep) {
    StandIn::Options five;
    five.speed = 5;
    StandIn* agent = AddStandIn(100, 100, five);
    agent->goalX = 105;
    agent->goalY = 95;
    // Both offsets are 5, no more than one step of speed 5, so the agent stands.
    agent->ApproachGoal();
    EXPECT_EQ(agent->State(), Stand);
    agent->goalX = 130;  // trunc(100 - 130) = -30
    agent->ApproachGoal();
    EXPECT_EQ(agent->State(), Walk);
    // The y offset of 5 is still within one step, so only the x offset counts and the walk is due
    // east.
    EXPECT_EQ(agent->MoveDir(), DIR_EAST);
}

// --- searches --------------------------------------------------------------------------------------

TEST_F(AgentTest, NearestEnemyTieGoesToTheEarlierInTheList) {
    StandIn::Options eye;
    eye.awarenessRadius = 500;
    StandIn* seeker = AddStandIn(200, 200, eye);
    StandIn::Options enemy;
    enemy.team = 1;
    StandIn* added1 = AddStandIn(250, 200, enemy);
    // Both enemies are 50 pixels away. The later one added comes first in the World's list, and
    // the tie goes to whichever the list reaches first.
    StandIn* added2 = AddStandIn(150, 200, enemy);  // same distance; first in the list
    EXPECT_EQ(seeker->FindNearestEnemy(), added2);
    // Health 0 takes an agent out of the search while it is still in the list.
    added2->health = 0;  // still listed, but no candidate
    EXPECT_EQ(seeker->FindNearestEnemy(), added1);
    added2->health = 50;
    // At 40 pixels against 50, the nearer body wins regardless of list order.
    added1->PlaceAt(240, 200);
    EXPECT_EQ(seeker->FindNearestEnemy(), added1);
}

TEST_F(AgentTest, SearchesSeeOnlyWhatTheViewShows) {
    StandIn::Options eye;
    eye.awarenessRadius = 10;
    eye.sightRange = 100;
    StandIn* seeker = AddStandIn(200, 200, eye);  // looking east
    seeker->UpdateViewCone(false);
    StandIn::Options enemy;
    enemy.team = 1;
    StandIn* behind = AddStandIn(150, 200, enemy);
    // At x 150 the enemy is behind the cone and beyond the 10-pixel circle, so it cannot be
    // chosen.
    EXPECT_EQ(seeker->FindNearestEnemy(), nullptr);
    StandIn* ahead = AddStandIn(270, 200, enemy);
    EXPECT_EQ(seeker->FindNearestEnemy(), ahead);
    (void)behind;
}

TEST_F(AgentTest, AllySearchesSkipSelfTheOtherTeamAndTheHealthy) {
    StandIn::Options eye;
    eye.awarenessRadius = 500;
    StandIn* seeker = AddStandIn(200, 200, eye);
    StandIn::Options enemy;
    enemy.team = 1;
    AddStandIn(210, 200, enemy);
    // The seeker itself and the team-1 body are both skipped, leaving no ally.
    EXPECT_EQ(seeker->FindNearestAlly(), nullptr);
    StandIn* healthy = AddStandIn(260, 200);
    StandIn* wounded = AddStandIn(300, 200);
    wounded->health = 60;
    // The plain ally search takes the nearest team-mate at any health (260 beats 300). The wounded
    // search counts only those below full health.
    EXPECT_EQ(seeker->FindNearestAlly(), healthy);
    EXPECT_EQ(seeker->FindNearestWoundedAlly(), wounded);
    seeker->health = 10;  // its own wounds do not count
    wounded->health = 100;
    // Only other agents' wounds count, and nobody else is below full health now.
    EXPECT_EQ(seeker->FindNearestWoundedAlly(), nullptr);
}

// --- squad orders and the goal ------------------------------------------------------------------

TEST_F(AgentTest, OrdersInPriorityFollowThenGoToThenHold) {
    StandIn* player = AddStandIn(300, 300);
    StandIn::Options eye;
    eye.awarenessRadius = 500;
    StandIn* squad = AddStandIn(100, 100, eye);
    StandIn::Options enemy;
    enemy.team = 1;
    enemy.awarenessRadius = 0;  // looking east, away from the squad
    StandIn* foe = AddStandIn(150, 100, enemy);
    playerAgent = player;
    // The aim point is the destination for the go-to order below.
    AimAt(40, 420);

    // Hold clears every key before pressing the listed ones. With F, G and H all down, following
    // the player wins: the goal becomes the player's position.
    Hold({agent_test::KEY_F, agent_test::KEY_G, agent_test::KEY_H});
    squad->ChooseGoal();
    EXPECT_EQ(squad->GoalX(), 300);
    EXPECT_EQ(squad->GoalY(), 300);
    EXPECT_EQ(squad->Target(), nullptr) << "no search while an order is in force";

    Hold({agent_test::KEY_G, agent_test::KEY_H});
    // Without F, the go-to order sends the squad to the mouse point.
    squad->ChooseGoal();
    EXPECT_EQ(squad->GoalX(), 40);
    EXPECT_EQ(squad->GoalY(), 420);

    Hold({agent_test::KEY_H});
    // Hold alone sets the goal on the agent's own position.
    squad->ChooseGoal();
    EXPECT_EQ(squad->GoalX(), 100);
    EXPECT_EQ(squad->GoalY(), 100);

    Hold({});
    // With no order in force, the squad searches. Its 500-pixel circle finds the foe, which
    // becomes the target and the goal.
    squad->ChooseGoal();
    EXPECT_EQ(squad->Target(), foe);
    EXPECT_EQ(squad->GoalX(), 150);

    // The other team takes no orders; with nothing seen it stands, its goal on itself.
    foe->goalX = 7;
    Hold({agent_test::KEY_H});
    // The foe is on team 1, so the held H is ignored. Facing east with no circle, it sees nothing,
    // and its goal is reset from 7 back to its own position.
    foe->ChooseGoal();
    EXPECT_EQ(foe->GoalX(), 150);
    EXPECT_EQ(foe->GoalY(), 100);
}

TEST_F(AgentTest, SetTargetTakesTheTargetsWholePixels) {
    StandIn* agent = AddStandIn(100, 100);
    StandIn* other = AddStandIn(150.9f, 77.6f);
    // The goal is stored in whole pixels, truncated from the target's position: 150.9 becomes 150
    // and 77.6 becomes 77.
    agent->SetTarget(other);
    EXPECT_EQ(agent->Target(), other);
    EXPECT_EQ(agent->GoalX(), 150);
    EXPECT_EQ(agent->GoalY(), 77);
}

TEST_F(AgentTest, StaminaRegeneratesToItsMaximum) {
    StandIn* agent = AddStandIn(100, 100);
    agent->stamina = 98;
    // One point per call, capped at 100: 98, then 99, then 100, then still 100.
    agent->RegenerateStamina();
    EXPECT_EQ(agent->Stamina(), 99);
    agent->RegenerateStamina();
    agent->RegenerateStamina();
    EXPECT_EQ(agent->Stamina(), 100);
}

// --- the frame skeleton ---------------------------------------------------------------------------

TEST_F(AgentTest, UpdateRunsThePlayersOrTheOwnBehaviourAndRefilesTheAgent) {
    ASSERT_TRUE(LoadMap("open"));
    RemoveLoadedAgents();
    StandIn* agent = AddStandIn(100, 100);
    agent->onThink = [](StandIn& self) { self.x += 64; };
    // A non-player update runs Think, recording the previous position first, then refiles the
    // agent.
    agent->Update(false);
    EXPECT_EQ(agent->thinks, 1);
    EXPECT_EQ(agent->playerUpdates, 0);
    EXPECT_EQ(agent->prevX, 100.0f);
    EXPECT_EQ(agent->PositionX(), 164.0f);
    bool atNew = false, atOld = false;
    // At x 164 the centre lies in column 164 / 64 = 2 and row 100 / 64 = 1. The old column 1 must
    // no longer list it.
    for (ObjectNode* n = world->CollisionList(1, 2); n != nullptr; n = n->next) atNew |= n->object == agent;
    for (ObjectNode* n = world->CollisionList(1, 1); n != nullptr; n = n->next) atOld |= n->object == agent;
    EXPECT_TRUE(atNew);
    EXPECT_FALSE(atOld);
    // As the player, the update runs ControlByPlayer instead of Think.
    agent->Update(true);
    EXPECT_EQ(agent->playerUpdates, 1);
}

// Moving changes the picture's box while the agent is filed under it: every frame must take
// the agent out of the cells it was filed in, or stale entries pile up and outlive its death.
TEST_F(AgentTest, AWalkingAgentLeavesNoStaleImageEntries) {
    ASSERT_TRUE(LoadMap("open"));
    RemoveLoadedAgents();
    StandIn::Options walker;
    walker.state = Walk;
    StandIn* agent = AddStandIn(40, 100, walker);
    agent->onThink = [](StandIn& self) {
        // Setting the facing to the walking direction keeps every step at full speed.
        self.WalkStep(DIR_SOUTH_EAST);
        self.SetState(self.state, DIR_SOUTH_EAST, DIR_SOUTH_EAST);
    };
    for (int frame = 0; frame < 30; ++frame) {
        agent->Update(false);
        if (agent->Collides()) agent->ResolveCollision();
        agent->Animate();
        // At every frame, the image entries must equal exactly the number of grid cells the
        // current image box covers, with none left behind from earlier positions.
        ASSERT_EQ(ImageEntries(agent), ImageCells(agent)) << "frame " << frame;
    }
    // Default speed 5 on the diagonal gives 5 × 0.707 ≈ 3.5 pixels a frame, so about 106 pixels
    // over 30 frames from x 40.
    EXPECT_GT(agent->PositionX(), 140.0f);  // 30 steps of 5 × 0.707
    agent->TakeDamage(1000);
    EXPECT_EQ(ImageEntries(agent), 0);
    EXPECT_EQ(CellsHolding(agent), 0);
    // Animating a dead agent must not file it into the cells again.
    agent->Animate();  // dead: stays out of the cells
    EXPECT_EQ(CellsHolding(agent), 0);
}

// Sounds a kind leaves empty (no hurt sound, say) play nothing and report nothing; the
// fixture's tear-down checks that no message box appeared and the status is untouched.
TEST_F(AgentTest, EmptySoundsReportNothing) {
    StandIn* agent = AddStandIn(100, 100);
    // A hurting hit, then a lethal one, then a fired shot: each is a place where a sound could be
    // played.
    agent->TakeDamage(10);
    agent->TakeDamage(1000);
    TestShot* shot = AddShot(agent->Id(), agent->Team(), 5.0f);
    shot->Fire(200, 200, 1, 0);
    EXPECT_EQ(Zorva.status, INIT_DONE);
}

}  // namespace
