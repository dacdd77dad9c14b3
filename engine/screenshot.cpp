// Screenshots: where they go, what they are called, and writing one without ever replacing
// another file.
#include "engine/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/file.h"
#include "engine/pixelformat.h"
#include "engine/png_writer.h"
#include "engine/user_folders.h"
#include "engine/winDX.h"

namespace {

bool IsAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

// The whole of a small text file, opened without waiting; empty when it is missing, is no
// regular file (a FIFO would block the game) or cannot be read.
std::string ReadSmallFile(const std::string& path) {
    constexpr size_t LARGEST = 64 * 1024;  // a user-dirs.dirs file is a dozen short lines
    const char* kind = nullptr;
    const int descriptor = OpenRegularFile(path.c_str(), O_RDONLY, &kind);
    if (descriptor < 0) return "";
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(chunk, static_cast<size_t>(got));
        if (text.size() > LARGEST) {
            text.clear();
            break;
        }
    }
    close(descriptor);
    return text;
}

// The shell's reading of a double-quoted value (quotes included in `quoted`) with $HOME or
// ${HOME} at its start, ending at / or at the end; empty when the shell would make it anything
// else (another expansion, an unquoted or unclosed value) or there is no home to put in.
std::string ShellValue(const std::string& quoted, const std::string& home) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return "";
    std::string inner = quoted.substr(1, quoted.size() - 2);
    std::string value;
    size_t at = 0;
    for (const char* name : {"${HOME}", "$HOME"}) {
        const size_t length = std::strlen(name);
        if (inner.compare(0, length, name) == 0 && (inner.size() == length || inner[length] == '/')) {
            if (home.empty()) return "";
            value = home;
            at = length;
            break;
        }
    }
    for (; at < inner.size(); ++at) {
        const char c = inner[at];
        if (c == '\\' && at + 1 < inner.size() && std::strchr("$`\"\\", inner[at + 1]) != nullptr) {
            value += inner[++at];
            continue;
        }
        // Any other expansion or an unescaped quote means something this reader does not do.
        if (c == '$' || c == '`' || c == '"') return "";
        value += c;
    }
    return value;
}

// Widens a channel of `width` bits to 8 by repeating its bits from the top.
uint8_t Widen(uint32_t value, int width) {
    if (width <= 0) return 0;
    if (width >= 8) return static_cast<uint8_t>(value >> (width - 8));
    uint32_t wide = 0;
    int filled = 0;
    while (filled < 8) {
        wide = (wide << width) | value;
        filled += width;
    }
    return static_cast<uint8_t>(wide >> (filled - 8));
}

// Writes all bytes to a new file that did not exist; false (and the file removed) on failure.
bool WriteNew(const std::string& path, const std::vector<uint8_t>& bytes, int* error) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        *error = errno;
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += static_cast<size_t>(wrote);
    }
    *error = done == bytes.size() ? 0 : (errno != 0 ? errno : EIO);
    if (close(descriptor) != 0 && *error == 0) *error = errno;
    if (*error == 0) return true;
    unlink(path.c_str());
    return false;
}

constexpr int MOST_NAMES_TRIED = 1000;

}  // namespace

std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=";
    std::string last;
    bool found = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, key.size(), key) != 0) continue;
        // As in the shell, a later assignment replaces an earlier one.
        const size_t valueEnd = line.find_last_not_of(" \t");
        last = line.substr(first + key.size(), valueEnd + 1 - first - key.size());
        found = true;
    }
    if (!found) return "";
    const std::string value = ShellValue(last, home);
    // A NUL cannot stand in a path: the folder would be cut short where the system reads it.
    if (value.find('\0') != std::string::npos) return "";
    return !value.empty() && value[0] == '/' ? value : "";
}

