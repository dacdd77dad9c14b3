// Screenshots: the pictures folder as the desktop names it, the file name with its clash
// numbers, 16-bit pixels widened to 8 bits a channel, and the PNG read back by libpng.
#include "engine/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/pixelformat.h"
#include "engine/winDX.h"
#include "tests/engine/harness.h"

namespace {

std::string TestFolder() {
    return std::filesystem::current_path().string() + "/shots-" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
}

void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// user-dirs.dirs as the shell reads it (it is a shell fragment): the last assignment counts,
// CRLF ends are dropped, $HOME is the home folder only as a whole word at the start, and
// anything the shell would make into another path gives no folder at all.
TEST(PicturesFolder, UserDirsIsReadAsTheShellReadsIt) {
    const struct {
        const char* name;
        const char* text;
        const char* expected;  // "" for no folder
    } cases[] = {
        {"$HOME", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
        {"${HOME}", "XDG_PICTURES_DIR=\"${HOME}/Bilder\"\n", "/home/p/Bilder"},
        {"$HOME alone", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/shots\"", "/srv/shots"},
        {"the last line wins",
         "XDG_PICTURES_DIR=\"$HOME/first\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/"
         "last\"\n",
         "/home/p/last"},
        {"the last line wins even when it is unusable",
         "XDG_PICTURES_DIR=\"$HOME/first\"\nXDG_PICTURES_DIR=unquoted\n", ""},
        {"CRLF", "# comment\r\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\r\n", "/home/p/Bilder"},
        {"indented, blanks after", "  XDG_PICTURES_DIR=\"$HOME/Bilder\"  \n", "/home/p/Bilder"},
        {"$HOMEDIR is another variable", "XDG_PICTURES_DIR=\"$HOMEDIR/x\"\n", ""},
        {"${HOME}x is not the home folder", "XDG_PICTURES_DIR=\"${HOME}x\"\n", ""},
        {"$HOME in the middle", "XDG_PICTURES_DIR=\"/srv/$HOME\"\n", ""},
        {"escaped characters", "XDG_PICTURES_DIR=\"$HOME/a \\\"b\\\" \\$c\"\n", "/home/p/a \"b\" $c"},
        {"relative", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"a commented line", "#XDG_PICTURES_DIR=\"/srv/shots\"\n", ""},
        {"another key that ends alike", "MY_XDG_PICTURES_DIR=\"/srv/shots\"\n", ""},
        {"none", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PicturesDirFromUserDirs(c.text, "/home/p"), c.expected) << c.name;
    EXPECT_EQ(PicturesDirFromUserDirs("XDG_PICTURES_DIR=\"$HOME/x\"\n", ""), "") << "no home to put in";
    EXPECT_EQ(PicturesDirFromUserDirs(std::string("XDG_PICTURES_DIR=\"$HOME/M\0\0Jpics\"\n", 34), "/home/p"), "")
        << "a NUL inside the value";
}

TEST(PicturesFolder, FollowsTheEnvironmentThenUserDirsThenPictures) {
    const std::string home = TestFolder();
    std::filesystem::remove_all(home);
    EXPECT_EQ(PicturesFolder("/pics", nullptr, home.c_str()), "/pics");
    EXPECT_EQ(PicturesFolder(nullptr, nullptr, home.c_str()), home + "/Pictures") << "no user-dirs.dirs";
    WriteText(home + "/.config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(PicturesFolder(nullptr, nullptr, home.c_str()), home + "/Bilder");
    EXPECT_EQ(PicturesFolder("relative", nullptr, home.c_str()), home + "/Bilder")
        << "a relative value is ignored";
    WriteText(home + "/other/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/shots\"\n");
    EXPECT_EQ(PicturesFolder(nullptr, (home + "/other").c_str(), home.c_str()), "/srv/shots");
    WriteText(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=unquoted\n");
    EXPECT_EQ(PicturesFolder(nullptr, nullptr, home.c_str()), home + "/Pictures");
    EXPECT_EQ(PicturesFolder(nullptr, nullptr, nullptr), "");

    // A FIFO in its place is never waited on: the pictures folder is the usual one.
    std::filesystem::remove(home + "/.config/user-dirs.dirs");
    ASSERT_EQ(mkfifo((home + "/.config/user-dirs.dirs").c_str(), 0600), 0);
    alarm(60);
    EXPECT_EQ(PicturesFolder(nullptr, nullptr, home.c_str()), home + "/Pictures");
    alarm(0);
}

TEST(ScreenshotName, DateAndTimeOfTheShot) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;  // March
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    EXPECT_EQ(ScreenshotStem(when), "zorva-20260307-090503");
}

// Each channel's bits repeated from the top: 0 stays 0, the largest value becomes 255, and
// a 5-bit 16 (10000) becomes 10000100 = 132; both 5-6-5 and 5-5-5 words, and the row length
// (beyond the width) is skipped.
TEST(ScreenshotPixels, ChannelsWidenToEightBits) {
    const struct {
        uint32_t red, green, blue;
        std::vector<uint16_t> words;  // two rows of two pixels, row length 3
        std::vector<uint8_t> rgb;
    } cases[] = {
        {0xF800,
         0x07E0,
         0x001F,
         {0xF800, 0x07E0, 0x1234, 0x001F, 0x8410, 0x4321},
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 132, 130, 132}},
        {0x7C00,
         0x03E0,
         0x001F,
         {0x7C00, 0x03E0, 0x1234, 0x7FFF, 0x4210, 0x4321},
         {255, 0, 0, 0, 255, 0, 255, 255, 255, 132, 132, 132}},
    };
    for (const auto& c : cases) {
        SetPixelFormat(c.red, c.green, c.blue);
        std::vector<uint8_t> rgb(12, 7);
        FrameToRgb(c.words.data(), 3, 2, 2, pixelFormat, rgb.data());
        EXPECT_EQ(rgb, c.rgb) << std::hex << c.red;
    }
}

// Reads a PNG with libpng: width, height and RGB bytes; false when it is no PNG.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb->assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) return false;
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}

// The frame is written as a PNG of its own size; a second shot in the same second takes
// -2, a third -3, and no file is ever replaced.
TEST(Screenshot, WritesAPngAndNumbersClashes) {
    SetPixelFormat(0xF800, 0x07E0, 0x001F);
    const std::string folder = TestFolder() + "/Pictures/Zorva";
    std::filesystem::remove_all(TestFolder());
    // 3 × 2 pixels in rows of 4 words: red, green, blue / black, white, grey.
    const std::vector<uint16_t> frame = {0xF800, 0x07E0, 0x001F, 0xAAAA, 0x0000, 0xFFFF, 0x8410, 0xAAAA};
    std::string paths[3];
    for (std::string& path : paths)
        ASSERT_TRUE(
            SaveScreenshot(frame.data(), 4, 3, 2, pixelFormat, folder, "zorva-20260307-090503", &path))
            << path;
    EXPECT_EQ(paths[0], folder + "/zorva-20260307-090503.png");
    EXPECT_EQ(paths[1], folder + "/zorva-20260307-090503-2.png");
    EXPECT_EQ(paths[2], folder + "/zorva-20260307-090503-3.png");
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ReadPng(paths[1], &width, &height, &rgb));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(rgb,
              (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 132, 130, 132}));
}

