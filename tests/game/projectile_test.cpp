// Projectiles: firing and flight, the map edge at −1 and blocked cells, what a hit does to
// an enemy (truncated damage, the hurt pass, the shown target, turning on the shooter) and
// that every cell under the shot is scanned, one struck agent per cell.
#include "game/agents/projectile.h"

#include <gtest/gtest.h>

#include "tests/game/agent_fixtures.h"

namespace {

using agent_test::AgentTest;
using agent_test::StandIn;
using agent_test::TestShot;

class ProjectileTest : public AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        ASSERT_TRUE(LoadMap("open"));  // 8 × 8 walkable cells
        RemoveLoadedAgents();
        shooter = AddStandIn(400, 400);
        enemyTeam.team = 1;
    }

    StandIn* shooter = nullptr;
    StandIn::Options enemyTeam;
};

TEST_F(ProjectileTest, FireMovesFilesAndFlies) {
    TestShot* shot = AddShot(shooter->Id(), shooter->Team(), 5.0f, 9.0f);
    EXPECT_FALSE(shot->IsActive());
    EXPECT_EQ(CellsHolding(shot), 0);
    shot->Move();  // inactive: stays where it is
    EXPECT_EQ(shot->PositionX(), 0.0f);

    shot->Fire(100, 100, 1, 0);
    EXPECT_TRUE(shot->IsActive());
    EXPECT_EQ(shot->CollisionBox()->TopLeft().x, 86.0f);
    EXPECT_EQ(shot->CollisionBox()->BottomRight().y, 114.0f);
    EXPECT_GT(CellsHolding(shot), 0);
    shot->Move();
    EXPECT_EQ(shot->PositionX(), 109.0f);
    // Redirected in flight; the direction is used as given, unnormalised.
    shot->Fire(200, 200, 0, -2);
    shot->Move();
    EXPECT_EQ(shot->PositionX(), 200.0f);
    EXPECT_EQ(shot->PositionY(), 182.0f);
    bool listed = false;
    for (ObjectNode* n = world->CollisionList(182 / 64, 200 / 64); n != nullptr; n = n->next)
        listed |= n->object == shot;
    EXPECT_TRUE(listed);
    for (ObjectNode* n = world->CollisionList(1, 1); n != nullptr; n = n->next)
        EXPECT_NE(n->object, shot) << "still filed where it flew before";
}

struct EdgeCase {
    const char* name;
    float x, y;
    bool stays;
};

class ShotAtTheEdge : public ProjectileTest, public testing::WithParamInterface<EdgeCase> {};

// The shot's box is 28 × 28: centred at 13 its left edge is at −1.
TEST_P(ShotAtTheEdge, StopsOutsideTheMap) {
    TestShot* shot = AddShot(shooter->Id(), shooter->Team(), 5.0f);
    shot->Fire(GetParam().x, GetParam().y, 0, 0);
    shot->CheckHits();
    EXPECT_EQ(shot->IsActive(), GetParam().stays);
    EXPECT_EQ(CellsHolding(shot) > 0, GetParam().stays);
}

