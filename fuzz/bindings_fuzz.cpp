// libFuzzer target for key names and the control lines of settings.ini: any bytes as a
// settings file. A key name read back from a code must give that code again; the key and
// button bindings the lines make must leave every action a key of its own that the game
// does not keep for itself, and two different buttons; the pad settings must stay in range.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "engine/settings.h"
#include "game/input/key_bindings.h"
#include "game/input/pad_input.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Every line's value as a key name.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const uint32_t code = keys::KeyFromName(text.substr(start, end - start));
        if (code != keys::KEY_NONE) Check(keys::KeyFromName(keys::KeyName(code)) == code);
        start = end + 1;
    }
    SettingsReport report;
    const Settings settings = ParseSettings(text.data(), text.size(), &report);
    std::vector<std::string> problems;
    const KeyBindings bound = BindingsFrom(settings.controls, &problems, &settings.controlLines);
    std::set<uint32_t> seen;
    for (int action = 0; action < ACTION_COUNT; ++action) {
        Check(!keys::KeyName(bound.keys[action]).empty());
        Check(ReservedKeyReason(static_cast<KeyAction>(action), bound.keys[action]) == nullptr);
        Check(seen.insert(bound.keys[action]).second);
    }
    Check(bound.buttons[BUTTON_FIRE] != bound.buttons[BUTTON_DODGE]);
    const PadSettings pad = ReadPadSettings(settings.controls);
    Check(pad.deadzone >= 0 && pad.deadzone <= 99);
    return 0;
}
