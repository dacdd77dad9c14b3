// The lines of the game's small text files (settings.ini, progress.ini): blanks at either end
// of a line, a key or a value do not count, and a line that begins with '#' or ';' is a
// comment. Each file decides for itself what else a line may be.
#pragma once

#include <string>
#include <vector>

// The text without the spaces, tabs and carriage returns at either end.
std::string TrimBlanks(const std::string& text);
// Whether a trimmed line is blank or a comment.
bool IsBlankOrComment(const std::string& line);
// Splits a trimmed `key = value` line at its first '=' into the key and the value, both
// trimmed; false when there is no '=' or nothing before it.
bool SplitKeyValue(const std::string& line, std::string* key, std::string* value);

// A UTF-8 byte-order mark: skipped by the readers, kept by the writers that update a file.
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr size_t BYTE_ORDER_MARK_LENGTH = 3;
bool HasByteOrderMark(const std::string& text);

// One line of a text: its bytes without the line end, and the line end ("\n", "\r\n", or ""
// for a last line without one).
struct TextLine {
    std::string body;
    std::string end;
};
// Splits the text into lines keeping every byte: joining body + end gives the text back.
std::vector<TextLine> SplitLines(const std::string& text);
// "\r\n" when any line of the text ends so, else "\n": what lines added to it end with.
std::string LineEndOf(const std::vector<TextLine>& lines);
