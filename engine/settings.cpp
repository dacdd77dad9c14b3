// Reading, updating and keeping the player's settings file.
#include "engine/settings.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/atomic_file.h"
#include "engine/debuglog.h"
#include "engine/file.h"
#include "engine/key_value.h"
#include "engine/user_folders.h"

namespace {

constexpr size_t LARGEST_TEXT = 64 * 1024;  // far beyond any real settings file
// A temporary file this old beside the settings is a crash's leftover, not a write going on.
constexpr int STALE_TEMPORARY_SECONDS = 60;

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

enum class LineKind { SKIPPED, PAIR, UNREADABLE };

// What a line is: blank or a comment, `key = value` (key and value set), or neither (why set).
LineKind Classify(const std::string& body, std::string* key, std::string* value, std::string* why) {
    if (body.find('\0') != std::string::npos) {
        *why = "a NUL byte: not text";
        return LineKind::UNREADABLE;
    }
    const std::string line = TrimBlanks(body);
    if (IsBlankOrComment(line)) return LineKind::SKIPPED;
    if (!SplitKeyValue(line, key, value) || key->find_first_of(" \t") != std::string::npos) {
        *why = "not a `key = value` line";
        return LineKind::UNREADABLE;
    }
    return LineKind::PAIR;
}

const char* Bool(bool value) { return value ? "true" : "false"; }

// Every key of the settings with its value as the file writes it, in the file's order.
std::vector<std::pair<std::string, std::string>> Entries(const Settings& settings) {
    std::vector<std::pair<std::string, std::string>> entries = {
        {"fullscreen", Bool(settings.fullscreen)},
        {"window_width", std::to_string(settings.windowWidth)},
        {"window_height", std::to_string(settings.windowHeight)},
        {"muted", Bool(settings.muted)},
        {"music_volume", std::to_string(settings.musicVolume)},
        {"effects_volume", std::to_string(settings.effectsVolume)},
    };
    for (const auto& entry : settings.controls) entries.push_back(entry);
    return entries;
}

// A key's place in a whole file: the window, then the sound, then the controls by name.
int KeyRank(const std::string& key) {
    const char* const order[] = {"fullscreen", "window_width", "window_height",
                                 "muted",      "music_volume", "effects_volume"};
    for (int rank = 0; rank < static_cast<int>(std::size(order)); ++rank)
        if (key == order[rank]) return rank;
    return static_cast<int>(std::size(order));
}

}  // namespace

Settings ParseSettings(const char* text, size_t length, SettingsReport* report) {
    *report = SettingsReport{};
    auto garbage = [&](const std::string& why) {
        report->garbage = true;
        report->ignored = 0;
        report->first = why;
        return Settings{};
    };
    if (length > LARGEST_TEXT) return garbage("larger than 64 KiB");
    std::string all(text != nullptr ? text : "", text != nullptr ? length : 0);
    if (HasByteOrderMark(all)) all.erase(0, BYTE_ORDER_MARK_LENGTH);
    Settings settings;
    int number = 0, pairs = 0;
    std::string firstUnreadable;
    for (const TextLine& line : SplitLines(all)) {
        ++number;
        std::string key, value, why;
        const LineKind kind = Classify(line.body, &key, &value, &why);
        if (kind == LineKind::SKIPPED) continue;
        if (kind == LineKind::PAIR) {
            ++pairs;
            if (ApplyKey(key, value, &settings)) {
                if (IsControlKey(key)) settings.controlLines[key] = number;
                continue;
            }
            why = "ignored `" + key + " = " + value + "`";
        } else if (firstUnreadable.empty()) {
            firstUnreadable = LinePrefix(number) + why;
        }
        if (report->ignored++ == 0) report->first = LinePrefix(number) + why;
    }
    if (pairs == 0 && !firstUnreadable.empty()) return garbage(firstUnreadable);
    return settings;
}

std::string FormatSettings(const Settings& settings) {
    std::string out = "# Zorva's settings; each line is `key = value`. Volumes are percent (0 to 100).\n";
    for (const auto& [key, value] : Entries(settings)) out += key + " = " + value + "\n";
    return out;
}

std::map<std::string, std::string> ChangedKeys(const Settings& before, const Settings& after) {
    std::map<std::string, std::string> old;
    for (auto& entry : Entries(before)) old.insert(std::move(entry));
    std::map<std::string, std::string> changed;
    for (auto& [key, value] : Entries(after)) {
        const auto found = old.find(key);
        if (found == old.end() || found->second != value) changed[key] = value;
    }
    return changed;
}

