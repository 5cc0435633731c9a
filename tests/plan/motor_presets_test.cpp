// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "plan/motor_presets.h"
#include "temp_folder.h"

namespace {

// The presets offered for the motor are the calculator's Motor menu: each
// action of that menu with a non-zero Tag, in menu order, read from the
// window's form.
TEST(MotorPresets, TheCalculatorsMenuPresetsWithASpeed) {
    const std::string form = plan_test::ReadText(TOVREL_MAIN_FORM_UI);
    ASSERT_FALSE(form.empty()) << TOVREL_MAIN_FORM_UI;

    const std::size_t menu = form.find("<widget class=\"QMenu\" name=\"Motor1\">");
    ASSERT_NE(menu, std::string::npos);
    const std::string menuText = form.substr(menu, form.find("</widget>", menu) - menu);
    std::vector<std::pair<std::string, int>> expected;
    const std::regex entry(R"re(<addaction name="(\w+)"/>)re");
    for (std::sregex_iterator it(menuText.begin(), menuText.end(), entry), end; it != end; ++it) {
        const std::string name = (*it)[1];
        const std::size_t action = form.find("<action name=\"" + name + "\">");
        if (action == std::string::npos) continue;  // a submenu or separator
        const std::string actionText = form.substr(action, form.find("</action>", action) - action);
        static const std::regex captionPattern(R"re(<string notr="true">([^<]*)</string>)re");
        static const std::regex tagPattern(R"re(name="Tag"[^>]*>\s*<number>(\d+)</number>)re");
        std::smatch caption;
        std::smatch tag;
        if (!std::regex_search(actionText, caption, captionPattern)) continue;
        if (!std::regex_search(actionText, tag, tagPattern)) continue;
        if (std::stoi(tag[1]) != 0) expected.emplace_back(caption[1], std::stoi(tag[1]));
    }
    ASSERT_FALSE(expected.empty());

    std::vector<std::pair<std::string, int>> presets;
    for (const tovrel::plan::MotorPreset& preset : tovrel::plan::kMotorPresets) {
        presets.emplace_back(std::string(preset.caption), preset.topRpm);
    }
    EXPECT_EQ(presets, expected);
}

}  // namespace
