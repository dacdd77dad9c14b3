// Sound playback on Zorva, heard through the headless backend: the start-up stage, lazy
// buffers, keepPosition, stop and rewind, volume and pan arguments, the growing tables,
// the common format and every status the layer reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/mixer.h"
#include "engine/wav.h"
#include "engine/winDX.h"
#include "tests/engine/harness.h"

namespace {

using platform::Mixer;

// Fills a sound as the loader would from a file of that format.
void Fill(SoundX& sound, int channels, int bits, int rate, const std::vector<uint8_t>& bytes) {
    // Frees any samples from an earlier Fill, so refilling a sound as a reload does not keep the
    // old block; it expects data to be null or to come from new[], as Fill makes it.
    delete[] sound.data;
    sound.data = nullptr;
    // An empty vector leaves data null and dataBytes 0, the shape of a file without samples that
    // the failure tests use.
    if (!bytes.empty()) {
        sound.data = new uint8_t[bytes.size()];
        std::memcpy(sound.data, bytes.data(), bytes.size());
    }
    sound.channels = static_cast<uint16_t>(channels);
    sound.bitsPerSample = static_cast<uint16_t>(bits);
    sound.samplesPerSecond = rate;
    sound.dataBytes = static_cast<int32_t>(bytes.size());
    // Frames come from the byte count and the frame size in whole bytes. Two channels at 16 bits
    // is 4 bytes, so 200 bytes make 50 frames. Twelve-bit mono rounds down to 1 byte a frame, so
    // 100 bytes give 100 frames.
    sound.frames = sound.dataBytes / (channels * bits / 8);
    sound.seconds = static_cast<float>(sound.frames) / static_cast<float>(rate);
    // Marks the samples as not yet copied into a mixer buffer. The tests expect PlaySound to copy
    // them and clear this, and a later Fill to set it again as a reload.
    sound.dirty = true;
}

// 8-bit mono at 22,050 Hz, the game's format: a constant level, or a ramp whose frame i
// reads (i + 1) × 256 at the output, so that every frame differs from silence.
std::vector<uint8_t> Constant(int frames, uint8_t value) { return std::vector<uint8_t>(frames, value); }

std::vector<uint8_t> Ramp(int frames) {
    std::vector<uint8_t> bytes;
    // An 8-bit sample is unsigned around 128, so 129 + i reads as (i + 1) × 256: frame 0 is 256
    // and frame 119 is 30720. Past 126 frames the byte would wrap, and no test asks for that many.
    for (int i = 0; i < frames; ++i) bytes.push_back(static_cast<uint8_t>(129 + i));
    return bytes;
}

// One stereo output frame as read back from the backend, widened to int for comparing.
struct Frame {
    int left;
    int right;
};

// Each test starts from a fresh engine on the headless backend with sound started, so slot
// numbers, mixer buffer ids and message boxes all begin empty.
class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        platform::HeadlessConfig config;
        config.audioRate = 22050;  // the sounds' own rate: output frame i is input frame i
        backend = &harness::FreshEngine(config);
        // StartSound runs from a finished start-up. Tests compare status against INIT_DONE later
        // to see whether a failure changed it.
        Zorva.status = INIT_DONE;
        // ASSERT in SetUp ends the test here if sound could not start, before any test body runs.
        ASSERT_TRUE(Zorva.StartSound());
    }

    // Pulls frames of interleaved stereo 16-bit output, left then right, and splits them into
    // Frame pairs. Each call moves the mixer on by that many frames, so tests use it as their
    // clock.
    std::vector<Frame> Pull(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(backend->PullAudio(out.data(), frames));
        std::vector<Frame> result;
        for (int i = 0; i < frames; ++i) result.push_back({out[2 * i], out[2 * i + 1]});
        return result;
    }

    // Output frame of a Ramp: which input frame it came from, or -1 for silence.
    int RampFrame(const Frame& frame) { return frame.left / 256 - 1; }

    // Valid only after the sound has a slot; bufferIndex is -1 before its first play or rewind.
    platform::MixerBufferId BufferOf(const SoundX& sound) { return Zorva.sound.buffers[sound.bufferIndex]; }

    // Turns the recorded boxes, in the order shown, into status codes by finding each code's title
    // in the box text. It walks the codes from SOUNDINIT_FAILED to SOUNDPRIORITY_FAIL as one
    // contiguous range.
    std::vector<int> BoxCodes() {
        std::vector<int> codes;
        for (const platform::RecordedBox& box : backend->MessageBoxes())
            for (int code = SOUNDINIT_FAILED; code <= SOUNDPRIORITY_FAIL; ++code)
                if (box.text.find(StatusTitle(code)) != std::string::npos) codes.push_back(code);
        return codes;
    }

    // The process-wide mixer, the same object StartSound hands the engine, so tests can inspect
    // and rig buffers behind the sound layer.
    Mixer& mixer() { return platform::ProcessMixer(); }

    platform::HeadlessPlatform* backend = nullptr;
};

