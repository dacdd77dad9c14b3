// libFuzzer target for the progress reader and writer: any bytes as a progress file. The
// reader must never crash; what it read must read back the same once written whole; and a
// win merged into the text (under a mission name taken from the input, any bytes) must give
// a text the reader takes, holding the records merged, with the lines of the other missions
// kept.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "game/player/progress.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line names the mission won (a folder's name when it has no NUL); the rest is the file.
    const size_t newline = input.find('\n');
    const std::string name = newline == std::string::npos ? std::string() : input.substr(0, newline);
    const std::string text = newline == std::string::npos ? input : input.substr(newline + 1);
    ProgressTable read;
    std::string problem;
    if (!ParseProgress(text, &read, &problem)) {
        Check(!problem.empty());
        return 0;
    }
    ProgressTable again;
    Check(ParseProgress(FormatProgress(read), &again, &problem));
    Check(again == read);

    const std::string key = name.find('\0') == std::string::npos && name.find('/') == std::string::npos && !name.empty()
                                ? FolderMissionKey(name)
                                : std::string("Training");
    ProgressTable merged = read;
    merged[key] = AfterWin(merged[key], static_cast<int32_t>(size % 5000), static_cast<int32_t>(size % 7));
    const std::string updated = UpdateProgressText(text, merged, {key}, {});
    if (updated.size() > PROGRESS_LARGEST_TEXT) return 0;  // the store writes the records alone then
    Check(ParseProgress(updated, &again, &problem));
    Check(again == merged);
    return 0;
}
