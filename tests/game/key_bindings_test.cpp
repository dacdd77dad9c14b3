// The player's keys against the game's own: no binding, from the Keys page or from lines of
// settings.ini, ever takes a key the game keeps for itself, gives one key to two actions or
// leaves an action without a key; where two lines claim one key the earlier line holds it.
#include "game/input/key_bindings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/keys.h"
#include "engine/settings.h"

namespace {

using namespace keys;

// Every action reachable: a key of its own that names a key and that the game does not keep
// for that action; the two buttons different.
void ExpectEveryActionReachable(const KeyBindings& bound, const std::string& context) {
    std::set<uint32_t> seen;
    for (int action = 0; action < ACTION_COUNT; ++action) {
        const uint32_t key = bound.keys[action];
        EXPECT_FALSE(KeyName(key).empty()) << context << ": " << KEY_ACTIONS[action].name;
        EXPECT_EQ(ReservedKeyReason(static_cast<KeyAction>(action), key), nullptr)
            << context << ": " << KEY_ACTIONS[action].name << " on " << KeyName(key);
        EXPECT_TRUE(seen.insert(key).second) << context << ": " << KeyName(key) << " twice";
    }
    EXPECT_NE(bound.buttons[BUTTON_FIRE], bound.buttons[BUTTON_DODGE]) << context;
}

// Every default key, the keys the game keeps, and a few nobody has.
std::vector<uint32_t> CandidateKeys() {
    std::vector<uint32_t> keys;
    const KeyBindings defaults = DefaultBindings();
    for (uint32_t key : defaults.keys) keys.push_back(key);
    for (uint32_t key : {uint32_t(KEY_ESCAPE), uint32_t(KEY_F5), uint32_t(KEY_L), uint32_t(KEY_F1 + 9),
                         uint32_t(KEY_ENTER), uint32_t('Q'), uint32_t(255)})
        keys.push_back(key);
    return keys;
}

Settings Parsed(const std::string& text) {
    SettingsReport report;
    return ParseSettings(text.data(), text.size(), &report);
}

std::string Setting(int action) { return std::string("key_") + KEY_ACTIONS[action].name; }

TEST(KeyBindingRules, TheGameKeepsEscapeF5AndLForPause) {
    for (int action = 0; action < ACTION_COUNT; ++action) {
        const auto kept = static_cast<KeyAction>(action);
        EXPECT_NE(ReservedKeyReason(kept, KEY_ESCAPE), nullptr);
        EXPECT_NE(ReservedKeyReason(kept, KEY_F5), nullptr);
        EXPECT_EQ(ReservedKeyReason(kept, KEY_L) != nullptr, action == ACTION_PAUSE) << KEY_ACTIONS[action].name;
        EXPECT_EQ(ReservedKeyReason(kept, 'Q'), nullptr);
    }
}

// The Keys page: every action, every candidate key, from the defaults and from a file that
// already moved keys about. A key the game keeps is refused with a reason and changes nothing;
// any other is taken, swapping with its holder.
TEST(KeyBindingRules, NoKeysPageBindingLeavesAnActionUnreachable) {
    const std::vector<std::string> starts = {"", "key_sight = W\nkey_pause = B\n", "key_mute = L\nkey_hold = P\n"};
    for (const std::string& start : starts)
        for (int action = 0; action < ACTION_COUNT; ++action)
            for (uint32_t key : CandidateKeys()) {
                const std::string context = "[" + start + "] " + KEY_ACTIONS[action].name + " <- " +
                                            std::to_string(key);
                Settings settings = Parsed(start);
                const Settings before = settings;
                std::string note;
                const bool refused = ReservedKeyReason(static_cast<KeyAction>(action), key) != nullptr;
                std::vector<std::string> problems;
                const KeyBindings was = BindingsFrom(settings.controls, &problems, &settings.controlLines);
                // The pause key cannot go to L, nor another action's key to pause in exchange for L.
                const bool blockedSwap = was.keys[action] == KEY_L && was.keys[ACTION_PAUSE] == key &&
                                         action != ACTION_PAUSE;
                EXPECT_EQ(BindKey(&settings, static_cast<KeyAction>(action), key, &note), !refused && !blockedSwap)
                    << context << ": " << note;
                const KeyBindings bound = BindingsFrom(settings.controls, &problems, &settings.controlLines);
                ExpectEveryActionReachable(bound, context);
                if (refused || blockedSwap) {
                    EXPECT_EQ(settings, before) << context;
                    EXPECT_NE(note.find(": "), std::string::npos) << context << ": says why: " << note;
                } else {
                    EXPECT_EQ(bound.keys[action], key) << context;
                }
            }
}

// settings.ini: two lines of two actions claim one key. The earlier line holds it, the later
// one is refused with a line in the log, and every action keeps a key of its own.
TEST(KeyBindingRules, NoLinesOfTheFileLeaveAnActionUnreachable) {
    for (int first = 0; first < ACTION_COUNT; ++first)
        for (int second = 0; second < ACTION_COUNT; ++second)
            for (uint32_t key : CandidateKeys()) {
                const std::string name = KeyName(key).empty() ? "Nothing" : KeyName(key);
                const std::string text = Setting(first) + " = " + name + "\n" + Setting(second) + " = " + name + "\n";
                const std::string context = text;
                const Settings settings = Parsed(text);
                std::vector<std::string> problems;
                const KeyBindings bound = BindingsFrom(settings.controls, &problems, &settings.controlLines);
                ExpectEveryActionReachable(bound, context);
                const bool firstTakes = ReservedKeyReason(static_cast<KeyAction>(first), key) == nullptr;
                if (firstTakes) {
                    EXPECT_EQ(bound.keys[first], key) << context;
                    if (second != first) {
                        EXPECT_NE(bound.keys[second], key) << context;
                        bool said = false;
                        for (const std::string& problem : problems)
                            said = said || problem.rfind(Setting(second) + " = " + name + ": ", 0) == 0;
                        EXPECT_TRUE(said) << context << ": the later line's loss is logged";
                    }
                } else {
                    EXPECT_FALSE(problems.empty()) << context;
                }
            }
}

// The order is the file's, not the names': the later line loses whichever action it names.
TEST(KeyBindingRules, TheEarlierLineOfTheFileHoldsTheKey) {
    for (const auto& [text, holder, loser] :
         std::vector<std::tuple<std::string, KeyAction, KeyAction>>{
             {"key_sight = V\nkey_shadows = V\n", ACTION_SIGHT, ACTION_SHADOWS},
             {"key_shadows = B\nkey_sight = B\n", ACTION_SHADOWS, ACTION_SIGHT},
             {"key_volume_up = W\nkey_move_up = W\n", ACTION_VOLUME_UP, ACTION_MOVE_UP}}) {
        const Settings settings = Parsed(text);
        std::vector<std::string> problems;
        const KeyBindings bound = BindingsFrom(settings.controls, &problems, &settings.controlLines);
        const uint32_t key = KeyFromName(settings.controls.at(Setting(holder)));
        EXPECT_EQ(bound.keys[holder], key) << text;
        EXPECT_NE(bound.keys[loser], key) << text;
        ExpectEveryActionReachable(bound, text);
    }
    // Every action on W: the first line holds it, each other one is refused.
    std::string all;
    for (int action = 0; action < ACTION_COUNT; ++action) all += Setting(action) + " = W\n";
    const Settings settings = Parsed(all);
    std::vector<std::string> problems;
    const KeyBindings bound = BindingsFrom(settings.controls, &problems, &settings.controlLines);
    EXPECT_EQ(bound.keys[ACTION_MOVE_UP], uint32_t('W'));
    EXPECT_EQ(problems.size(), size_t(ACTION_COUNT - 1));
    ExpectEveryActionReachable(bound, all);
}

// Buttons follow the same rule: the later line loses, the Keys page swaps.
TEST(KeyBindingRules, ButtonsFollowTheSameRule) {
    const Settings settings = Parsed("button_dodge = left\nbutton_fire = left\n");
    std::vector<std::string> problems;
    const KeyBindings bound = BindingsFrom(settings.controls, &problems, &settings.controlLines);
    EXPECT_EQ(bound.buttons[BUTTON_DODGE], MOUSE_LEFT);
    EXPECT_EQ(bound.buttons[BUTTON_FIRE], MOUSE_RIGHT) << "swapped when dodge took it; fire's own line lost";
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind("button_fire = left: an earlier line", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("button_dodge = left: Fire had it and now has right", 0), 0u) << problems[1];
}

}  // namespace