TEST_F(SoundTest, StartSoundOpensTheDeviceWithTheMixer) {
    EXPECT_TRUE(Zorva.sound.ready);
    EXPECT_TRUE(Zorva.sound.deviceOpen);
    EXPECT_EQ(Zorva.sound.mixer, &platform::ProcessMixer());
    EXPECT_EQ(backend->AudioRate(), 22050);
    EXPECT_EQ(Zorva.status, INIT_DONE);
    // With nothing played, the mixed output is silence.
    for (const Frame& frame : Pull(64)) EXPECT_EQ(frame.left, 0);
}

TEST_F(SoundTest, APlayedSoundIsHeardAtItsLevelOnBothSides) {
    SoundX sound;
    // 0xC0 is 64 above the 8-bit centre of 128, so it is heard as 64 × 256 = 16384; mono goes to
    // both sides.
    Fill(sound, 1, 8, 22050, Constant(1000, 0xC0));
    Zorva.PlaySound(&sound, false);
    // The first sound to play takes slot 0, and the copy into its buffer clears dirty.
    EXPECT_EQ(sound.bufferIndex, 0);
    EXPECT_FALSE(sound.dirty);
    for (const Frame& frame : Pull(100)) {
        EXPECT_EQ(frame.left, 16384);
        EXPECT_EQ(frame.right, 16384);
    }
    EXPECT_TRUE(backend->MessageBoxes().empty());
}

TEST_F(SoundTest, KeepPositionOnAPlayingSoundChangesNothingWhileARestartGoesBackToTheStart) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Ramp(120));
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(RampFrame(Pull(10)[9]), 9);
    // With keepPosition on a sound that is still playing, the call leaves it alone, so the next
    // ten frames go on from 10 to 19.
    Zorva.PlaySound(&sound, true);
    std::vector<Frame> out = Pull(10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RampFrame(out[i]), 10 + i);
    // Without keepPosition, the sound restarts from frame 0 even though it is playing.
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(RampFrame(Pull(1)[0]), 0);
}

TEST_F(SoundTest, StopThenKeepPositionContinuesWhereItStopped) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Ramp(120));
    Zorva.PlaySound(&sound, false);
    Pull(30);
    // Stop halts without rewinding. The 20 frames pulled while stopped do not advance it, and
    // keepPosition resumes at frame 30.
    Zorva.StopSound(&sound);
    for (const Frame& frame : Pull(20)) EXPECT_EQ(RampFrame(frame), -1);
    Zorva.PlaySound(&sound, true);
    EXPECT_EQ(RampFrame(Pull(1)[0]), 30);
}

TEST_F(SoundTest, ASoundThatPlayedToItsEndStartsAgainWithKeepPosition) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Ramp(50));
    Zorva.PlaySound(&sound, true);
    // Sixty frames are pulled from a 50-frame sound: frames 0 to 49 play once, and from 50 on
    // there is silence because it does not loop.
    std::vector<Frame> out = Pull(60);
    EXPECT_EQ(RampFrame(out[49]), 49);
    EXPECT_EQ(RampFrame(out[50]), -1);
    // At its end, keepPosition does not hold the sound there; it starts over, so the second pulled
    // frame is input frame 1.
    Zorva.PlaySound(&sound, true);
    out = Pull(2);
    EXPECT_EQ(RampFrame(out[1]), 1);
}

TEST_F(SoundTest, RewindGoesBackToTheStartWithoutPlaying) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Ramp(120));
    Zorva.RewindSound(&sound);  // gives the sound its buffer
    EXPECT_EQ(sound.bufferIndex, 0);
    // Rewind alone makes no sound.
    for (const Frame& frame : Pull(5)) EXPECT_EQ(RampFrame(frame), -1);
    Zorva.PlaySound(&sound, false);
    Pull(40);
    Zorva.StopSound(&sound);
    // Rewinding a sound stopped at frame 40 moves it back to 0 without playing, so the following
    // keepPosition play starts from the start.
    Zorva.RewindSound(&sound);
    for (const Frame& frame : Pull(5)) EXPECT_EQ(RampFrame(frame), -1);
    Zorva.PlaySound(&sound, true);
    EXPECT_EQ(RampFrame(Pull(1)[0]), 0);
}

TEST_F(SoundTest, StopOnASoundNeverPlayedDoesNothing) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Ramp(20));
    // StopSound does not hand a slot to a sound that has none.
    Zorva.StopSound(&sound);
    EXPECT_EQ(sound.bufferIndex, -1);
    EXPECT_EQ(Zorva.sound.count, 0);
    EXPECT_TRUE(backend->MessageBoxes().empty());
}

