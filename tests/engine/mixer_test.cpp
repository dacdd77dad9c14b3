// The shared mixer, heard through the headless backend: levels of 8- and 16-bit samples,
// play-once, stop and position, volume and pan in hundredths of a decibel, resampling by
// linear interpolation, saturation, lock rules, lost buffers, and a callback that never
// allocates.
#include "engine/platform/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "tests/engine/harness.h"

// Counts allocations made while `countAllocations` is set, to show that the audio
// callback never allocates. Replacing the global operator new is process-wide; outside a
// callback it only forwards to malloc.
namespace {
// Set only around the single PullAudio call in TheCallbackNeverAllocates, so allocations made by
// gtest and the fixture elsewhere are not counted.
std::atomic<bool> countAllocations{false};
// Atomic because the replaced operator new may run on any thread. It is reset to 0 just before
// counting starts.
std::atomic<int> allocations{0};
}  // namespace

// GCC sees malloc and free pair up across these functions and warns about the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Counted before malloc is called, so a request that then fails still counts as an allocation.
    if (countAllocations) ++allocations;
    // A zero-byte request becomes one byte, so a successful new still returns a non-null pointer
    // rather than whatever malloc(0) gives.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    // Throws on failure, as the plain operator new must, rather than returning null.
    throw std::bad_alloc();
}
// The array form forwards to the plain form, so each array allocation is counted once, not twice.
void* operator new[](std::size_t size) { return operator new(size); }
// Nothrow form: it counts the same way, but on failure it returns null instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countAllocations) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every form of delete hands the pointer to free, because every form of new above takes its memory
// from malloc.
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
// Sized delete ignores the size, since free does not need it.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

using platform::BufferCaps;
using platform::BufferDescription;
using platform::Mixer;
using platform::MixerBufferId;

// Builds a description whose block alignment and byte rate agree with bits, channels and rate. For
// example, 16-bit stereo at 22,050 Hz gives blockAlign 2 × 16 / 8 = 4 and bytesPerSecond 88,200.
// The refused cases below start from such a consistent description and break one field at a time.
BufferDescription Describe(int bits, int channels, int rate, uint32_t bytes, uint32_t flags = 0xE0) {
    BufferDescription description;
    description.flags = flags;
    description.bufferBytes = bytes;
    // Tag 1 is the accepted one; RefusedDescriptions shows that tag 2 is refused.
    description.format.formatTag = 1;
    description.format.channels = static_cast<uint16_t>(channels);
    description.format.samplesPerSecond = static_cast<uint32_t>(rate);
    description.format.bitsPerSample = static_cast<uint16_t>(bits);
    // Integer division: 8-bit mono gives 1 byte per frame.
    description.format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    description.format.bytesPerSecond = static_cast<uint32_t>(rate) * description.format.blockAlign;
    return description;
}

// One output frame of the interleaved stereo stream. The samples are held as int so they compare
// directly with SoftLimit results and with sums.
struct Frame {
    int left;
    int right;
};

class MixerTest : public testing::Test {
protected:
    // An ASSERT inside a void helper only returns from Open. The calling test goes on, so a failed
    // open shows up as further failures.
    void Open(int deviceRate) {
        platform::HeadlessConfig config;
        config.audioRate = deviceRate;
        backend = &harness::FreshEngine(config);
        ASSERT_EQ(mixer.Open(*backend), 0);
        ASSERT_EQ(mixer.DeviceRate(), deviceRate);
    }
    // Every test starts at 22,050 Hz, so a buffer made at that rate plays one input frame per
    // output frame and its samples come out unchanged.
    void SetUp() override { Open(22050); }

    // A buffer holding exactly `bytes`, written through Lock and Unlock.
    MixerBufferId Make(int bits, int channels, int rate, const std::vector<uint8_t>& bytes,
                       uint32_t flags = 0xE0) {
        // Stays -1 if CreateBuffer fails, and the Lock that follows then fails as well.
        MixerBufferId id = -1;
        EXPECT_EQ(mixer.CreateBuffer(
                      Describe(bits, channels, rate, static_cast<uint32_t>(bytes.size()), flags), &id),
                  platform::MIXER_OK);
        void* region = nullptr;
        uint32_t regionBytes = 0;
        EXPECT_EQ(mixer.Lock(id, 0, static_cast<uint32_t>(bytes.size()), &region, &regionBytes),
                  platform::MIXER_OK);
        // Checks that the lock handed back one region covering the whole buffer, so the single
        // memcpy fills all of it.
        EXPECT_EQ(regionBytes, bytes.size());
        std::memcpy(region, bytes.data(), bytes.size());
        // Unlocks with the region and size the lock returned.
        // ALockedBufferIsSkippedAndLocksDoNotNest shows that a buffer left locked plays as
        // silence.
        EXPECT_EQ(mixer.Unlock(id, region, regionBytes), platform::MIXER_OK);
        return id;
    }

