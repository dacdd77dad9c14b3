// Reading, improving and keeping the player's progress file.
#include "game/player/progress.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/atomic_file.h"
#include "engine/debuglog.h"
#include "engine/key_value.h"
#include "engine/user_folders.h"

namespace {

// A hundred hours in tenths is 100 × 3600 × 10 = 3,600,000. ReadTenths refuses more than 360,000
// whole seconds, so whole × 10 + tenth stays well inside int32_t.
constexpr int32_t LONGEST_TENTHS = 100 * 3600 * 10;  // a hundred hours: beyond any real clear
// FolderMissionKey puts this before a folder's name and Describe strips it for the log, so folder
// "Caves" has the key "missions/Caves".
constexpr char FOLDER_PREFIX[] = "missions/";
// A temporary file this old beside the progress is a crash's leftover, not a write going on.
constexpr int STALE_TEMPORARY_SECONDS = 60;

// Only ASCII A–Z are lowered, so "Cleared" and "CLEARED" match while every other byte, UTF-8
// included, is compared as it is.
std::string Folded(const std::string& text) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Digits only, at most `most` of them.
template <typename Number>
bool ReadCount(const std::string& text, size_t most, Number* out) {
    // Text that is empty, longer than `most`, or holds a sign, blank or point is refused. The
    // length cap keeps the sum inside Number: callers pass 9 digits for int32_t and 12 for
    // int64_t.
    if (text.empty() || text.size() > most || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    Number number = 0;
    // Digits are accumulated left to right: "083" goes 0, 8, 83.
    for (char c : text) number = number * 10 + (c - '0');
    *out = number;
    return true;
}

// Seconds as digits with at most one decimal, e.g. "83" or "83.4", in tenths.
bool ReadTenths(const std::string& text, int32_t* out) {
    // When there is no point this is npos, and substr(0, npos) below takes the whole text as the
    // seconds.
    const size_t point = text.find('.');
    int32_t whole = 0, tenth = 0;
    if (!ReadCount(text.substr(0, point), 9, &whole)) return false;
    // A point must be followed by exactly one digit: "83.4" gives whole 83 and tenth 4, stored as
    // 834, while "83." and "83.45" are refused.
    if (point != std::string::npos && !ReadCount(text.substr(point + 1), 1, &tenth)) return false;
    if (whole > LONGEST_TENTHS / 10) return false;
    *out = whole * 10 + tenth;
    return true;
}

// The keys the game writes in a mission's section; every other key is the player's.
bool IsOwnedKey(const std::string& key) {
    // Folding matches ApplyValue's reading, so "Best_Time_S" is still the game's key when lines
    // are rewritten.
    const std::string folded = Folded(key);
    return folded == "cleared" || folded == "best_time_s" || folded == "fewest_lost" || folded == "last_cleared";
}

// The case is chosen by the folded key. A value that does not read leaves the field as it was, and
// an unknown key matches no branch, so neither fails the parse. A later line with the same key
// overwrites an earlier one.
void ApplyValue(const std::string& key, const std::string& value, MissionProgress* record) {
    const std::string name = Folded(key);
    int32_t number = 0;
    int64_t when = 0;
    if (name == "cleared")
        record->cleared = Folded(value) == "true";
    else if (name == "best_time_s" && ReadTenths(value, &number))
        record->bestTenths = number;
    else if (name == "fewest_lost" && ReadCount(value, 9, &number))
        record->fewestLost = number;
    else if (name == "last_cleared" && ReadCount(value, 12, &when))
        record->lastCleared = when;
}

// The result always has one decimal: 834 gives "83.4" and 830 gives "83.0". OwnedLines passes only
// non-negative tenths.
std::string TenthsText(int32_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// A byte that would break a section line, or change its meaning, if written as it is.
bool NeedsEscape(unsigned char c, bool atEdge) {
    // Control bytes and DEL would split or mangle the line, and '%' would read back as an escape.
    // '[' and ']' frame the name, and a blank at either end would be lost to TrimBlanks. Bytes
    // from 0x80 up pass, so UTF-8 names stay readable.
    return c < 0x20 || c == 0x7F || c == '%' || c == '[' || c == ']' || (atEdge && c == ' ');
}

// Each escaped byte becomes '%' and two upper-case hex digits: a newline gives "%0A" and a leading
// blank "%20". Blanks inside the name stay as they are.
std::string EscapeName(const std::string& key) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (NeedsEscape(c, i == 0 || i + 1 == key.size())) {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// -1 for any other character, so UnescapeName leaves a '%' without two hex digits after it as it
// is.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" read back as its byte; a '%' not followed by two hex digits is itself.
std::string UnescapeName(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // The two digits must lie inside the name: a trailing "%4" or "%zz" is copied unchanged,
        // and "%0Amap" reads as a newline then "map". The i += 2 below skips the digits.
        if (name[i] == '%' && i + 2 < name.size() && HexValue(name[i + 1]) >= 0 && HexValue(name[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(name[i + 1]) * 16 + HexValue(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The record key a trimmed line names when it is a section line; false when it is none.
bool SectionKey(const std::string& line, std::string* key) {
    // Any trimmed line opening with '[' counts as a section line. One without a closing ']', or
    // with a blank name, yields an empty key, which ParseProgress refuses. The name is trimmed
    // inside the brackets before unescaping, so "[%20a]" names " a".
    if (line.empty() || line.front() != '[') return false;
    *key = line.size() >= 2 && line.back() == ']' ? UnescapeName(TrimBlanks(line.substr(1, line.size() - 2))) : "";
    return true;
}

// The lines a record's section holds that the game owns.
std::vector<std::string> OwnedLines(const MissionProgress& record) {
    // "cleared = true" always comes first, since only cleared records are written. Figures meaning
    // unknown (negative, or a time of 0) get no line.
    std::vector<std::string> lines = {"cleared = true"};
    if (record.bestTenths >= 0) lines.push_back("best_time_s = " + TenthsText(record.bestTenths));
    if (record.fewestLost >= 0) lines.push_back("fewest_lost = " + std::to_string(record.fewestLost));
    if (record.lastCleared > 0) lines.push_back("last_cleared = " + std::to_string(record.lastCleared));
    return lines;
}

std::string Describe(const std::string& key) {
    // rfind(prefix, 0) == 0 is a starts-with test, so "missions/Caves" reads as your mission
    // "Caves" and a shipped name is only quoted.
    return key.rfind(FOLDER_PREFIX, 0) == 0 ? "your mission \"" + key.substr(std::strlen(FOLDER_PREFIX)) + "\""
                                            : "\"" + key + "\"";
}

void Log(const std::string& line) { debugLog.Write(("Progress: " + line + "\n").c_str()); }

}  // namespace

std::string FolderMissionKey(const std::string& folderName) { return FOLDER_PREFIX + folderName; }

bool ParseProgress(const std::string& text, ProgressTable* table, std::string* problem) {
    // The table is emptied first; on a false return it may still hold the sections read before the
    // refused line.
    table->clear();
    if (text.size() > PROGRESS_LARGEST_TEXT) {
        *problem = "larger than " + std::to_string(PROGRESS_LARGEST_TEXT / 1024) + " KiB";
        return false;
    }
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
        *problem = "not a text file";
        return false;
    }
    const bool mark = HasByteOrderMark(text);
    MissionProgress* section = nullptr;
    // Blank and comment lines are counted too, so the number in a problem is the file's own line
    // number.
    int number = 0;
    for (const TextLine& raw : SplitLines(mark ? text.substr(BYTE_ORDER_MARK_LENGTH) : text)) {
        ++number;
        const std::string line = TrimBlanks(raw.body);
        if (IsBlankOrComment(line)) continue;
        std::string name;
        if (SectionKey(line, &name)) {
            if (name.empty()) {
                *problem = "line " + std::to_string(number) + ": not a [MISSION] line";
                return false;
            }
            // operator[] makes the record at its first header. A repeated header returns the same
            // record, so both sections' values merge and later lines win.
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
    std::string out =
        "# Zorva's progress, written by the game: the missions cleared, each with its best time\n"
        "# in seconds, the fewest units lost in a clear and when it was last cleared.\n";
    for (const auto& [key, record] : table) {
        // An empty key would be written as "[]", which ParseProgress refuses, so it is skipped
        // with the uncleared records.
        if (!record.cleared || key.empty()) continue;
        out += "\n[" + EscapeName(key) + "]\n";
        for (const std::string& line : OwnedLines(record)) out += line + "\n";
    }
    return out;
}

std::string UpdateProgressText(const std::string& text, const ProgressTable& table,
                               const std::set<std::string>& changed, const std::set<std::string>& dropped) {
    const bool mark = HasByteOrderMark(text);
    const std::vector<TextLine> lines = SplitLines(mark ? text.substr(BYTE_ORDER_MARK_LENGTH) : text);
    // This is the ending used for every line the game writes, and for a last line that had none.
    const std::string end = LineEndOf(lines);
    std::string out = mark ? BYTE_ORDER_MARK : "";
    // These keys already had their owned lines written, so a repeated header of the same key
    // receives only the player's lines.
    std::set<std::string> written;
    std::string current;  // the key of the section the line is in
    bool skipping = false;
    for (const TextLine& raw : lines) {
        const std::string line = TrimBlanks(raw.body);
        std::string key, value;
        if (SectionKey(line, &current)) {
            // A dropped key's header and every line up to the next header, comments included, are
            // left out.
            skipping = dropped.count(current) != 0;
            if (skipping) continue;
            out += raw.body + (raw.end.empty() ? end : raw.end);
            const auto record = table.find(current);
            // insert(...).second is true only at the key's first header, so the fresh values are
            // written once.
            if (changed.count(current) != 0 && record != table.end() && written.insert(current).second)
                for (const std::string& owned : OwnedLines(record->second)) out += owned + end;
            continue;
        }
        if (skipping) continue;
        // The owned lines of a changed record were written under its first section header.
        if (changed.count(current) != 0 && SplitKeyValue(line, &key, &value) && IsOwnedKey(key)) continue;
        out += raw.body + (raw.end.empty() ? end : raw.end);
    }
    // Changed keys that never had a header get a new section at the end, after an empty line. A
    // key missing from the table, not cleared, or empty gets none.
    for (const std::string& key : changed) {
        const auto record = table.find(key);
        if (written.count(key) != 0 || record == table.end() || !record->second.cleared || key.empty()) continue;
        out += end + "[" + EscapeName(key) + "]" + end;
        for (const std::string& owned : OwnedLines(record->second)) out += owned + end;
    }
    return out;
}

MissionProgress BestOf(const MissionProgress& a, const MissionProgress& b) {
    // -1 means unknown and loses to any known value; when both are known the smaller wins. So 834
    // against -1 gives 834, and 834 against 790 gives 790.
    const auto better = [](int32_t x, int32_t y) { return x < 0 ? y : y < 0 ? x : std::min(x, y); };
    MissionProgress best;
    best.cleared = a.cleared || b.cleared;
    best.bestTenths = better(a.bestTenths, b.bestTenths);
    best.fewestLost = better(a.fewestLost, b.fewestLost);
    best.lastCleared = std::max(a.lastCleared, b.lastCleared);
    return best;
}

MissionProgress AfterWin(MissionProgress record, int32_t tenths, int32_t lost) {
    // The clear comes with lastCleared 0, so BestOf keeps the record's time; RecordWin stamps the
    // present time afterwards.
    return BestOf(record, {true, tenths, lost, 0});
}

std::set<std::string> DropOldest(ProgressTable* table, size_t most, const std::string& keep) {
    std::set<std::string> dropped;
    if (table->size() <= most) return dropped;
    std::vector<std::pair<int64_t, std::string>> byAge;
    // `keep` is never a candidate. Sorting the (lastCleared, key) pairs puts unknown times (0)
    // first and breaks ties by key.
    for (const auto& [key, record] : *table)
        if (key != keep) byAge.emplace_back(record.lastCleared, key);
    std::sort(byAge.begin(), byAge.end());
    // With 1002 records and most 1000, the two oldest go. The loop also stops when the candidates
    // run out, so only `keep` may remain above the limit.
    for (size_t i = 0; i < byAge.size() && table->size() > most; ++i) {
        table->erase(byAge[i].second);
        dropped.insert(byAge[i].second);
    }
    return dropped;
}

std::string ProgressPath() {
    const std::string folder = DataFolder();
    // An empty path makes Load return at once, and RecordWin then keeps wins in memory only.
    return folder.empty() ? "" : folder + "/progress.ini";
}

void ProgressStore::Load(const std::string& progressPath) {
    // Every field is reset, so calling Load again starts from nothing.
    path = progressPath;
    notKept.clear();
    problem.clear();
    table.clear();
    wins.clear();
    if (path.empty()) return;
    // Temporaries older than a minute are an interrupted write's leftovers and are removed before
    // reading.
    RemoveStaleTemporaries(path, STALE_TEMPORARY_SECONDS);
    std::string text, why;
    switch (ReadSmallFile(path, PROGRESS_LARGEST_TEXT, &text, &why)) {
        case SmallFileRead::MISSING:
            return;  // nothing cleared yet
        case SmallFileRead::NOT_A_FILE:
        case SmallFileRead::UNREADABLE:
            // Not the game's to replace: it stays as it is, and this run's wins stay in memory.
            notKept = path + " cannot be opened (" + why + ")";
            Log(notKept + "; it is left as it is, and progress made in this run will not be kept.");
            return;
        case SmallFileRead::OK:
            break;
    }
    if (ParseProgress(text, &table, &why)) return;
    // Sections read before the refused line are discarded; the records start empty.
    table.clear();
    std::string aside, failed;
    const std::string target = LinkTarget(path);
    // An empty target counts as failing to move aside. notKept then stops every save this run, so
    // the unreadable file is never overwritten.
    if (target.empty() || !MoveAside(target, &aside, &failed)) {
        notKept = path + " cannot be read (" + why + ") nor moved aside (" + failed + ")";
        Log(notKept + "; progress made in this run will not be kept.");
        return;
    }
    // An empty table formats as the header comments alone, so a readable file takes the old one's
    // place.
    WriteFileAtomically(path, FormatProgress(table));
    Log(path + " cannot be read (" + why + "); it was kept as " + aside + " and a fresh one started.");
}

const MissionProgress* ProgressStore::Find(const std::string& key) const {
    const auto found = table.find(key);
    // A key that is absent and one whose record is not cleared both give null.
    return found == table.end() || !found->second.cleared ? nullptr : &found->second;
}

bool ProgressStore::RecordWin(const std::string& key, int32_t tenths, int32_t lost) {
    // The first win of a run starts from a default record. A run with 900 tenths and 2 lost, then
    // one with 850 and 3, keeps 850 and 2.
    MissionProgress won = AfterWin(wins[key], tenths, lost);
    won.lastCleared = static_cast<int64_t>(std::time(nullptr));
    wins[key] = won;
    // The table is updated before any write, so Find shows the win even when saving fails.
    table[key] = BestOf(table[key], won);
    problem.clear();
    if (path.empty()) return true;
    if (!notKept.empty()) {
        problem = notKept;
        return false;
    }
    if (Save(key)) return true;
    Log("cannot keep the win of " + Describe(key) + ": " + problem + ".");
    return false;
}

// Reads the file again and puts this run's wins into it: another game's wins in between stay.
bool ProgressStore::Save(const std::string& key) {
    std::string text, why;
    ProgressTable disk;
    // Reading again keeps wins another game saved since Load. A missing file leaves text and disk
    // empty and goes on.
    const SmallFileRead read = ReadSmallFile(path, PROGRESS_LARGEST_TEXT, &text, &why);
    if (read == SmallFileRead::NOT_A_FILE || read == SmallFileRead::UNREADABLE) {
        problem = path + " cannot be opened (" + why + ")";
        return false;
    }
    if (read == SmallFileRead::OK && !ParseProgress(text, &disk, &why)) {
        std::string aside;
        const std::string target = LinkTarget(path);
        // When moving aside fails, MoveAside's explanation becomes the problem and nothing is
        // written.
        if (target.empty() || !MoveAside(target, &aside, &problem)) return false;
        Log(path + " cannot be read (" + why + "); it was kept as " + aside + " and a fresh one started.");
        text.clear();
        disk.clear();
    }
    std::set<std::string> changed;
    // Every win of this run is merged, not only `key`, so one whose earlier save failed goes in
    // now.
    for (const auto& [won, record] : wins) {
        disk[won] = BestOf(disk[won], record);
        changed.insert(won);
    }
    const std::set<std::string> dropped = DropOldest(&disk, MOST_PROGRESS_RECORDS, key);
    for (const std::string& gone : dropped) {
        Log("more than " + std::to_string(MOST_PROGRESS_RECORDS) + " missions cleared: the record of " +
            Describe(gone) + ", cleared longest ago, is dropped.");
        // Dropped keys leave changed and wins, so their sections are removed and later saves do
        // not bring them back.
        changed.erase(gone);
        wins.erase(gone);
    }
    // Empty text (missing, moved aside or empty file) gets a whole new file; otherwise the
    // player's lines are kept.
    std::string updated = text.empty() ? FormatProgress(disk) : UpdateProgressText(text, disk, changed, dropped);
    ProgressTable check;
    // The result is parsed as the next Load will parse it, so the game never writes a file it
    // would refuse, one over PROGRESS_LARGEST_TEXT for instance.
    if (!ParseProgress(updated, &check, &why)) {
        // The player's own lines made it too large: the records alone are written.
        Log(path + " would be " + why + " with its other lines; only the records are kept.");
        updated = FormatProgress(disk);
        if (!ParseProgress(updated, &check, &why)) {
            problem = "the records would make a file the game cannot read (" + why + ")";
            return false;
        }
    }
    if (!WriteFileAtomically(path, updated, &problem)) return false;
    // Only after a successful write does the table take the disk's records, other games' wins
    // included and dropped records gone.
    table = disk;
    return true;
}

// The cause at the end of the problem: "... (Permission denied)" or "...: No space left on device".
std::string ProgressStore::Reason() const {
    // "x cannot be opened (Permission denied)" gives the words inside the last parentheses.
    // Otherwise it gives what follows the last ": ", or, with neither, the whole problem.
    if (problem.empty()) return "";
    if (problem.back() == ')') {
        const size_t open = problem.rfind('(');
        if (open != std::string::npos) return problem.substr(open + 1, problem.size() - open - 2);
    }
    const size_t colon = problem.rfind(": ");
    return colon == std::string::npos ? problem : problem.substr(colon + 2);
}

ProgressStore& GameProgress() {
    // The store is made on the first call and has an empty path until Load is called.
    static ProgressStore store;
    return store;
}
