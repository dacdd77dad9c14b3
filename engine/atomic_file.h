// Replacing a small file whole, so that a crash leaves either the old file or the new one:
// the text goes to a temporary file beside it, is flushed to the disk, and is renamed over
// the old one. Settings and progress are kept this way.
#pragma once

#include <string>

// Writes text to path through `path.XXXXXX` and a rename, creating the folder when missing.
// False when any step failed; the temporary file is removed then and the old file is intact.
bool WriteFileAtomically(const std::string& path, const std::string& text);
