// TIFF files: the reader of the engine's subset (uncompressed strips, chunky RGB or RGBA
// with 8-, 16- or 32-bit samples, grey and bilevel, either byte order) into 3-byte pixels
// plus an optional alpha plane, and the writer of one fixed 8-bit RGB layout.
#pragma once

#include <string>

#include "engine/file.h"

class Image;

enum TiffResult : int {
    TIFF_LOADED = 0,  // the image holds the file's first picture
    TIFF_FAILED = 1,  // a "TIF Load Error" box was shown; the image is unchanged
    TIFF_FATAL = 2,   // the line of a prescribed ending was printed; the caller ends the program
};

// The decoder on an open stream, positioned anywhere. Never ends the program: a layout the
// engine prescribes an ending for comes back as TIFF_FATAL. Every offset, count and row is
// checked against the stream's size; the image is only replaced when everything was read.
int DecodeTiff(File& file, const char* path, Image* image);

// DecodeTiff without a word: no box, no line, no ending. False with the problem in *problem
// (a failure the loud path ends the program on is a problem too). For checks that list.
bool DecodeTiffQuietly(File& file, const char* path, Image* image, std::string* problem);

// DecodeTiff, then the ending for TIFF_FATAL (EndProgram(-1)). True when the image was filled.
bool LoadTiffFrom(File& file, const char* path, Image* image);

// Opens path for reading and runs LoadTiffFrom. A missing file shows the not-found box and
// leaves the image unchanged.
bool LoadTiff(const char* path, Image* image);

// The "TIF Load Error" box for the file at path: "TIF Load Error: PATH: PROBLEM.\n".
void ShowTiffLoadError(const char* path, const char* problem);

// Writes the image's 3-byte pixels (format bit 32) as an 8-bit RGB file in one strip with
// a fixed 204-byte header. False, writing nothing, for an image without such pixels.
bool SaveTiff(const char* path, const Image* image);
