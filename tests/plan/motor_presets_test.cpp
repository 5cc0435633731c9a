// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plan/motor_presets.h"
#include "tests/plan/temp_folder.h"

namespace {

// The text between `open` and the next `close` at or after `from`, or empty.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close, std::size_t from = 0) {
    const std::size_t start = text.find(open, from);
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::string_view::npos) return {};
    return text.substr(start + open.size(), end - start - open.size());
}

// The presets offered for the motor are the calculator's Motor menu: each
// action of that menu with a non-zero Tag, in menu order, read from the
// window's form.
TEST(MotorPresets, TheCalculatorsMenuPresetsWithASpeed) {
    const std::string form = plan_test::ReadText(TOVREL_MAIN_FORM_UI);
    ASSERT_FALSE(form.empty()) << TOVREL_MAIN_FORM_UI;

    std::string_view menu = Between(form, "<widget class=\"QMenu\" name=\"Motor1\">", "</widget>");
    ASSERT_FALSE(menu.empty());
    std::vector<std::pair<std::string, int>> expected;
    for (std::string_view name; !(name = Between(menu, "<addaction name=\"", "\"/>")).empty();) {
        menu.remove_prefix(menu.find(name) + name.size());
        const std::string_view action = Between(form, "<action name=\"" + std::string(name) + "\">", "</action>");
        const std::string_view caption = Between(action, "<string notr=\"true\">", "</string>");
        const std::size_t tagAt = action.find("<property name=\"Tag\"");
        if (action.empty() || caption.empty() || tagAt == std::string_view::npos) continue;  // a separator
        const int tag = std::stoi(std::string(Between(action, "<number>", "</number>", tagAt)));
        if (tag != 0) expected.emplace_back(caption, tag);
    }
    ASSERT_FALSE(expected.empty());

    std::vector<std::pair<std::string, int>> presets;
    for (const tovrel::plan::MotorPreset& preset : tovrel::plan::kMotorPresets) {
        presets.emplace_back(std::string(preset.caption), preset.topRpm);
    }
    EXPECT_EQ(presets, expected);
}

}  // namespace
