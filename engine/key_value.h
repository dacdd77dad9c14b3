// The lines of the game's small text files (settings.ini, progress.ini): blanks at either end
// of a line, a key or a value do not count, and a line that begins with '#' or ';' is a
// comment. Each file decides for itself what else a line may be.
#pragma once

#include <string>

// The text without the spaces, tabs and carriage returns at either end.
std::string TrimBlanks(const std::string& text);
// Whether a trimmed line is blank or a comment.
bool IsBlankOrComment(const std::string& line);
// Splits a trimmed `key = value` line at its first '=' into the key and the value, both
// trimmed; false when there is no '=' or nothing before it.
bool SplitKeyValue(const std::string& line, std::string* key, std::string* value);
