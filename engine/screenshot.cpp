// Screenshots: where they go, what they are called, and writing one without ever replacing
// another file.
#include "engine/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/pixelformat.h"
#include "engine/png_writer.h"
#include "engine/user_folders.h"

namespace {

bool IsAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: `XDG_PICTURES_DIR="$HOME/..."` or
// an absolute path in quotes. Empty when the file or the line is missing or unusable.
std::string PicturesLine(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return "";
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return "";
            value = home + value.substr(5);
        }
        return value.empty() || value[0] != '/' ? "" : value;
    }
    return "";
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

std::string PicturesFolder(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home) {
    if (IsAbsolute(xdgPicturesDir)) return xdgPicturesDir;
    const std::string homeFolder = home != nullptr ? home : "";
    const std::string config = UserFolder(xdgConfigHome, home, ".config");
    if (!config.empty()) {
        const std::string named = PicturesLine(config + "/user-dirs.dirs", homeFolder);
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
    int error = 0;
    for (int number = 1; number <= MOST_NAMES_TRIED; ++number) {
        const std::string path =
            folder + "/" + stem + (number == 1 ? "" : "-" + std::to_string(number)) + ".png";
        if (WriteNew(path, png, &error)) {
            *pathOrProblem = path;
            return true;
        }
        if (error != EEXIST) break;
    }
    *pathOrProblem = folder + ": " + std::strerror(error);
    return false;
}
