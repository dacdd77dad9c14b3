// The squad of each shipped level under its orders: where the mates stand when the level is
// entered, the formation they take behind the player's unit under follow, and that under
// follow and go-to every mate comes to a stand instead of pacing; a mate pinned by a wall
// walking round it, one barred by a body standing at last; and a mate in the player's path
// stepping aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/agents/hero.h"
#include "tests/game/agent_fixtures.h"

namespace {

using agent_test::AgentTest;
using agent_test::KEY_F;
using agent_test::KEY_G;

constexpr float AT_ENTRY_CLEAR = 96.0f;  // no mate this near the player's unit at entry
constexpr float AT_PLACE = 20.0f;        // a mate this near its place has arrived
constexpr int ORDER_FRAMES = 150;
constexpr int STILL_FRAMES = 30;  // the last frames of an order, in which nobody may move

float Dist(const Agent& a, float x, float y) { return std::hypot(a.PositionX() - x, a.PositionY() - y); }

// Whether the collision boxes of two agents are no more than one hero's step (9 pixels)
// apart.
bool StepApart(const Agent& a, const Agent& b) {
    const Box& p = *a.CollisionBox();
    const Box& q = *b.CollisionBox();
    const float gapX = std::max(q.TopLeft().x - p.TopRight().x, p.TopLeft().x - q.TopRight().x);
    const float gapY = std::max(q.TopLeft().y - p.BottomLeft().y, p.TopLeft().y - q.BottomLeft().y);
    return std::max(gapX, gapY) <= 9.0f;
}

Vec2 Facing(const Agent& agent) {
    float vx, vy;
    agent.DirectionVector(agent.Facing(), vx, vy);
    return {vx, vy};
}

class SquadTest : public AgentTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        const std::string dir = std::string(ZORVA_SOURCE_DIR) + "/assets/Maps/" + GetParam() + "/";
        const std::string level = GetParam();
        ASSERT_TRUE(world->Load((dir + "tiles-" + level + ".txt").c_str(),
                                (dir + "agents-" + level + ".txt").c_str(),
                                (dir + "vision-" + level + ".txt").c_str()));
        for (AgentNode* node = world->Agents(); node != nullptr; node = node->next)
            all.insert(all.begin(), node->object);
        ASSERT_NE(playerAgent, nullptr);
        player = playerAgent;
        for (Agent* agent : all)
            if (agent != player && agent->Team() == player->Team()) mates.push_back(agent);
        ASSERT_GE(mates.size(), 2u) << "a squad is the player's unit and at least two mates";
        viewport.CenterOn(player->X(), player->Y(), world->WidthPx(), world->HeightPx());
    }
    // Takes every agent of the other teams out of the World, so the squad meets nobody.
    void SquadAlone() {
        for (Agent* agent : all) {
            if (agent->Team() == player->Team()) continue;
            world->RemoveFromCells(agent);
            world->RemoveAgent(agent);
        }
    }

    // Runs the frames; returns how far each mate walked in the last `tail` of them.
    std::vector<float> Run(int frames, int tail) {
        std::vector<float> walked(mates.size(), 0.0f);
        for (int frame = 0; frame < frames; ++frame) {
            std::vector<Vec2> before;
            for (Agent* mate : mates) before.push_back({mate->PositionX(), mate->PositionY()});
            RunFrame();
            if (frame < frames - tail) continue;
            for (size_t i = 0; i < mates.size(); ++i) walked[i] += Dist(*mates[i], before[i].x, before[i].y);
        }
        return walked;
    }

    // A walkable point `distance` pixels ahead of the player's unit along its facing.
    Vec2 Ahead(float distance) const {
        const Vec2 f = Facing(*player);
        return {player->PositionX() + f.x * distance, player->PositionY() + f.y * distance};
    }

    std::vector<Agent*> all;  // in load order
    Agent* player = nullptr;
    std::vector<Agent*> mates;
};

TEST_P(SquadTest, AtEntryTheMatesStandBehindThePlayersUnitFacingTheWayIn) {
    const Vec2 f = Facing(*player);
    ASSERT_TRUE(f.x != 0.0f || f.y != 0.0f) << "the player's unit faces the way in";
    for (Agent* mate : mates) {
        SCOPED_TRACE("mate id " + std::to_string(mate->Id()));
        EXPECT_GE(Dist(*mate, player->PositionX(), player->PositionY()), AT_ENTRY_CLEAR);
        const float along =
            (mate->PositionX() - player->PositionX()) * f.x + (mate->PositionY() - player->PositionY()) * f.y;
        EXPECT_LT(along, 0.0f) << "behind the player's unit";
        EXPECT_EQ(mate->Facing(), player->Facing());
        EXPECT_FALSE(mate->Collides());
    }
}

