/*
 * Line-level helpers for the small key/value text files: trimming blanks, recognising blank and
 * comment lines, splitting a line at its first '=', and splitting a whole text into lines that
 * keep their exact line ends, so that a writer can rebuild the file byte for byte.
 */
#include "engine/key_value.h"

std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    // A last non-blank character exists once a first one does. For example, "  a b " gives first 2
    // and last 4, so substr(2, 3) = "a b".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool IsBlankOrComment(const std::string& line) { return line.empty() || line[0] == '#' || line[0] == ';'; }

bool SplitKeyValue(const std::string& line, std::string* key, std::string* value) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    *key = TrimBlanks(line.substr(0, equals));
    if (key->empty()) return false;
    *value = TrimBlanks(line.substr(equals + 1));
    return true;
}

bool HasByteOrderMark(const std::string& text) { return text.rfind(BYTE_ORDER_MARK, 0) == 0; }

std::vector<TextLine> SplitLines(const std::string& text) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        size_t bodyEnd = newline;
        // A '\r' just before the '\n' belongs to the end, so "x\r\n" splits into body "x" and end
        // "\r\n". The bodyEnd > start test keeps an empty line from looking back into the line
        // before it.
        if (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
        lines.push_back({text.substr(start, bodyEnd - start), text.substr(bodyEnd, newline + 1 - bodyEnd)});
        start = newline + 1;
    }
    return lines;
}

std::string LineEndOf(const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines)
        if (line.end == "\r\n") return "\r\n";
    return "\n";
}
