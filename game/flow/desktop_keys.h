// The desktop's keys, on every screen: M mutes and unmutes all sound, - and = make both
// volumes 10 quieter or louder, F12 saves the frame as a screenshot (the player may choose
// other keys: key_mute, key_volume_down, key_volume_up, key_screenshot). Each press acts once,
// whatever its repeats, and says what it did in the notice line for two seconds. The sound
// settings are kept (UserSettings), the screenshot goes to the pictures folder's Zorva/.
#pragma once

#include <string>

// Reads the keys for this frame and acts on mute and the volumes. Returns true when the
// screenshot key went down, so that the frame, once drawn, is saved (SaveFrameAsScreenshot).
// While `keysTaken` (a screen takes every key as its answer) the keys are only noted: one
// held then counts again once it was released.
bool HandleDesktopKeys(bool keysTaken);
// With the back surface locked and the frame drawn: writes it as a PNG and shows where, or
// why it could not.
void SaveFrameAsScreenshot();
// The line shown for the sound settings, e.g. "Music 50 %, effects 100 %" or "Sound off (M
// turns it on)", naming the key bound to mute.
std::string SoundLine(bool muted, int musicVolume, int effectsVolume);
