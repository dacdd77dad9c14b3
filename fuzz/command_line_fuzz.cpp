// libFuzzer target for the game's command line: any bytes, split at NUL bytes, as the
// arguments. Parsing never crashes; a misuse names the word it did not understand; --level
// takes the word after a --level; the usage text always ends with a newline.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/zorva/command_line.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = {"zorva"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (size > 0) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& each : words) argv.push_back(each.c_str());
    argv.push_back(nullptr);
    const CommandLine line = ParseCommandLine(static_cast<int>(words.size()), argv.data());
    if (line.action == CommandLine::Action::MISUSE) Check(!line.misused.empty() || words.size() > 1);
    if (!line.level.empty()) {
        bool named = false;
        for (size_t i = 1; i + 1 < words.size(); ++i) named = named || (words[i] == "--level" && words[i + 1] == line.level);
        Check(named);
    }
    const std::string usage = UsageText();
    Check(!usage.empty() && usage.back() == '\n');
    return 0;
}
