// Screenshots: the frame on the back surface as a PNG file in the player's pictures folder,
// Zorva/zorva-YYYYMMDD-HHMMSS.png, with -2, -3 ... when that name is taken.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct PixelFormat;

// The pictures folder: xdgPicturesDir when it is an absolute path; else the
// XDG_PICTURES_DIR line of the user-dirs.dirs file in xdgConfigHome (absolute) or
// home/.config; else home/Pictures. Empty when none of them can be told (no home).
std::string PicturesFolder(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home);
// PicturesFolder for this process's environment, with Zorva/ inside it.
std::string ScreenshotFolder();
// "zorva-YYYYMMDD-HHMMSS" for the local time `when`.
std::string ScreenshotStem(const std::tm& when);

// A 16-bit frame as 8-bit RGB rows: each channel's bits widened by repeating them, so the
// darkest and brightest values stay 0 and 255.
void FrameToRgb(const uint16_t* pixels, int rowLength, int width, int height, const PixelFormat& format,
                uint8_t* rgb);

// Writes the frame into folder (made when missing) as stem.png, stem-2.png, ... whichever is
// free first; never overwrites a file. True and the path written, or false and why.
bool SaveScreenshot(const uint16_t* pixels, int rowLength, int width, int height, const PixelFormat& format,
                    const std::string& folder, const std::string& stem, std::string* pathOrProblem);
