// Animation timing through the start, loop and end sequences, stepping, copies that share
// pictures, how frames are added and loaded, and drawing with the operation of each mode.
#include "game/map/animation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/tiff.h"
#include "engine/winDX.h"

namespace {

// Frames are told apart by their x offset: frame n of a test has x = n.
int Shown(const Animation& animation) {
    // CurrentFrame returns null once the animation has finished or when it holds no frames, and
    // Shown maps that to -1 so traces can show the end.
    const AnimationFrame* frame = animation.CurrentFrame();
    return frame == nullptr ? -1 : frame->x;
}

// The frame shown now and after each of `ticks` ticks (-1 for none).
std::vector<int> TickTrace(Animation& animation, int ticks) {
    // The first entry is the frame before any tick, so a trace of n ticks has n + 1 entries.
    std::vector<int> shown{Shown(animation)};
    for (int i = 0; i < ticks; ++i) {
        animation.Tick();
        shown.push_back(Shown(animation));
    }
    return shown;
}

// Adds frame `id` to a sequence, showing the shared picture.
void Add(Animation& animation, int sequence, int id, int duration, Image* picture) {
    // Every frame is 8 × 8 at y = 0 in plain mode with no file name, so frames differ only in
    // sequence, id (kept in x) and duration. A failed ASSERT inside this void helper ends only the
    // helper, not the calling test.
    ASSERT_TRUE(animation.AddFrame(sequence, id, 0, 8, 8, picture, nullptr, duration, MODE_PLAIN));
}

class AnimationTest : public testing::Test {
protected:
    Image picture;  // never loaded: the frames only need something to point at
};

// --- Tick --------------------------------------------------------------------------------

TEST_F(AnimationTest, LoopOfDurationsTwoAndThreeRepeats) {
    Animation animation;
    Add(animation, SEQUENCE_LOOP, 1, 2, &picture);
    Add(animation, SEQUENCE_LOOP, 2, 3, &picture);
    animation.Reset();
    EXPECT_TRUE(animation.InLoop());
    // Durations 2 and 3 give a period of 5 ticks: frame 1 for ticks 0–1, frame 2 for ticks 2–4,
    // then frame 1 again from tick 5. The loop never ends on its own.
    EXPECT_EQ(TickTrace(animation, 10), (std::vector<int>{1, 1, 2, 2, 2, 1, 1, 2, 2, 2, 1}));
    EXPECT_TRUE(animation.InLoop());
    EXPECT_FALSE(animation.IsFinished());
}

TEST_F(AnimationTest, DurationOneZeroOrLessLastsOneTick) {
    Animation animation;
    Add(animation, SEQUENCE_LOOP, 1, 1, &picture);
    Add(animation, SEQUENCE_LOOP, 2, 0, &picture);
    Add(animation, SEQUENCE_LOOP, 3, -5, &picture);
    Add(animation, SEQUENCE_LOOP, 4, 2, &picture);
    animation.Reset();
    // Frame 2 (duration 0) and frame 3 (duration -5) each show for exactly one tick, like frame 1.
    // Frame 4, with duration 2, shows twice before the loop wraps back to 1.
    EXPECT_EQ(TickTrace(animation, 6), (std::vector<int>{1, 2, 3, 4, 4, 1, 2}));
}

TEST_F(AnimationTest, EndOnlyPlaysOnceThenFinishes) {
    Animation animation;
    Add(animation, SEQUENCE_END, 1, 2, &picture);
    Add(animation, SEQUENCE_END, 2, 1, &picture);
    animation.Reset();
    EXPECT_FALSE(animation.InStart());
    EXPECT_FALSE(animation.InLoop());
    // Frame 1 shows for its two ticks and frame 2 for one; from the third tick on nothing is
    // shown, and further ticks keep it finished instead of wrapping.
    EXPECT_EQ(TickTrace(animation, 5), (std::vector<int>{1, 1, 2, -1, -1, -1}));
    EXPECT_TRUE(animation.IsFinished());
    // A finished animation has no current frame, which is why Draw below does nothing.
    EXPECT_EQ(animation.CurrentFrame(), nullptr);
    animation.Draw(0, 0);  // draws nothing and does not fail
    animation.Reset();
    EXPECT_EQ(Shown(animation), 1) << "Reset plays it again";
}

TEST_F(AnimationTest, StartLeadsIntoLoopAndNeverReachesEnd) {
    Animation animation;
    Add(animation, SEQUENCE_START, 1, 1, &picture);
    Add(animation, SEQUENCE_START, 2, 2, &picture);
    Add(animation, SEQUENCE_LOOP, 3, 1, &picture);
    Add(animation, SEQUENCE_LOOP, 4, 1, &picture);
    Add(animation, SEQUENCE_END, 5, 1, &picture);
    animation.Reset();
    EXPECT_TRUE(animation.InStart());
    // Start frames 1 (one tick) and 2 (two ticks) run once; the fourth entry is already the first
    // loop frame.
    EXPECT_EQ(TickTrace(animation, 3), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_TRUE(animation.InLoop());
    // Frames 3 and 4 alternate every tick and frame 5 never shows, because ticking never leaves
    // the loop sequence.
    EXPECT_EQ(TickTrace(animation, 5), (std::vector<int>{3, 4, 3, 4, 3, 4}));
}

TEST_F(AnimationTest, StartWithoutLoopLeadsIntoEnd) {
    Animation animation;
    Add(animation, SEQUENCE_START, 1, 1, &picture);
    Add(animation, SEQUENCE_END, 2, 1, &picture);
    animation.Reset();
    animation.Tick();
    // With no loop frames, the single start tick leads straight into the end sequence, where
    // neither InStart nor InLoop holds.
    EXPECT_EQ(Shown(animation), 2);
    EXPECT_FALSE(animation.InStart());
    EXPECT_FALSE(animation.InLoop());
    animation.Tick();
    EXPECT_TRUE(animation.IsFinished());
}

TEST_F(AnimationTest, StartAloneFinishesInStateZero) {
    Animation animation;
    Add(animation, SEQUENCE_START, 1, 2, &picture);
    animation.Reset();
    // After its two ticks the only start frame gives way to nothing: with no loop or end frames
    // the animation finishes.
    EXPECT_EQ(TickTrace(animation, 2), (std::vector<int>{1, 1, -1}));
    EXPECT_TRUE(animation.IsFinished());
    // InStart still reports true after finishing, so it tells the sequence state, not whether
    // frames remain.
    EXPECT_TRUE(animation.InStart());
}

TEST_F(AnimationTest, ResetRestartsFromTheFirstSequenceWithFrames) {
    Animation animation;
    Add(animation, SEQUENCE_LOOP, 1, 3, &picture);
    Add(animation, SEQUENCE_LOOP, 2, 3, &picture);
    animation.Reset();
    // With durations 3 and 3, four ticks use up frame 1's three ticks and one of frame 2's three.
    TickTrace(animation, 4);
    ASSERT_EQ(Shown(animation), 2);
    animation.Reset();
    // Reset brings back frame 1 with its full three ticks of remaining time, not what was left
    // before.
    EXPECT_EQ(TickTrace(animation, 3), (std::vector<int>{1, 1, 1, 2}))
        << "the first frame's time starts over";
}

TEST(Animation, EmptyAnimationHasNoFrameAndTicksHarmlessly) {
    Animation animation;
    EXPECT_EQ(animation.CurrentFrame(), nullptr);
    // A new animation reports the start sequence before Reset; Reset with no frames moves it to a
    // state that is neither start nor loop.
    EXPECT_TRUE(animation.InStart());
    animation.Reset();
    EXPECT_EQ(animation.CurrentFrame(), nullptr);
    EXPECT_FALSE(animation.InStart());
    EXPECT_FALSE(animation.InLoop());
    // Tick, Step and Draw on an animation without frames must return without effect, and the
    // animation counts as finished.
    animation.Tick();
    animation.Step();
    animation.Draw(10, 10);
    EXPECT_TRUE(animation.IsFinished());
}

// --- Step --------------------------------------------------------------------------------

TEST_F(AnimationTest, StepIgnoresDurationsAndLeavesTheLoopForTheEnd) {
    Animation animation;
    Add(animation, SEQUENCE_START, 1, 50, &picture);
    Add(animation, SEQUENCE_LOOP, 2, 50, &picture);
    Add(animation, SEQUENCE_LOOP, 3, 50, &picture);
    Add(animation, SEQUENCE_END, 4, 50, &picture);
    animation.Reset();
    std::vector<int> shown{Shown(animation)};
    for (int i = 0; i < 5; ++i) {
        animation.Step();
        shown.push_back(Shown(animation));
    }
    // Each Step moves one frame whatever the 50-tick durations. From the last loop frame 3 it goes
    // on to end frame 4 instead of wrapping to 2, and after the end it stays finished.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, -1, -1}));
}

TEST_F(AnimationTest, StepOutOfALoopWithoutEndFinishesInStateZero) {
    Animation animation;
    Add(animation, SEQUENCE_LOOP, 1, 5, &picture);
    animation.Reset();
    animation.Step();
    EXPECT_TRUE(animation.IsFinished());
    // Stepping past the only loop frame with no end frames finishes the animation and leaves it
    // reporting the start sequence.
    EXPECT_TRUE(animation.InStart());
}

TEST_F(AnimationTest, SteppedIntoFrameGetsItsFullDuration) {
    Animation animation;
    Add(animation, SEQUENCE_LOOP, 1, 1, &picture);
    Add(animation, SEQUENCE_LOOP, 2, 3, &picture);
    animation.Reset();
    animation.Step();
    // Step gives the new frame its whole duration of 3, so the trace shows frame 2 for three ticks
    // before the loop returns to frame 1.
    EXPECT_EQ(animation.CurrentFrame()->remaining, 3);
    EXPECT_EQ(TickTrace(animation, 3), (std::vector<int>{2, 2, 2, 1}));
}

// --- Copies ------------------------------------------------------------------------------

class AnimationCopyTest : public AnimationTest {
protected:
    // start 1; loop 2, 3; end 4: each frame with its own picture.
    void SetUp() override {
        // Each frame gets its own picture so the tests can check that a copy points at the same
        // Image object frame by frame.
        Add(source, SEQUENCE_START, 1, 1, &pictures[0]);
        Add(source, SEQUENCE_LOOP, 2, 2, &pictures[1]);
        Add(source, SEQUENCE_LOOP, 3, 3, &pictures[2]);
        Add(source, SEQUENCE_END, 4, 1, &pictures[3]);
        // Reset puts the source on its first start frame, the starting point every copy test
        // assumes.
        source.Reset();
    }
    Image pictures[4];
    Animation source;
};

TEST_F(AnimationCopyTest, CopyHoldsEveryFrameInPlayOrderSharingPictures) {
    Animation copy(&source);
    const AnimationFrame* original[4];
    const AnimationFrame* copied[4];
    for (int i = 0; i < 4; ++i) {
        original[i] = source.CurrentFrame();
        copied[i] = copy.CurrentFrame();
        ASSERT_NE(copied[i], nullptr) << "frame " << i;
        // Stepping both side by side walks the start, loop, loop and end frames in that order, one
        // per step.
        source.Step();
        copy.Step();
    }
    // After four steps the copy must be finished, which shows it holds no extra frames.
    EXPECT_TRUE(copy.IsFinished()) << "exactly four frames";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Frames and hit zones are newly made for the copy, while the Image pointers are the very
        // same objects as the source's.
        EXPECT_NE(copied[i], original[i]) << "own frames";
        EXPECT_EQ(copied[i]->image, &pictures[i]) << "shared pictures";
        EXPECT_EQ(copied[i]->x, original[i]->x);
        EXPECT_EQ(copied[i]->width, original[i]->width);
        EXPECT_EQ(copied[i]->duration, original[i]->duration);
        EXPECT_EQ(copied[i]->mode, original[i]->mode);
        ASSERT_NE(copied[i]->hitZones, nullptr);
        EXPECT_NE(copied[i]->hitZones, original[i]->hitZones) << "own hit zone";
    }
}

TEST_F(AnimationCopyTest, CopyKeepsTheSequencesApart) {
    Animation copy(&source);
    // Twelve ticks cover the one start tick plus more than two loop periods of 5, enough to show
    // that end frame 4 never appears.
    EXPECT_TRUE(copy.InStart());
    // start 1 (1 tick), then the loop 2 (2 ticks), 3 (3 ticks) forever: the end never comes.
    EXPECT_EQ(TickTrace(copy, 12), (std::vector<int>{1, 2, 2, 3, 3, 3, 2, 2, 3, 3, 3, 2, 2}));
}

TEST_F(AnimationCopyTest, CopyOfASourceMidLoopStartsAtTheBeginningAndResetsTheSource) {
    // From the reset source the first tick leaves frame 1, and frames 2 (two ticks) and 3 follow,
    // so after four ticks frame 3 is showing in the loop.
    TickTrace(source, 4);  // 1, 2, 2, 3, 3: now in the loop
    ASSERT_EQ(Shown(source), 3);
    ASSERT_TRUE(source.InLoop());
    // Making the copy also resets the source, so copying a running animation loses the source's
    // place.
    Animation copy(&source);
    EXPECT_EQ(Shown(copy), 1);
    EXPECT_TRUE(copy.InStart());
    EXPECT_EQ(Shown(source), 1) << "the source is left reset";
    EXPECT_TRUE(source.InStart());
    // The source's first frame is back to its full one tick of remaining time.
    EXPECT_EQ(source.CurrentFrame()->remaining, 1);
}

TEST_F(AnimationCopyTest, CopiesTickInStepAndApartFromTheSource) {
    // Each copy resets the source when it is made, so both copies start from the first start
    // frame.
    Animation first(&source);
    Animation second(&source);
    // Ticking the source after both copies exist must not move either copy.
    TickTrace(source, 2);  // the source's timing is its own
    for (int i = 0; i < 20; ++i) {
        // The copies hold the same frames and durations, so ticked together they show the same
        // frame at each of twenty ticks, well past one loop period.
        ASSERT_EQ(Shown(first), Shown(second)) << "after " << i << " ticks";
        first.Tick();
        second.Tick();
    }
}

TEST_F(AnimationCopyTest, CopyOfACopyHoldsTheSameFrames) {
    Animation copy(&source);
    // Copying the copy resets it, and the source was reset when the copy was made, so both traces
    // below start from frame 1.
    Animation copyOfCopy(&copy);
    EXPECT_EQ(TickTrace(copyOfCopy, 7), TickTrace(source, 7));
}

TEST(Animation, CopyOfNothingIsEmptyAndReset) {
    // A null source gives an animation with no frames that is already reset.
    Animation copy(nullptr);
    EXPECT_EQ(copy.CurrentFrame(), nullptr);
    EXPECT_FALSE(copy.InStart()) << "reset: no frames gives state 2";
    EXPECT_FALSE(copy.InLoop());
}

// --- Adding frames -----------------------------------------------------------------------

TEST_F(AnimationTest, AddFrameKeepsItsValuesAndMakesOneHitZone) {
    Animation animation;
    // The negative offsets and alpha mode check that each value is stored unchanged.
    ASSERT_TRUE(animation.AddFrame(SEQUENCE_LOOP, -16, -24, 32, 40, &picture, nullptr, 7, MODE_ALPHA));
    animation.Reset();
    const AnimationFrame* frame = animation.CurrentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->x, -16);
    EXPECT_EQ(frame->y, -24);
    EXPECT_EQ(frame->width, 32);
    EXPECT_EQ(frame->height, 40);
    EXPECT_EQ(frame->duration, 7);
    // Remaining time starts at the full duration once the frame is current.
    EXPECT_EQ(frame->remaining, 7);
    EXPECT_EQ(frame->mode, MODE_ALPHA);
    EXPECT_EQ(frame->image, &picture);
    // The only frame has no following frame.
    EXPECT_EQ(frame->next, nullptr);
    const HitZone* zone = frame->hitZones;
    ASSERT_NE(zone, nullptr);
    // The one hit zone has factor 1, and its box spans the frame's rectangle: -16 + 32 = 16 on the
    // right, -24 + 40 = 16 at the bottom.
    EXPECT_EQ(zone->factor, 1.0);
    EXPECT_EQ(zone->next, nullptr);
    // left = x, right = x + width, top = y, bottom = y + height
    EXPECT_EQ(zone->box.TopLeft().x, -16.0f);
    EXPECT_EQ(zone->box.TopLeft().y, -24.0f);
    EXPECT_EQ(zone->box.TopRight().x, 16.0f);
    EXPECT_EQ(zone->box.TopRight().y, -24.0f);
    EXPECT_EQ(zone->box.BottomLeft().x, -16.0f);
    EXPECT_EQ(zone->box.BottomLeft().y, 16.0f);
    EXPECT_EQ(zone->box.BottomRight().x, 16.0f);
    EXPECT_EQ(zone->box.BottomRight().y, 16.0f);
}

