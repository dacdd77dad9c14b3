// Scripted fights in the real game (zorva-headless), read from the frames it dumps and from
// its state dumps: the player's shot draws a tracer from the unit to the aim point for two or
// three frames, then nothing; a monster that is hit shows a health bar over it; a monster
// that dies leaves remains on the ground where it fell. The runs are deterministic (virtual
// clock, no frame gate), so a second run of the same script shows the frames the first run's
// states pointed at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/headless_run.h"
#include "tests/e2e/json.h"
#include "tests/e2e/pictures.h"
#include "tests/e2e/process.h"

namespace {

using e2e::Json;

const std::string RUN_DIR = ZORVA_RUN_DIR;
constexpr int ENTER = 30;  // the frame the level is entered in
constexpr int VIEW_LEFT = 64, VIEW_TOP = 64, VIEW_SIZE = 640;

std::string Scratch(const std::string& name) { return RUN_DIR + "/fight-e2e-" + name; }

// Title to select by a held Space, then the level's key (1, 2 or 3) acting in frame ENTER.
std::string ChooseLevel(int level) {
    const std::string key = std::to_string(48 + level);
    return "0 key down 32\n21 key up 32\n29 key down " + key + "\n30 key up " + key + "\n";
}

// A run whose files go with it.
struct GameRun : e2e::HeadlessRun {
    ~GameRun() { Clean(); }
};

void Play(GameRun& run, const std::string& script, int frames, const std::vector<int>& states,
          const std::vector<int>& dumps) {
    static_cast<e2e::HeadlessRun&>(run) =
        e2e::RunHeadless(Scratch(""), RUN_DIR, script, frames, states, dumps);
}

Json State(int frame) { return e2e::ParsedJson(e2e::ReadAll(e2e::StatePath(Scratch(""), frame))); }

e2e::Rgb Frame(int frame) { return e2e::ReadPpm(e2e::FramePath(Scratch(""), frame)); }

struct Colour {
    int r, g, b;
};

bool Near(const uint8_t* p, Colour c, int tolerance = 10) {
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
           std::abs(p[2] - c.b) <= tolerance;
}

bool NearAny(const uint8_t* p, const std::vector<Colour>& colours, int tolerance = 10) {
    for (const Colour& c : colours)
        if (Near(p, c, tolerance)) return true;
    return false;
}

// The colours the game draws them in (each through the 16-bit display and back).
const std::vector<Colour> TRACER = {{255, 250, 210}, {255, 214, 110}, {230, 140, 60}};
const std::vector<Colour> BAR_FILL = {{72, 220, 80}, {236, 200, 56}, {236, 64, 48}};
const std::vector<Colour> STAIN = {{54, 36, 34}, {38, 26, 28}};

// Pixels of the colours inside the screen rectangle [x0, x1) × [y0, y1), cut to the view.
int CountIn(const e2e::Rgb& frame, int x0, int y0, int x1, int y1, const std::vector<Colour>& colours) {
    int count = 0;
    for (int y = std::max(y0, VIEW_TOP); y < std::min(y1, VIEW_TOP + VIEW_SIZE); ++y)
        for (int x = std::max(x0, VIEW_LEFT); x < std::min(x1, VIEW_LEFT + VIEW_SIZE); ++x)
            count += NearAny(frame.At(x, y), colours) ? 1 : 0;
    return count;
}

// Of the rows strictly between two screen points on a steep line, the share that show a tracer
// pixel within ten columns of the line (the muzzle lies a little aside of the unit's point).
double TracerShare(const e2e::Rgb& frame, int x0, int y0, int x1, int y1) {
    int rows = 0, hit = 0;
    for (int y = std::min(y0, y1) + 4; y < std::max(y0, y1) - 4; ++y) {
        const double t = static_cast<double>(y - y0) / (y1 - y0);
        const int x = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
        ++rows;
        bool found = false;
        for (int dx = -10; dx <= 10; ++dx) found |= NearAny(frame.At(x + dx, y), TRACER);
        hit += found ? 1 : 0;
    }
    return rows == 0 ? 0 : static_cast<double>(hit) / rows;
}

// --- the shot ---------------------------------------------------------------------------------

// The player's unit stands where it entered (the camera on it) and fires once at a point of
// open floor straight ahead of it: the frames after the shot show a tracer between the two for
// two or three frames, and none before the shot or after that.
TEST(FightFrames, TheShotDrawsATracerFromTheUnitToTheAimPointForTwoOrThreeFrames) {
    const int unitX = 384, unitY = 416;  // Training's entry: the hero at world (736, 1248)
    const int aimX = 384, aimY = 200;
    const int press = 40;
    std::ostringstream script;
    script << ChooseLevel(1) << "31 mouse " << aimX << " " << aimY << "\n"
           << press << " button left down\n"
           << press + 1 << " button left up\n";
    std::vector<int> dumps;
    for (int f = press - 1; f <= press + 6; ++f) dumps.push_back(f);
    GameRun run;
    Play(run, script.str(), press + 7, {press - 1}, dumps);
    ASSERT_EQ(run.process.exitStatus, 0) << run.process.output;
    const Json state = State(press - 1);
    const Json& level = state["level"];
    ASSERT_FALSE(level.IsNull());
    const Json& player = level["agents"][static_cast<size_t>(level["player"].Int())];
    ASSERT_EQ(player["x"].Int() - level["viewport"]["x"].Int() + VIEW_LEFT, unitX);
    ASSERT_EQ(player["y"].Int() - level["viewport"]["y"].Int() + VIEW_TOP, unitY);

    // Whole in its first frame, then shrinking towards the aim point; nothing elsewhere.
    std::vector<int> showing;
    for (int f : dumps) {
        const e2e::Rgb frame = Frame(f);
        ASSERT_GT(frame.width, 0) << f;
        // From above the unit's head to the aim point.
        const double share = TracerShare(frame, unitX, unitY - 70, aimX, aimY);
        if (share >= 0.3)
            showing.push_back(f);
        else
            EXPECT_LT(share, 0.05) << "frame " << f;
        if (showing.size() == 1 && showing[0] == f) {
            EXPECT_GT(share, 0.9) << "frame " << f;
        }
    }
    ASSERT_GE(showing.size(), 2u);
    EXPECT_LE(showing.size(), 3u);
    EXPECT_GT(showing.front(), press - 1) << "nothing before the shot";
    EXPECT_EQ(showing.back() - showing.front() + 1, static_cast<int>(showing.size())) << "frames in a row";
}

// --- hits and deaths ----------------------------------------------------------------------------

constexpr int DEATH_FRAMES = 15;  // a death plays for about half a second
constexpr int LAST = 220;         // the fights below are over by then

struct Fight {
    const char* level;
    int key;             // 1, 2 or 3 on the select screen
    const char* script;  // after entering: walk, aim at the monster on the way, shoot
    bool unitHit;        // the monster lands a blow on a unit that lives through it
};

// The playtests' walks: each brings a lizard to the hero, which shoots it dead (a lizard
// biting from the north stops against the hero's head, some 75 pixels above its feet).
const Fight FIGHTS[] = {
    {"Training", 1,
     "31 mouse 700 384\n33 key down 87\n88 key up 87\n118 mouse 365 306\n119 button left down\n"
     "200 button left up\n",
     true},
    {"Beast", 2,
     "31 mouse 700 200\n33 key down 87\n66 key up 87\n67 key down 68\n80 key up 68\n100 mouse 419 390\n"
     "101 button left down\n200 button left up\n",
     true},
    {"Stone", 3,
     "31 mouse 384 100\n33 key down 87\n50 key up 87\n66 mouse 399 310\n67 button left down\n"
     "200 button left up\n",
     true},
};

class FightDeaths : public testing::TestWithParam<Fight> {};

struct Event {
    int frame = -1;
    int screenX = 0, screenY = 0;  // where the agent stood, on the screen of that frame
};

Event ScreenEvent(int frame, const Json& level, const Json& agent) {
    const Json& view = level["viewport"];
    return {frame, static_cast<int>(agent["x"].number) - view["x"].Int() + VIEW_LEFT,
            static_cast<int>(agent["y"].number) - view["y"].Int() + VIEW_TOP};
}

// A first run's states find the first monster to die and the first unit to be hit and live;
// a second run of the same script dumps those frames. The unit shows a health bar over it
// from the blow on, and none before; where the monster fell, the mark of its remains lies
// once its death has played, and nothing like it before.
TEST_P(FightDeaths, AHitShowsABarAndADeathLeavesRemainsWhereTheMonsterFell) {
    const Fight& fight = GetParam();
    const std::string script = ChooseLevel(fight.key) + fight.script;
    std::vector<int> frames;
    for (int f = ENTER + 1; f <= LAST; ++f) frames.push_back(f);
    Event death, hit;
    {
        GameRun first;
        Play(first, script, LAST, frames, {});
        ASSERT_EQ(first.process.exitStatus, 0) << first.process.output;
        Json before = State(ENTER + 1);
        for (int f = ENTER + 2; f <= LAST && (death.frame < 0 || hit.frame < 0); ++f) {
            const Json now = State(f);
            const Json& level = now["level"];
            const Json& earlier = before["level"]["agents"];
            for (size_t i = 0; i < level["agents"].items.size(); ++i) {
                const Json& agent = level["agents"][i];
                const bool monster = agent["team"].Int() != level["agents"][0]["team"].Int();
                if (monster && death.frame < 0 && earlier[i]["alive"].boolean && !agent["alive"].boolean)
                    death = ScreenEvent(f, level, agent);
                if (!monster && hit.frame < 0 && agent["alive"].boolean &&
                    agent["health"].Int() < earlier[i]["health"].Int())
                    hit = ScreenEvent(f, level, agent);
            }
            before = now;
        }
    }
    ASSERT_GE(death.frame, 0) << "a monster dies in the fight";
    ASSERT_EQ(hit.frame >= 0, fight.unitHit);
    const int lying = death.frame + DEATH_FRAMES + 5;
    ASSERT_LE(lying, LAST);

    std::vector<int> dumps = {death.frame - 1, lying};
    if (hit.frame >= 0) dumps.insert(dumps.end(), {hit.frame - 1, hit.frame});
    GameRun second;
    Play(second, script, LAST, {}, dumps);
    ASSERT_EQ(second.process.exitStatus, 0) << second.process.output;

    const int x = death.screenX, y = death.screenY;
    EXPECT_LT(CountIn(Frame(death.frame - 1), x - 24, y - 12, x + 24, y + 12, STAIN), 5) << "before it fell";
    EXPECT_GE(CountIn(Frame(lying), x - 24, y - 12, x + 24, y + 12, STAIN), 30) << "its remains";
    if (hit.frame >= 0) {
        // The bar floats over the unit's picture, which rises about 60 to 95 pixels.
        const int ux = hit.screenX, uy = hit.screenY;
        EXPECT_EQ(CountIn(Frame(hit.frame - 1), ux - 16, uy - 110, ux + 16, uy - 20, BAR_FILL), 0);
        EXPECT_GE(CountIn(Frame(hit.frame), ux - 16, uy - 110, ux + 16, uy - 20, BAR_FILL), 10);
    }
}

// --- a hit against a death -------------------------------------------------------------------

// Mean brightness (r + g + b) of the screen rectangle [x0, x1) × [y0, y1), cut to the view.
double MeanBrightness(const e2e::Rgb& frame, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int count = 0;
    for (int y = std::max(y0, VIEW_TOP); y < std::min(y1, VIEW_TOP + VIEW_SIZE); ++y)
        for (int x = std::max(x0, VIEW_LEFT); x < std::min(x1, VIEW_LEFT + VIEW_SIZE); ++x, ++count) {
            const uint8_t* p = frame.At(x, y);
            sum += p[0] + p[1] + p[2];
        }
    return count == 0 ? 0 : sum / count;
}

// The backing of the short line over a fall ("Red lizard down").
const std::vector<Colour> LINE_BACKING = {{40, 16, 56}};

// Where an agent stood, in world pixels, at a frame.
struct Spot {
    int frame = -1;
    int worldX = 0, worldY = 0;
};

class FightReading : public testing::TestWithParam<Fight> {};

// The first agent hit that lives through the blow, and the first monster to die. On the frame of
// the blow the one hit is drawn brighter than it stood the frame before (the flash and spark); a
// second after the death the place of the fallen is darker than it stood (a darkened body), and
// the line naming the fall shows over it while it falls, and nowhere before. Regions are
// anchored in the world, each frame read through its own viewport.
TEST_P(FightReading, AHitIsBrightADeathDarkAndNamedAndTheBodyStays) {
    const Fight& fight = GetParam();
    const std::string script = ChooseLevel(fight.key) + fight.script;
    std::vector<int> frames;
    for (int f = ENTER + 1; f <= LAST; ++f) frames.push_back(f);
    Spot hit, death;
    {
        GameRun first;
        Play(first, script, LAST, frames, {});
        ASSERT_EQ(first.process.exitStatus, 0) << first.process.output;
        Json before = State(ENTER + 1);
        for (int f = ENTER + 2; f <= LAST && (hit.frame < 0 || death.frame < 0); ++f) {
            const Json now = State(f);
            const Json& agents = now["level"]["agents"];
            const Json& earlier = before["level"]["agents"];
            for (size_t i = 0; i < agents.items.size(); ++i) {
                const Spot here{f, static_cast<int>(agents[i]["x"].number), static_cast<int>(agents[i]["y"].number)};
                if (hit.frame < 0 && agents[i]["alive"].boolean && agents[i]["health"].Int() < earlier[i]["health"].Int())
                    hit = here;
                const bool monster = agents[i]["team"].Int() != agents[0]["team"].Int();
                if (monster && death.frame < 0 && earlier[i]["alive"].boolean && !agents[i]["alive"].boolean)
                    death = here;
            }
            before = now;
        }
    }
    ASSERT_GE(hit.frame, 0) << "a blow lands and its victim lives";
    ASSERT_GE(death.frame, 0) << "a monster dies in the fight";
    const int falling = death.frame + 3, lying = death.frame + 30;
    ASSERT_LE(lying, LAST);
    const std::vector<int> dumps = {hit.frame - 1, hit.frame, death.frame - 1, falling, lying};
    GameRun second;
    Play(second, script, LAST, dumps, dumps);
    ASSERT_EQ(second.process.exitStatus, 0) << second.process.output;

    // The screen place of a spot in a frame, through that frame's viewport.
    auto screen = [&](const Spot& spot, int frame) {
        const Json state = State(frame);
        const Json& view = state["level"]["viewport"];
        return std::pair<int, int>{spot.worldX - view["x"].Int() + VIEW_LEFT, spot.worldY - view["y"].Int() + VIEW_TOP};
    };
    // A body: from the feet up to the height of a lizard's head.
    auto body = [&](const Spot& spot, int frame) {
        const auto [x, y] = screen(spot, frame);
        return MeanBrightness(Frame(frame), x - 20, y - 40, x + 20, y + 2);
    };
    // Its dark pixels, well below any floor's brightness: the darkened body and its mark.
    auto dark = [&](const Spot& spot, int frame) {
        const auto [x, y] = screen(spot, frame);
        const e2e::Rgb picture = Frame(frame);
        int count = 0;
        for (int py = y - 40; py < y + 2; ++py)
            for (int px = x - 24; px < x + 24; ++px) {
                const uint8_t* p = picture.At(px, py);
                count += p[0] + p[1] + p[2] < 150 && p[0] + p[1] + p[2] > 0 ? 1 : 0;
            }
        return count;
    };
    auto line = [&](int frame, int x0, int y0, int x1, int y1) { return CountIn(Frame(frame), x0, y0, x1, y1, LINE_BACKING); };
    const double before = body(hit, hit.frame - 1), struck = body(hit, hit.frame);
    const int standing = dark(death, death.frame - 1), lies = dark(death, lying);
    const auto [fx, fy] = screen(death, falling);
    const int named = line(falling, fx - 90, fy - 160, fx + 90, fy - 10);
    const int unnamed = line(death.frame - 1, 0, 0, VIEW_LEFT + VIEW_SIZE, VIEW_TOP + VIEW_SIZE);
    std::printf("%s: hit %.0f -> %.0f; dark pixels where it died %d -> %d a second on; line %d before, %d falling\n", fight.level,
                before, struck, standing, lies, unnamed, named);
    EXPECT_GT(struck, before + 30) << "the hit flashes bright";
    EXPECT_GE(lies, standing + 150) << "a darkened body lies there a second on";
    EXPECT_LT(unnamed, 20) << "no line before the death";
    EXPECT_GE(named, 150) << "the fall is named";
}

INSTANTIATE_TEST_SUITE_P(Levels, FightReading, testing::ValuesIn(FIGHTS),
                         [](const testing::TestParamInfo<Fight>& info) {
                             return std::string(info.param.level);
                         });

INSTANTIATE_TEST_SUITE_P(Levels, FightDeaths, testing::ValuesIn(FIGHTS),
                         [](const testing::TestParamInfo<Fight>& info) {
                             return std::string(info.param.level);
                         });

}  // namespace
