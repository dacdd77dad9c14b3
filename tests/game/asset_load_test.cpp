// Every generated picture and sound through the engine's own loaders, prepared for the way
// the game draws it: no message box, the expected size, masked sprites with both drawn and
// transparent pixels, and every sound in the format of the first.
#include <gtest/gtest.h>

#include <new>

#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/wav.h"
#include "engine/winDX.h"
#include "tests/e2e/asset_table.h"
#include "tests/game/fresh_engine.h"

namespace {

class AssetLoadTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    }
    size_t Boxes() const { return platform::HeadlessBackend().MessageBoxes().size(); }
};

int PurposeOf(const asset_table::Picture& picture) {
    if (picture.path.find("crystal") != std::string::npos) return DRAW_ALPHA;  // the tiles' alpha picture
    return picture.alpha ? DRAW_MASKED : DRAW_PLAIN;
}

TEST_F(AssetLoadTest, EveryPictureLoadsAndPreparesForItsPurpose) {
    for (const asset_table::Picture& picture : asset_table::Pictures()) {
        SCOPED_TRACE(picture.path);
        Image image;
        image.Load(picture.path.c_str(), PurposeOf(picture));
        EXPECT_EQ(Boxes(), 0u);
        ASSERT_NE(image.pixels, nullptr);
        EXPECT_EQ(image.width, picture.width);
        EXPECT_EQ(image.height, picture.height);
        if (PurposeOf(picture) == DRAW_MASKED) {
            int zero = 0;
            for (int i = 0; i < image.width * image.height; ++i) zero += image.Words()[i] == 0;
            EXPECT_GT(zero, 0) << "some pixels are transparent";
            EXPECT_LT(zero, image.width * image.height) << "some pixels are drawn";
        }
    }
}

TEST_F(AssetLoadTest, EverySoundLoadsAndPlaysInTheCommonFormat) {
    std::vector<SoundX> sounds(asset_table::Sounds().size());
    size_t i = 0;
    for (const asset_table::Sound& sound : asset_table::Sounds()) {
        SCOPED_TRACE(sound.path);
        SoundX& s = sounds[i++];
        ASSERT_TRUE(s.Load(sound.path.c_str()));
        EXPECT_EQ(s.samplesPerSecond, 22050);
        EXPECT_EQ(s.bitsPerSample, 8);
        EXPECT_EQ(s.channels, 1);
        EXPECT_GT(s.frames, 0);
        Zorva.PlaySound(&s, false);  // the first played fixes the format; others must match it
        Zorva.StopSound(&s);
    }
    EXPECT_EQ(Boxes(), 0u) << "no SOUNDMATCH_FAILED or other sound box";
    EXPECT_EQ(Zorva.sound.count, static_cast<int32_t>(sounds.size()));
}

}  // namespace
