// The player's progress, kept between runs: which missions were cleared, the best time of a
// clear, the fewest units lost in one and when it was last cleared. One section per mission in
// $XDG_DATA_HOME/zorva/progress.ini (else ~/.local/share/zorva/progress.ini):
//
//     [Training]                       a shipped mission, by its name
//     cleared = true
//     best_time_s = 83.4
//     fewest_lost = 0
//     last_cleared = 1797500000        seconds since 1970
//
//     [missions/My%20first%0Amap]      a mission from a folder, by the folder's name
//
// A mission from a folder has its records under the prefix "missions/", which no shipped
// mission's name has, so a folder named like a shipped mission never shares its record. A
// section name is written with "%XX" for every byte that could break the line: control bytes,
// '%', '[', ']' and a blank at either end.
//
// A win is merged into the file as it is on disk just before the rename: the file is read
// again, only this run's wins go in (each the best of both), and every line the game does not
// own (comments, unknown keys) stays. A file that cannot be parsed is moved aside as
// progress.ini.bad (.bad-2 ...) and a fresh one begun; one the game may not open stays where
// it is and the progress of the run is kept in memory only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

struct MissionProgress {
    bool cleared = false;
    int32_t bestTenths = -1;   // best clear time in tenths of a second; -1 when none is known
    int32_t fewestLost = -1;   // fewest units lost in a clear; -1 when none is known
    int64_t lastCleared = 0;   // when it was last cleared, seconds since 1970; 0 when not known

    bool operator==(const MissionProgress&) const = default;
};

// By record key: a shipped mission's name, or FolderMissionKey(folder name).
using ProgressTable = std::map<std::string, MissionProgress>;

// The reader refuses a larger file, and the writer never writes one: with at most
// MOST_PROGRESS_RECORDS records of at most a folder name's length, the game's own file stays
// well below it however many missions are played.
constexpr size_t PROGRESS_LARGEST_TEXT = 1024 * 1024;
constexpr size_t MOST_PROGRESS_RECORDS = 1000;

// The record key of a mission played from a folder of this name.
std::string FolderMissionKey(const std::string& folderName);

// Reads a progress text (a UTF-8 byte-order mark is skipped, keys and values are read with
// case folded). False, with `problem` saying where ("line 3: ..."), when the text is not a
// progress file: a line that is neither a section, a `key = value` line, a comment nor
// blank; a key outside any section; a NUL byte; more than PROGRESS_LARGEST_TEXT bytes.
// Unknown keys and values out of range are passed over.
bool ParseProgress(const std::string& text, ProgressTable* table, std::string* problem);
// A whole new file holding the table's cleared records.
std::string FormatProgress(const ProgressTable& table);
// The text with the records of `changed` keys rewritten from the table (their lines the game
// owns replaced, in their first section, or a section appended when the text has none) and
// the sections of `dropped` keys removed; every other line stays byte for byte. The text
// must be one ParseProgress reads.
std::string UpdateProgressText(const std::string& text, const ProgressTable& table,
                               const std::set<std::string>& changed, const std::set<std::string>& dropped);
// The best of two records of one mission: cleared when either is, each figure the better one.
MissionProgress BestOf(const MissionProgress& a, const MissionProgress& b);
// The record after a clear in `tenths` with `lost` units lost: the best of both.
MissionProgress AfterWin(MissionProgress record, int32_t tenths, int32_t lost);
// Leaves at most `most` records in the table, dropping those cleared longest ago (not known
// counts as longest ago) and never `keep`; returns the keys dropped.
std::set<std::string> DropOldest(ProgressTable* table, size_t most, const std::string& keep);
// The file's path for this process's environment; empty when no data folder can be told.
std::string ProgressPath();

class ProgressStore {
public:
    // Reads the file (missing: nothing cleared yet). A file that cannot be parsed is moved
    // aside and a fresh one written; one that cannot be opened (no permission, a FIFO) is
    // left alone and nothing is written this run. The log gets one line about either.
    void Load(const std::string& path);
    // The mission's record, or null when it was never cleared.
    const MissionProgress* Find(const std::string& key) const;
    // Notes a win and merges it into the file. False when it could not be kept (Problem says
    // why, the log too); the record is kept for this run either way.
    bool RecordWin(const std::string& key, int32_t tenths, int32_t lost);
    const ProgressTable& Table() const { return table; }
    // Why the last win could not be kept, for the log; empty when it was.
    const std::string& Problem() const { return problem; }
    // The same in a few words for the player ("Permission denied"); empty when it was kept.
    std::string Reason() const;

private:
    bool Save(const std::string& key);

    std::string path;           // the file; empty: nothing is kept beyond this run
    std::string notKept;        // why nothing is written this run (the file could not be opened)
    ProgressTable table;        // the file's records and this run's wins
    ProgressTable wins;         // this run's wins, merged into the file at each save
    std::string problem;
};

// The progress of this process (made on first use).
ProgressStore& GameProgress();
