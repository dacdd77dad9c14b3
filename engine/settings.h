// The player's settings that outlive a run: whole screen or window, the window's size, the
// sound (muted, music and effects volumes) and the controls. Kept as `key = value` lines in
// $XDG_CONFIG_HOME/zorva/settings.ini (else ~/.config/zorva/settings.ini). The file is the
// player's: it is written only when a setting changes, and then only the lines of the keys
// that changed are rewritten (keys it lacks are appended); comments, unknown keys and lines
// that cannot be read stay as they are. A file that cannot be read at all is never written
// over but moved aside to settings.ini.bad first. Writes go through a temporary file and a
// rename (atomic_file.h). Only the SDL game writes the file; the headless tool reads one
// only when asked (LoadReadOnly) and never writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/atomic_file.h"
#include "engine/screen_size.h"

struct Settings {
    bool fullscreen = false;
    int windowWidth = SCREEN_WIDTH;  // the window's client size in windowed mode, pixels
    int windowHeight = SCREEN_HEIGHT;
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
    // The file's line of each control, so that where two lines claim one key the earlier one
    // holds it; a control set in this run has none and comes after every line.
    std::map<std::string, int> controlLines;

    // The values alone: where they stood in the file does not count.
    bool operator==(const Settings& other) const {
        return fullscreen == other.fullscreen && windowWidth == other.windowWidth &&
               windowHeight == other.windowHeight && muted == other.muted && musicVolume == other.musicVolume &&
               effectsVolume == other.effectsVolume && controls == other.controls;
    }
};

constexpr int SETTINGS_VOLUME_STEP = 10;  // what - and = change both volumes by
constexpr int SETTINGS_MIN_WINDOW_WIDTH = 256;
constexpr int SETTINGS_MIN_WINDOW_HEIGHT = 192;
constexpr int SETTINGS_MAX_WINDOW_SIDE = 16384;

// What reading a settings text found.
struct SettingsReport {
    bool garbage = false;  // not a settings text at all: every value stays at its default
    int ignored = 0;       // lines skipped: unknown keys, values out of range, unreadable lines
    std::string first;     // the first problem, for the log: "line N: ..."
};

// Reads `key = value` lines over the defaults. A UTF-8 byte-order mark is skipped; blank
// lines and lines starting with # or ; are skipped; an unknown key, a value out of range, a
// line that is not `key = value` or holds a NUL byte is skipped alone, and every other line
// is used. The text is garbage (the defaults) when it is over 64 KiB, or when it has lines
// it cannot read and not one `key = value` line (a picture saved under the name, say).
Settings ParseSettings(const char* text, size_t length, SettingsReport* report);
// A whole new file for these settings, with a comment or two.
std::string FormatSettings(const Settings& settings);
// The keys whose values differ from `before` to `after`, each with its new value as written.
std::map<std::string, std::string> ChangedKeys(const Settings& before, const Settings& after);
// The text with every readable line of a changed key rewritten as `key = value` and the
// keys it does not hold appended; every other byte (comments, unknown keys, unreadable lines,
// the byte-order mark, CRLF line ends) stays.
std::string UpdateSettingsText(const std::string& text, const std::map<std::string, std::string>& changes);

// $XDG_CONFIG_HOME/zorva/settings.ini when that is an absolute path, else
// $HOME/.config/zorva/settings.ini; empty when neither is set (nothing is kept then).
std::string SettingsPath(const char* xdgConfigHome, const char* home);

using SettingsRead = SmallFileRead;
// Reads the file without waiting on it, and only a regular file: a FIFO, a device or a
// folder is NOT_A_FILE, a file the player may not read is UNREADABLE. Of a file over 64 KiB
// only the first 64 KiB and a byte are read: enough for ParseSettings to refuse it.
SettingsRead ReadSettingsText(const std::string& path, std::string* text, std::string* why);

// Reads the file; a missing, unreadable or garbage file gives the defaults. `logLine` is
// set to the one line the log should get about it (empty when all was well).
Settings LoadSettingsFile(const std::string& path, std::string* logLine);

// The settings of this run. The program's entry point binds the file (Load) before the
// engine starts; everything that changes a setting goes through Change, which writes this
// run's changes to the file at once when it is bound.
class SettingsStore {
public:
    // Reads the file at path and binds it for writing; removes temporaries that a crash left
    // beside it. The log line about a bad file waits for the log to be opened (TakeLogLine).
    void Load(const std::string& path);
    // Reads the file's values and never writes it: Change then only changes the values here.
    void LoadReadOnly(const std::string& path);
    const Settings& Values() const { return values; }
    // Takes the new values; when a file is bound and they differ, writes the keys that
    // changed. False only when the bound file could not be written (Problem says why); the
    // changes then wait for the next write.
    bool Change(const Settings& changed);
    // Writes the changes of this run that are not in the file yet (a write that failed);
    // true when none wait or no file is bound. The file is read again first and only this
    // run's changes are applied to it, so another game's changes in between are kept. A file
    // that cannot be read at all is moved aside to NAME.bad first, with one line in the log.
    bool Save();
    bool Bound() const { return writable; }
    // The line about the file read at Load, once; empty when none is due.
    std::string TakeLogLine();
    // Why the last write failed, for the log; empty after a write that succeeded.
    const std::string& Problem() const { return problem; }

private:
    void Read(const std::string& path);
    bool MoveAside(const std::string& target, const std::string& why);

    Settings values;
    std::string path;                            // the file read; empty: the settings are the run's only
    bool writable = false;                       // Change writes the file
    std::map<std::string, std::string> pending;  // this run's changes not yet in the file
    std::string logLine;
    std::string problem;
};

// The store of this process (made on first use).
SettingsStore& UserSettings();

// Sound (sound.cpp): a volume in percent of full amplitude as the mixer's hundredths of a
// decibel (0 is silence), and the settings' mute and volumes given to the mixer's music and
// effects groups. Any time, before or after the sound device opens.
int32_t PercentToHundredths(int percent);
void ApplySoundSettings(const Settings& settings);
