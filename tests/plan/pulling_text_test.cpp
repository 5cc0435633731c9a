// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plan/pulling_text.h"

namespace {

using namespace tovrel::plan;

// Runs the stall torque reader and writer over fixed texts and values. The reader takes a number
// followed by a unit, with or without the raised dot and in either case, and gives nullopt for
// text of another form. One test passes the reader a decimal separator of its own. The last test
// feeds the writer's text back to the reader, so a change to the spelling on one side has to be
// matched on the other.
constexpr TorqueUnit kGcm = TorqueUnit::GramCentimetres;
constexpr TorqueUnit kMnm = TorqueUnit::MilliNewtonMetres;

TEST(StallTorqueText, ANumberAndItsUnit) {
    struct Case {
        const char* text;
        std::optional<StallTorque> torque;
    };
    // clang-format off
    const Case cases[] = {
        {"150gcm", StallTorque{150, kGcm}},
        {"150 gcm", StallTorque{150, kGcm}},
        {"150 g\u00B7cm", StallTorque{150, kGcm}},
        {"150g\u00B7cm", StallTorque{150, kGcm}},
        {"  150GCM  ", StallTorque{150, kGcm}},
        {"150 G\u00B7CM", StallTorque{150, kGcm}},
        {"150.5gcm", StallTorque{150.5, kGcm}},
        {"1.5e2gcm", StallTorque{150, kGcm}},
        {"14.7mNm", StallTorque{14.7, kMnm}},
        {"14.7 mN\u00B7m", StallTorque{14.7, kMnm}},
        {"14.7MNM", StallTorque{14.7, kMnm}},
        {"14.7 mn\u00B7M", StallTorque{14.7, kMnm}},
        {".5mNm", StallTorque{0.5, kMnm}},
        // Read as written; the range check finds it wrong later.
        {"-150gcm", StallTorque{-150, kGcm}},
        {"0gcm", StallTorque{0, kGcm}},
        // Not a torque.
        {"", std::nullopt},
        {"150", std::nullopt},
        {"gcm", std::nullopt},
        {"mN\u00B7m", std::nullopt},
        {"150 g cm", std::nullopt},
        {"150 g.cm", std::nullopt},
        {"150g\u00B7", std::nullopt},
        {"150 Nm", std::nullopt},
        {"150 g", std::nullopt},
        {"150ecm", std::nullopt},
        {"150..5gcm", std::nullopt},
        {"1.5.0gcm", std::nullopt},
        {"150gcm gcm", std::nullopt},
        {"gcm150", std::nullopt},
        {"15,0gcm", std::nullopt},
        {"150 mgcm", std::nullopt},
        {"1e5000gcm", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadStallTorque(c.text), c.torque);
    }
}

TEST(StallTorqueText, TheGivenDecimalSeparator) {
    // The expected value stands in parentheses because the preprocessor would take the comma
    // inside the braces as the end of a macro argument.
    EXPECT_EQ(ReadStallTorque("14,7mNm", ","), (StallTorque{14.7, kMnm}));
    EXPECT_EQ(ReadStallTorque("14,7 mN\u00B7m", ","), (StallTorque{14.7, kMnm}));
    // A given separator replaces the point instead of joining it, so the point is refused here.
    EXPECT_EQ(ReadStallTorque("14.7mNm", ","), std::nullopt);
    EXPECT_EQ(ReadStallTorque("150\u066B5gcm", "\u066B"), (StallTorque{150.5, kGcm}));
}

TEST(StallTorqueText, WrittenAsItIsRead) {
    for (const StallTorque& torque :
         {StallTorque{150, kGcm}, StallTorque{14.7, kMnm}, StallTorque{0.015, kMnm}, StallTorque{99999.5, kGcm}}) {
        const std::string text = WriteStallTorque(torque);
        // The text must carry enough digits to give back an equal value, as for 0.015 and 99999.5.
        EXPECT_EQ(ReadStallTorque(text), torque) << text;
    }
    EXPECT_EQ(WriteStallTorque({150, kGcm}), "150gcm");
    EXPECT_EQ(WriteStallTorque({14.7, kMnm}), "14.7mNm");
    EXPECT_EQ(TorqueUnitName(kGcm), "g\u00B7cm");
    EXPECT_EQ(TorqueUnitName(kMnm), "mN\u00B7m");
}

}  // namespace