TEST_F(AnimationTest, AGivenImageIsUsedEvenWithAFileName) {
    Animation animation;
    ASSERT_TRUE(
        animation.AddFrame(SEQUENCE_LOOP, 0, 0, 1, 1, &picture, "Images\\nowhere.tif", 1, MODE_MASKED));
    animation.Reset();
    // When an image is given, the file name is not loaded and the frame points at the given
    // picture.
    EXPECT_EQ(animation.CurrentFrame()->image, &picture);
}

TEST_F(AnimationTest, FramesAppendInTheOrderAdded) {
    Animation animation;
    Add(animation, SEQUENCE_LOOP, 1, 1, &picture);
    Add(animation, SEQUENCE_END, 9, 1, &picture);
    Add(animation, SEQUENCE_LOOP, 2, 1, &picture);
    Add(animation, SEQUENCE_LOOP, 3, 1, &picture);
    animation.Reset();
    // End frame 9, added among the loop frames, does not break the loop. The loop frames keep
    // their order 1, 2, 3, and the trace wraps to 1 without showing 9.
    EXPECT_EQ(TickTrace(animation, 3), (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(AnimationTest, SequenceOutsideZeroToTwoIsRefused) {
    Animation animation;
    // Sequences -1 and 3, just outside the accepted range, make AddFrame return false and add no
    // frame.
    EXPECT_FALSE(animation.AddFrame(-1, 1, 0, 1, 1, &picture, nullptr, 1, MODE_PLAIN));
    EXPECT_FALSE(animation.AddFrame(3, 2, 0, 1, 1, &picture, nullptr, 1, MODE_PLAIN));
    animation.Reset();
    EXPECT_EQ(animation.CurrentFrame(), nullptr) << "nothing was added";
}

TEST(Animation, NeitherImageNorFileNameAddsNothing) {
    Animation animation;
    // With neither an image nor a file name there is nothing to show, so AddFrame refuses the
    // frame.
    EXPECT_FALSE(animation.AddFrame(SEQUENCE_LOOP, 0, 0, 1, 1, nullptr, nullptr, 1, MODE_PLAIN));
    animation.Reset();
    EXPECT_EQ(animation.CurrentFrame(), nullptr);
}

TEST_F(AnimationTest, ClearEmptiesTheAnimation) {
    Animation animation;
    Add(animation, SEQUENCE_LOOP, 1, 1, &picture);
    animation.Reset();
    // Clear removes every frame and returns the state to the start sequence, so a later Reset
    // finds nothing to play.
    animation.Clear();
    EXPECT_EQ(animation.CurrentFrame(), nullptr);
    EXPECT_TRUE(animation.InStart());
    animation.Reset();
    EXPECT_EQ(animation.CurrentFrame(), nullptr) << "no frames left";
}

// --- Drawing -----------------------------------------------------------------------------

// Drawing needs the display: the headless backend, started once per test process.
class AnimationDrawTest : public testing::Test {
protected:
    // This runs once per suite, and several suites derive from this fixture, so the display is set
    // up only if an earlier suite has not already done it.
    static void SetUpTestSuite() {
        if (Zorva.status == INIT_DONE) return;
        platform::HeadlessConfig config;
        // Message boxes are then recorded without being printed, and the tests count them to spot
        // failed draws or loads.
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
        Zorva.Initialize(0, 1024, 768);
    }
    void SetUp() override {
        ASSERT_EQ(Zorva.status, INIT_DONE);
        boxesBefore = platform::HeadlessBackend().MessageBoxes().size();
        // Every test draws into a locked, cleared back buffer, so pixels that were not drawn read
        // 0.
        ASSERT_TRUE(Zorva.LockBackBuffer());
        Zorva.ClearScreen();
    }
    void TearDown() override {
        Zorva.UnlockBackBuffer();
        EXPECT_EQ(platform::HeadlessBackend().MessageBoxes().size(), boxesBefore)
            << "an image was drawn with another purpose's operation";
        // Restoring the status stops a test that left another status from failing the SetUp
        // assertion of every test after it.
        Zorva.status = INIT_DONE;
    }
    // rowStart gives the index of row y's first pixel in the 16-bit pixel array.
    static uint16_t PixelAt(int x, int y) { return Zorva.pixels[Zorva.rowStart[y] + x]; }

    size_t boxesBefore = 0;
};

struct DrawCase {
    int mode;
    int purpose;
};

// Printing the mode gives each parameter a readable form in gtest failure messages.
std::ostream& operator<<(std::ostream& out, const DrawCase& c) { return out << "mode " << c.mode; }

class AnimationDrawModes : public AnimationDrawTest, public testing::WithParamInterface<DrawCase> {};

// A 2 × 2 picture in the mode's purpose, fully opaque, drawn for an owner at screen
// (100, 200) with the frame's offset (-3, 5): it covers (97, 205) to (98, 206).
TEST_P(AnimationDrawModes, DrawsThePictureAtTheFrameOffsetWithTheModesOperation) {
    const DrawCase& c = GetParam();
    Image picture;
    picture.CreateBlank(2, 2, c.purpose);
    picture.Fill(31, 0, 0);
    if (picture.alpha != nullptr) std::memset(picture.alpha, 0, picture.PixelCount());  // 0 = opaque
    // The first 16-bit word of the filled picture is what the screen should hold wherever the
    // picture lands. It must not be 0, or it could not be told apart from the cleared screen.
    const uint16_t red = picture.Words()[0];
    ASSERT_NE(red, 0);
    Animation animation;
    // Width and height 2 match the picture, so the whole picture is drawn once.
    ASSERT_TRUE(animation.AddFrame(SEQUENCE_LOOP, -3, 5, 2, 2, &picture, nullptr, 1, c.mode));
    animation.Reset();
    animation.Draw(100, 200);
    EXPECT_EQ(Zorva.status, INIT_DONE);
    EXPECT_EQ(PixelAt(97, 205), red);
    EXPECT_EQ(PixelAt(98, 206), red);
    // The four pixels just left, right, above and below the covered square must stay cleared,
    // which shows the offset is applied once and the size is not exceeded.
    EXPECT_EQ(PixelAt(96, 205), 0);
    EXPECT_EQ(PixelAt(99, 206), 0);
    EXPECT_EQ(PixelAt(97, 204), 0);
    EXPECT_EQ(PixelAt(97, 207), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimationDrawModes,
                         testing::Values(DrawCase{MODE_PLAIN, DRAW_PLAIN}, DrawCase{MODE_MASKED, DRAW_MASKED},
                                         DrawCase{MODE_ALPHA, DRAW_ALPHA}));

TEST_F(AnimationDrawTest, FinishedAnimationDrawsNothing) {
    Image picture;
    picture.CreateBlank(2, 2, DRAW_PLAIN);
    picture.Fill(31, 0, 0);
    Animation animation;
    ASSERT_TRUE(animation.AddFrame(SEQUENCE_END, 0, 0, 2, 2, &picture, nullptr, 1, MODE_PLAIN));
    animation.Reset();
    // The only frame is an end frame of duration 1, so one tick finishes the animation.
    animation.Tick();
    ASSERT_TRUE(animation.IsFinished());
    animation.Draw(10, 10);
    // Nothing reaches the screen where the frame would have been drawn at offset (0, 0).
    EXPECT_EQ(PixelAt(10, 10), 0);
    EXPECT_EQ(PixelAt(11, 11), 0);
}

// --- Pictures loaded from files ----------------------------------------------------------

// A 2 × 1 RGB file in a fresh temporary folder: a red and a green pixel.
class AnimationFileTest : public AnimationDrawTest {
protected:
    void SetUp() override {
        AnimationDrawTest::SetUp();
        // The process id in the folder name keeps test processes running at the same time from
        // sharing a folder.
        folder = std::filesystem::temp_directory_path() / ("zorva-animation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "picture.tif").string();
        Image source;
        ASSERT_TRUE(source.Allocate(2, 1, FORMAT_24BIT));
        // Three bytes per pixel: red, then green.
        const uint8_t rgb[6] = {255, 0, 0, 0, 255, 0};
        std::memcpy(source.WritablePixels(), rgb, sizeof rgb);
        // The file is written fresh for each test and removed in TearDown before the base fixture
        // unlocks the display.
        ASSERT_TRUE(SaveTiff(path.c_str(), &source));
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        AnimationDrawTest::TearDown();
    }
    std::filesystem::path folder;
    std::string path;
};

class AnimationLoadModes : public AnimationFileTest, public testing::WithParamInterface<DrawCase> {};

TEST_P(AnimationLoadModes, PictureIsLoadedForTheModesPurposeAndDrawn) {
    const DrawCase& c = GetParam();
    Animation animation;
    // AddLoopFrame is given only a file name, so the picture is loaded from the file for the
    // mode's purpose.
    ASSERT_TRUE(animation.AddLoopFrame(0, 0, 2, 1, path.c_str(), 1, c.mode));
    animation.Reset();
    const Image* picture = animation.CurrentFrame()->image;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->purpose, c.purpose);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 1);
    // The 24-bit file comes back in a 16-bit format.
    EXPECT_TRUE(picture->format & FORMAT_16BIT);
    animation.Draw(50, 60);
    EXPECT_EQ(Zorva.status, INIT_DONE);
    EXPECT_NE(PixelAt(50, 60), 0);
    EXPECT_NE(PixelAt(51, 60), 0);
    // Drawn at (50, 60) with offset (0, 0), the two pixels must each differ from the cleared
    // screen and from each other.
    EXPECT_NE(PixelAt(50, 60), PixelAt(51, 60)) << "red, then green";
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimationLoadModes,
                         testing::Values(DrawCase{MODE_PLAIN, DRAW_PLAIN}, DrawCase{MODE_MASKED, DRAW_MASKED},
                                         DrawCase{MODE_ALPHA, DRAW_ALPHA}));

TEST_F(AnimationFileTest, EveryFrameLoadsItsOwnPicture) {
    Animation animation;
    ASSERT_TRUE(animation.AddLoopFrame(0, 0, 2, 1, path.c_str(), 1, MODE_PLAIN));
    // Loading the same file twice gives two separate pictures, each with the purpose of its own
    // frame's mode.
    ASSERT_TRUE(animation.AddEndFrame(0, 0, 2, 1, path.c_str(), 1, MODE_MASKED));
    animation.Reset();
    const Image* loopPicture = animation.CurrentFrame()->image;
    // Unlike Tick, Step leaves the single loop frame for the end frame.
    animation.Step();
    ASSERT_FALSE(animation.IsFinished()) << "the end frame follows the loop when stepping";
    EXPECT_NE(animation.CurrentFrame()->image, loopPicture);
    EXPECT_EQ(animation.CurrentFrame()->image->purpose, DRAW_MASKED);
}

TEST_F(AnimationFileTest, CopiesKeepLoadedPicturesAfterTheSourceIsGone) {
    Animation* source = new Animation;
    ASSERT_TRUE(source->AddLoopFrame(0, 0, 2, 1, path.c_str(), 1, MODE_PLAIN));
    source->Reset();
    const Image* loaded = source->CurrentFrame()->image;
    // The copy shares the loaded picture, and the test expects that picture to stay usable after
    // the source is deleted.
    Animation copy(source);
    delete source;
    ASSERT_EQ(copy.CurrentFrame()->image, loaded);
    EXPECT_EQ(loaded->width, 2) << "still alive";
    copy.Draw(20, 30);
    EXPECT_NE(PixelAt(20, 30), 0);
}

TEST_F(AnimationFileTest, MissingFileStillAddsAFrame) {
    Animation animation;
    const std::string missing = (folder / "missing.tif").string();
    // A missing file still yields a frame, whose picture is empty but carries the mode's purpose,
    // so AddLoopFrame returns true.
    ASSERT_TRUE(animation.AddLoopFrame(0, 0, 2, 1, missing.c_str(), 1, MODE_MASKED));
    animation.Reset();
    ASSERT_NE(animation.CurrentFrame(), nullptr);
    const Image* picture = animation.CurrentFrame()->image;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixels, nullptr) << "nothing was read";
    EXPECT_EQ(picture->purpose, DRAW_MASKED) << "the purpose is set all the same";
    EXPECT_EQ(platform::HeadlessBackend().MessageBoxes().size(), boxesBefore + 1) << "the reader said why";
    // Counting the reader's message box here keeps TearDown from taking it for a draw with the
    // wrong operation.
    boxesBefore += 1;
    animation.Draw(0, 0);  // a picture without pixels is silently not drawn
    EXPECT_EQ(Zorva.status, INIT_DONE);
}

}  // namespace