// A folder that cannot be made (a file stands in its way) fails with the reason the making
// gave and writes nothing; so does a missing home.
TEST(Screenshot, AFailedWriteSaysWhy) {
    SetPixelFormat(0xF800, 0x07E0, 0x001F);
    const std::string blocked = TestFolder() + "/blocked";
    std::filesystem::remove_all(TestFolder());
    WriteText(blocked, "a file, not a folder");
    const std::vector<uint16_t> frame(4, 0x1234);
    std::string result;
    EXPECT_FALSE(SaveScreenshot(frame.data(), 2, 2, 2, pixelFormat, blocked + "/Zorva", "zorva-x", &result));
    EXPECT_EQ(result, blocked + "/Zorva: the folder cannot be created: Not a directory");
    EXPECT_FALSE(std::filesystem::exists(blocked + "/Zorva"));
    EXPECT_FALSE(SaveScreenshot(frame.data(), 2, 2, 2, pixelFormat, "", "zorva-x", &result));
    EXPECT_NE(result, "");
}

// With every name from stem.png to stem-1000.png taken the shot says so, and replaces none.
TEST(Screenshot, AllNamesTakenIsSaid) {
    SetPixelFormat(0xF800, 0x07E0, 0x001F);
    const std::string folder = TestFolder();
    std::filesystem::remove_all(folder);
    WriteText(folder + "/shot.png", "taken");
    for (int number = 2; number <= 1000; ++number)
        std::ofstream(folder + "/shot-" + std::to_string(number) + ".png") << "taken";
    const std::vector<uint16_t> frame(4, 0x1234);
    std::string result;
    EXPECT_FALSE(SaveScreenshot(frame.data(), 2, 2, 2, pixelFormat, folder, "shot", &result));
    EXPECT_EQ(result, folder + ": every name from shot.png to shot-1000.png is taken");
    EXPECT_EQ(ReadAll(folder + "/shot-1000.png"), "taken");
    std::filesystem::remove_all(folder);
}

// The engine's capture: the locked back surface's visible pixels, row by row without the
// pitch's padding, in the display's format; nothing without a locked surface.
TEST(Screenshot, CaptureTakesTheDrawnFrame) {
    platform::HeadlessConfig config;
    config.format555 = true;
    config.backPitch = 2 * 4 + 6;  // three pixels of padding in each row of four
    harness::FreshEngine(config);
    FrameCapture capture;
    EXPECT_FALSE(CaptureFrame(&capture)) << "nothing is locked";
    ASSERT_TRUE(Zorva.Initialize(0, 4, 3));
    ASSERT_TRUE(Zorva.LockBackBuffer());
    ASSERT_EQ(Zorva.rowLength, 7);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < Zorva.rowLength; ++x)
            Zorva.pixels[Zorva.rowStart[y] + x] = static_cast<uint16_t>(x < 4 ? y * 16 + x : 0xDEAD);
    ASSERT_TRUE(CaptureFrame(&capture));
    Zorva.UnlockBackBuffer();
    EXPECT_EQ(capture.width, 4);
    EXPECT_EQ(capture.height, 3);
    EXPECT_EQ(capture.pixels, (std::vector<uint16_t>{0, 1, 2, 3, 16, 17, 18, 19, 32, 33, 34, 35}));
    EXPECT_EQ(capture.format.greenMask, 0x03E0) << "the 5-5-5 display's format";
}

}  // namespace
