// Screenshots: the frame on the back surface as a PNG file in the player's pictures folder,
// Zorva/zorva-YYYYMMDD-HHMMSS.png, with -2, -3 ... when that name is taken.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/pixelformat.h"

// The pictures folder: xdgPicturesDir when it is an absolute path; else the
// XDG_PICTURES_DIR line of the user-dirs.dirs file in xdgConfigHome (absolute) or
// home/.config; else home/Pictures. Empty when none of them can be told (no home).
// user-dirs.dirs is read as the shell reads it: the last XDG_PICTURES_DIR line counts,
// CRLF line ends are fine, the value is quoted, $HOME or ${HOME} at its start (followed by
// / or nothing) is the home folder, and \$ \" \\ \` stand for the character. A value the
// shell would not give as an absolute path, or a file that is not a regular file (a FIFO
// is never waited on), leaves home/Pictures.
std::string PicturesFolder(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home);
// The XDG_PICTURES_DIR value of a user-dirs.dirs text, as above; empty when it has none
// that is an absolute path.
std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home);
// PicturesFolder for this process's environment, with Zorva/ inside it.
std::string ScreenshotFolder();
// "zorva-YYYYMMDD-HHMMSS" for the local time `when`.
std::string ScreenshotStem(const std::tm& when);

// A 16-bit frame as 8-bit RGB rows: each channel's bits widened by repeating them, so the
// darkest and brightest values stay 0 and 255.
void FrameToRgb(const uint16_t* pixels, int rowLength, int width, int height, const PixelFormat& format,
                uint8_t* rgb);

// Writes the frame into folder (made when missing) as stem.png, stem-2.png, ... whichever is
// free first; never overwrites a file. True and the path written, or false and why (the
// folder's creation failed and how, or every name up to stem-1000.png is taken).
bool SaveScreenshot(const uint16_t* pixels, int rowLength, int width, int height, const PixelFormat& format,
                    const std::string& folder, const std::string& stem, std::string* pathOrProblem);

// A copy of the frame as the engine has drawn it, in the display's pixel format.
struct FrameCapture {
    std::vector<uint16_t> pixels;  // width × height words, row after row
    int width = 0;
    int height = 0;
    PixelFormat format{};
};
// Copies the frame on Zorva's locked back surface (call it between LockBackBuffer and
// UnlockBackBuffer, once the frame is drawn). False when no surface is locked.
bool CaptureFrame(FrameCapture* capture);
// SaveScreenshot of a captured frame.
bool SaveScreenshot(const FrameCapture& frame, const std::string& folder, const std::string& stem,
                    std::string* pathOrProblem);
