// The player's settings that outlive a run: whole screen or window, the window's size, and
// the sound (muted, music and effects volumes). Kept as `key = value` lines in
// $XDG_CONFIG_HOME/zorva/settings.ini (else ~/.config/zorva/settings.ini), written through a
// temporary file and a rename so that a crash never leaves half a file. Only the SDL game
// reads and writes the file; the headless tool plays with the defaults and writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct Settings {
    bool fullscreen = false;
    int windowWidth = 1024;  // the window's client size in windowed mode, pixels
    int windowHeight = 768;
    bool muted = false;
    // Percent of full amplitude (50 is about -6 dB). Music is every sound loaded from
    // Sounds/Background/, effects every other sound. The defaults leave headroom: the
    // level's music alone sits near -17 dBFS RMS, and shots over it peak under -1 dBFS.
    int musicVolume = 50;
    int effectsVolume = 70;
    // The controls the player chose, as written: every `key_ACTION`, `button_ACTION` and
    // `pad_...` line and `rumble`, by key. The game reads and checks them (a value it cannot
    // use keeps that control's default); the file keeps them either way.
    std::map<std::string, std::string> controls;

    bool operator==(const Settings&) const = default;
};

constexpr int SETTINGS_VOLUME_STEP = 10;  // what - and = change both volumes by
constexpr int SETTINGS_MIN_WINDOW_WIDTH = 256;
constexpr int SETTINGS_MIN_WINDOW_HEIGHT = 192;
constexpr int SETTINGS_MAX_WINDOW_SIDE = 16384;

// What reading a settings text found.
struct SettingsReport {
    bool garbage = false;  // not a settings text at all: every value stays at its default
    int ignored = 0;       // lines with an unknown key or a value out of range, each skipped
    std::string first;     // the first problem, for the log: "line N: ..."
};

// Reads `key = value` lines over the defaults. Blank lines and lines starting with # or ;
// are skipped; an unknown key or a value out of range is skipped alone; a line that is not
// `key = value`, a NUL byte or a text over 64 KiB makes the whole text garbage (defaults).
Settings ParseSettings(const char* text, size_t length, SettingsReport* report);
std::string FormatSettings(const Settings& settings);

// $XDG_CONFIG_HOME/zorva/settings.ini when that is an absolute path, else
// $HOME/.config/zorva/settings.ini; empty when neither is set (nothing is kept then).
std::string SettingsPath(const char* xdgConfigHome, const char* home);

// Reads the file; a missing, unreadable or garbage file gives the defaults. `logLine` is
// set to the one line the log should get about it (empty when all was well).
Settings LoadSettingsFile(const std::string& path, std::string* logLine);
// Writes the file through a temporary one beside it and a rename, creating its folder.
bool SaveSettingsFile(const std::string& path, const Settings& settings);

// The settings of this run. The program's entry point binds the file (Load) before the
// engine starts; everything that changes a setting goes through Change, which writes the
// file at once when it is bound and the values differ.
class SettingsStore {
public:
    // Reads the file at path and binds it; the log line about a bad file waits for the log
    // to be opened (TakeLogLine).
    void Load(const std::string& path);
    // Reads the file at path without binding it: the values are this run's, and nothing is
    // ever written to the file (the headless tool's --settings).
    void LoadReadOnly(const std::string& path);
    const Settings& Values() const { return values; }
    // False only when the bound file could not be written.
    bool Change(const Settings& changed);
    bool Save();  // writes the bound file whatever changed; true when none is bound
    bool Bound() const { return !path.empty(); }
    // The line about the file read at Load, once; empty when none is due.
    std::string TakeLogLine();

private:
    Settings values;
    std::string path;  // empty: the settings are the run's only
    std::string logLine;
};

// The store of this process (made on first use).
SettingsStore& UserSettings();

// Sound (sound.cpp): a volume in percent of full amplitude as the mixer's hundredths of a
// decibel (0 is silence), and the settings' mute and volumes given to the mixer's music and
// effects groups. Any time, before or after the sound device opens.
int32_t PercentToHundredths(int percent);
void ApplySoundSettings(const Settings& settings);
