// The shared line reader of the map files, and the reading of a whole map file from disk.
#include "game/world/map_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/file.h"
#include "game/map/world.h"

namespace map_reading {

namespace {

// The six characters isspace accepts in the C locale, tested directly so the result does not
// depend on the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";

}  // namespace

std::string Say(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text at 511 characters and always ends it with a NUL.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

int32_t TokenToInt(std::string_view token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    int64_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        if (value <= INT32_MAX) value = value * 10 + (token[i] - '0');
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float TokenToFloat(std::string_view token) {
    // strtod needs a NUL-terminated string, and the view is not one, so the token is copied. A
    // token with no number gives 0.
    const std::string terminated(token);
    const double value = std::strtod(terminated.c_str(), nullptr);
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return static_cast<float>(value);
}

// --- MapText -------------------------------------------------------------------------------

MapText::MapText(std::string_view text) : text(text) {
    // Only the reading position moves past the mark, so line stays 1.
    if (text.substr(0, UTF8_MARK.size()) == UTF8_MARK) pos = UTF8_MARK.size();
}

bool MapText::Token(std::string_view* token, int32_t* tokenLine) {
    while (pos < text.size() && IsSpace(text[pos])) {
        // Line ends are counted while blanks are skipped, so a token's line is the one it starts
        // on.
        if (text[pos] == '\n') ++line;
        ++pos;
    }
    if (pos >= text.size()) return false;
    const size_t start = pos;
    while (pos < text.size() && !IsSpace(text[pos])) ++pos;
    *token = text.substr(start, pos - start);
    *tokenLine = line;
    return true;
}

void MapText::SkipLine() {
    while (pos < text.size() && text[pos] != '\n') ++pos;
    // With no line end left, the position stays at the end and the line count does not grow.
    if (pos < text.size()) {
        ++pos;
        ++line;
    }
}

bool MapText::WholeLine(std::string_view* content, int32_t* contentLine) {
    if (pos >= text.size()) return false;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view found = text.substr(pos, end - pos);
    // Only trailing blanks are trimmed; leading blanks stay part of the content.
    while (!found.empty() && (found.back() == '\r' || found.back() == ' ' || found.back() == '\t'))
        found.remove_suffix(1);
    *content = found;
    *contentLine = line;
    // Moving to the line end first lets SkipLine consume just the newline and count the line.
    pos = end;
    SkipLine();
    return true;
}

bool MapText::MoreAfter(int32_t* moreLine) const {
    // A local copy of the line count is used, so the reading position and line stay unchanged.
    int32_t at = line;
    for (size_t i = pos; i < text.size(); ++i) {
        if (text[i] == '\n')
            ++at;
        else if (!IsSpace(text[i])) {
            *moreLine = at;
            return true;
        }
    }
    return false;
}

int32_t MapText::LastLine() const {
    int32_t count = 1;
    // A newline that is the last character is not counted: "a\nb\n" gives 2, the line of 'b'.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\n') ++count;
    return count;
}

bool MapText::LooksLikeUtf16(std::string_view text) {
    if (text.size() < 2) return false;
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") return true;
    return text[0] == '\0' || text[1] == '\0';
}

// --- Reader --------------------------------------------------------------------------------

Reader::Reader(std::string_view text, const char* path, std::vector<MapProblem>* problems, bool collectAll)
    : raw(text), text(text), path(path), problems(problems), collectAll(collectAll) {}

bool Reader::CheckEncoding() {
    // The raw text is tested because the reading text may have moved past a byte-order mark.
    if (!MapText::LooksLikeUtf16(raw)) return true;
    return Stop(1, "the file is UTF-16; save it as plain text");
}

bool Reader::ExpectEnd(const char* hint) {
    int32_t line = 0;
    if (!text.MoreAfter(&line)) return true;
    return Problem(line, Say("there is more after the last record; %s", hint));
}

bool Reader::Problem(int32_t line, std::string what) {
    // Refused is asked before failed is set, so the first problem of a file is recorded even when
    // its line is 0.
    const bool lineRefused = Refused(line);
    failed = true;
    // A later problem on the same line still marks the reading as failed but is not listed.
    if (lineRefused) return collectAll;
    lastProblemLine = line;
    // With no list given, only the failed flag records the problem.
    if (problems != nullptr) problems->push_back(MapProblem{path, line, std::move(what), false});
    return collectAll;
}

bool Reader::Stop(int32_t line, std::string what) {
    // Whatever collectAll says, the reading stops.
    Problem(line, std::move(what));
    return false;
}

// An early end is reported at the file's last line, where a reader looking for more ends up.
bool Reader::Ended(const std::string& what) { return Stop(text.LastLine(), "the file ends before " + what); }

// All three numbers are read before any is checked, so a missing number is reported before a bad
// grid size.
bool ReadGridSize(Reader& reader, const char* typesName, GridSize* size) {
    if (!reader.Int(&size->rows, &size->rowsLine, "the row count") ||
        !reader.Int(&size->columns, &size->columnsLine, "the column count") ||
        !reader.Int(&size->types, &size->typesLine, typesName))
        return false;
    if (!InRange(size->rows, 1, MAX_GRID_CELLS))
        return reader.Stop(size->rowsLine, Say("row count %d is outside 1…%d", size->rows, MAX_GRID_CELLS));
    if (!InRange(size->columns, 1, MAX_GRID_CELLS))
        return reader.Stop(size->columnsLine,
                           Say("column count %d is outside 1…%d", size->columns, MAX_GRID_CELLS));
    return true;
}

}  // namespace map_reading

// --- MapProblem, files ------------------------------------------------------------------------

std::string MapProblem::Format() const {
    // Gives "path:line: text", with "warning: " before the text when it is a warning.
    return file + ":" + std::to_string(line) + ": " + (warning ? "warning: " : "") + text;
}

bool MapLoader::ReadFile(const char* path, std::string* text, std::vector<MapProblem>* problems) {
    auto fail = [&](const char* what) {
        problems->push_back(MapProblem{path, 0, what, false});
        return false;
    };
    // The check comes before opening because, on this system, a FIFO or device would open and
    // could block the read.
    if (!IsPlainFileOrMissing(path)) return fail("the path names a folder or a device, not a file");
    File file;
    if (file.Open(path, FILE_READ | FILE_RANDOM) != FILE_OK) return fail("cannot open the file");
    const long size = file.Size();
    if (size < 0) return fail("cannot read the file");
    // The size is checked before the buffer is allocated, so a huge file is never read into
    // memory.
    if (size > MAP_MAX_FILE_BYTES) return fail("the file is larger than 4 MiB");
    text->assign(static_cast<size_t>(size), '\0');
    // An empty file skips the read and gives an empty text.
    if (size > 0 && file.Read(static_cast<int>(size), text->data()) != FILE_OK)
        return fail("cannot read the file");
    return true;
}

bool MapLoader::IsPlainFileOrMissing(const char* path) {
    // A folder, a FIFO or a device opens as a stream on this system, but has no text to
    // read, or blocks the reader forever.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(HostPath(path), error);
    // A missing path passes here, so the attempt to open it reports it as "cannot open the file".
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}
