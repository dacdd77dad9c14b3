// Atomic replacement of a small file.
#include "engine/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/file.h"

namespace {

// How many links are followed before the path counts as a loop (as the kernel does).
constexpr int MOST_LINKS = 40;
constexpr size_t TEMPORARY_SUFFIX = 6;  // the XXXXXX of mkstemp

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

bool Fail(std::string* problem, const std::string& what, int error) {
    if (problem != nullptr) *problem = what + ": " + std::strerror(error);
    return false;
}

// The permissions a new file gets: 0600 less what the umask takes away.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0600 & ~mask;
}

bool IsTemporaryName(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 1 + TEMPORARY_SUFFIX || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

std::string LinkTarget(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= MOST_LINKS; ++followed) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        char target[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
        if (length <= 0) return current;
        const std::string next(target, static_cast<size_t>(length));
        // A relative link is relative to the folder that holds it.
        const size_t slash = current.rfind('/');
        current = next[0] == '/' || slash == std::string::npos ? next : current.substr(0, slash + 1) + next;
    }
    return "";
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* problem) {
    if (path.empty()) return Fail(problem, "no file named", ENOENT);
    const std::string target = LinkTarget(path);
    if (target.empty()) return Fail(problem, path, ELOOP);
    const std::filesystem::path place(target);
    std::error_code error;
    if (place.has_parent_path()) std::filesystem::create_directories(place.parent_path(), error);
    // An existing file keeps its permissions; a new one is the owner's alone.
    struct stat old;
    const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    // The temporary file sits beside the target, so the rename never crosses file systems.
    std::string temporary = target + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return Fail(problem, "cannot create " + temporary, errno);
    bool written = fchmod(descriptor, mode) == 0 && WriteAll(descriptor, text);
    // On the disk before the rename: after a crash the old file or the whole new one is there.
    written = written && fsync(descriptor) == 0;
    int cause = errno;
    if (close(descriptor) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        return Fail(problem, "cannot write " + temporary, cause);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        cause = errno;
        std::remove(temporary.c_str());
        return Fail(problem, "cannot replace " + target, cause);
    }
    return true;
}

SmallFileRead ReadSmallFile(const std::string& path, size_t limit, std::string* text, std::string* why) {
    text->clear();
    why->clear();
    const char* kind = nullptr;
    const int descriptor = OpenRegularFile(path.c_str(), O_RDONLY, &kind);
    if (descriptor < 0) {
        if (kind != nullptr) {
            *why = kind;
            return SmallFileRead::NOT_A_FILE;
        }
        // Nothing there, nor the folder it would be in.
        if (errno == ENOENT || errno == ENOTDIR) return SmallFileRead::MISSING;
        *why = std::strerror(errno);
        return SmallFileRead::UNREADABLE;
    }
    // The size first: a huge (or sparse) file is never read whole.
    struct stat info;
    const size_t most = limit + 1;
    if (fstat(descriptor, &info) == 0 && info.st_size > 0)
        text->reserve(std::min(most, static_cast<size_t>(info.st_size)));
    char chunk[4096];
    while (text->size() < most) {
        const ssize_t got = read(descriptor, chunk, std::min(sizeof chunk, most - text->size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *why = std::strerror(errno);
            break;
        }
        if (got == 0) break;
        text->append(chunk, static_cast<size_t>(got));
    }
    close(descriptor);
    if (!why->empty()) {
        text->clear();
        return SmallFileRead::UNREADABLE;
    }
    return SmallFileRead::OK;
}

bool MoveAside(const std::string& path, std::string* aside, std::string* problem) {
    for (int number = 1; number <= MOST_ASIDE_NAMES; ++number) {
        const std::string name = path + ".bad" + (number == 1 ? "" : "-" + std::to_string(number));
        struct stat info;
        if (lstat(name.c_str(), &info) == 0) continue;
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0) {
            const int cause = errno;
            if (cause == EEXIST) continue;  // taken since the look
            if (cause != EINVAL && cause != ENOSYS) return Fail(problem, "cannot move " + path + " aside", cause);
            // A file system without the no-replace rename: a hard link never replaces either.
            if (link(path.c_str(), name.c_str()) != 0) {
                if (errno == EEXIST) continue;
                return Fail(problem, "cannot move " + path + " aside", errno);
            }
            if (unlink(path.c_str()) != 0) {
                const int failed = errno;
                unlink(name.c_str());
                return Fail(problem, "cannot move " + path + " aside", failed);
            }
        }
        *aside = name;
        return true;
    }
    if (problem != nullptr)
        *problem = "cannot move " + path + " aside: " + path + ".bad to .bad-" + std::to_string(MOST_ASIDE_NAMES) +
                   " are all taken";
    return false;
}

int RemoveStaleTemporaries(const std::string& path, int olderThanSeconds) {
    const std::string target = LinkTarget(path);
    if (target.empty()) return 0;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name, base)) continue;
        const std::string found = folder + "/" + name;
        struct stat info;
        if (lstat(found.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - info.st_mtime < olderThanSeconds) continue;
        if (unlink(found.c_str()) == 0) ++removed;
    }
    closedir(listing);
    return removed;
}