    // 16-bit little-endian samples.
    static std::vector<uint8_t> Words(const std::vector<int>& samples) {
        // Low byte first: -2000 (0xF830 in two's complement) gives 0x30, then 0xF8.
        std::vector<uint8_t> bytes;
        for (int sample : samples) {
            bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
            bytes.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
        }
        return bytes;
    }

    std::vector<Frame> Pull(int frames) {
        // Filled with 12345 rather than 0, so an output slot the mixer failed to write cannot pass
        // as silence.
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
        // A false return is recorded as a failure, but the prefilled values are still returned.
        EXPECT_TRUE(backend->PullAudio(out.data(), frames));
        std::vector<Frame> result;
        for (int i = 0; i < frames; ++i) result.push_back({out[2 * i], out[2 * i + 1]});
        return result;
    }

    // Also returns false when IsPlaying itself fails; the EXPECT records that failure.
    bool Playing(MixerBufferId id) {
        bool playing = false;
        EXPECT_EQ(mixer.IsPlaying(id, &playing), platform::MIXER_OK);
        return playing;
    }

    // Points at the engine that harness::FreshEngine hands back; the fixture never deletes it.
    platform::HeadlessPlatform* backend = nullptr;
    Mixer mixer;
};

// Half scale and below pass the limiter unchanged; the two extremes come out bent by it.
TEST_F(MixerTest, EightBitSamplesAreUnsignedAroundHalfScale) {
    // 0x80 (128) is the zero line. 0xC0 gives (192 − 128) × 256 = 16384, 0x40 gives -16384, 0x00
    // gives -32768 and 0xFF gives 127 × 256 = 32512.
    const MixerBufferId id = Make(8, 1, 22050, {0x80, 0xC0, 0x40, 0x00, 0xFF});
    ASSERT_EQ(mixer.Play(id), platform::MIXER_OK);
    const std::vector<Frame> out = Pull(5);
    // Only the two extremes lie past the limiter's knee at 16,422, so only they are wrapped in
    // SoftLimit.
    const int expected[] = {0, 16384, -16384, platform::SoftLimit(-32768),
                            platform::SoftLimit(32512)};  // (byte − 128) × 256
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out[i].left, expected[i]) << i;
        EXPECT_EQ(out[i].right, expected[i]) << i;
    }
}

TEST_F(MixerTest, SixteenBitStereoKeepsItsChannelsApart) {
    // Two stereo frames, (1000, -2000) then (-32768, 32767), with the left sample first in each.
    const MixerBufferId id = Make(16, 2, 22050, Words({1000, -2000, -32768, 32767}));
    mixer.Play(id);
    const std::vector<Frame> out = Pull(2);
    EXPECT_EQ(out[0].left, 1000);
    EXPECT_EQ(out[0].right, -2000);
    EXPECT_EQ(out[1].left, platform::SoftLimit(-32768));
    EXPECT_EQ(out[1].right, platform::SoftLimit(32767));
}

TEST_F(MixerTest, ABufferPlaysOnceThenStopsBackAtItsStart) {
    const MixerBufferId id = Make(16, 1, 22050, Words({100, 200, 300, 400}));
    mixer.Play(id);
    // Four frames of data and then two more, which must be silence once the buffer has ended.
    const std::vector<Frame> out = Pull(6);
    EXPECT_EQ(out[3].left, 400);
    EXPECT_EQ(out[4].left, 0);
    EXPECT_EQ(out[5].left, 0);
    EXPECT_FALSE(Playing(id));
    uint32_t position = 99;
    // Reaching the end of the buffer rewinds it: the position reads 0, and the next Play starts
    // again from the first sample.
    mixer.GetCurrentPosition(id, &position);
    EXPECT_EQ(position, 0u);
    mixer.Play(id);
    EXPECT_EQ(Pull(1)[0].left, 100);
}