TEST_F(SoundTest, AReloadedSoundIsCopiedAgainIntoItsBuffer) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(100, 0xC0));
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(Pull(1)[0].left, 16384);
    const platform::MixerBufferId first = BufferOf(sound);
    // 0x40 is 64 below the centre and is heard as −16384. The refill sets dirty, so the next play
    // copies the new samples into the same mixer buffer.
    Fill(sound, 1, 8, 22050, Constant(100, 0x40));
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(BufferOf(sound), first);
    EXPECT_EQ(Pull(1)[0].left, -16384);
    EXPECT_FALSE(sound.dirty);
}

// --- volume and pan arguments ---------------------------------------------------------

double LevelDecibels(int sample) { return 20.0 * std::log10(std::abs(sample) / 16384.0); }

// Volume v goes to (v − 1) × 5000 hundredths of a decibel, as the calls below trace. 1.5 gives
// +2500 and 2.0 gives +5000, both above 0 and refused, while 0 gives −5000 and 0.5 gives −2500. A
// refused value leaves the buffer's last volume in place.
TEST_F(SoundTest, VolumeZeroIsMinusFiftyDecibelsAndAboveOneIsRefused) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(2000, 0xC0));
    Zorva.PlaySound(&sound, false, 1.5f, 0.0f);  // +2500: refused, a new buffer stays at full volume
    Frame frame = Pull(1)[0];
    EXPECT_EQ(frame.left, 16384);
    EXPECT_EQ(frame.right, 16384);
    Zorva.PlaySound(&sound, false, 0.0f, 0.0f);  // −5000
    frame = Pull(1)[0];
    // LevelDecibels compares a sample with the full 16384 as 20·log10 of the ratio. At −50 dB the
    // sample is about 16384 × 10^−2.5 ≈ 52 once rounded to an integer, so the tolerance is wider
    // than at −25 dB.
    EXPECT_NEAR(LevelDecibels(frame.left), -50.0, 0.2);
    EXPECT_EQ(frame.left, frame.right);          // pan 0 is centred
    Zorva.PlaySound(&sound, false, 0.5f, 0.0f);  // −2500
    EXPECT_NEAR(LevelDecibels(Pull(1)[0].left), -25.0, 0.05);
    Zorva.PlaySound(&sound, false, 2.0f, 0.0f);  // refused: −25 dB stays
    EXPECT_NEAR(LevelDecibels(Pull(1)[0].left), -25.0, 0.05);
    // The mixer still holds −2500, the last accepted volume, after the 2.0 call was refused.
    int32_t volume = 0;
    mixer().GetVolume(BufferOf(sound), &volume);
    EXPECT_EQ(volume, -2500);
}

// Pan p goes to p × 10000. A positive pan lowers the left side and a negative one the right, and
// the other side stays at full level. Values past ±10000 are refused, and the previous pan stays.
TEST_F(SoundTest, PanMovesTheLevelBetweenTheChannels) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(2000, 0xC0));
    Zorva.PlaySound(&sound, false, 1.0f, 0.3f);  // 3000: the left side 30 dB down
    Frame frame = Pull(1)[0];
    EXPECT_NEAR(LevelDecibels(frame.left), -30.0, 0.05);
    EXPECT_EQ(frame.right, 16384);
    Zorva.PlaySound(&sound, false, 1.0f, -1.0f);  // −10000: the right side silent
    frame = Pull(1)[0];
    EXPECT_EQ(frame.left, 16384);
    EXPECT_EQ(frame.right, 0);
    Zorva.PlaySound(&sound, false, 1.0f, 1.2f);  // 12000: refused, the pan stays
    frame = Pull(1)[0];
    EXPECT_EQ(frame.left, 16384);
    EXPECT_EQ(frame.right, 0);
    // NaN and 1e30 have no integer in range, so both arguments are refused and the last settings,
    // full volume and pan −10000, still hold.
    Zorva.PlaySound(&sound, false, std::nanf(""), 1e30f);  // no integer at all: both refused
    frame = Pull(1)[0];
    EXPECT_EQ(frame.left, 16384);
    EXPECT_EQ(frame.right, 0);
}

// --- the tables -----------------------------------------------------------------------

