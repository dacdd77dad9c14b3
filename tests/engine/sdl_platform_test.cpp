// The SDL backend itself, on SDL's window-less video driver: events pushed into SDL's queue
// come out of the layer as the engine's messages. A key or button tapped between two frames
// keeps its release back until a frame has been presented; the window carries its title.
// On a virtual X server without a window manager, the whole screen really is covered.
#include "engine/platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/sdl/x11.h"

namespace {

using platform::Message;
using platform::Surface;
using platform::sdl::SdlPlatform;

constexpr int WIDTH = 64, HEIGHT = 48;

class SdlPlatformTest : public testing::Test {
protected:
    void SetUp() override { Open("dummy", 0, 0, WIDTH, HEIGHT); }
    void Open(const char* driver, int x, int y, int width, int height) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(layer.RegisterWindowClass("Zorva"));
        window = layer.CreateAppWindow(false, false, x, y, width, height);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(layer.ShowAppWindow(window, 1));
        ASSERT_EQ(layer.CreateDisplay(), platform::DISPLAY_OK);
        ASSERT_EQ(layer.SetCooperativeLevel(window, false), platform::DISPLAY_OK);
        ASSERT_EQ(layer.CreatePrimarySurface(false, false, &front), platform::DISPLAY_OK);
        ASSERT_EQ(layer.CreateOffscreenSurface(width, height, &back), platform::DISPLAY_OK);
        sdlWindow = FindWindow();
        ASSERT_NE(sdlWindow, nullptr);
        Drain();  // the window's own events from showing it
    }
    void TearDown() override { layer.Shutdown(); }

    static SDL_Window* FindWindow() {
        for (Uint32 id = 1; id < 1000; ++id)
            if (SDL_Window* found = SDL_GetWindowFromID(id)) return found;
        return nullptr;
    }

