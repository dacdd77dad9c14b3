// libFuzzer target for the settings reader: any bytes as a settings file. The reader must
// never crash, must give only values inside their ranges, must report garbage with every
// value at its default, and what it read must read back the same once written.
#include <cstdint>
#include <cstdlib>

#include "engine/settings.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool InRange(const Settings& s) {
    return s.windowWidth >= SETTINGS_MIN_WINDOW_WIDTH && s.windowWidth <= SETTINGS_MAX_WINDOW_SIDE &&
           s.windowHeight >= SETTINGS_MIN_WINDOW_HEIGHT && s.windowHeight <= SETTINGS_MAX_WINDOW_SIDE &&
           s.musicVolume >= 0 && s.musicVolume <= 100 && s.effectsVolume >= 0 && s.effectsVolume <= 100;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SettingsReport report;
    const Settings read = ParseSettings(reinterpret_cast<const char*>(data), size, &report);
    Check(InRange(read));
    if (report.garbage) Check(read == Settings{} && !report.first.empty());
    const std::string written = FormatSettings(read);
    SettingsReport again;
    Check(ParseSettings(written.data(), written.size(), &again) == read);
    Check(!again.garbage && again.ignored == 0);
    return 0;
}