TEST_F(SoundTest, TheEleventhSoundGrowsBothTablesWithoutLosingSlots) {
    // Eleven sounds are one past the starting capacity of 10, so the eleventh play has to grow the
    // slot and buffer tables to 20.
    SoundX sounds[11];
    for (int i = 0; i < 11; ++i) {
        // 0x81 + i is heard as (1 + i) × 256, so each slot can be told apart by its level.
        Fill(sounds[i], 1, 8, 22050, Constant(100, static_cast<uint8_t>(0x81 + i)));
        Zorva.PlaySound(&sounds[i], false);
        // Each sound is stopped straight away, so the plays below hear one sound at a time.
        Zorva.StopSound(&sounds[i]);
        EXPECT_EQ(Zorva.sound.capacity, i < 10 ? 10 : 20) << i;
    }
    EXPECT_EQ(Zorva.sound.count, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(sounds[i].bufferIndex, i);
        EXPECT_EQ(Zorva.sound.sounds[i], &sounds[i]);
        // Buffer ids match slot numbers here because this fresh mixer is expected to hand them out
        // from 0 in order.
        EXPECT_EQ(Zorva.sound.buffers[i], i) << "each slot keeps its own mixer buffer";
    }
    // Every slot still plays its own samples after the move: sound i is (1 + i) × 256.
    for (int i : {0, 9, 10}) {
        // A sound stopped before any frame was pulled resumes at frame 0 with keepPosition, so the
        // first frame shows the slot's level.
        Zorva.PlaySound(&sounds[i], true);
        EXPECT_EQ(Pull(1)[0].left, (1 + i) * 256) << i;
        Zorva.StopSound(&sounds[i]);
    }
    EXPECT_TRUE(backend->MessageBoxes().empty());
}

// Agents are made and dropped during play, each with its own sounds: a sound that goes
// frees its mixer buffer and empties its slot, and the sounds that stay keep theirs.
TEST_F(SoundTest, ADestroyedSoundFreesItsBufferAndTheOthersKeepTheirs) {
    SoundX kept;
    Fill(kept, 1, 8, 22050, Constant(100, 0x81));  // heard as 256
    Zorva.PlaySound(&kept, false);
    Zorva.StopSound(&kept);
    // Each passing sound lives for one round, and leaving the scope destroys it. The tests expect
    // that to free its mixer buffer and null its slot, so the count stays at two: the kept sound
    // and the current one.
    for (int round = 0; round < 50; ++round) {
        SoundX passing;
        Fill(passing, 1, 8, 22050, Constant(100, 0x90));
        Zorva.PlaySound(&passing, false);
        EXPECT_EQ(mixer().BufferCount(), 2) << round;
    }
    EXPECT_EQ(mixer().BufferCount(), 1) << "only the kept sound's buffer is left";
    // One kept sound plus fifty passing ones gives 51.
    EXPECT_EQ(Zorva.sound.count, 51) << "slots are handed out in order and not reused";
    for (int i = 1; i < 51; ++i) {
        EXPECT_EQ(Zorva.sound.sounds[i], nullptr) << i;
        EXPECT_EQ(Zorva.sound.buffers[i], -1) << i;
    }
    for (const Frame& frame : Pull(8)) EXPECT_EQ(frame.left, 0) << "a dropped sound is not heard";

    // Restarting the kept sound reuses its slot 0; 0x81 is heard as 256.
    Zorva.PlaySound(&kept, false);
    EXPECT_EQ(kept.bufferIndex, 0);
    EXPECT_EQ(Pull(1)[0].left, 256);
    SoundX later;
    Fill(later, 1, 8, 22050, Constant(100, 0x82));  // heard as 512
    Zorva.PlaySound(&later, false);
    // The new sound takes slot 51, after all the emptied ones. The mix sums the two levels: 256 +
    // 512 = 768.
    EXPECT_EQ(later.bufferIndex, 51);
    EXPECT_EQ(Pull(1)[0].left, 256 + 512);
    EXPECT_TRUE(backend->MessageBoxes().empty());
}

// A sound that outlives the engine object it played on leaves the next one alone.
TEST_F(SoundTest, ASoundOutlivingTheEngineDoesNotTouchTheNextOne) {
    // Held in a unique_ptr so that its destruction can come after the new engine exists.
    auto old = std::make_unique<SoundX>();
    Fill(*old, 1, 8, 22050, Constant(100, 0x81));
    Zorva.PlaySound(old.get(), false);
    ASSERT_EQ(old->bufferIndex, 0);

    // Replaces the engine with default settings. The old engine is expected to let go of every
    // sound it had, so the old sound's index returns to -1.
    harness::FreshEngine({});
    Zorva.status = INIT_DONE;
    ASSERT_TRUE(Zorva.StartSound());
    EXPECT_EQ(old->bufferIndex, -1) << "the old engine let go of it";
    SoundX fresh;
    Fill(fresh, 1, 8, 22050, Constant(100, 0x82));
    Zorva.PlaySound(&fresh, false);
    // Both engines handed out slot 0. The reset below checks that destroying the old sound leaves
    // this slot and its buffer alone.
    ASSERT_EQ(fresh.bufferIndex, 0);
    const platform::MixerBufferId freshBuffer = BufferOf(fresh);

    old.reset();
    EXPECT_EQ(Zorva.sound.sounds[0], &fresh);
    bool playing = false;
    EXPECT_EQ(mixer().IsPlaying(freshBuffer, &playing), platform::MIXER_OK) << "its buffer still exists";
    EXPECT_TRUE(playing);
}