TEST_F(MixerTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
    const MixerBufferId id = Make(16, 1, 22050, Words({1, 2, 3, 4, 5, 6, 7, 8}));
    mixer.Play(id);
    // Three frames of mono at the device rate use up three samples: 1, 2 and 3.
    Pull(3);
    mixer.Stop(id);
    for (const Frame& frame : Pull(4)) EXPECT_EQ(frame.left, 0);
    uint32_t position = 0;
    mixer.GetCurrentPosition(id, &position);
    // Positions are in bytes: 3 frames × 2 bytes per 16-bit mono frame = 6.
    EXPECT_EQ(position, 3u * 2);
    mixer.Play(id);
    EXPECT_EQ(Pull(1)[0].left, 4);
    // Play on a playing buffer does not restart it.
    mixer.Play(id);
    EXPECT_EQ(Pull(1)[0].left, 5);
    mixer.SetCurrentPosition(id, 2);  // byte 2: frame 1
    EXPECT_EQ(Pull(1)[0].left, 2);
    // The buffer holds 8 samples, which is 16 bytes. So 16 lies past its last byte and is refused,
    // while 2 was accepted.
    EXPECT_EQ(mixer.SetCurrentPosition(id, 16), platform::MIXER_INVALID_PARAM);
}

TEST_F(MixerTest, ANewBufferIsSilenceInItsFormat) {
    MixerBufferId eight = -1, sixteen = -1;
    // 100 bytes of 8-bit mono and 400 bytes of 16-bit stereo, never locked or written.
    ASSERT_EQ(mixer.CreateBuffer(Describe(8, 1, 22050, 100), &eight), platform::MIXER_OK);
    ASSERT_EQ(mixer.CreateBuffer(Describe(16, 2, 22050, 400), &sixteen), platform::MIXER_OK);
    EXPECT_NE(eight, sixteen);
    mixer.Play(eight);
    mixer.Play(sixteen);
    // Silence in 8-bit is byte 128, not 0, so the new 8-bit buffer must be filled in its own
    // format. Zero bytes would play loud, as 0x00 does in the first test.
    for (const Frame& frame : Pull(50)) {
        EXPECT_EQ(frame.left, 0);
        EXPECT_EQ(frame.right, 0);
    }
}

TEST_F(MixerTest, CapsReportTheLengthAndNeedTheirSizeField) {
    MixerBufferId id = -1;
    // 300 frames of 4 bytes each: 1,200 bytes.
    ASSERT_EQ(mixer.CreateBuffer(Describe(16, 2, 22050, 4 * 300), &id), platform::MIXER_OK);
    BufferCaps caps;
    // A default-constructed BufferCaps already carries its size field, 20.
    EXPECT_EQ(caps.size, 20u);
    ASSERT_EQ(mixer.GetCaps(id, &caps), platform::MIXER_OK);
    EXPECT_EQ(caps.bufferBytes, 1200u);
    // The flags come back as they were given, here the Describe default.
    EXPECT_EQ(caps.flags, 0xE0u);
    BufferCaps wrongSize;
    wrongSize.size = 0;
    EXPECT_EQ(mixer.GetCaps(id, &wrongSize), platform::MIXER_INVALID_PARAM);
    // Only one buffer exists, so the id after it names nothing.
    EXPECT_EQ(mixer.GetCaps(id + 1, &caps), platform::MIXER_INVALID_PARAM);
    // FailNext makes only the next Caps call return the given code; the call after it succeeds
    // again.
    mixer.FailNext(platform::MixerOperation::Caps, platform::MIXER_FAILED);
    EXPECT_EQ(mixer.GetCaps(id, &caps), platform::MIXER_FAILED);
    EXPECT_EQ(mixer.GetCaps(id, &caps), platform::MIXER_OK);
}

// One refused description, paired with the name its test instance is reported under.
struct RefusedDescription {
    const char* name;
    BufferDescription description;
};

class RefusedBufferTest : public MixerTest, public testing::WithParamInterface<RefusedDescription> {};

