// The state dump of a level in play, from the game's own levels after initialize(): what it
// says of the beast's puddles.
#include "game/flow/state_dump.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent_kinds.h"
#include "game/agents/beast.h"
#include "game/current.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"
#include "game/level/level.h"
#include "game/screens/menu.h"
#include "tests/e2e/json.h"
#include "tests/game/fresh_engine.h"

namespace {

class StateDumpTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        initialize();
        ASSERT_EQ(Zorva.status, INIT_DONE);
    }
    void TearDown() override {
        game_state = 0;
        menu.SetScreen(MENU_TITLE);
        // The next user of the level finds it as its files lay it out.
        EXPECT_TRUE(beast_level.LoadFromFiles(GAME_LEVELS[1].tilesFile, GAME_LEVELS[1].agentsFile,
                                              GAME_LEVELS[1].visionFile));
    }

    void Frame() {
        platform::HeadlessBackend().AdvanceClock(34);
        run_frame();
    }

    static e2e::Json Parse(const std::string& text) { return e2e::ParsedJson(text); }
};

// A puddle is placed once a spit has put it down, wherever its centre lies: one whose centre is
// off the map still blocks the strip of its box inside it. One never spat is not placed.
TEST_F(StateDumpTest, APuddleReportsWhetherItWasPlacedEvenWithItsCentreOffTheMap) {
    menu.SetScreen(MENU_START_BEAST);
    Frame();
    ASSERT_EQ(game_state, 2);
    ASSERT_EQ(currentWorld, beast_level.GetWorld());
    const Beast* beast = nullptr;
    int beastIndex = -1;
    for (const LoadedAgent& loaded : beast_level.LoadedAgents()) {
        if (loaded.kind != KIND_BEAST) continue;
        beast = static_cast<const Beast*>(loaded.agent);
        beastIndex = loaded.index;
    }
    ASSERT_NE(beast, nullptr);
    Puddle* first = beast->Puddles();
    first->PlaceAt(-20.0f, 300.0f);  // its box reaches 12 pixels into the map
    first->Next()->PlaceAt(200.0f, 300.0f);

    const e2e::Json dump = Parse(GameStateJson(1));
    const e2e::Json& puddles = dump["level"]["puddles"];
    ASSERT_EQ(puddles.items.size(), 3u);
    const double xs[3] = {-20.0, 200.0, 0.0};
    const bool placed[3] = {true, true, false};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("puddle " + std::to_string(i));
        EXPECT_EQ(puddles[i]["owner"].Int(), beastIndex);
        EXPECT_EQ(puddles[i]["x"].number, xs[i]);
        EXPECT_EQ(puddles[i]["placed"].boolean, placed[i]);
    }
}

}  // namespace
