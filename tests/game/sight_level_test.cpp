// Sight in a level: a 16 × 12 arena split by a wall (column 8, rows 1 to 8, one vision block
// over it), the hero west of it and monsters east of it. While the wall stands between them
// a lizard neither is drawn nor takes the hero as its target, and a red lizard's fire is not
// drawn; once the hero has walked round the wall's south end, both are.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/map/controls.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "tests/game/fresh_engine.h"

namespace {

using keys::KEY_D;
using keys::KEY_S;

// The wall's vision block in world pixels.
constexpr float WALL_LEFT = 512, WALL_RIGHT = 576, WALL_TOP = 64, WALL_BOTTOM = 576;

std::string Fixture(const std::string& file) {
    return std::string(ZORVA_SOURCE_DIR) + "/tests/fixtures/sight/" + file;
}

void Send(platform::MessageType type, uint32_t wparam = 0, uint32_t lparam = 0) {
    Zorva.WindowProcedure(platform::Message{type, wparam, lparam});
}

// Whether the wall stands across the straight line between two points, worked out on the
// wall's two long faces: the line crosses both within the wall's height. Used only for
// points on either side of the wall.
bool WallBetween(float ax, float ay, float bx, float by) {
    auto yAt = [&](float x) { return ay + (by - ay) * (x - ax) / (bx - ax); };
    const bool eitherSide = (ax < WALL_LEFT && bx > WALL_RIGHT) || (bx < WALL_LEFT && ax > WALL_RIGHT);
    return eitherSide && yAt(WALL_LEFT) > WALL_TOP && yAt(WALL_LEFT) < WALL_BOTTOM &&
           yAt(WALL_RIGHT) > WALL_TOP && yAt(WALL_RIGHT) < WALL_BOTTOM;
}

class SightLevelTest : public testing::Test {
protected:
    void SetUp() override {
        platform::HeadlessConfig config;
        config.noSound = true;
        game_test::RestartEngine(config);
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        currentViewport = &viewport;
        currentControls = &controls;
    }

    void TearDown() override { game_test::EndWorldTest(world); }

    // The arena with the agents of agents-NAME.txt; the first is the player's agent.
    void Load(const std::string& name) {
        world = std::make_unique<World>();
        currentWorld = world.get();
        ASSERT_TRUE(world->Load(Fixture("tiles-wall.txt").c_str(), Fixture("agents-" + name + ".txt").c_str(),
                                Fixture("vision-wall.txt").c_str()));
        agents.clear();
        for (AgentNode* node = world->Agents(); node != nullptr; node = node->next)
            agents.insert(agents.begin(), node->object);
        ASSERT_EQ(playerAgent, agents[0]);
    }

    // The level's frame: controls, every agent with its collision, the shots, the animation.
    void RunFrame() {
        controls.Update();
        game_test::StepWorld(*world);
    }

    // The world's picture of this frame: the whole arena fits the 1,024 × 768 view.
    std::vector<uint16_t> Picture() {
        EXPECT_TRUE(Zorva.LockBackBuffer());
        std::vector<uint16_t> picture(1024 * 768);
        if (Zorva.pixels == nullptr) return picture;
        for (int y = 0; y < 768; ++y) std::fill_n(Zorva.pixels + Zorva.rowStart[y], 1024, 0x1111);
        world->Draw();
        for (int y = 0; y < 768; ++y) std::copy_n(Zorva.pixels + Zorva.rowStart[y], 1024, &picture[y * 1024]);
        Zorva.UnlockBackBuffer();
        return picture;
    }

    // Whether the world draws the object this frame: the picture changes when the object is
    // taken out of the cells the drawing finds objects through.
    bool Drawn(WorldObject* object) {
        const std::vector<uint16_t> with = Picture();
        world->RemoveFromCells(object);
        const std::vector<uint16_t> without = Picture();
        world->PlaceInCells(object);
        return with != without;
    }

    // Walks the hero with a key held until `arrived` holds (at most 200 frames), calling
    // `check` after every frame.
    template <typename Arrived, typename Check>
    void Walk(int key, Arrived arrived, Check check) {
        Send(platform::MSG_KEYDOWN, static_cast<uint32_t>(key));
        for (int frame = 0; frame < 200 && !arrived(); ++frame) {
            RunFrame();
            check();
        }
        Send(platform::MSG_KEYUP, static_cast<uint32_t>(key));
        EXPECT_TRUE(arrived()) << "the hero did not get there: " << agents[0]->X() << "," << agents[0]->Y();
    }

