// What each physical key gives the system under the layouts of a key map: letters of the active
// layout, Latin letters of another layout where the active one has none, arrows and modifiers.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <xkbcommon/xkbcommon.h>

#include "platform/Events.h"
#include "platform/x11/XkbKeyboard.h"

namespace tarno::x11 {
namespace {

using namespace tarno::xkb;

using Keymap = std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)>;

// A key map as `setxkbmap -layout LAYOUT -variant VARIANT` makes it on a PC keyboard.
Keymap keymapOf(const char* layout, const char* variant = "") {
    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES),
                                                                 xkb_context_unref);
    const xkb_rule_names names{"evdev", "pc105", layout, variant, ""};
    return Keymap(context ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr,
                  xkb_keymap_unref);
}

// A physical key by its XKB name, and the code it must give.
struct KeyCase {
    const char* key;
    std::int64_t code;
};

constexpr std::int64_t Unmapped = UnmappedKeyCode;

// The keys whose meaning no layout changes: arrows and modifiers.
const std::vector<KeyCase> fixedKeys = {
    {"LEFT", KeyCode::LeftArrow},
    {"RGHT", KeyCode::RightArrow},
    {"UP", KeyCode::UpArrow},
    {"DOWN", KeyCode::DownArrow},
    {"LWIN", KeyCode::Command},
    {"RWIN", KeyCode::RightCommand},
    {"LCTL", KeyCode::Control},
    {"RCTL", KeyCode::RightControl},
    {"LALT", KeyCode::Option},
    {"LFSH", KeyCode::Shift},
    {"RTSH", KeyCode::RightShift},
    {"CAPS", KeyCode::CapsLock},
    {"RALT", KeyCode::RightOption},
    // Keys the system has no code for stay unmapped, never a code it acts on.
    {"KPMU", Unmapped},
};

struct LayoutCase {
    const char* layout;
    const char* variant;
    xkb_layout_index_t group;  // the active one
    std::vector<KeyCase> keys;
};

// The US letters by place, as a Latin layout of that shape gives them.
const std::vector<KeyCase> usLetters = {
    {"AC01", KeyCode::A}, {"AC02", KeyCode::S}, {"AC03", KeyCode::D}, {"AD02", KeyCode::W},
    {"AD05", KeyCode::T}, {"AD01", KeyCode::Q}, {"AD03", KeyCode::E}, {"AB03", KeyCode::C},
    {"AB01", 6 /* Z */},  {"AD06", 16 /* Y */}, {"AE01", 18 /* 1 */}, {"AD11", 33 /* [ */},
};

// A layout of another script: letters by another layout of the map or, alone, by their place.
const std::vector<KeyCase> otherScriptKeys = {
    {"AC01", KeyCode::A}, {"AC02", KeyCode::S}, {"AC03", KeyCode::D}, {"AD02", KeyCode::W},
    {"AD05", KeyCode::T}, {"AD01", KeyCode::Q}, {"AD03", KeyCode::E}, {"AB03", KeyCode::C},
};
// Its own letters at places where the US keyboard has no letter stay unmapped.
std::vector<KeyCase> russianKeys() {
    std::vector<KeyCase> keys = otherScriptKeys;
    keys.insert(keys.end(), {{"AE01", 18 /* 1 */}, {"AD11", Unmapped /* Cyrillic ha */}});
    return keys;
}

// AZERTY: A and Q, Z and W trade places; the digits row gives symbols the system has no code for.
const std::vector<KeyCase> frenchKeys = {
    {"AD01", KeyCode::A}, {"AC01", KeyCode::Q}, {"AD02", 6 /* Z */},  {"AB01", KeyCode::W},
    {"AC02", KeyCode::S}, {"AC03", KeyCode::D}, {"AD05", KeyCode::T}, {"AD03", KeyCode::E},
    {"AB03", KeyCode::C}, {"AC10", 46 /* M */}, {"AB07", 43 /* , */}, {"AE01", Unmapped /* & */},
};