// Describes one format that differs from the first sound's 8-bit mono at 22,050 Hz. matchReports
// counts SOUNDMATCH_FAILED boxes, one per differing field.
struct FormatCase {
    const char* name;
    int channels, bits, rate;
    int matchReports;
    bool lengthReport;  // the frame size differs from the common one
};

class CommonFormatTest : public SoundTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(CommonFormatTest, EachDifferenceIsReportedAndTheBufferKeepsTheCommonFormat) {
    const FormatCase& c = GetParam();
    SoundX first, second;
    Fill(first, 1, 8, 22050, Constant(100, 0xC0));
    // This is 80 frames in the sound's own format; for 16-bit stereo that is 320 bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>(80 * c.channels * c.bits / 8), 0x40);
    Fill(second, c.channels, c.bits, c.rate, bytes);
    // The first sound to play sets the common format to 8-bit mono at 22,050 Hz. It is stopped so
    // that only the second sound is checked.
    Zorva.PlaySound(&first, false);
    Zorva.StopSound(&first);
    Zorva.PlaySound(&second, false);

    // The expected boxes come in order: the match reports first, then the length report. A
    // different rate alone keeps a 1-byte frame, so that case has no length report.
    std::vector<int> expected(static_cast<size_t>(c.matchReports), SOUNDMATCH_FAILED);
    if (c.lengthReport) expected.push_back(SOUNDBUFLEN_FAILED);
    EXPECT_EQ(BoxCodes(), expected);
    EXPECT_EQ(Zorva.sound.commonChannels, 1);
    EXPECT_EQ(Zorva.sound.commonBits, 8);
    EXPECT_EQ(Zorva.sound.commonRate, 22050);
    platform::BufferCaps caps;
    ASSERT_EQ(mixer().GetCaps(BufferOf(second), &caps), platform::MIXER_OK);
    EXPECT_EQ(caps.bufferBytes, 80u) << "80 frames of the common 8-bit mono";
    EXPECT_FALSE(second.dirty) << "the sound is still copied and played";
}

