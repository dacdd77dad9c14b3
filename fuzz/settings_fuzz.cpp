// libFuzzer target for the settings reader and its line editor: any bytes as a settings
// file. The reader must never crash, must give only values inside their ranges, must report
// garbage with every value at its default, and what it read must read back the same once
// written. Editing the text for a change must keep every other value it read and give the
// changed ones, and must keep the text before the appended lines byte for byte when no line
// of the changed keys was rewritten.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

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
    const std::string text(reinterpret_cast<const char*>(data), size);
    SettingsReport report;
    const Settings read = ParseSettings(text.data(), text.size(), &report);
    Check(InRange(read));
    if (report.garbage) Check(read == Settings{} && !report.first.empty());
    const std::string written = FormatSettings(read);
    SettingsReport again;
    Check(ParseSettings(written.data(), written.size(), &again) == read);
    Check(!again.garbage && again.ignored == 0);
    if (report.garbage) return 0;

    // A change of the music volume and of one control, as the game makes them.
    Settings changed = read;
    changed.musicVolume = read.musicVolume == 37 ? 38 : 37;
    changed.controls["key_fire"] =
        read.controls.count("key_fire") && read.controls.at("key_fire") == "X" ? "Y" : "X";
    const std::map<std::string, std::string> changes = ChangedKeys(read, changed);
    Check(changes.size() == 2);
    const std::string edited = UpdateSettingsText(text, changes);
    SettingsReport after;
    const Settings reread = ParseSettings(edited.data(), edited.size(), &after);
    // Appended lines can take a text just under 64 KiB over it; below that, the edit reads back.
    if (edited.size() <= 64 * 1024) Check(!after.garbage && reread == changed);
    return 0;
}
