#include "engine/key_value.h"

std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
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
