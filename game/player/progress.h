// The player's progress, kept between runs: which missions were cleared, the best time of a
// clear and the fewest units lost in one. One `[MISSION]` section per mission in
// $XDG_DATA_HOME/zorva/progress.ini (else ~/.local/share/zorva/progress.ini):
//
//     [Training]
//     cleared = true
//     best_time_s = 83.4
//     fewest_lost = 0
//
// The file is replaced whole (written beside it and renamed) each time a win improves it. A
// file that cannot be read is renamed progress.ini.bad (never deleted) and a fresh one begun.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct MissionProgress {
    bool cleared = false;
    int32_t bestTenths = -1;  // best clear time in tenths of a second; -1 when none is known
    int32_t fewestLost = -1;  // fewest units lost in a clear; -1 when none is known

    bool operator==(const MissionProgress&) const = default;
};

using ProgressTable = std::map<std::string, MissionProgress>;

// Reads a progress text. False, with `problem` saying where ("line 3: ..."), when the text is
// not a progress file: a line that is neither a section, a `key = value` line, a comment nor
// blank; a key outside any section; a NUL byte; more than 64 KiB. Unknown keys and values
// out of range are passed over.
bool ParseProgress(const std::string& text, ProgressTable* table, std::string* problem);
std::string FormatProgress(const ProgressTable& table);
// The record after a clear in `tenths` with `lost` units lost: the best of both.
MissionProgress AfterWin(MissionProgress record, int32_t tenths, int32_t lost);
// The file's path for this process's environment; empty when no data folder can be told.
std::string ProgressPath();

class ProgressStore {
public:
    // Reads the file (missing: nothing cleared yet). An unreadable one is set aside as
    // path.bad and a fresh file written; the log gets one line about it.
    void Load(const std::string& path);
    // The mission's record, or null when it was never cleared.
    const MissionProgress* Find(const std::string& mission) const;
    // Notes a win and writes the file when the record changed. False when it could not be
    // written (the log says so); the record is kept for this run either way.
    bool RecordWin(const std::string& mission, int32_t tenths, int32_t lost);
    const ProgressTable& Table() const { return table; }

private:
    std::string path;  // empty: nothing is kept beyond this run
    ProgressTable table;
};

// The progress of this process (made on first use).
ProgressStore& GameProgress();
