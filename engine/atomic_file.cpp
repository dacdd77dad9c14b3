// Atomic replacement of a small file.
#include "engine/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Writes all of text to the descriptor, retrying after interruptions.
bool WriteAll(int descriptor, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(descriptor, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    if (path.empty()) return false;
    const std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    // The temporary file sits beside the target, so the rename never crosses file systems.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    bool written = fchmod(descriptor, 0644) == 0 && WriteAll(descriptor, text);
    // On the disk before the rename: after a crash the old file or the whole new one is there.
    written = written && fsync(descriptor) == 0;
    written = close(descriptor) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}