const LayoutCase layouts[] = {
    {"us", "", 0, usLetters},
    {"ru", "", 0, russianKeys()},
    {"us,ru", "", 0, usLetters},
    {"us,ru", "", 1, russianKeys()},
    // Scripts without letter case, and a Latin layout of another shape beside a non-Latin one.
    {"il", "", 0, otherScriptKeys},
    {"gr", "", 0, otherScriptKeys},
    {"ara", "", 0, otherScriptKeys},
    {"ua", "", 0, otherScriptKeys},
    {"fr,ru", "", 1, {{"AD01", KeyCode::A}, {"AC01", KeyCode::Q}, {"AB01", KeyCode::W}}},
    {"us,il", "", 1, otherScriptKeys},
    {"de",
     "",
     0,
     {{"AC01", KeyCode::A},
      {"AD06", 6 /* Z */},
      {"AB01", 16 /* Y */},
      {"AD05", KeyCode::T},
      {"AD02", KeyCode::W},
      {"AD01", KeyCode::Q},
      {"AB03", KeyCode::C},
      {"AD11", Unmapped /* ü */}}},
    {"fr", "", 0, frenchKeys},
    {"us,de,fr", ",,", 2, frenchKeys},
    // A key with punctuation in a Latin layout keeps it, whatever the other layouts have there.
    {"us,us", "dvorak,", 0, {{"AD01", 39 /* ' */}, {"AB02", KeyCode::Q}, {"AB01", 41 /* ; */}}},
    {"us,de,fr", ",,", 1, {{"AD06", 6 /* Z */}, {"AB01", 16 /* Y */}, {"AC01", KeyCode::A}}},
    {"us",
     "dvorak",
     0,
     {{"AC01", KeyCode::A},
      {"AC02", 31 /* O */},
      {"AC03", KeyCode::E},
      {"AC06", KeyCode::D},
      {"AC08", KeyCode::T},
      {"AC10", KeyCode::S},
      {"AD08", KeyCode::C},
      {"AB02", KeyCode::Q},
      {"AB08", KeyCode::W},
      {"AD02", 43 /* , */},
      {"AD05", 16 /* Y */}}},
};

std::string describe(const LayoutCase& c) {
    return std::string(c.layout) + (*c.variant ? std::string("(") + c.variant + ")" : "") + " group " +
           std::to_string(c.group + 1);
}

TEST(KeymapTest, EachPhysicalKeyGivesTheCodeOfItsLayout) {
    for (const LayoutCase& c : layouts) {
        Keymap keymap = keymapOf(c.layout, c.variant);
        ASSERT_TRUE(keymap) << "no key map for " << describe(c) << " (is xkb-data installed?)";
        ASSERT_GT(xkb_keymap_num_layouts(keymap.get()), c.group) << describe(c);
        std::vector<KeyCase> keys = c.keys;
        keys.insert(keys.end(), fixedKeys.begin(), fixedKeys.end());
        for (const KeyCase& key : keys) {
            const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap.get(), key.key);
            ASSERT_NE(keycode, XKB_KEYCODE_INVALID) << key.key;
            EXPECT_EQ(keyMeaning(keymap.get(), c.group, keycode).code, key.code) << describe(c) << ", key " << key.key;
        }
    }
}

TEST(KeymapTest, ModifierKeysHoldTheirFlagsAndOtherKeysNone) {
    const struct {
        const char* key;
        std::uint64_t flag;
    } cases[] = {
        {"LWIN", ModifierFlag::Command},
        {"RWIN", ModifierFlag::Command},
        {"LCTL", ModifierFlag::Control},
        {"RCTL", ModifierFlag::Control},
        {"LALT", ModifierFlag::Option},
        {"RALT", ModifierFlag::Option},
        {"LFSH", ModifierFlag::Shift},
        {"RTSH", ModifierFlag::Shift},
        {"CAPS", ModifierFlag::CapsLock},
        {"AC01", 0},
        {"LEFT", 0},
        {"KPMU", 0},
    };
    for (const char* layout : {"us", "ru", "de"}) {
        Keymap keymap = keymapOf(layout);
        ASSERT_TRUE(keymap) << layout;
        for (const auto& c : cases) {
            const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap.get(), c.key);
            EXPECT_EQ(keyMeaning(keymap.get(), 0, keycode).modifierFlag, c.flag) << layout << ", key " << c.key;
        }
    }
}

TEST(KeymapTest, KeysOutsideTheMapAreUnmapped) {
    Keymap keymap = keymapOf("us,ru");
    ASSERT_TRUE(keymap);
    const KeyMeaning unmapped{};
    EXPECT_EQ(unmapped.code, Unmapped);
    for (xkb_keycode_t keycode : {xkb_keycode_t(0), xkb_keymap_max_keycode(keymap.get()) + 1})
        for (xkb_layout_index_t group : {0u, 1u, 5u})
            EXPECT_EQ(keyMeaning(keymap.get(), group, keycode), unmapped) << keycode << " in group " << group;
    EXPECT_EQ(keyMeaning(nullptr, 0, 38), unmapped) << "no key map at all";
}

TEST(KeymapTest, TheX11DesktopNamesTheModifierKeysInWords) {
    const struct {
        std::uint16_t code;
        const char* name;
    } cases[] = {
        {KeyCode::Command, "Super"}, {KeyCode::Shift, "Shift"}, {KeyCode::Option, "Alt"}, {KeyCode::Control, "Ctrl"},
        {KeyCode::Function, "Fn"},   {KeyCode::CapsLock, ""},   {KeyCode::A, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(modifierKeyName(c.code), c.name) << c.code;
    EXPECT_STREQ(ModifierKeyJoiner, "+");
}

}  // namespace
}  // namespace tarno::x11