TEST_P(RefusedBufferTest, IsNotCreated) {
    // Preset to 7 so the test shows that a refused CreateBuffer writes -1 rather than leaving the
    // output untouched.
    MixerBufferId id = 7;
    EXPECT_EQ(mixer.CreateBuffer(GetParam().description, &id), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(id, -1);
    // A refusal creates nothing, so the count stays at the zero buffers a fresh mixer starts with.
    EXPECT_EQ(mixer.BufferCount(), 0);
}

// Each case starts from the valid 16-bit stereo, 22,050 Hz, 400-byte description and changes only
// what its name says, so each refusal has a single cause.
std::vector<RefusedDescription> RefusedDescriptions() {
    auto with = [](const char* name, auto change) {
        BufferDescription description = Describe(16, 2, 22050, 400);
        change(description);
        return RefusedDescription{name, description};
    };
    return {
        with("no_bytes", [](BufferDescription& d) { d.bufferBytes = 0; }),
        with("half_a_frame", [](BufferDescription& d) { d.bufferBytes = 401; }),
        with("beyond_64_MiB", [](BufferDescription& d) { d.bufferBytes = (64u << 20) + 4; }),
        with("tag_2", [](BufferDescription& d) { d.format.formatTag = 2; }),
        with("three_channels",
             [](BufferDescription& d) {
                 // Block alignment, byte rate and size are kept consistent with three channels (2
                 // bytes × 3 = 6, and 600 bytes is 100 frames), so only the channel count is
                 // refused.
                 d.format.channels = 3;
                 d.format.blockAlign = 6;
                 d.format.bytesPerSecond = 22050 * 6;
                 d.bufferBytes = 600;
             }),
        with("24_bits",
             [](BufferDescription& d) {
                 // Likewise, 24 bits × 2 channels gives 6 bytes per frame, so only the sample size
                 // is at fault.
                 d.format.bitsPerSample = 24;
                 d.format.blockAlign = 6;
                 d.format.bytesPerSecond = 22050 * 6;
                 d.bufferBytes = 600;
             }),
        with("rate_0",
             [](BufferDescription& d) {
                 // The byte rate follows the rate down to 0, which leaves the zero rate as the
                 // only fault.
                 d.format.samplesPerSecond = 0;
                 d.format.bytesPerSecond = 0;
             }),
        with("rate_above_200000",
             [](BufferDescription& d) {
                 // One above the highest rate accepted, with a byte rate that matches at 4 bytes
                 // per frame.
                 d.format.samplesPerSecond = 200001;
                 d.format.bytesPerSecond = 200001 * 4;
             }),
        with("block_align_at_odds", [](BufferDescription& d) { d.format.blockAlign = 2; }),
        with("byte_rate_at_odds", [](BufferDescription& d) { d.format.bytesPerSecond = 1; }),
        with("extra_bytes", [](BufferDescription& d) { d.format.extraBytes = 2; }),
        with("description_size", [](BufferDescription& d) { d.size = 20; }),
    };
}

// Each instance is named after its case, e.g. Descriptions/RefusedBufferTest.IsNotCreated/tag_2.
INSTANTIATE_TEST_SUITE_P(Descriptions, RefusedBufferTest, testing::ValuesIn(RefusedDescriptions()),
                         [](const testing::TestParamInfo<RefusedDescription>& info) {
                             return std::string(info.param.name);
                         });

// Level of a constant full-scale-half signal (16384) after the mixer's gain.
double LevelDecibels(int sample) { return 20.0 * std::log10(std::abs(sample) / 16384.0); }

TEST_F(MixerTest, VolumeIsInHundredthsOfADecibelAndOutOfRangeValuesAreRefused) {
    // 1000 bytes of 0xC0, a constant 16384. The buffer is long enough that each single-frame pull
    // below still reads inside it.
    const MixerBufferId id = Make(8, 1, 22050, std::vector<uint8_t>(1000, 0xC0));
    mixer.Play(id);
    EXPECT_EQ(Pull(1)[0].left, 16384);  // a new buffer plays at full volume
    // -600 hundredths is -6 dB: 16384 × 10^(-6/20) ≈ 8211.
    ASSERT_EQ(mixer.SetVolume(id, -600), platform::MIXER_OK);
    Frame frame = Pull(1)[0];
    EXPECT_NEAR(LevelDecibels(frame.left), -6.0, 0.01);
    EXPECT_EQ(frame.left, frame.right);
    // Volume can only attenuate: 0 is the top and 1 is refused, as is anything below -10,000.
    EXPECT_EQ(mixer.SetVolume(id, 1), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(mixer.SetVolume(id, -10001), platform::MIXER_INVALID_PARAM);
    int32_t volume = 0;
    mixer.GetVolume(id, &volume);
    // The refused calls leave the last accepted volume in place.
    EXPECT_EQ(volume, -600);
    EXPECT_NEAR(LevelDecibels(Pull(1)[0].left), -6.0, 0.01);
    mixer.SetVolume(id, -5000);
    // At -50 dB about 16384 × 10^(-2.5) ≈ 52 is left. One step of rounding there moves the level
    // by about 0.17 dB, hence the wider tolerance.
    EXPECT_NEAR(LevelDecibels(Pull(1)[0].left), -50.0, 0.2);
    mixer.SetVolume(id, -10000);
    // Checked against 0 directly, because LevelDecibels of 0 would take log10 of zero.
    EXPECT_EQ(Pull(1)[0].left, 0);
}

TEST_F(MixerTest, PanAttenuatesTheOtherSide) {
    const MixerBufferId id = Make(8, 1, 22050, std::vector<uint8_t>(1000, 0xC0));
    mixer.Play(id);
    // A positive pan attenuates the left side by pan/100 dB: 2000 leaves left at 16384 × 0.1 ≈
    // 1638 and right at full level.
    mixer.SetPan(id, 2000);  // 20 dB off the left
    Frame frame = Pull(1)[0];
    EXPECT_NEAR(LevelDecibels(frame.left), -20.0, 0.01);
    EXPECT_EQ(frame.right, 16384);
    // The far negative end silences the right channel completely, while left stays at full level.
    mixer.SetPan(id, -10000);
    frame = Pull(1)[0];
    EXPECT_EQ(frame.left, 16384);
    EXPECT_EQ(frame.right, 0);
    EXPECT_EQ(mixer.SetPan(id, 10001), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(Pull(1)[0].right, 0);  // the previous pan stays
    // Volume and pan add up on the attenuated side.
    mixer.SetPan(id, 600);
    // Left gets -6 dB from the pan plus -6 dB from the volume; right gets only the volume.
    mixer.SetVolume(id, -600);
    frame = Pull(1)[0];
    EXPECT_NEAR(LevelDecibels(frame.left), -12.0, 0.01);
    EXPECT_NEAR(LevelDecibels(frame.right), -6.0, 0.01);
}

TEST_F(MixerTest, VolumeAndPanNeedTheirControls) {
    // Flags are 0 here instead of the Describe default. With them, the volume and pan calls are
    // refused as invalid calls rather than as bad values.
    const MixerBufferId id = Make(8, 1, 22050, std::vector<uint8_t>(10, 0xC0), 0);
    EXPECT_EQ(mixer.SetVolume(id, -100), platform::MIXER_INVALID_CALL);
    EXPECT_EQ(mixer.SetPan(id, 100), platform::MIXER_INVALID_CALL);
}

TEST_F(MixerTest, UpsamplingInterpolatesLinearly) {
    // 11,025 Hz into 22,050 Hz: every second output frame lies halfway between two inputs;
    // the last input is held for the final half step.
    const MixerBufferId id = Make(16, 1, 11025, Words({0, 1000, 3000, -1000}));
    // Output frame 2k is input k, and frame 2k+1 is the mean of inputs k and k+1: (0 + 1000) / 2 =
    // 500, (1000 + 3000) / 2 = 2000, (3000 − 1000) / 2 = 1000.
    mixer.Play(id);
    const std::vector<Frame> out = Pull(10);
    // Frame 7 holds -1000 because there is no fifth input to move toward. Frames 8 and 9 come
    // after the buffer has ended.
    const int expected[] = {0, 500, 1000, 2000, 3000, 1000, -1000, -1000, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i].left, expected[i]) << i;
    EXPECT_FALSE(Playing(id));
}

TEST_F(MixerTest, DownsamplingSteps) {
    // The buffer runs at twice the device rate, so each output frame advances two input frames: 0,
    // 200, 400. The six inputs last three outputs.
    const MixerBufferId id = Make(16, 1, 44100, Words({0, 100, 200, 300, 400, 500}));
    mixer.Play(id);
    const std::vector<Frame> out = Pull(4);
    EXPECT_EQ(out[0].left, 0);
    EXPECT_EQ(out[1].left, 200);
    EXPECT_EQ(out[2].left, 400);
    EXPECT_EQ(out[3].left, 0);
}

TEST_F(MixerTest, AnyRateReachesTheDeviceRateWithTheSameDuration) {
    // Reopens at 48,000 Hz after SetUp has already opened at 22,050.
    Open(48000);
    // A rising ramp of 2,205 frames at 22,050 Hz lasts 0.1 s: 4,800 output frames, each
    // between its neighbours in the input, never falling. It stays under the limiter's knee.
    std::vector<int> ramp;
    // The top of the ramp is 2204 × 7 = 15,428, below the limiter's knee at 16,422, so the output
    // is the resampled ramp alone.
    for (int i = 0; i < 2205; ++i) ramp.push_back(i * 7);
    const MixerBufferId id = Make(16, 1, 22050, Words(ramp));
    mixer.Play(id);
    // Ten frames past the expected 4,800 (2,205 × 48,000 / 22,050), so the end of the sound can be
    // found.
    const std::vector<Frame> out = Pull(4810);
    int last = -1, playedFrames = 0;
    for (int i = 0; i < 4810; ++i) {
        // Frame 0 is legitimately 0, since the ramp starts there; any later 0 marks the end of
        // playback.
        if (i > 0 && out[i].left == 0) break;
        EXPECT_GE(out[i].left, last) << i;
        const double input = i * 22050.0 / 48000.0 * 7.0;  // where the ramp is at this instant
        // Capped at 15,428 because the last input is held for the final fraction of a step, as in
        // UpsamplingInterpolatesLinearly.
        EXPECT_NEAR(out[i].left, std::min(input, 15428.0), 1.0) << i;
        last = out[i].left;
        ++playedFrames;
    }
    EXPECT_NEAR(playedFrames, 4800, 2);
}

// A sum beyond 16 bits neither wraps nor clips: it comes out bent below full scale, with
// its sign.
TEST_F(MixerTest, TheSumPassesTheLimiterInsteadOfWrapping) {
    // Each buffer plays 32512, -32768 and 16384, so the two together sum to 65,024, -65,536 and
    // 32,768.
    const MixerBufferId a = Make(8, 1, 22050, {0xFF, 0x00, 0xC0});
    const MixerBufferId b = Make(8, 1, 22050, {0xFF, 0x00, 0xC0});
    mixer.Play(a);
    mixer.Play(b);
    const std::vector<Frame> out = Pull(3);
    EXPECT_EQ(out[0].left, platform::SoftLimit(65024));
    EXPECT_EQ(out[1].left, platform::SoftLimit(-65536));
    EXPECT_EQ(out[2].left, platform::SoftLimit(32768));  // 16384 + 16384 is one past the top
    for (const Frame& frame : out) {
        // The bounds exclude ±32767 itself, so the sums must be bent, not merely clipped to full
        // scale.
        EXPECT_LT(frame.left, 32767);
        EXPECT_GT(frame.left, -32767);
    }
}

// The limiter's curve: every magnitude under −6 dBFS (32,768 · 10^(−6/20) = 16,422.7) is
// left alone; above, the curve rises smoothly (no kink at the knee), never falls, keeps the
// sign, and approaches full scale (reached only by rounding, at many times full scale).
// Full scale in gives
// 16,423 + 16,344 · tanh(1) = 28,871 out, −1.1 dBFS.
TEST(SoftLimiter, LeavesQuietSamplesAndBendsLoudOnesBelowFullScale) {
    // Magnitudes up to 16,422 pass through unchanged, including the knee value itself in both
    // signs.
    for (int value : {0, 1, -1, 1000, -12345, 16422, -16422})
        EXPECT_EQ(platform::SoftLimit(value), value) << value;
    EXPECT_NEAR(platform::SoftLimit(32768), 28871, 1);
    EXPECT_NEAR(platform::SoftLimit(-32768), -28871, 1);
    EXPECT_LE(20 * std::log10(platform::SoftLimit(32768) / 32768.0), -1.0);
    // Smooth at the knee: the first steps above it still rise by one each.
    for (int value = 16423; value < 16433; ++value)
        EXPECT_EQ(platform::SoftLimit(value + 1) - platform::SoftLimit(value), 1) << value;
    // Walks up to 400,000 in steps of 7. At each step it checks that the curve never falls, never
    // exceeds its input and is symmetric about zero.
    int last = platform::SoftLimit(16422);
    for (int value = 16423; value <= 400000; value += 7) {
        const int limited = platform::SoftLimit(value);
        EXPECT_GE(limited, last) << value;
        EXPECT_LE(limited, value) << value;
        EXPECT_EQ(platform::SoftLimit(-value), -limited) << value;
        last = limited;
    }
    EXPECT_LT(platform::SoftLimit(65536), 32767);  // twice full scale still stays under it
    EXPECT_GT(platform::SoftLimit(200000), 32700);
    // Even the extremes of int32 stay within ±32767.
    EXPECT_LE(platform::SoftLimit(INT32_MAX), 32767);
    EXPECT_GE(platform::SoftLimit(INT32_MIN), -32767);
}

// A group's level adds to each of its buffers' own volume: music at −6.02 dB plays at half
// amplitude, effects untouched; the floor silences a group (mute), and a buffer moved into
// a group takes that group's level.
TEST_F(MixerTest, GroupLevelsAddToTheBuffersOwnVolume) {
    // Constant 8000 and 1000. The effect buffer is never given a group, yet muting the effects
    // group below silences it.
    const MixerBufferId music = Make(16, 1, 22050, Words({8000, 8000}));
    const MixerBufferId effect = Make(16, 1, 22050, Words({1000, 1000}));
    ASSERT_EQ(mixer.SetGroup(music, platform::MIXER_GROUP_MUSIC), platform::MIXER_OK);
    // -602 hundredths is a factor of 10^(-6.02/20) ≈ 0.5, so 8000 becomes about 4000; the
    // tolerance of 2 covers rounding.
    ASSERT_EQ(mixer.SetGroupLevel(platform::MIXER_GROUP_MUSIC, -602), platform::MIXER_OK);
    mixer.Play(music);
    mixer.Play(effect);
    EXPECT_NEAR(Pull(1)[0].left, 4000 + 1000, 2);
    ASSERT_EQ(mixer.SetGroupLevel(platform::MIXER_GROUP_EFFECTS, platform::MIXER_VOLUME_MIN),
              platform::MIXER_OK);
    EXPECT_NEAR(Pull(1)[0].left, 4000, 2);
    EXPECT_EQ(mixer.GroupLevel(platform::MIXER_GROUP_EFFECTS), platform::MIXER_VOLUME_MIN);
    // MIXER_GROUP_COUNT is one past the last group, and -1 lies before the first; both are
    // refused.
    EXPECT_EQ(mixer.SetGroup(music, platform::MIXER_GROUP_COUNT), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(mixer.SetGroupLevel(-1, 0), platform::MIXER_INVALID_PARAM);
}

TEST_F(MixerTest, ALockedBufferIsSkippedAndLocksDoNotNest) {
    const MixerBufferId id = Make(16, 1, 22050, Words({7, 8, 9, 10}));
    mixer.Play(id);
    void* region = nullptr;
    uint32_t bytes = 0;
    // 8 bytes is the whole 4-sample buffer.
    ASSERT_EQ(mixer.Lock(id, 0, 8, &region, &bytes), platform::MIXER_OK);
    void* second = nullptr;
    EXPECT_EQ(mixer.Lock(id, 0, 8, &second, &bytes), platform::MIXER_INVALID_CALL);
    // This pull happens while the buffer is locked: 0 is heard and the position stays put, so
    // after the unlock the first sample, 7, still comes next.
    EXPECT_EQ(Pull(1)[0].left, 0);  // silent and not advancing while locked
    EXPECT_EQ(mixer.Unlock(id, region, 8), platform::MIXER_OK);
    EXPECT_EQ(mixer.Unlock(id, region, 8), platform::MIXER_INVALID_CALL);
    EXPECT_EQ(Pull(1)[0].left, 7);
    // Offset 4 plus 8 bytes runs 4 bytes past the buffer's end. A zero length and an unknown id
    // are refused the same way.
    EXPECT_EQ(mixer.Lock(id, 4, 8, &region, &bytes), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(mixer.Lock(id, 0, 0, &region, &bytes), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(mixer.Lock(id + 1, 0, 8, &region, &bytes), platform::MIXER_INVALID_PARAM);
}

TEST_F(MixerTest, ALostBufferNeedsItsRestores) {
    const MixerBufferId id = Make(16, 1, 22050, Words({5, 6}));
    // Marks the buffer lost until three Restore calls have been made; until then, Lock and Play
    // report the loss.
    ASSERT_EQ(mixer.LoseBuffer(id, 3), platform::MIXER_OK);
    void* region = nullptr;
    uint32_t bytes = 0;
    EXPECT_EQ(mixer.Lock(id, 0, 4, &region, &bytes), platform::MIXER_BUFFER_LOST);
    EXPECT_EQ(mixer.Play(id), platform::MIXER_BUFFER_LOST);
    EXPECT_EQ(mixer.Restore(id), platform::MIXER_BUFFER_LOST);
    EXPECT_EQ(mixer.Restore(id), platform::MIXER_BUFFER_LOST);
    // The third call succeeds, and RestoreCalls counts every call, including the two that failed.
    EXPECT_EQ(mixer.Restore(id), platform::MIXER_OK);
    EXPECT_EQ(mixer.RestoreCalls(), 3);
    // This lock writes nothing new, so the 5 heard afterwards shows that the samples written
    // before the loss survived.
    EXPECT_EQ(mixer.Lock(id, 0, 4, &region, &bytes), platform::MIXER_OK);
    mixer.Unlock(id, region, bytes);
    EXPECT_EQ(mixer.Play(id), platform::MIXER_OK);
    EXPECT_EQ(Pull(1)[0].left, 5);
}

TEST_F(MixerTest, TheCallbackNeverAllocates) {
    std::vector<MixerBufferId> ids;
    // Three buffers at 22,050, 44,100 and 11,025 Hz: one at the device rate, one downsampled and
    // one upsampled, mixing both sample widths and channel counts.
    ids.push_back(Make(8, 1, 22050, std::vector<uint8_t>(5000, 0x90)));
    ids.push_back(Make(16, 2, 44100, std::vector<uint8_t>(8000, 0x10)));
    ids.push_back(Make(8, 2, 11025, std::vector<uint8_t>(3000, 0x70)));
    for (MixerBufferId id : ids) mixer.Play(id);
    // Allocated before counting starts, as is everything the buffers need.
    std::vector<int16_t> out(2 * 3000);
    // Reset after the buffers are made, so only allocations made by the callback itself can count.
    allocations = 0;
    countAllocations = true;
    backend->PullAudio(out.data(), 3000);
    countAllocations = false;
    EXPECT_EQ(allocations, 0);
    // The first left sample is 4096 (from 0x90) + 4112 (0x1010) − 4096 (from 0x70) = 4112, so a
    // nonzero value shows the mix ran.
    EXPECT_NE(out[0], 0);  // it did mix
}

TEST_F(MixerTest, AReleasedBufferIsSilentGoneAndItsIdNamesNothing) {
    const MixerBufferId released = Make(16, 1, 22050, Words({1000, 1000, 1000, 1000}));
    const MixerBufferId kept = Make(16, 1, 22050, Words({30, 30, 30, 30}));
    mixer.Play(released);
    mixer.Play(kept);
    // 1000 + 30: both buffers mix into the same frame.
    EXPECT_EQ(Pull(1)[0].left, 1030);
    ASSERT_EQ(mixer.ReleaseBuffer(released), platform::MIXER_OK);
    EXPECT_EQ(mixer.BufferCount(), 1);
    EXPECT_EQ(Pull(1)[0].left, 30) << "a playing buffer that is released stops at once";

    bool playing = true;
    BufferCaps caps;
    // A released id is refused everywhere with MIXER_INVALID_PARAM, rather than being reported as
    // stopped.
    EXPECT_EQ(mixer.IsPlaying(released, &playing), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(mixer.GetCaps(released, &caps), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(mixer.Play(released), platform::MIXER_INVALID_PARAM);
    EXPECT_EQ(mixer.ReleaseBuffer(released), platform::MIXER_INVALID_PARAM) << "twice";
    EXPECT_EQ(mixer.ReleaseBuffer(-1), platform::MIXER_INVALID_PARAM);
    // -1 and an id past the last one made are refused the same way as a released id.
    EXPECT_EQ(mixer.ReleaseBuffer(kept + 1), platform::MIXER_INVALID_PARAM);

    // Made after the release; its id differs from both earlier ones, and the kept buffer carries
    // on playing.
    const MixerBufferId next = Make(16, 1, 22050, Words({5}));
    EXPECT_NE(next, released) << "ids are not reused";
    EXPECT_NE(next, kept);
    EXPECT_EQ(mixer.BufferCount(), 2);
    EXPECT_TRUE(Playing(kept));
}

TEST_F(MixerTest, CloseDropsTheBuffersAndTheDevice) {
    Make(8, 1, 22050, {1, 2, 3});
    // Close leaves the mixer closed with no buffers, and the backend then has no audio to pull.
    mixer.Close();
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_EQ(mixer.BufferCount(), 0);
    int16_t out[2];
    EXPECT_FALSE(backend->PullAudio(out, 1));
}

TEST(MixerDevice, WithoutADeviceOpenFailsAndStaysClosed) {
    platform::HeadlessConfig config;
    // noSound makes the headless backend offer no audio device, so Open must fail.
    config.noSound = true;
    platform::HeadlessPlatform& backend = harness::FreshEngine(config);
    Mixer mixer;
    // Open reports the failure with a nonzero code, and the mixer stays closed.
    EXPECT_NE(mixer.Open(backend), 0);
    EXPECT_FALSE(mixer.IsOpen());
}

}  // namespace