std::string UpdateSettingsText(const std::string& text, const std::map<std::string, std::string>& changes) {
    const bool mark = HasByteOrderMark(text);
    std::vector<TextLine> lines = SplitLines(mark ? text.substr(BYTE_ORDER_MARK_LENGTH) : text);
    std::map<std::string, bool> found;
    for (TextLine& line : lines) {
        std::string key, value, why;
        if (Classify(line.body, &key, &value, &why) != LineKind::PAIR) continue;
        const auto change = changes.find(key);
        if (change == changes.end()) continue;
        // Only a line the reader used is the key's: one it skipped (a value out of range)
        // stays as the player wrote it, and the reader skips it again.
        Settings scratch;
        if (!ApplyKey(key, value, &scratch)) continue;
        line.body = key + " = " + change->second;
        found[key] = true;
    }
    const std::string end = LineEndOf(lines);
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = end;
    // Keys the file lacks go at its end, in the order a whole file has them.
    std::vector<std::pair<int, std::string>> missing;
    for (const auto& [key, value] : changes)
        if (!found[key]) missing.emplace_back(KeyRank(key), key);
    std::sort(missing.begin(), missing.end());
    for (const auto& [rank, key] : missing) lines.push_back({key + " = " + changes.at(key), end});
    std::string out = mark ? BYTE_ORDER_MARK : "";
    for (const TextLine& line : lines) out += line.body + line.end;
    return out;
}

std::string SettingsPath(const char* xdgConfigHome, const char* home) {
    const std::string config = UserFolder(xdgConfigHome, home, ".config");
    return config.empty() ? "" : config + "/zorva/settings.ini";
}

SettingsRead ReadSettingsText(const std::string& path, std::string* text, std::string* why) {
    return ReadSmallFile(path, LARGEST_TEXT, text, why);
}

Settings LoadSettingsFile(const std::string& path, std::string* logLine) {
    logLine->clear();
    std::string text, why;
    switch (ReadSettingsText(path, &text, &why)) {
        case SettingsRead::MISSING:
            *logLine = "Settings: " + path + " does not exist yet, using the defaults.\n";
            return Settings{};
        case SettingsRead::NOT_A_FILE:
            *logLine = "Settings: " + path + " is not a settings file (" + why + "), using the defaults.\n";
            return Settings{};
        case SettingsRead::UNREADABLE:
            *logLine = "Settings: cannot read " + path + " (" + why + "), using the defaults.\n";
            return Settings{};
        case SettingsRead::OK:
            break;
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

void SettingsStore::Read(const std::string& settingsPath) {
    path = settingsPath;
    pending.clear();
    problem.clear();
    logLine.clear();
    values = path.empty() ? Settings{} : LoadSettingsFile(path, &logLine);
}

void SettingsStore::Load(const std::string& settingsPath) {
    Read(settingsPath);
    writable = !path.empty();
    if (writable) RemoveStaleTemporaries(path, STALE_TEMPORARY_SECONDS);
}

void SettingsStore::LoadReadOnly(const std::string& settingsPath) {
    Read(settingsPath);
    writable = false;
}

bool SettingsStore::Change(const Settings& changed) {
    if (changed == values) return true;
    for (auto& [key, value] : ChangedKeys(values, changed)) pending[key] = value;
    values = changed;
    if (!writable) {
        pending.clear();
        return true;
    }
    return Save();
}

// Moves what cannot be read out of the way under a name of its own, never replacing an
// earlier one (MoveAside).
bool SettingsStore::MoveAside(const std::string& target, const std::string& why) {
    std::string aside;
    if (!::MoveAside(target, &aside, &problem)) return false;
    const std::string line = "Settings: " + target + " could not be read (" + why + "); it is kept as " + aside + ".\n";
    debugLog.Write(line.c_str(), "");
    return true;
}

bool SettingsStore::Save() {
    if (!writable || pending.empty()) return true;
    const std::string target = LinkTarget(path);
    if (target.empty()) {
        problem = "cannot write " + path + ": " + std::strerror(ELOOP);
        return false;
    }
    // Read again: another game may have written since, and only this run's changes go in.
    std::string text, why;
    SettingsRead read = ReadSettingsText(target, &text, &why);
    if (read == SettingsRead::OK) {
        SettingsReport report;
        ParseSettings(text.data(), text.size(), &report);
        if (report.garbage) {
            read = SettingsRead::UNREADABLE;
            why = "not a settings file: " + report.first;
        }
    }
    if (read == SettingsRead::NOT_A_FILE || read == SettingsRead::UNREADABLE) {
        if (!MoveAside(target, why)) return false;
        read = SettingsRead::MISSING;
    }
    // A file that is not there (or no longer) is written whole, with this run's values.
    const std::string updated =
        read == SettingsRead::OK ? UpdateSettingsText(text, pending) : FormatSettings(values);
    if (!WriteFileAtomically(target, updated, &problem)) return false;
    pending.clear();
    problem.clear();
    return true;
}

std::string SettingsStore::TakeLogLine() {
    std::string line;
    line.swap(logLine);
    return line;
}

SettingsStore& UserSettings() {
    static SettingsStore store;
    return store;
}