    void PushKey(SDL_Scancode code, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(sdlWindow);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void PushButton(Uint8 button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(sdlWindow);
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = 10;
        event.button.y = 20;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Every message the layer gives within 40 ms, of the kinds a press or release makes.
    std::vector<Message> Drain() {
        std::vector<Message> input;
        for (int i = 0; i < 40; ++i) {
            Message message;
            while (layer.PeekNextMessage(&message))
                if (message.type != platform::MSG_CHAR && message.type != platform::MSG_MOUSEMOVE &&
                    message.type >= platform::MSG_KEYDOWN && message.type <= platform::MSG_MBUTTONUP)
                    input.push_back(message);
        }
        return input;
    }

    void PresentFrame() { EXPECT_EQ(layer.CopyToFront(back, 0, 0), platform::DISPLAY_OK); }

    SdlPlatform layer;
    platform::WindowHandle window = 0;
    Surface* front = nullptr;
    Surface* back = nullptr;
    SDL_Window* sdlWindow = nullptr;
};

bool Same(const std::vector<Message>& got,
          const std::vector<std::pair<platform::MessageType, uint32_t>>& expected) {
    if (got.size() != expected.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i].type != expected[i].first || (got[i].wparam & 0xFF) != expected[i].second) return false;
    return true;
}

TEST_F(SdlPlatformTest, TheWindowIsTitledZorva) { EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Zorva"); }

TEST_F(SdlPlatformTest, AKeyTappedBetweenFramesIsReleasedOnlyAfterAFrameWasPresented) {
    PushKey(SDL_SCANCODE_SPACE, true);
    PushKey(SDL_SCANCODE_SPACE, false);
    EXPECT_TRUE(Same(Drain(), {{platform::MSG_KEYDOWN, 32}})) << "the frame must see Space down";
    PresentFrame();
    EXPECT_TRUE(Same(Drain(), {{platform::MSG_KEYUP, 32}}));
    PresentFrame();
    EXPECT_TRUE(Drain().empty());
}

TEST_F(SdlPlatformTest, AKeyHeldAcrossAFrameIsReleasedAtOnce) {
    PushKey(SDL_SCANCODE_W, true);
    EXPECT_TRUE(Same(Drain(), {{platform::MSG_KEYDOWN, 87}}));
    PresentFrame();
    PushKey(SDL_SCANCODE_W, false);
    EXPECT_TRUE(Same(Drain(), {{platform::MSG_KEYUP, 87}}));
}

TEST_F(SdlPlatformTest, OnlyTheTappedKeyWaitsOthersGoOn) {
    PushKey(SDL_SCANCODE_A, true);
    Drain();
    PresentFrame();
    PushKey(SDL_SCANCODE_D, true);
    PushKey(SDL_SCANCODE_D, false);
    PushKey(SDL_SCANCODE_A, false);
    EXPECT_TRUE(Same(Drain(), {{platform::MSG_KEYDOWN, 68}, {platform::MSG_KEYUP, 65}}));
    PresentFrame();
    EXPECT_TRUE(Same(Drain(), {{platform::MSG_KEYUP, 68}}));
}

TEST_F(SdlPlatformTest, AMouseClickBetweenFramesIsReleasedAfterAFrame) {
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    PushButton(SDL_BUTTON_RIGHT, true);
    PushButton(SDL_BUTTON_RIGHT, false);
    std::vector<Message> before = Drain();
    ASSERT_TRUE(Same(before, {{platform::MSG_LBUTTONDOWN, 0}, {platform::MSG_RBUTTONDOWN, 0}}));
    PresentFrame();
    std::vector<Message> after = Drain();
    ASSERT_TRUE(Same(after, {{platform::MSG_LBUTTONUP, 0}, {platform::MSG_RBUTTONUP, 0}}));
    EXPECT_EQ(after[0].lparam, before[0].lparam) << "released where it was pressed";
}

// The same layer on an X server of 1,280 × 1,024 without a window manager, where nobody
// carries out SDL's request for the whole screen. The test runs itself again inside a
// virtual X server.
std::string RectText(const SDL_Rect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

class SdlPlatformX11 : public SdlPlatformTest {
protected:
    void SetUp() override {}

    // The X server and SDL's view of the window, as "REAL / SDLSIZE". X is asynchronous and a
    // loaded machine may answer late, so this keeps pumping events for up to five seconds
    // until the server's rectangle is `expected` and SDL's size agrees with it.
    std::string SettledPlace(const std::string& expected) {
        std::string seen;
        for (int attempt = 0; attempt < 500; ++attempt) {
            Drain();
            SDL_Rect real{};
            if (!platform::sdl::RealWindowRect(sdlWindow, &real)) return "no X window";
            int width = 0, height = 0;
            SDL_GetWindowSize(sdlWindow, &width, &height);
            seen = RectText(real) + " / " + std::to_string(width) + "x" + std::to_string(height);
            if (RectText(real) == expected && width == real.w && height == real.h) break;
            SDL_Delay(10);
        }
        return seen;
    }
};

TEST_F(SdlPlatformX11, FullscreenWithoutAWindowManagerCoversTheDisplayAndComesBack) {
    if (std::getenv("ZORVA_UNDER_XVFB") == nullptr) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        char self[4096] = {};
        ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
        // The X and input libraries SDL loads at run time keep a few bytes to the end, in
        // frames a leak report cannot name: leaks are not counted in that child, as in the
        // other runs of the real window.
        std::string command =
            std::string(
                "ZORVA_UNDER_XVFB=1 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                "xvfb-run -a -s '-screen 0 1280x1024x24' '") +
            self + "' --gtest_filter=SdlPlatformX11.* 2>&1";
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        EXPECT_EQ(pclose(pipe), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
        return;
    }
    Open("x11", 128, 128, 1024, 768);
    ASSERT_TRUE(platform::sdl::WithoutWindowManager(sdlWindow));
    EXPECT_EQ(SettledPlace("1024x768+128+128"), "1024x768+128+128 / 1024x768");

    PushKey(SDL_SCANCODE_F11, true);
    PushKey(SDL_SCANCODE_F11, false);
    EXPECT_TRUE(Drain().empty()) << "F11 stays with the layer";
    EXPECT_EQ(SettledPlace("1280x1024+0+0"), "1280x1024+0+0 / 1280x1024");

    PushKey(SDL_SCANCODE_F11, true);
    PushKey(SDL_SCANCODE_F11, false);
    Drain();
    EXPECT_EQ(SettledPlace("1024x768+128+128"), "1024x768+128+128 / 1024x768");
}

}  // namespace
