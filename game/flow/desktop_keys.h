// The desktop's keys, on every screen: M mutes and unmutes all sound, - and = make both
// volumes 10 quieter or louder, F12 saves the frame as a screenshot (the player may choose
// other keys: key_mute, key_volume_down, key_volume_up, key_screenshot). Each press acts once,
// whatever its repeats, and says what it did in the notice line for two seconds. The sound
// settings are kept (UserSettings), the screenshot goes to the pictures folder's Zorva/.
#pragma once

#include <string>

// Reads the keys for this frame and acts on mute and the volumes. Returns true when the
// screenshot key went down, so that the frame, once drawn, is saved (SaveFrameAsScreenshot).
// Also tells the window layer which key switches to the whole screen.
bool HandleDesktopKeys();
// With the back surface locked and the frame drawn: writes it as a PNG and shows where, or
// why it could not.
void SaveFrameAsScreenshot();
// The line shown for the sound settings, e.g. "Music 50 %, effects 100 %" or "Sound off".
std::string SoundLine(bool muted, int musicVolume, int effectsVolume);