TEST_P(SquadTest, UnderFollowTheMatesTakePlacesBehindThePlayersUnitAndStand) {
    SquadAlone();
    const Vec2 aim = Ahead(240.0f);
    AimAt(static_cast<int>(aim.x), static_cast<int>(aim.y));
    // The player's unit walks a little into the level, then stops while F stays held.
    const int way = player->Facing();
    const int key = way == DIR_NORTH ? 'W' : way == DIR_SOUTH ? 'S' : way == DIR_WEST ? 'A' : 'D';
    Hold({KEY_F, key});
    Run(10, 0);
    Hold({KEY_F});
    const std::vector<float> walked = Run(ORDER_FRAMES - 10, STILL_FRAMES);

    const Vec2 f = Facing(*player);
    for (size_t i = 0; i < mates.size(); ++i) {
        const Agent& mate = *mates[i];
        SCOPED_TRACE("mate id " + std::to_string(mate.Id()));
        EXPECT_EQ(walked[i], 0.0f) << "walked in the last " << STILL_FRAMES << " frames";
        EXPECT_EQ(mate.State(), Stand);
        const float dx = mate.PositionX() - player->PositionX(), dy = mate.PositionY() - player->PositionY();
        EXPECT_LT(dx * f.x + dy * f.y, -AT_PLACE) << "behind the player's unit";
        EXPECT_LE(std::hypot(dx, dy), 3.0f * AT_ENTRY_CLEAR) << "kept close";
        EXPECT_EQ(mate.Facing(), player->Facing()) << "looking where the player's unit looks";
        for (size_t j = i + 1; j < mates.size(); ++j)
            EXPECT_GT(Dist(mate, mates[j]->PositionX(), mates[j]->PositionY()), 2.0f * AT_PLACE)
                << "each mate has a place of its own";
    }
}

TEST_P(SquadTest, UnderGoToTheMatesGatherAtTheAimPointAndStand) {
    SquadAlone();
    const Vec2 aim = Ahead(200.0f);
    AimAt(static_cast<int>(aim.x), static_cast<int>(aim.y));
    Hold({KEY_G});
    const std::vector<float> walked = Run(ORDER_FRAMES, STILL_FRAMES);

    for (size_t i = 0; i < mates.size(); ++i) {
        const Agent& mate = *mates[i];
        SCOPED_TRACE("mate id " + std::to_string(mate.Id()));
        EXPECT_EQ(walked[i], 0.0f) << "walked in the last " << STILL_FRAMES << " frames";
        EXPECT_EQ(mate.State(), Stand);
        // Within 20 pixels of the point, or stopped a step short of a squad mate or the
        // player's unit that stands in its way.
        bool blocked = false;
        for (const Agent* other : all)
            if (other != &mate && other->Team() == mate.Team() && StepApart(mate, *other)) blocked = true;
        EXPECT_TRUE(Dist(mate, aim.x, aim.y) <= AT_PLACE || blocked)
            << Dist(mate, aim.x, aim.y) << " pixels from the point, nobody in its way";
        EXPECT_LE(Dist(mate, aim.x, aim.y), 3.0f * AT_PLACE + 25.0f) << "gathered at the point";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SquadTest, testing::Values("Training", "Beast", "Stone"));

// A mate whose way is barred by a body of another team tries to walk round it for a while
// and then stands, though its place is still far: nothing on the map's cells shows it a way
// past a body.
class SquadStallTest : public AgentTest {};

TEST_F(SquadStallTest, AMateBarredByABodyStandsOnceItsDetourGainsNothing) {
    ASSERT_TRUE(LoadMap("open"));  // 8 × 8 walkable cells
    RemoveLoadedAgents();
    Hero* player = Add<Hero>(AgentStart{0, 64.0f, 64.0f, Stand, DIR_EAST, 300.0f, 1.4f, 96.0f, 40.0f});
    playerAgent = player;
    Hero* mate = Add<Hero>(AgentStart{0, 256.0f, 440.0f, Stand, DIR_NORTH, 300.0f, 1.4f, 96.0f, 40.0f});
    agent_test::StandIn::Options wall;
    wall.team = 2;
    wall.width = 500;
    AddStandIn(256.0f, 360.0f, wall);  // a wide body right across the mate's way north
    AimAt(256, 200);
    Hold({KEY_G});
    int frame = 0;
    for (; frame < 200 && !(frame > 20 && mate->State() == Stand); ++frame) RunFrame();
    EXPECT_EQ(mate->State(), Stand);
    EXPECT_GT(Dist(*mate, 256.0f, 200.0f), 100.0f);
    // 15 frames without progress, then up to 60 more of detour before it stands.
    EXPECT_GE(frame, 15 + 60) << "it tried before giving up";
    EXPECT_LE(frame, 15 + 60 + 10);
    // Once the place moves on, it tries again.
    AimAt(100, 440);
    Hold({KEY_G});
    RunFrame();
    EXPECT_EQ(mate->State(), Walk);
}

// In the inside corner of an L-shaped wall, with its place beyond the corner, a mate walking
// straight is pinned on both axes. Under F and under G it walks round the wall and arrives.
struct CornerCase {
    const char* name;
    int key;
};

class SquadCornerTest : public AgentTest, public testing::WithParamInterface<CornerCase> {};

TEST_P(SquadCornerTest, AMatePinnedInAnInsideCornerWalksRoundTheWall) {
    ASSERT_TRUE(LoadMap("corner"));  // walls on row 3 (columns 2 … 4) and column 4 (rows 3 … 5)
    RemoveLoadedAgents();
    // The player's unit looks north, at the point G sends the mate to; under F the mate's
    // place is behind it, south-west or south-east. Either place lies beyond the wall's column.
    Hero* player =
        Add<Hero>(AgentStart{0, 6.5f * 64, 2.5f * 64, Stand, DIR_SOUTH, 300.0f, 1.4f, 96.0f, 40.0f});
    playerAgent = player;
    Hero* mate = Add<Hero>(AgentStart{0, 3.5f * 64, 4.5f * 64, Stand, DIR_NORTH, 300.0f, 1.4f, 96.0f, 40.0f});
    viewport.CenterOn(player->X(), player->Y(), world->WidthPx(), world->HeightPx());
    const Vec2 place(6.5f * 64, 1.0f * 64);
    AimAt(static_cast<int>(place.x), static_cast<int>(place.y));
    Hold({GetParam().key});
    int pinned = 0, longestPinned = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const Vec2 before(mate->PositionX(), mate->PositionY());
        RunFrame();
        pinned = Dist(*mate, before.x, before.y) < 0.5f && mate->State() != Stand ? pinned + 1 : 0;
        longestPinned = std::max(longestPinned, pinned);
    }
    EXPECT_LT(Dist(*mate, player->PositionX(), player->PositionY()), 150.0f) << "it came round";
    EXPECT_GT(mate->PositionX(), 5.0f * 64) << "east of the wall";
    EXPECT_LE(longestPinned, 16) << "never pinned for long";
}

