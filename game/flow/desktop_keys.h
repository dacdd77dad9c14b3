// The desktop's keys, on every screen: M mutes and unmutes all sound, - and = make both
// volumes 10 quieter or louder, F12 saves the frame as a screenshot. Each press acts once,
// whatever its repeats, and says what it did in the notice line for two seconds. The sound
// settings are kept (UserSettings), the screenshot goes to the pictures folder's Zorva/.
#pragma once

#include <string>

constexpr int KEY_M = 77;
constexpr int KEY_MINUS = 189;   // the - key, by position
constexpr int KEY_EQUALS = 187;  // the = key, by position
constexpr int KEY_F12 = 123;

// Reads the keys for this frame and acts on M, - and =. Returns true when F12 went down, so
// that the frame, once drawn, is saved (SaveFrameAsScreenshot).
bool HandleDesktopKeys();
// With the back surface locked and the frame drawn: writes it as a PNG and shows where, or
// why it could not.
void SaveFrameAsScreenshot();
// The line shown for the sound settings, e.g. "Music 50 %, effects 100 %" or "Sound off".
std::string SoundLine(bool muted, int musicVolume, int effectsVolume);