std::string PicturesFolder(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home) {
    if (IsAbsolute(xdgPicturesDir)) return xdgPicturesDir;
    const std::string homeFolder = home != nullptr ? home : "";
    const std::string config = UserFolder(xdgConfigHome, home, ".config");
    if (!config.empty()) {
        const std::string named =
            PicturesDirFromUserDirs(ReadSmallFile(config + "/user-dirs.dirs"), homeFolder);
        if (!named.empty()) return named;
    }
    return UserFolder(nullptr, home, "Pictures");
}

std::string ScreenshotFolder() {
    const std::string pictures =
        PicturesFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return pictures.empty() ? "" : pictures + "/Zorva";
}

std::string ScreenshotStem(const std::tm& when) {
    char stem[64];
    std::strftime(stem, sizeof stem, "zorva-%Y%m%d-%H%M%S", &when);
    return stem;
}

void FrameToRgb(const uint16_t* pixels, int rowLength, int width, int height, const PixelFormat& format,
                uint8_t* rgb) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(rowLength);
        for (int x = 0; x < width; ++x) {
            const uint32_t word = row[x];
            *rgb++ =
                Widen((word & static_cast<uint32_t>(format.redMask)) >> format.redShift, format.redWidth);
            *rgb++ = Widen((word & static_cast<uint32_t>(format.greenMask)) >> format.greenShift,
                           format.greenWidth);
            *rgb++ =
                Widen((word & static_cast<uint32_t>(format.blueMask)) >> format.blueShift, format.blueWidth);
        }
    }
}

bool SaveScreenshot(const uint16_t* pixels, int rowLength, int width, int height, const PixelFormat& format,
                    const std::string& folder, const std::string& stem, std::string* pathOrProblem) {
    if (pixels == nullptr || width < 1 || height < 1 || rowLength < width) {
        *pathOrProblem = "no picture to save";
        return false;
    }
    if (folder.empty()) {
        *pathOrProblem = "no pictures folder (HOME is not set)";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    FrameToRgb(pixels, rowLength, width, height, format, rgb.data());
    std::vector<uint8_t> png;
    if (!EncodePng(rgb.data(), width, height, 3, &png)) {
        *pathOrProblem = "the picture could not be encoded";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        *pathOrProblem = folder + ": the folder cannot be created: " + made.message();
        return false;
    }
    int error = 0;
    for (int number = 1; number <= MOST_NAMES_TRIED; ++number) {
        const std::string path =
            folder + "/" + stem + (number == 1 ? "" : "-" + std::to_string(number)) + ".png";
        if (WriteNew(path, png, &error)) {
            *pathOrProblem = path;
            return true;
        }
        if (error != EEXIST) {
            *pathOrProblem = path + ": " + std::strerror(error);
            return false;
        }
    }
    *pathOrProblem = folder + ": every name from " + stem + ".png to " + stem + "-" +
                     std::to_string(MOST_NAMES_TRIED) + ".png is taken";
    return false;
}

bool CaptureFrame(FrameCapture* capture) {
    if (Zorva.pixels == nullptr || Zorva.backSurface == nullptr) return false;
    const platform::SurfaceDescription back = Zorva.backSurface->Describe();
    if (back.width < 1 || back.height < 1 || Zorva.rowLength < back.width) return false;
    capture->width = back.width;
    capture->height = back.height;
    capture->format = pixelFormat;
    capture->pixels.resize(static_cast<size_t>(back.width) * static_cast<size_t>(back.height));
    for (int y = 0; y < back.height; ++y) {
        const uint16_t* row = Zorva.pixels + static_cast<size_t>(y) * static_cast<size_t>(Zorva.rowLength);
        std::copy(row, row + back.width, capture->pixels.begin() + static_cast<ptrdiff_t>(y) * back.width);
    }
    return true;
}

bool SaveScreenshot(const FrameCapture& frame, const std::string& folder, const std::string& stem,
                    std::string* pathOrProblem) {
    return SaveScreenshot(frame.pixels.empty() ? nullptr : frame.pixels.data(), frame.width, frame.width,
                          frame.height, frame.format, folder, stem, pathOrProblem);
}