// Each case is named by its name field in the test's full name.
INSTANTIATE_TEST_SUITE_P(
    Differences, CommonFormatTest,
    testing::Values(FormatCase{"same", 1, 8, 22050, 0, false}, FormatCase{"channels", 2, 8, 22050, 1, true},
                    FormatCase{"bits", 1, 16, 22050, 1, true}, FormatCase{"rate", 1, 8, 44100, 1, false},
                    FormatCase{"all_three", 2, 16, 11025, 3, true}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// As the first sound, 16-bit stereo sets the common format itself. No box is shown, and the buffer
// holds 50 frames × 4 bytes = 200.
TEST_F(SoundTest, SixteenBitStereoGetsFourBytesAFrameAndPassesTheLengthCheck) {
    SoundX sound;
    std::vector<uint8_t> bytes;
    // These are little-endian 16-bit pairs: 0x03E8 is 1000 and 0xFC18 is −1000.
    for (int i = 0; i < 50; ++i) bytes.insert(bytes.end(), {0xE8, 0x03, 0x18, 0xFC});  // 1000, −1000
    Fill(sound, 2, 16, 22050, bytes);
    Zorva.PlaySound(&sound, false);
    platform::BufferCaps caps;
    ASSERT_EQ(mixer().GetCaps(BufferOf(sound), &caps), platform::MIXER_OK);
    EXPECT_EQ(caps.bufferBytes, 200u);
    EXPECT_TRUE(backend->MessageBoxes().empty());
    const Frame frame = Pull(1)[0];
    EXPECT_EQ(frame.left, 1000);
    EXPECT_EQ(frame.right, -1000);
}

// --- failures -------------------------------------------------------------------------

TEST_F(SoundTest, WithoutADeviceEveryOperationDoesNothing) {
    // noSound makes the backend offer no device.
    platform::HeadlessConfig config;
    config.noSound = true;
    backend = &harness::FreshEngine(config);
    // StartSound reports the failure only through status; it shows no box, as the last check
    // confirms.
    EXPECT_FALSE(Zorva.StartSound());
    EXPECT_EQ(Zorva.status, SOUNDINIT_FAILED);
    EXPECT_FALSE(Zorva.sound.ready);
    SoundX sound;
    Fill(sound, 1, 8, 22050, Ramp(10));
    Zorva.PlaySound(&sound, false);
    Zorva.PlaySound(&sound, true, 0.5f, 0.5f);
    Zorva.RewindSound(&sound);
    Zorva.StopSound(&sound);
    // UploadSound is included so that every entry point is shown to leave the sound without a
    // slot.
    Zorva.UploadSound(&sound);
    EXPECT_EQ(sound.bufferIndex, -1);
    EXPECT_EQ(Zorva.sound.count, 0);
    EXPECT_TRUE(backend->MessageBoxes().empty());
}

TEST_F(SoundTest, ARefusedCooperativeLevelClosesTheDevice) {
    platform::HeadlessConfig config;
    // The backend opens the device but refuses the cooperative level with this status.
    config.failStatus = SOUNDCOOP_FAILED;
    backend = &harness::FreshEngine(config);
    EXPECT_FALSE(Zorva.StartSound());
    EXPECT_EQ(Zorva.status, SOUNDCOOP_FAILED);
    EXPECT_FALSE(Zorva.sound.ready);
    EXPECT_FALSE(Zorva.sound.deviceOpen);
    // An audio rate of 0 shows that the device was closed after the refusal.
    EXPECT_EQ(backend->AudioRate(), 0);
}

TEST_F(SoundTest, TheGameRunsSilentWithOneBoxWhenThereIsNoDevice) {
    platform::HeadlessConfig config;
    config.noSound = true;
    backend = &harness::FreshEngine(config);
    SoundX music;
    Fill(music, 1, 8, 22050, Ramp(100));
    int frames = 0;
    // The harness calls this hook at start-up and onRunFrame once a frame; the music is played
    // each frame, as a game would keep it going.
    harness::onInitialize = [&] {
        Zorva.Initialize(0, 1024, 768);
        Zorva.PlaySound(&music, false);
    };
    harness::onRunFrame = [&] {
        Zorva.PlaySound(&music, true);
        // Posting a quit on the fifth frame ends the loop, and RunProgram returns the posted code
        // 0.
        if (++frames == 5) backend->PostQuit(0);
    };
    EXPECT_EQ(RunProgram(0, 1), 0);
    EXPECT_EQ(frames, 5);
    // Only one box is expected across start-up and five frames of PlaySound, because calls on a
    // missing device stay quiet.
    EXPECT_EQ(BoxCodes(), std::vector<int>{SOUNDINIT_FAILED});
    EXPECT_EQ(backend->MessageBoxes().size(), 1u);
}

TEST_F(SoundTest, ASoundWithoutSamplesReportsOnceAndIsThenSkipped) {
    SoundX empty;  // loaded from a file without samples: no buffer can be made for it
    // An empty vector gives 0 frames and a null data pointer.
    Fill(empty, 1, 8, 22050, {});
    Zorva.PlaySound(&empty, false);
    EXPECT_EQ(BoxCodes(), std::vector<int>{SOUNDCREATE_FAILED});
    EXPECT_EQ(Zorva.status, SOUNDCREATE_FAILED);
    // The sound still takes slot 0, but the slot holds −1 for its buffer, which marks it as
    // unusable.
    EXPECT_EQ(empty.bufferIndex, 0);
    EXPECT_EQ(Zorva.sound.buffers[0], -1);
    Zorva.PlaySound(&empty, true);
    Zorva.PlaySound(&empty, false, 1.0f, 0.0f);
    Zorva.RewindSound(&empty);
    Zorva.StopSound(&empty);
    EXPECT_EQ(backend->MessageBoxes().size(), 1u) << "the failed buffer is never used again";
    EXPECT_EQ(mixer().BufferCount(), 0);
    // The next sound gets the next slot and plays.
    SoundX next;
    Fill(next, 1, 8, 22050, Constant(10, 0xC0));
    Zorva.PlaySound(&next, false);
    // The failed slot is not given back, so the next sound takes slot 1.
    EXPECT_EQ(next.bufferIndex, 1);
    EXPECT_EQ(Pull(1)[0].left, 16384);
}

// Capabilities or a lock that fail: one box for the sound, which then stays silent (music
// is played every frame: a box a frame would stop the game) until it is loaded again.
struct SilencedCase {
    const char* name;
    platform::MixerOperation operation;
    int result;
    int code;  // the box's status
};

class SilencedSoundTest : public SoundTest, public testing::WithParamInterface<SilencedCase> {};

TEST_P(SilencedSoundTest, OneBoxThenSilentUntilLoadedAgain) {
    const SilencedCase& c = GetParam();
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(100, 0xC0));
    // The mixer is rigged to fail this operation with the given result. The value 1000 here arms
    // the failure and 0 after the loop disarms it, as the later successful plays show.
    mixer().FailNext(c.operation, c.result, 1000);
    // Thirty frames of the calls a game makes each frame, 90 calls in all, must still give a
    // single box.
    for (int frame = 0; frame < 30; ++frame) {
        Zorva.PlaySound(&sound, true, 1.0f, 0.0f);
        Zorva.PlaySound(&sound, false);
        Zorva.RewindSound(&sound);
    }
    EXPECT_EQ(BoxCodes(), std::vector<int>{c.code});
    EXPECT_EQ(Pull(1)[0].left, 0);
    mixer().FailNext(c.operation, c.result, 0);

    // Other sounds go on playing meanwhile.
    SoundX other;
    Fill(other, 1, 8, 22050, Constant(10, 0x40));
    Zorva.PlaySound(&other, false);
    EXPECT_EQ(Pull(1)[0].left, -16384);
    Zorva.StopSound(&other);
    // Playing again without a reload leaves the sound silent.
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(Pull(1)[0].left, 0) << "still silent: it was not loaded again";

    // The refill sets dirty, which makes the next play try the sound's buffer again, now with the
    // failure disarmed.
    Fill(sound, 1, 8, 22050, Constant(100, 0xC0));  // loaded again
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(Pull(1)[0].left, 16384);
    EXPECT_EQ(backend->MessageBoxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Causes, SilencedSoundTest,
                         testing::Values(SilencedCase{"caps", platform::MixerOperation::Caps,
                                                      platform::MIXER_FAILED, SOUNDCAPS_FAILED},
                                         SilencedCase{"lock_invalid_call", platform::MixerOperation::Lock,
                                                      platform::MIXER_INVALID_CALL, SOUNDINVALID_FAIL},
                                         SilencedCase{"lock_lost", platform::MixerOperation::Lock,
                                                      platform::MIXER_BUFFER_LOST, SOUNDLOST_FAIL}),
                         [](const testing::TestParamInfo<SilencedCase>& info) {
                             return std::string(info.param.name);
                         });

// A sound with no frames (its file held no samples, or its load failed and the game went
// on) does not fix the common format: the first sound with samples does.
TEST_F(SoundTest, ASoundWithoutFramesDoesNotFixTheCommonFormat) {
    // This sound is never filled; it holds whatever a default SoundX holds, with no samples.
    SoundX never;  // as a sound whose load failed: no fields at all
    Zorva.PlaySound(&never, false);
    SoundX empty;
    Fill(empty, 2, 16, 44100, {});
    Zorva.PlaySound(&empty, false);
    // Each frameless sound gets its own box, but neither sets the common format, even though the
    // second is 2-channel 16-bit; the music below sets it to 1/8/22050.
    EXPECT_EQ(BoxCodes(), (std::vector<int>{SOUNDCREATE_FAILED, SOUNDCREATE_FAILED}));
    backend->ClearMessageBoxes();

    SoundX music;
    Fill(music, 1, 8, 22050, Constant(100, 0xA0));
    Zorva.PlaySound(&music, true, 1.0f, 0.0f);
    EXPECT_EQ(Zorva.sound.commonRate, 22050);
    EXPECT_EQ(Zorva.sound.commonBits, 8);
    EXPECT_EQ(Zorva.sound.commonChannels, 1);
    SoundX effect;
    Fill(effect, 1, 8, 22050, Constant(100, 0xA0));
    Zorva.PlaySound(&effect, false);
    // gtest streams the message only when the check fails, which is also the only case in which
    // box 0 exists.
    EXPECT_TRUE(backend->MessageBoxes().empty()) << backend->MessageBoxes()[0].text;
    // 0xA0 is 32 above the centre, which gives 8192 for each sound; together they sum to 16384.
    EXPECT_EQ(Pull(1)[0].left, 2 * 8192) << "both play";
}

TEST_F(SoundTest, ALengthThatNoLongerMatchesIsReportedAndTheCopyStaysInTheBuffer) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(100, 0xC0));
    Zorva.PlaySound(&sound, false);
    Zorva.StopSound(&sound);
    // Reloaded with three times the samples: the buffer keeps its 100 bytes and only they
    // are written.
    Fill(sound, 1, 8, 22050, Constant(300, 0x40));
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(BoxCodes(), std::vector<int>{SOUNDBUFLEN_FAILED});
    std::vector<Frame> out = Pull(110);
    // Frame 99, the last of the 100 bytes kept, has the new level; frame 100 lies past the buffer
    // and is silent.
    EXPECT_EQ(out[99].left, -16384);
    EXPECT_EQ(out[100].left, 0);
}

