// The line reader the three map file readers share: whitespace tokens converted the way atoi
// and atof convert them, line skips, whole-line picture names, the line of every value, the
// problems found on the way (one per line), and the checks every file gets at its start (the
// text encoding) and at its end (nothing but blank lines after the last record).
// Only the map readers (map_tiles, map_agents, map_vision) include it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/world/map_loader.h"

namespace map_reading {

// printf into a std::string (the problem texts are short). The format is always a literal
// written here: the game library is built to refuse any other (text read from a file never
// becomes a format).
std::string Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// atoi on one token: optional sign, then digits up to the first other character; no digits
// give 0. Values beyond 32 bits stop at the int32 limits (where atoi has no defined result),
// so the range checks still see them as too large.
int32_t TokenToInt(std::string_view token);

// atof on one token. A value beyond the float range becomes an infinity (which the checks
// refuse) instead of an undefined conversion.
float TokenToFloat(std::string_view token);

// The text of one map file with a reading position and the line it lies on. A UTF-8
// byte-order mark at the start is passed over: editors write it, and it holds no value.
class MapText {
public:
    explicit MapText(std::string_view text);

    // The next whitespace-separated token and the line it starts on; false at the end.
    bool Token(std::string_view* token, int32_t* tokenLine);

    // Discards everything up to and including the next line end: a whole line at the start
    // of one, else the rest of the current line.
    void SkipLine();

    // The rest of the current line without its line end and without the blanks, tabs and CR
    // that end it (nobody sees them, and editors leave them); false when nothing is left.
    bool WholeLine(std::string_view* content, int32_t* contentLine);

    // Whether the text from the reading position on holds a non-blank character, and its line.
    bool MoreAfter(int32_t* line) const;

    // The line of the file's last character: where a reader looking for more ends up.
    int32_t LastLine() const;

    // Whether the raw text looks like UTF-16: a UTF-16 byte-order mark, or a NUL among the
    // first two bytes (the zero half of a character of plain text written 16 bits wide).
    static bool LooksLikeUtf16(std::string_view text);

private:
    std::string_view text;
    size_t pos = 0;
    int32_t line = 1;
};

// The reading of one file: values with their lines, and the problems found.
class Reader {
public:
    Reader(std::string_view text, const char* path, std::vector<MapProblem>* problems, bool collectAll);

    // False, with the problem recorded, when the file cannot be read as plain text at all.
    bool CheckEncoding();

    // Each reads one value; at the end of the text it records "the file ends before" what
    // was wanted and returns false. `what` is the finished text, or a function that gives it:
    // it is only made when the text has ended.
    template <typename What>
    bool Int(int32_t* value, int32_t* line, const What& what) {
        std::string_view token;
        if (!text.Token(&token, line)) return Ended(Text(what));
        *value = TokenToInt(token);
        return true;
    }
    template <typename What>
    bool Float(float* value, int32_t* line, const What& what) {
        std::string_view token;
        if (!text.Token(&token, line)) return Ended(Text(what));
        *value = TokenToFloat(token);
        return true;
    }
    template <typename What>
    bool Name(std::string_view* name, int32_t* line, const What& what) {
        if (!text.WholeLine(name, line)) return Ended(Text(what));
        return true;
    }
    void SkipLine() { text.SkipLine(); }

    // After the last record the counts call for, only blank lines may follow: anything else
    // is most likely a record a count left out. `hint` names the counts to look at.
    bool ExpectEnd(const char* hint);

    // Records a problem; true when the reading may go on to find more (the problem did not
    // put the reading out of step and every problem is wanted). Only the first problem of a
    // line is kept: what a line holds after a refused value is not judged again.
    bool Problem(int32_t line, std::string what);
    // Records a problem after which the rest of the file cannot be read in step.
    bool Stop(int32_t line, std::string what);
    bool Failed() const { return failed; }
    // Whether a problem was recorded on this line.
    bool Refused(int32_t line) const { return failed && line == lastProblemLine; }

private:
    static std::string Text(const char* what) { return what; }
    template <typename Describe>
    static std::string Text(const Describe& describe) {
        return describe();
    }
    bool Ended(const std::string& what);

    std::string_view raw;
    MapText text;
    const char* path;
    std::vector<MapProblem>* problems;
    bool collectAll;
    bool failed = false;
    int32_t lastProblemLine = 0;
};

// The first three numbers of the tiles and vision files: the grid's rows and columns, each
// checked against 1 … MAX_GRID_CELLS, and the count of types (`typesName` says what it counts;
// its range is the caller's to check). False, with the problem recorded, when one is missing
// or the grid size is refused.
struct GridSize {
    int32_t rows = 0, columns = 0, types = 0;
    int32_t rowsLine = 0, columnsLine = 0, typesLine = 0;
};
bool ReadGridSize(Reader& reader, const char* typesName, GridSize* size);

// Runs a file's reader over a text; the reader says whether it reached the end of what the
// file must hold. Hands the map over when the file was sound, and with collectAll also what
// was read of a broken one (for the checks that can still use it).
template <typename Map, typename Read>
bool ParseWith(std::string_view text, const char* path, std::vector<MapProblem>* problems, bool collectAll,
               Map* map, Read read) {
    Reader reader(text, path, problems, collectAll);
    Map data;
    data.complete = read(reader, data);
    if (!reader.Failed() || collectAll) *map = std::move(data);
    return !reader.Failed();
}

}  // namespace map_reading
