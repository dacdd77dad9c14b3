// Reading and replacing the game's small files (settings, progress). Reading never waits
// and reads only a regular file, and never more than a limit. Replacing writes the whole
// text to a temporary file beside the old one, flushes it to the disk and renames it over
// the old one, so that a crash leaves either the old file or the new one. A file that
// cannot be read is moved aside under a name of its own, never over an earlier one. A symbolic link is written through
// to the file it leads to (the link stays), an existing file keeps its permissions and a
// new one is readable and writable by its owner only (0600 under the umask).
#pragma once

#include <cstddef>
#include <string>

// The file that path leads to once every symbolic link on its last part is followed (the
// target need not exist yet); path itself when it is no link. Empty for a loop of links.
std::string LinkTarget(const std::string& path);

enum class SmallFileRead {
    OK,          // *text holds the file
    MISSING,     // no file there, nor perhaps its folder
    NOT_A_FILE,  // a FIFO, a device or a folder stands there: *why says which
    UNREADABLE,  // a file that cannot be read (no permission, a read error): *why says why
};
// Reads path without waiting on it, and only a regular file. Of a file larger than `limit`
// bytes only limit + 1 are read (the size is checked before), enough for a reader to see
// that it is too large and cheap whatever the file's size.
SmallFileRead ReadSmallFile(const std::string& path, size_t limit, std::string* text, std::string* why);

// Moves path aside under the first free name of PATH.bad, PATH.bad-2, PATH.bad-3 ... up to
// PATH.bad-MOST_ASIDE_NAMES, with a rename that never replaces a file (an older file kept
// aside stays whatever happens between the look and the rename). True with *aside naming
// where it went; false with *problem saying why, the file untouched, when it cannot be moved
// or every name is taken.
constexpr int MOST_ASIDE_NAMES = 1000;
bool MoveAside(const std::string& path, std::string* aside, std::string* problem);

// Writes text to path (through its links) via `TARGET.XXXXXX` and a rename, creating the
// folder when missing. False when any step failed, with *problem (when given) saying which
// and why; the temporary file is removed then and the old file is intact.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* problem = nullptr);

// Removes the temporary files of WriteFileAtomically that a crash left beside path
// (`NAME.XXXXXX`: six letters or digits, regular files) once they are olderThanSeconds old:
// younger ones may still be another running game's write. Returns how many went.
int RemoveStaleTemporaries(const std::string& path, int olderThanSeconds);