// The number given to LoseBuffer is matched by the restore count: 10 losses take 10 restores, and
// the play then succeeds without a box.
TEST_F(SoundTest, ALostBufferIsRestoredUpToTenTimes) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(100, 0xC0));
    Zorva.PlaySound(&sound, false);
    Zorva.StopSound(&sound);
    const int restoresBefore = mixer().RestoreCalls();
    // Forcing dirty sends the play through the copy step, where the lost buffer is seen; the stop
    // above left the sound clean.
    sound.dirty = true;
    mixer().LoseBuffer(BufferOf(sound), 10);
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(mixer().RestoreCalls() - restoresBefore, 10);
    EXPECT_TRUE(backend->MessageBoxes().empty());
    EXPECT_EQ(Pull(1)[0].left, 16384);
}

TEST_F(SoundTest, ABufferStillLostAfterTenRestoresReportsAndIsNotPlayed) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(100, 0xC0));
    Zorva.PlaySound(&sound, false);
    Zorva.StopSound(&sound);
    const int restoresBefore = mixer().RestoreCalls();
    sound.dirty = true;
    mixer().LoseBuffer(BufferOf(sound), 11);
    Zorva.PlaySound(&sound, false);
    // The layer stops at 10 restores, one short of what 11 losses need, so it reports
    // SOUNDLOST_FAIL and sets it as status.
    EXPECT_EQ(mixer().RestoreCalls() - restoresBefore, 10);
    EXPECT_EQ(BoxCodes(), std::vector<int>{SOUNDLOST_FAIL});
    EXPECT_EQ(Zorva.status, SOUNDLOST_FAIL);
    EXPECT_EQ(Pull(1)[0].left, 0);
}

