// The desktop keys: sound settings and screenshots, with their notice line.
#include "game/flow/desktop_keys.h"

#include <algorithm>
#include <ctime>

#include "engine/debuglog.h"
#include "engine/pixelformat.h"
#include "engine/screenshot.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "game/level/notice.h"
#include "game/input/key_bindings.h"

namespace {

// Whether each key was down at the last look: a press is the change to down.
bool wasDown[4];
enum DesktopKey { MUTE, QUIETER, LOUDER, SCREENSHOT };
constexpr KeyAction KEY_ACTION_OF[4] = {ACTION_MUTE, ACTION_VOLUME_DOWN, ACTION_VOLUME_UP, ACTION_SCREENSHOT};

bool Pressed(DesktopKey key) {
    const bool down = Zorva.IsKeyDown(static_cast<int>(CurrentBindings().keys[KEY_ACTION_OF[key]])) != 0;
    const bool pressed = down && !wasDown[key];
    wasDown[key] = down;
    return pressed;
}

void ChangeSound(Settings changed) {
    // A key that ends a mute says so first: the player hears sound again.
    const bool unmuted = UserSettings().Values().muted && !changed.muted;
    if (!UserSettings().Change(changed)) debugLog.Write("Settings: cannot write the settings file.\n");
    ApplySoundSettings(changed);
    const std::string line = SoundLine(changed.muted, changed.musicVolume, changed.effectsVolume);
    desktopNotice.Show((unmuted ? "Sound on \u2014 " + line : line).c_str());
}

// Both volumes by `step`, held to 0..100; changing the volume also ends a mute, so the
// player hears what was chosen.
Settings Louder(Settings settings, int step) {
    settings.musicVolume = std::clamp(settings.musicVolume + step, 0, 100);
    settings.effectsVolume = std::clamp(settings.effectsVolume + step, 0, 100);
    settings.muted = false;
    return settings;
}

}  // namespace

std::string SoundLine(bool muted, int musicVolume, int effectsVolume) {
    if (muted) return "Sound off (" + BoundKeyName(ACTION_MUTE) + " turns it on)";
    return "Music " + std::to_string(musicVolume) + " %, effects " + std::to_string(effectsVolume) + " %";
}

bool HandleDesktopKeys(bool keysTaken) {
    const bool mute = Pressed(MUTE), quieter = Pressed(QUIETER), louder = Pressed(LOUDER);
    const bool screenshot = Pressed(SCREENSHOT);
    if (keysTaken) return false;
    Settings settings = UserSettings().Values();
    if (mute) {
        settings.muted = !settings.muted;
        ChangeSound(settings);
    }
    if (quieter) ChangeSound(Louder(UserSettings().Values(), -SETTINGS_VOLUME_STEP));
    if (louder) ChangeSound(Louder(UserSettings().Values(), SETTINGS_VOLUME_STEP));
    return screenshot;
}

void SaveFrameAsScreenshot() {
    FrameCapture frame;
    if (!CaptureFrame(&frame)) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string result;
    const bool saved = SaveScreenshot(frame, ScreenshotFolder(), ScreenshotStem(local), &result);
    const std::string line = saved ? "Screenshot saved: " + result : "Screenshot failed: " + result;
    debugLog.Write((line + "\n").c_str());
    desktopNotice.Show(line.c_str());
}