INSTANTIATE_TEST_SUITE_P(Edges, ShotAtTheEdge,
                         testing::Values(EdgeCase{"LeftAtMinusOne", 13.0f, 200.0f, false},
                                         EdgeCase{"LeftAtZero", 14.0f, 200.0f, true},
                                         EdgeCase{"TopAtMinusOne", 200.0f, 13.0f, false},
                                         EdgeCase{"RightOnTheLastBorder", 498.0f, 200.0f, false},
                                         EdgeCase{"BottomJustInside", 200.0f, 497.0f, true}),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST_F(AgentTest, ShotStopsInABlockedCell) {
    ASSERT_TRUE(LoadMap("room"));  // wall cell x 256 … 319, y 128 … 191
    TestShot* shot = AddShot(loaded[0]->Id(), 0, 5.0f);
    shot->Fire(240, 160, 1, 0);  // box 226 … 254: free
    shot->CheckHits();
    EXPECT_TRUE(shot->IsActive());
    shot->Move();  // 10 pixels on: the box reaches column 4
    shot->CheckHits();
    EXPECT_FALSE(shot->IsActive());
    EXPECT_EQ(CellsHolding(shot), 0);
}

struct DamageCase {
    float damage;
    int taken;
};

class ShotDamage : public ProjectileTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(ShotDamage, TakesTheTruncatedDamageAndTurnsOnTheShooter) {
    StandIn* enemy = AddStandIn(200, 200, enemyTeam);
    TestShot* shot = AddShot(shooter->Id(), shooter->Team(), GetParam().damage);
    shot->Fire(200, 180, 0, 1);
    shot->CheckHits();
    EXPECT_FALSE(shot->IsActive());
    EXPECT_EQ(CellsHolding(shot), 0);
    EXPECT_EQ(enemy->Health(), 100 - GetParam().taken);
    EXPECT_TRUE(enemy->IsHurt());
    EXPECT_EQ(enemy->Target(), shooter);
    EXPECT_EQ(enemy->GoalX(), 400);
    EXPECT_EQ(shownTarget, nullptr) << "the shooter is not the player's agent";
}

INSTANTIATE_TEST_SUITE_P(Damages, ShotDamage,
                         testing::Values(DamageCase{15.0f, 15}, DamageCase{5.0f, 5}, DamageCase{5.9f, 5}));

TEST_F(ProjectileTest, TheHurtTheShootersTeamAndTheShooterItselfUseTheShotUp) {
    StandIn* hurt = AddStandIn(100, 100, enemyTeam);
    hurt->TakeDamage(10);
    StandIn* mate = AddStandIn(300, 100);
    struct {
        const char* name;
        StandIn* agent;
        int health;
    } cases[] = {{"hurt enemy", hurt, 90}, {"team-mate", mate, 100}, {"its own shooter", shooter, 100}};
    for (const auto& c : cases) {
        TestShot* shot = AddShot(shooter->Id(), shooter->Team(), 15.0f);
        shot->Fire(c.agent->PositionX(), c.agent->PositionY() - 5, 0, 1);
        shot->CheckHits();
        EXPECT_FALSE(shot->IsActive()) << c.name;
        EXPECT_EQ(c.agent->Health(), c.health) << c.name;
        EXPECT_EQ(c.agent->Target(), nullptr) << c.name;
    }
}

TEST_F(ProjectileTest, AnotherShotStopsItToo) {
    StandIn* other = AddStandIn(100, 300, enemyTeam);
    TestShot* obstacle = AddShot(other->Id(), other->Team(), 5.0f);
    obstacle->Fire(200, 200, 0, 0);
    TestShot* shot = AddShot(shooter->Id(), shooter->Team(), 5.0f);
    shot->Fire(210, 200, 0, 0);
    shot->CheckHits();
    EXPECT_FALSE(shot->IsActive());
    EXPECT_TRUE(obstacle->IsActive());
}

TEST_F(ProjectileTest, ThePlayersShotShowsItsVictim) {
    playerAgent = shooter;
    StandIn* enemy = AddStandIn(200, 200, enemyTeam);
    TestShot* shot = AddShot(shooter->Id(), shooter->Team(), 5.0f);
    shot->Fire(200, 200, 0, 0);
    shot->CheckHits();
    EXPECT_EQ(shownTarget, enemy);
}

TEST_F(ProjectileTest, ADeadShooterIsNotFoundAndTheVictimKeepsItsTarget) {
    StandIn* enemy = AddStandIn(200, 200, enemyTeam);
    StandIn* old = AddStandIn(40, 40);
    enemy->SetTarget(old);
    TestShot* shot = AddShot(shooter->Id(), shooter->Team(), 5.0f);
    shooter->TakeDamage(1000);
    ASSERT_FALSE(InAgentList(shooter));
    shot->Fire(200, 200, 0, 0);
    shot->CheckHits();
    EXPECT_EQ(enemy->Health(), 95);
    EXPECT_EQ(enemy->Target(), old);
}

// A shot centred on a cell border covers two cells and strikes the first body in each; a body
// in both cells is struck once, being hurt after the first blow.
TEST_F(ProjectileTest, EveryCellUnderTheShotIsScanned) {
    StandIn::Options narrow = enemyTeam;
    narrow.width = 20;
    StandIn* west = AddStandIn(45, 96, narrow);  // 35 … 55: column 0 only
    StandIn* east = AddStandIn(83, 96, narrow);  // 73 … 93: column 1 only
    TestShot* shot = AddShot(shooter->Id(), shooter->Team(), 15.0f);
    shot->Fire(64, 96, 0, 0);  // 50 … 78
    shot->CheckHits();
    EXPECT_EQ(west->Health(), 85);
    EXPECT_EQ(east->Health(), 85);

    StandIn* both = AddStandIn(64, 300, enemyTeam);  // 49 … 79
    TestShot* second = AddShot(shooter->Id(), shooter->Team(), 15.0f);
    second->Fire(64, 300, 0, 0);
    second->CheckHits();
    EXPECT_EQ(both->Health(), 85);
}

TEST_F(ProjectileTest, AKillingBlowLeavesTheCellListsWhole) {
    StandIn::Options weak = enemyTeam;
    weak.health = 10;
    StandIn* victim = AddStandIn(200, 200, weak);
    StandIn* behind = AddStandIn(200, 215, enemyTeam);  // after the victim in the cells' lists
    TestShot* shot = AddShot(shooter->Id(), shooter->Team(), 15.0f);
    shot->Fire(200, 200, 0, 0);
    shot->CheckHits();
    EXPECT_FALSE(victim->IsAlive());
    EXPECT_EQ(CellsHolding(victim), 0);
    // The scan goes on in the next cell, where the victim is no longer listed.
    EXPECT_GT(CellsHolding(behind), 0);
    EXPECT_EQ(behind->Health(), 85);
}

}  // namespace