INSTANTIATE_TEST_SUITE_P(Orders, SquadCornerTest,
                         testing::Values(CornerCase{"Follow", KEY_F}, CornerCase{"GoTo", KEY_G}),
                         [](const testing::TestParamInfo<CornerCase>& info) {
                             return std::string(info.param.name);
                         });

// The player's unit walking straight into a standing mate: the mate steps aside, and the
// unit is held up for at most 10 frames. From either side of the unit's line, and with a
// wall on the mate's nearer side, where it steps the other way.
struct GiveWayCase {
    const char* name;
    const char* map;
    float y;       // of the unit's way
    float mateDy;  // the mate's offset across it
};

// Whether two boxes share any area (touching edges do not).
bool Overlap(const Box& a, const Box& b) {
    return a.TopLeft().x < b.TopRight().x && b.TopLeft().x < a.TopRight().x &&
           a.TopLeft().y < b.BottomLeft().y && b.TopLeft().y < a.BottomLeft().y;
}

class GiveWayTest : public AgentTest, public testing::WithParamInterface<GiveWayCase> {};

TEST_P(GiveWayTest, AMateInThePlayersPathStepsAside) {
    const GiveWayCase& c = GetParam();
    ASSERT_TRUE(LoadMap(c.map));
    RemoveLoadedAgents();
    Hero* player = Add<Hero>(AgentStart{0, 100.0f, c.y, Stand, DIR_EAST, 300.0f, 1.4f, 96.0f, 40.0f});
    playerAgent = player;
    Hero* mate =
        Add<Hero>(AgentStart{0, 200.0f, c.y + c.mateDy, Stand, DIR_EAST, 300.0f, 1.4f, 96.0f, 40.0f});
    ASSERT_FALSE(mate->Collides());
    viewport.CenterOn(player->X(), player->Y(), world->WidthPx(), world->HeightPx());
    AimAt(440, static_cast<int>(c.y));
    Hold({'D'});
    int heldUp = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const float before = player->PositionX();
        RunFrame();
        heldUp += player->PositionX() <= before ? 1 : 0;
        EXPECT_FALSE(Overlap(*player->CollisionBox(), *mate->CollisionBox())) << "frame " << frame;
    }
    EXPECT_LE(heldUp, 10);
    EXPECT_GT(player->PositionX(), 260.0f) << "past where the mate stood";
    EXPECT_TRUE(mate->IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Sides, GiveWayTest,
                         testing::Values(GiveWayCase{"Straight", "open", 316.0f, 0.0f},
                                         GiveWayCase{"MateALittleNorth", "open", 316.0f, -10.0f},
                                         GiveWayCase{"MateALittleSouth", "open", 316.0f, 10.0f},
                                         // the room's top wall is row 0: the mate's feet touch it
                                         GiveWayCase{"WallNorthOfTheMate", "room", 84.0f, -10.0f}),
                         [](const testing::TestParamInfo<GiveWayCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