    Viewport viewport{0, 0, 0, 0, 1024, 768};
    Controls controls{0};
    std::unique_ptr<World> world;
    std::vector<Agent*> agents;  // in the agents file's order
};

TEST_F(SightLevelTest, ALizardBehindTheWallIsNeitherDrawnNorNoticesTheHeroUntilHeWalksRound) {
    Load("lizard");
    Agent* hero = agents[0];
    Agent* lizard = agents[1];
    int hiddenFrames = 0;
    auto checkHidden = [&] {
        if (!WallBetween(hero->PositionX(), hero->PositionY(), lizard->PositionX(), lizard->PositionY()))
            return;
        ++hiddenFrames;
        EXPECT_NE(lizard->Target(), hero) << "noticed through the wall at " << hero->X() << "," << hero->Y();
        EXPECT_FALSE(Drawn(lizard)) << "drawn through the wall at " << hero->X() << "," << hero->Y();
    };
    for (int frame = 0; frame < 10; ++frame) {
        RunFrame();
        checkHidden();
    }
    // South to the corridor below the wall's end, then east round it.
    Walk(
        KEY_S, [&] { return hero->Y() >= 650; }, checkHidden);
    Walk(
        KEY_D, [&] { return hero->X() >= 600; }, checkHidden);
    EXPECT_GT(hiddenFrames, 40);

    ASSERT_FALSE(WallBetween(hero->PositionX(), hero->PositionY(), lizard->PositionX(), lizard->PositionY()));
    RunFrame();
    EXPECT_EQ(lizard->Target(), hero);
    EXPECT_TRUE(Drawn(lizard));
}

TEST_F(SightLevelTest, ARedLizardsFireBehindTheWallIsNotDrawnUntilTheHeroWalksRound) {
    Load("fire");
    Agent* hero = agents[0];
    Agent* lizard = agents[1];
    Agent* mate = agents[2];
    ASSERT_NE(world->Shots(), nullptr);
    Projectile* fire = world->Shots()->object;
    int hiddenFlight = 0, seenFlight = 0;
    auto checkHidden = [&] {
        if (WallBetween(hero->PositionX(), hero->PositionY(), lizard->PositionX(), lizard->PositionY())) {
            EXPECT_NE(lizard->Target(), hero)
                << "noticed through the wall at " << hero->X() << "," << hero->Y();
        }
        if (!fire->IsActive() ||
            !WallBetween(hero->PositionX(), hero->PositionY(), fire->PositionX(), fire->PositionY()))
            return;
        ++hiddenFlight;
        EXPECT_FALSE(Drawn(fire)) << "fire at " << fire->X() << "," << fire->Y() << " drawn through the wall";
    };
    // The lizard spits at the hero's team-mate on its own side of the wall.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame();
        checkHidden();
    }
    EXPECT_EQ(lizard->Target(), mate);
    EXPECT_GT(hiddenFlight, 0) << "no fire flew while the hero stood behind the wall";

    Walk(
        KEY_S, [&] { return hero->Y() >= 650; }, checkHidden);
    Walk(
        KEY_D, [&] { return hero->X() >= 600; }, [] {});
    // The lizard has come up against its target, where a shot lands as it leaves: the target
    // steps well back and waits there (in a state no kind acts in), so that the fire flies a
    // while again.
    mate->Shove(mate->PositionX(), mate->PositionY() + 250.0f);
    mate->SetState(9, DIR_NORTH, DIR_NORTH);
    // Round the wall: every fire in flight is drawn.
    for (int frame = 0; frame < 90; ++frame) {
        RunFrame();
        if (!fire->IsActive()) continue;
        ASSERT_FALSE(WallBetween(hero->PositionX(), hero->PositionY(), fire->PositionX(), fire->PositionY()));
        ++seenFlight;
        EXPECT_TRUE(Drawn(fire)) << "fire at " << fire->X() << "," << fire->Y() << " not drawn";
    }
    EXPECT_GT(seenFlight, 0) << "no fire flew after the hero came round";
}

}  // namespace
