// Reading, writing and keeping the player's settings file.
#include "engine/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/user_folders.h"

namespace {

constexpr size_t LARGEST_TEXT = 64 * 1024;  // far beyond any real settings file

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool ReadBool(const std::string& value, bool* out) {
    if (value == "true")
        *out = true;
    else if (value == "false")
        *out = false;
    else
        return false;
    return true;
}

// A decimal integer in [low, high], digits only.
bool ReadInt(const std::string& value, int low, int high, int* out) {
    if (value.empty() || value.size() > 9) return false;
    int number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) return false;
    *out = number;
    return true;
}

// The keys that name a control: they are kept as written, for the game to check.
bool IsControlKey(const std::string& key) {
    for (const char* prefix : {"key_", "button_", "pad_"})
        if (key.rfind(prefix, 0) == 0 && key.size() > std::char_traits<char>::length(prefix)) return true;
    return key == "rumble";
}

// Applies one key; false for an unknown key or a value it does not take.
bool ApplyKey(const std::string& key, const std::string& value, Settings* settings) {
    if (key == "fullscreen") return ReadBool(value, &settings->fullscreen);
    if (key == "muted") return ReadBool(value, &settings->muted);
    if (key == "window_width")
        return ReadInt(value, SETTINGS_MIN_WINDOW_WIDTH, SETTINGS_MAX_WINDOW_SIDE, &settings->windowWidth);
    if (key == "window_height")
        return ReadInt(value, SETTINGS_MIN_WINDOW_HEIGHT, SETTINGS_MAX_WINDOW_SIDE, &settings->windowHeight);
    if (key == "music_volume") return ReadInt(value, 0, 100, &settings->musicVolume);
    if (key == "effects_volume") return ReadInt(value, 0, 100, &settings->effectsVolume);
    if (IsControlKey(key)) {
        settings->controls[key] = value;
        return true;
    }
    return false;
}

std::string LinePrefix(int number) { return "line " + std::to_string(number) + ": "; }

}  // namespace

Settings ParseSettings(const char* text, size_t length, SettingsReport* report) {
    *report = SettingsReport{};
    Settings settings;
    auto garbage = [&](const std::string& why) {
        report->garbage = true;
        report->ignored = 0;
        report->first = why;
        return Settings{};
    };
    if (length > LARGEST_TEXT) return garbage("larger than 64 KiB");
    if (text == nullptr) length = 0;
    if (length > 0 && std::memchr(text, '\0', length) != nullptr) return garbage("not a text file");
    std::istringstream lines(std::string(text != nullptr ? text : "", length));
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? "" : Trim(line.substr(0, equals));
        if (key.empty() || key.find_first_of(" \t") != std::string::npos)
            return garbage(LinePrefix(number) + "not a `key = value` line");
        const std::string value = Trim(line.substr(equals + 1));
        if (ApplyKey(key, value, &settings)) continue;
        if (report->ignored++ == 0)
            report->first = LinePrefix(number) + "ignored `" + key + " = " + value + "`";
    }
    return settings;
}

std::string FormatSettings(const Settings& settings) {
    std::ostringstream out;
    out << "# Zorva's settings, written by the game; each line is `key = value`.\n"
        << "fullscreen = " << (settings.fullscreen ? "true" : "false") << "\n"
        << "window_width = " << settings.windowWidth << "\n"
        << "window_height = " << settings.windowHeight << "\n"
        << "muted = " << (settings.muted ? "true" : "false") << "\n"
        << "# Volumes in percent of full amplitude (0 to 100).\n"
        << "music_volume = " << settings.musicVolume << "\n"
        << "effects_volume = " << settings.effectsVolume << "\n";
    for (const auto& [key, value] : settings.controls) out << key << " = " << value << "\n";
    return out.str();
}

std::string SettingsPath(const char* xdgConfigHome, const char* home) {
    const std::string config = UserFolder(xdgConfigHome, home, ".config");
    return config.empty() ? "" : config + "/zorva/settings.ini";
}

Settings LoadSettingsFile(const std::string& path, std::string* logLine) {
    logLine->clear();
    struct stat info;
    std::ifstream in(path, std::ios::binary);
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !in) {
        *logLine = "Settings: cannot read " + path + ", using the defaults.\n";
        return Settings{};
    }
    std::string text;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > LARGEST_TEXT) break;
    }
    if (in.bad()) {
        *logLine = "Settings: cannot read " + path + ", using the defaults.\n";
        return Settings{};
    }
    SettingsReport report;
    Settings settings = ParseSettings(text.data(), text.size(), &report);
    if (report.garbage)
        *logLine =
            "Settings: " + path + " is not a settings file (" + report.first + "), using the defaults.\n";
    else if (report.ignored > 0)
        *logLine = "Settings: " + path + ": " + std::to_string(report.ignored) +
                   " line(s) ignored, the first " + report.first + ".\n";
    return settings;
}

bool SaveSettingsFile(const std::string& path, const Settings& settings) {
    return WriteFileAtomically(path, FormatSettings(settings));
}

void SettingsStore::Load(const std::string& settingsPath) {
    path = settingsPath;
    values = path.empty() ? Settings{} : LoadSettingsFile(path, &logLine);
}

void SettingsStore::LoadReadOnly(const std::string& settingsPath) {
    path.clear();
    values = LoadSettingsFile(settingsPath, &logLine);
}

bool SettingsStore::Change(const Settings& changed) {
    if (changed == values) return true;
    values = changed;
    return Save();
}

bool SettingsStore::Save() { return path.empty() || SaveSettingsFile(path, values); }

std::string SettingsStore::TakeLogLine() {
    std::string line;
    line.swap(logLine);
    return line;
}

SettingsStore& UserSettings() {
    static SettingsStore store;
    return store;
}