// Holds one lock result and the status the layer is expected to set for it.
struct LockCase {
    const char* name;
    int result;
    int status;  // after the failure; INIT_DONE when it keeps the status
};

class LockFailureTest : public SoundTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LockFailureTest, SetsItsStatusAndShowsTheBox) {
    const LockCase& c = GetParam();
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(100, 0xC0));
    // Only the next Lock fails, here during the first copy.
    mixer().FailNext(platform::MixerOperation::Lock, c.result);
    Zorva.PlaySound(&sound, false);
    EXPECT_EQ(Zorva.status, c.status);
    ASSERT_EQ(backend->MessageBoxes().size(), 1u);
    EXPECT_NE(backend->MessageBoxes()[0].text.find(StatusTitle(c.status)), std::string::npos);
    // The failure is also written to the debug log as "Zorva " followed by the status title, which
    // is INIT_DONE's title for the generic case.
    EXPECT_NE(harness::DebugLogText().find(std::string("Zorva ") + StatusTitle(c.status)), std::string::npos);
    EXPECT_EQ(Pull(1)[0].left, 0) << "a buffer that could not be locked is not played";
}

// A generic MIXER_FAILED still shows a box but leaves the status at INIT_DONE.
INSTANTIATE_TEST_SUITE_P(
    Results, LockFailureTest,
    testing::Values(LockCase{"invalid_call", platform::MIXER_INVALID_CALL, SOUNDINVALID_FAIL},
                    LockCase{"invalid_param", platform::MIXER_INVALID_PARAM, SOUNDPARAM_FAIL},
                    LockCase{"priority_needed", platform::MIXER_PRIORITY_NEEDED, SOUNDPRIORITY_FAIL},
                    LockCase{"other_failure", platform::MIXER_FAILED, INIT_DONE}),
    [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(SoundTest, AnUnplayableCommonFormatCannotMakeBuffers) {
    SoundX odd;
    Fill(odd, 1, 12, 22050, Constant(100, 0x10));  // 12 bits: the mixer plays only 8 and 16
    // The sound's format becomes the common one, which the mixer cannot play, so no buffer is made
    // for slot 0.
    Zorva.PlaySound(&odd, false);
    EXPECT_EQ(BoxCodes(), std::vector<int>{SOUNDCREATE_FAILED});
    EXPECT_EQ(Zorva.sound.buffers[0], -1);
}

TEST_F(SoundTest, ASoundIndexFromAnotherEngineIsNotTrusted) {
    SoundX sound;
    Fill(sound, 1, 8, 22050, Constant(10, 0xC0));
    sound.bufferIndex = 5;  // no such slot here
    // Left clean on purpose: the play below must still copy the samples into the new buffer, as
    // the level heard afterwards shows.
    sound.dirty = false;
    // Stop ignores an index that has no slot behind it.
    Zorva.StopSound(&sound);
    Zorva.PlaySound(&sound, false);
    // The stale index is replaced by a real slot, 0.
    EXPECT_EQ(sound.bufferIndex, 0);
    EXPECT_EQ(Pull(1)[0].left, 16384);
}

}  // namespace
