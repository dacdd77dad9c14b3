// The SDL backend itself, on SDL's window-less video driver: events pushed into SDL's queue
// come out of the layer as the engine's messages. A key or button tapped between two frames
// keeps its release back until a frame has been presented; the window carries its title.
#include "engine/platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using platform::Message;
using platform::Surface;
using platform::sdl::SdlPlatform;

constexpr int WIDTH = 64, HEIGHT = 48;

class SdlPlatformTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(layer.RegisterWindowClass("Zorva"));
        window = layer.CreateAppWindow(false, false, 0, 0, WIDTH, HEIGHT);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(layer.ShowAppWindow(window, 1));
        ASSERT_EQ(layer.CreateDisplay(), platform::DISPLAY_OK);
        ASSERT_EQ(layer.SetCooperativeLevel(window, false), platform::DISPLAY_OK);
        ASSERT_EQ(layer.CreatePrimarySurface(false, false, &front), platform::DISPLAY_OK);
        ASSERT_EQ(layer.CreateOffscreenSurface(WIDTH, HEIGHT, &back), platform::DISPLAY_OK);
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

}  // namespace
