// libFuzzer target for the user-dirs.dirs reader: any bytes as the file. The pictures folder
// it gives is empty or an absolute path, and never holds a NUL byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/screenshot.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = PicturesDirFromUserDirs(text, "/home/player");
    Check(folder.empty() || folder[0] == '/');
    Check(folder.find('\0') == std::string::npos);
    return 0;
}
