// Replacing a small file whole, so that a crash leaves either the old file or the new one:
// the text goes to a temporary file beside it, is flushed to the disk, and is renamed over
// the old one. Settings and progress are kept this way. A symbolic link is written through
// to the file it leads to (the link stays), an existing file keeps its permissions and a
// new one is readable and writable by its owner only (0600 under the umask).
#pragma once

#include <string>

// The file that path leads to once every symbolic link on its last part is followed (the
// target need not exist yet); path itself when it is no link. Empty for a loop of links.
std::string LinkTarget(const std::string& path);

// Writes text to path (through its links) via `TARGET.XXXXXX` and a rename, creating the
// folder when missing. False when any step failed, with *problem (when given) saying which
// and why; the temporary file is removed then and the old file is intact.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* problem = nullptr);

// Removes the temporary files of WriteFileAtomically that a crash left beside path
// (`NAME.XXXXXX`: six letters or digits, regular files) once they are olderThanSeconds old:
// younger ones may still be another running game's write. Returns how many went.
int RemoveStaleTemporaries(const std::string& path, int olderThanSeconds);
