// Reading, improving and keeping the player's progress file.
#include "game/player/progress.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/atomic_file.h"
#include "engine/debuglog.h"
#include "engine/key_value.h"
#include "engine/user_folders.h"

namespace {

constexpr size_t LARGEST_TEXT = 64 * 1024;
constexpr int32_t LONGEST_TENTHS = 100 * 3600 * 10;  // a hundred hours: beyond any real clear

// Digits only, at most 9 of them.
bool ReadCount(const std::string& text, int32_t* out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *out = std::stoi(text);
    return true;
}

// Seconds as digits with at most one decimal, e.g. "83" or "83.4", in tenths.
bool ReadTenths(const std::string& text, int32_t* out) {
    const size_t point = text.find('.');
    int32_t whole = 0, tenth = 0;
    if (!ReadCount(text.substr(0, point), &whole)) return false;
    if (point != std::string::npos) {
        const std::string decimal = text.substr(point + 1);
        if (decimal.size() != 1 || !ReadCount(decimal, &tenth)) return false;
    }
    if (whole > LONGEST_TENTHS / 10) return false;
    *out = whole * 10 + tenth;
    return true;
}

void ApplyValue(const std::string& key, const std::string& value, MissionProgress* record) {
    int32_t number = 0;
    if (key == "cleared")
        record->cleared = value == "true";
    else if (key == "best_time_s" && ReadTenths(value, &number))
        record->bestTenths = number;
    else if (key == "fewest_lost" && ReadCount(value, &number))
        record->fewestLost = number;
}

std::string TenthsText(int32_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The whole file, or false when it cannot be read as a regular file of reasonable size.
bool ReadFile(const std::string& path, std::string* text, std::string* problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *problem = "cannot be opened";
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        *problem = "cannot be read";
        return false;
    }
    *text = all.str();
    return true;
}

// path.bad, or path.bad.2, .3 ... when an older one is there: a kept file is never replaced.
std::string FreeBadName(const std::string& path) {
    struct stat info;
    std::string name = path + ".bad";
    for (int n = 2; stat(name.c_str(), &info) == 0 && n < 1000; ++n)
        name = path + ".bad." + std::to_string(n);
    return name;
}

}  // namespace

bool ParseProgress(const std::string& text, ProgressTable* table, std::string* problem) {
    table->clear();
    if (text.size() > LARGEST_TEXT) {
        *problem = "larger than 64 KiB";
        return false;
    }
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
        *problem = "not a text file";
        return false;
    }
    std::istringstream lines(text);
    MissionProgress* section = nullptr;
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        const std::string line = TrimBlanks(raw);
        if (IsBlankOrComment(line)) continue;
        if (line.front() == '[') {
            const std::string name = line.back() == ']' ? TrimBlanks(line.substr(1, line.size() - 2)) : "";
            if (name.empty()) {
                *problem = "line " + std::to_string(number) + ": not a [MISSION] line";
                return false;
            }
            section = &(*table)[name];
            continue;
        }
        std::string key, value;
        if (!SplitKeyValue(line, &key, &value) || section == nullptr) {
            *problem =
                "line " + std::to_string(number) +
                (section == nullptr ? ": a value outside any [MISSION]" : ": not a `key = value` line");
            return false;
        }
        ApplyValue(key, value, section);
    }
    // A section that does not say the mission was cleared records nothing.
    for (auto entry = table->begin(); entry != table->end();)
        entry = entry->second.cleared ? std::next(entry) : table->erase(entry);
    return true;
}

std::string FormatProgress(const ProgressTable& table) {
    std::ostringstream out;
    out << "# Zorva's progress, written by the game: the missions cleared, each with its best time\n"
        << "# in seconds and the fewest units lost in a clear.\n";
    for (const auto& [mission, record] : table) {
        if (!record.cleared) continue;
        out << "\n[" << mission << "]\ncleared = true\n";
        if (record.bestTenths >= 0) out << "best_time_s = " << TenthsText(record.bestTenths) << "\n";
        if (record.fewestLost >= 0) out << "fewest_lost = " << record.fewestLost << "\n";
    }
    return out.str();
}

MissionProgress AfterWin(MissionProgress record, int32_t tenths, int32_t lost) {
    record.cleared = true;
    if (tenths >= 0 && (record.bestTenths < 0 || tenths < record.bestTenths)) record.bestTenths = tenths;
    if (lost >= 0 && (record.fewestLost < 0 || lost < record.fewestLost)) record.fewestLost = lost;
    return record;
}

std::string ProgressPath() {
    const std::string folder = DataFolder();
    return folder.empty() ? "" : folder + "/progress.ini";
}

void ProgressStore::Load(const std::string& progressPath) {
    path = progressPath;
    table.clear();
    if (path.empty()) return;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return;  // nothing cleared yet
    std::string text, problem;
    if (S_ISREG(info.st_mode) && ReadFile(path, &text, &problem) && ParseProgress(text, &table, &problem))
        return;
    table.clear();
    if (!S_ISREG(info.st_mode)) {
        // Not a file that can be set aside and replaced: keep this run's progress in memory.
        debugLog.Write(("Progress: " + path + " is not a regular file; progress is not kept.\n").c_str());
        path.clear();
        return;
    }
    const std::string kept = FreeBadName(path);
    if (std::rename(path.c_str(), kept.c_str()) != 0) {
        debugLog.Write(
            ("Progress: " + path + " cannot be read (" + problem + ") nor set aside; progress is not kept.\n")
                .c_str());
        path.clear();
        return;
    }
    WriteFileAtomically(path, FormatProgress(table));
    debugLog.Write(("Progress: " + path + " cannot be read (" + problem + "); it was kept as " + kept +
                    " and a fresh one started.\n")
                       .c_str());
}

const MissionProgress* ProgressStore::Find(const std::string& mission) const {
    const auto found = table.find(mission);
    return found == table.end() || !found->second.cleared ? nullptr : &found->second;
}

bool ProgressStore::RecordWin(const std::string& mission, int32_t tenths, int32_t lost) {
    const MissionProgress before = table.count(mission) != 0 ? table[mission] : MissionProgress{};
    const MissionProgress after = AfterWin(before, tenths, lost);
    table[mission] = after;
    if (after == before || path.empty()) return true;
    if (WriteFileAtomically(path, FormatProgress(table))) return true;
    debugLog.Write(("Progress: cannot write " + path + ".\n").c_str());
    return false;
}

ProgressStore& GameProgress() {
    static ProgressStore store;
    return store;
}
