// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plan/design_file.h"
#include "plan/parts_library.h"
#include "tests/plan/as_another_user.h"
#include "tests/plan/temp_folder.h"

namespace {

using namespace plan_test;
using namespace tovrel::plan;

// Checks the library of motors and gearboxes all the way from its JSON text to the file on disk,
// its default path, lookup by name, and import and export. Motor, Gearbox and EveryForm build
// sample entries, Parts gives a sample file with one piece swapped, and ErrorOf turns a refusal
// into text to compare. The disk tests work in temporary folders and compare file contents too,
// because a refused or failed save must leave the old library as it was. Resource limits and
// environment variables belong to the whole process, so they are put back before the results are
// checked.
MotorPart Motor(std::string name, double noLoadRpm, double ratedVolts, std::optional<double> stallTorqueGcm = {},
                std::optional<double> stallAmps = {}, std::optional<double> noLoadAmps = {}) {
    return {std::move(name), noLoadRpm, ratedVolts, stallTorqueGcm, stallAmps, noLoadAmps};
}

// Catches PartsFileError alone, so an exception of another type still fails the test by itself.
// When nothing is thrown, the returned words fail the caller's comparison and say why.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PartsFileError& error) {
        return error.what();
    }
    return "no error";
}

GearboxPart Gearbox(std::string name, GearingInput gearing, std::optional<GearSizes> sizes = {}) {
    return {std::move(name), std::move(gearing), sizes};
}

// Every form a part takes: optional values given and not, ratio and train
// gearboxes with sizes whole, partly given and absent, values at the ends of
// their ranges and with no short decimal form, and names as builders type
// them (quotes, backslashes, line breaks, letters beyond ASCII, 200
// characters of two bytes each). A motor and a gearbox may share a name.
PartsLibrary EveryForm() {
    std::string longest;
    // This letter takes two bytes in UTF-8, so the name is 400 bytes long but 200 characters. It
    // is accepted only if the limit counts characters.
    for (int i = 0; i < 200; ++i) longest += "\u00E9";
    PartsLibrary library;
    // 0.1 + 0.2 is not the double nearest to 0.3, so it reads back equal only when written with
    // enough digits. Other values sit on the limits themselves, such as 1 and 200,000 rpm or 0.1
    // and 100 V. Later tests pick these motors by index, so their order matters.
    library.motors = {
        Motor("1624 can", 14000, 12, 20.5, 0.8, 0.05),
        Motor("12 V can", 9800, 12),
        Motor("Open-frame \"9/16\" \\ spare\nfrom the drawer \u00E9\u00DF\u6A5F\U0001F682", 1, 0.1, 0.01, 0.001, 100),
        Motor(longest, 200000, 100, 100000, std::nullopt, 0.1 + 0.2),
        Motor("38:1 two-stage", 3 * (0.1 + 0.2) * 1000, 4.5, std::nullopt, 1.25),
    };
    // Picked by index in later tests as well: gearboxes[0] shares its name with motors[4],
    // gearboxes[1] is the plain 30:1 ratio, and gearboxes[2] is the one whose name gets taken.
    library.gearboxes = {
        Gearbox("38:1 two-stage", GearTrain{{1, 38, true}, {12, 24, false}}, GearSizes{0.3, 5, 0.4, 0.5, 2}),
        Gearbox("30:1", OverallRatio{30}),
        Gearbox("Spur only", GearTrain{{10, 30, false}, {12, 36, false}, {15, 40, false}}),
        Gearbox("Ratio, sizes partly", OverallRatio{0.1 + 0.2},
                GearSizes{std::nullopt, std::nullopt, 0.4, 0, std::nullopt}),
        // 500 × 160 over 8 × 1 is 10,000 : 1, the largest ratio allowed.
        Gearbox("Largest", GearTrain{{8, 500, true}, {1, 160, false}}, GearSizes{5, 100, 5, 20, 50}),
    };
    return library;
}

TEST(PartsFile, EveryFormReadsBackAsItWasWritten) {
    // The empty library goes through as well, since a file with no parts in it is still a valid
    // one.
    for (const PartsLibrary& library : {EveryForm(), PartsLibrary{}}) {
        const std::string text = WritePartsText(library);
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadPartsText(text, "parts.json"), library);
    }
}

TEST(PartsFile, WrittenWithEveryKeyInOrder) {
    PartsLibrary library;
    library.motors = {Motor("1624 can", 14000, 12, 20.5, std::nullopt, 0.05)};
    library.gearboxes = {Gearbox("38:1", GearTrain{{1, 38, true}}, GearSizes{0.3, std::nullopt, std::nullopt, 1, 2}),
                         Gearbox("30:1", OverallRatio{30})};
    // Values not given are written as null and not left out, because the reader treats an absent
    // key as an error. Numbers that may have a fraction carry a point even when whole, while tooth
    // counts are written as integers.
    EXPECT_EQ(WritePartsText(library), R"json({
  "format": "tovrel-parts",
  "version": 1,
  "motors": [
    {
      "name": "1624 can",
      "noLoadRpm": 14000.0,
      "ratedVolts": 12.0,
      "stallTorqueGcm": 20.5,
      "stallAmps": null,
      "noLoadAmps": 0.05
    }
  ],
  "gearboxes": [
    {
      "name": "38:1",
      "gearing": {
        "train": [
          {
            "driver": 1,
            "driven": 38,
            "worm": true
          }
        ]
      },
      "gearSizes": {
        "wormModule": 0.3,
        "wormPitchDiameterMm": null,
        "spurModule": null,
        "railClearanceMm": 1.0,
        "axleMm": 2.0
      }
    },
    {
      "name": "30:1",
      "gearing": {
        "ratio": 30.0
      },
      "gearSizes": null
    }
  ]
}
)json");
    EXPECT_EQ(WritePartsText(PartsLibrary{}), R"json({
  "format": "tovrel-parts",
  "version": 1,
  "motors": [],
  "gearboxes": []
}
)json");
}

// The white space around a name is no part of it: written without it, read
// without it, and two names that differ only by it are one name.
TEST(PartsFile, NamesAreKeptWithoutTheWhiteSpaceAroundThem) {
    EXPECT_EQ(PartName(" \t1624 can\r\n "), "1624 can");
    // Only the ends are trimmed; a line break inside the name is part of it.
    EXPECT_EQ(PartName("two\nlines"), "two\nlines");
    EXPECT_EQ(PartName(" \t\n"), "");

    PartsLibrary typed;
    typed.motors = {Motor("  1624 can\t", 14000, 12)};
    typed.gearboxes = {Gearbox("\n30:1 ", OverallRatio{30})};
    PartsLibrary kept;
    kept.motors = {Motor("1624 can", 14000, 12)};
    kept.gearboxes = {Gearbox("30:1", OverallRatio{30})};
    // Writing already trims, so the padded entries and the clean ones have to give the same
    // library.
    EXPECT_EQ(ReadPartsText(WritePartsText(typed), "parts.json"), kept);

    const std::string padded =
        R"({"format": "tovrel-parts", "version": 1, "motors": [{"name": " 1624 can ", "noLoadRpm": 14000,
            "ratedVolts": 12, "stallTorqueGcm": null, "stallAmps": null, "noLoadAmps": null}], "gearboxes": []})";
    // This text never passed through the writer, so it shows that reading trims by itself.
    EXPECT_EQ(ReadPartsText(padded, "parts.json").motors.at(0).name, "1624 can");
}

// Replaces the first match only. Text that isn't found throws, so a case whose search text no
// longer fits the sample fails instead of quietly testing an unchanged file. The exception is not
// a PartsFileError, so the tests do not mistake it for a refusal.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::invalid_argument("not in the text: " + from);
    return text.replace(at, from.size(), to);
}

// A parts file as written, with one part replaced: two motors and two
// gearboxes, every optional form present.
std::string Parts(const std::string& from = "", const std::string& to = "") {
    const std::string text = R"json({"format": "tovrel-parts", "version": 1,
 "motors": [
  {"name": "12 V can", "noLoadRpm": 9800, "ratedVolts": 12, "stallTorqueGcm": null, "stallAmps": null, "noLoadAmps": null},
  {"name": "1624 can", "noLoadRpm": 14000, "ratedVolts": 12, "stallTorqueGcm": 20, "stallAmps": 0.8, "noLoadAmps": 0.05}],
 "gearboxes": [
  {"name": "38:1 two-stage", "gearing": {"train": [{"driver": 1, "driven": 19, "worm": true}, {"driver": 12, "driven": 24, "worm": false}]},
   "gearSizes": {"wormModule": 0.3, "wormPitchDiameterMm": 5, "spurModule": 0.4, "railClearanceMm": 1, "axleMm": 2}},
  {"name": "30:1", "gearing": {"ratio": 30}, "gearSizes": null}]})json";
    return from.empty() ? text : Replaced(text, from, to);
}

TEST(PartsFile, TheSampleReads) {
    PartsLibrary expected;
    expected.motors = {Motor("12 V can", 9800, 12), Motor("1624 can", 14000, 12, 20, 0.8, 0.05)};
    expected.gearboxes = {
        Gearbox("38:1 two-stage", GearTrain{{1, 19, true}, {12, 24, false}}, GearSizes{0.3, 5, 0.4, 1, 2}),
        Gearbox("30:1", OverallRatio{30})};
    EXPECT_EQ(ReadPartsText(Parts(), "parts.json"), expected);
    // Keys in any order, whole numbers written with a point, a byte-order mark first.
    EXPECT_EQ(
        ReadPartsText(Parts(R"("noLoadRpm": 9800, "ratedVolts": 12)", R"("ratedVolts": 12.0, "noLoadRpm": 9800.0)"),
                      "parts.json"),
        expected);
    // The three bytes are the UTF-8 byte-order mark, which some editors put at the start of a
    // file; it has to be skipped before the JSON begins.
    EXPECT_EQ(ReadPartsText("\xEF\xBB\xBF" + Parts(), "parts.json"), expected);
    EXPECT_EQ(
        ReadPartsText(Parts(R"("format": "tovrel-parts", "version": 1,)", R"("version": 1, "format": "tovrel-parts",)"),
                      "parts.json"),
        expected);
}

TEST(PartsFile, EveryKindOfBadFileIsRefusedWithOneMessage) {
    struct Case {
        std::string text;
        std::string message;  // after "parts.json: "
    };
    // Once an entry's name has been read, messages give it after the index. When the name itself
    // is missing, empty, too long or of the wrong type, they give the index alone, as in
    // "motors[0]: name: is missing".
    const std::string motor0 = R"(motors[0] ("12 V can"): )";
    const std::string motor1 = R"(motors[1] ("1624 can"): )";
    const std::string box0 = R"(gearboxes[0] ("38:1 two-stage"): )";
    const std::string box1 = R"(gearboxes[1] ("30:1"): )";
    // Nesting this deep could use up the stack of a reader that calls itself for each level, so it
    // has to be refused and not crash. In a file that starts as a parts library, the same fault
    // has its own message, which a case below brings out with 20 extra brackets.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // clang-format off
    const Case cases[] = {
        // Nothing in the file, or something that is no parts library: said in plain words.
        {"", "is empty"},
        {" \n\t\r\n", "is empty"},
        {"\xEF\xBB\xBF", "is empty"},
        {"motors: 1624 can", "is not a Tovrel parts library"},
        {"\x89PNG\r\n\x1A\n", "is not a Tovrel parts library"},
        {"[]", "is not a Tovrel parts library"},
        {"{}", "is not a Tovrel parts library"},
        {deep, "is not a Tovrel parts library"},
        {R"({"format": "something-else", "version": 1})", "is not a Tovrel parts library"},
        {R"({"format": "tovrel-parts-2", "version": 1})", "is not a Tovrel parts library"},
        {Parts("\"format\": \"tovrel-parts\", ", ""), "is not a Tovrel parts library"},
        // A design, whole, damaged, or with its format key second.
        {WriteDesignText(PlanInputs{}), "is a Tovrel design, not a parts library"},
        {R"({"format": "tovrel-plan", "version": )", "is a Tovrel design, not a parts library"},
        {R"({"version": 4, "format": "tovrel-plan"})", "is a Tovrel design, not a parts library"},
        // Damaged JSON where the file starts as a parts library does: where, and what.
        {R"({"format": "tovrel-parts")", "is not valid JSON (line 1, column 26): unexpected end of input; "
                                         "expected '}'"},
        {Parts("0.05}],", "0.05},],"),
         "is not valid JSON (line 4, column 122): unexpected ']'; expected '[', '{', or a literal"},
        {Parts() + " []", "is not valid JSON (line 8, column 67): unexpected '['; expected end of input"},
        {Parts("\"30:1\"", "\"30\xFF:1\""),
         "is not valid JSON (line 8, column 15): invalid string: ill-formed UTF-8 byte"},
        {Parts("14000", "1e400"), "is not valid JSON: a number is too large"},
        {Parts("\"gearing\": {\"ratio\"", "\"gearing\": " + std::string(20, '[') + "{\"ratio\""),
         "is nested too deeply to be a Tovrel parts library"},
        {Parts("\"ratedVolts\": 12, \"stallTorqueGcm\": 20", "\"ratedVolts\": 12, \"ratedVolts\": 12, \"stallTorqueGcm\": 20"),
         "the key \"ratedVolts\" appears twice in one object"},
        // Not this version.
        {Parts("\"version\": 1", "\"version\": 2"), "written by a newer Tovrel (version 2); this one reads up to 1"},
        {Parts("\"version\": 1", "\"version\": 2.0"), "written by a newer Tovrel (version 2.0); this one reads up to 1"},
        {Parts("\"version\": 1", "\"version\": \"1\""), "version: is not a known version (\"1\")"},
        {Parts("\"version\": 1", "\"version\": 0"), "version: is not a known version (0)"},
        {Parts("\"version\": 1", "\"version\": 1.5"), "version: is not a known version (1.5)"},
        {Parts("\"version\": 1,", ""), "version: is missing"},
        // A key missing.
        {Parts("\"motors\": [", "\"engines\": ["), "motors: is missing"},
        {Parts("\"gearboxes\": [", "\"boxes\": ["), "gearboxes: is missing"},
        {Parts("{\"name\": \"12 V can\", ", "{"), "motors[0]: name: is missing"},
        {Parts(", \"noLoadAmps\": 0.05", ""), motor1 + "noLoadAmps: is missing"},
        {Parts("\"noLoadRpm\": 9800, ", ""), motor0 + "noLoadRpm: is missing"},
        {Parts(", \"gearSizes\": null", ""), box1 + "gearSizes: is missing"},
        {Parts(", \"axleMm\": 2", ""), box0 + "gearSizes.axleMm: is missing"},
        {Parts("\"driver\": 12, ", ""), box0 + "gearing.train[1].driver: is missing"},
        // A key unknown.
        {Parts("\"version\": 1,", "\"version\": 1, \"colour\": \"green\","), "colour: is not a field of a Tovrel parts library"},
        {Parts("\"noLoadAmps\": null}", "\"noLoadAmps\": null, \"brushes\": 2}"), motor0 + "brushes: is not a field of a motor"},
        {Parts("{\"ratio\": 30}", "{\"ratio\": 30, \"stages\": 1}"), box1 + "gearing.stages: is not a field of a gearbox's gearing"},
        {Parts("{\"ratio\": 30}", "{\"ratio\": 30, \"train\": []}"), box1 + "gearing.train: is not a field of a gearbox's gearing"},
        {Parts("\"worm\": true}", "\"worm\": true, \"pitch\": 1}"), box0 + "gearing.train[0].pitch: is not a field of a gear stage"},
        {Parts("\"axleMm\": 2}", "\"axleMm\": 2, \"width\": 3}"), box0 + "gearSizes.width: is not a field of a gearbox's gear sizes"},
        // A value of the wrong type.
        {Parts("\"motors\": [", "\"motors\": {\"x\": 1}, \"old\": ["), "motors: must be a list of motors"},
        {Parts("\"gearboxes\": [", "\"gearboxes\": null, \"old\": ["), "gearboxes: must be a list of gearboxes"},
        {Parts("\"motors\": [", "\"motors\": [7, "), "motors[0]: must be an object"},
        {Parts("\"name\": \"12 V can\"", "\"name\": 12"), "motors[0]: name: must be text"},
        {Parts("\"name\": \"30:1\"", "\"name\": null"), "gearboxes[1]: name: must be text"},
        {Parts("\"noLoadRpm\": 14000", "\"noLoadRpm\": \"14000\""), motor1 + "noLoadRpm: must be a number"},
        {Parts("\"noLoadRpm\": 9800", "\"noLoadRpm\": null"), motor0 + "noLoadRpm: must be a number"},
        {Parts("\"ratedVolts\": 12, \"stallTorqueGcm\": 20", "\"ratedVolts\": true, \"stallTorqueGcm\": 20"),
         motor1 + "ratedVolts: must be a number"},
        {Parts("\"stallAmps\": 0.8", "\"stallAmps\": \"0.8\""), motor1 + "stallAmps: must be a number, or null when not given"},
        {Parts("{\"ratio\": 30}", "null"), box1 + "gearing: must be an object holding \"ratio\" or \"train\""},
        {Parts("{\"ratio\": 30}", "{}"), box1 + "gearing: must hold \"ratio\" or \"train\""},
        {Parts("{\"ratio\": 30}", "{\"ratio\": \"30:1\"}"), box1 + "gearing.ratio: must be a number"},
        {Parts("\"train\": [", "\"train\": 3, \"x\": ["), box0 + "gearing.train: must be a list of stages"},
        {Parts("[{\"driver\": 1,", "[3, {\"driver\": 1,"), box0 + "gearing.train[0]: must be an object with driver, driven and worm"},
        {Parts("\"driven\": 19", "\"driven\": 19.5"), box0 + "gearing.train[0].driven: must be a whole number"},
        {Parts("\"worm\": true", "\"worm\": 1"), box0 + "gearing.train[0].worm: must be true or false"},
        {Parts("\"gearSizes\": null", "\"gearSizes\": 0.4"), box1 + "gearSizes: must be an object, or null when not given"},
        {Parts("\"railClearanceMm\": 1", "\"railClearanceMm\": null"), box0 + "gearSizes.railClearanceMm: must be a number"},
        {Parts("\"wormModule\": 0.3", "\"wormModule\": [0.3]"),
         box0 + "gearSizes.wormModule: must be a number, or null when not given"},
        // Names: empty, too long, taken.
        {Parts("\"name\": \"12 V can\"", "\"name\": \"\""), "motors[0]: name: must not be empty"},
        {Parts("\"name\": \"30:1\"", "\"name\": \" \\t\\n \""), "gearboxes[1]: name: must not be empty"},
        {Parts("\"name\": \"12 V can\"", "\"name\": \"" + std::string(201, 'x') + "\""),
         "motors[0]: name: must be at most 200 characters long (it has 201)"},
        {Parts("\"name\": \"12 V can\"", "\"name\": \"1624 can\""),
         "motors[1] (\"1624 can\"): name: is already the name of motors[0]"},
        {Parts("\"name\": \"12 V can\"", "\"name\": \"  1624 can\""),
         "motors[1] (\"1624 can\"): name: is already the name of motors[0]"},
        {Parts("\"name\": \"38:1 two-stage\"", "\"name\": \"30:1\""),
         "gearboxes[1] (\"30:1\"): name: is already the name of gearboxes[0]"},
        // A value out of range.
        {Parts("\"noLoadRpm\": 14000", "\"noLoadRpm\": 0"), motor1 + "noLoadRpm: must be from 1 to 200,000 rpm"},
        {Parts("\"noLoadRpm\": 14000", "\"noLoadRpm\": 200001"), motor1 + "noLoadRpm: must be from 1 to 200,000 rpm"},
        {Parts("\"ratedVolts\": 12, \"stallTorqueGcm\": 20", "\"ratedVolts\": 0.09, \"stallTorqueGcm\": 20"),
         motor1 + "ratedVolts: must be from 0.1 to 100 V"},
        {Parts("\"stallTorqueGcm\": 20", "\"stallTorqueGcm\": 0"), motor1 + "stallTorqueGcm: must be from 0.01 to 100,000 g·cm"},
        {Parts("\"stallTorqueGcm\": 20", "\"stallTorqueGcm\": 100000.5"),
         motor1 + "stallTorqueGcm: must be from 0.01 to 100,000 g·cm"},
        {Parts("\"stallAmps\": 0.8", "\"stallAmps\": 101"), motor1 + "stallAmps: must be from 0.001 to 100 A"},
        {Parts("\"noLoadAmps\": 0.05", "\"noLoadAmps\": -0.05"), motor1 + "noLoadAmps: must be from 0.001 to 100 A"},
        {Parts("{\"ratio\": 30}", "{\"ratio\": 0}"), box1 + "gearing.ratio: must be from 0.01 : 1 to 10,000 : 1"},
        {Parts("\"driver\": 1,", "\"driver\": 9,"), box0 + "gearing.train[0].driver: must be from 1 to 8 starts"},
        {Parts("\"driven\": 24", "\"driven\": 501"), box0 + "gearing.train[1].driven: must be from 1 to 500 teeth"},
        {Parts("\"driven\": 24", "\"driven\": 1e30"), box0 + "gearing.train[1].driven: must be from 1 to 500 teeth"},
        {Parts("\"driver\": 12", "\"driver\": 0"), box0 + "gearing.train[1].driver: must be from 1 to 500 teeth"},
        {Parts("[{\"driver\": 1, \"driven\": 19, \"worm\": true}, {\"driver\": 12, \"driven\": 24, \"worm\": false}]", "[]"),
         box0 + "gearing.train: must have from 1 to 8 stages"},
        // 500 × 500 over 1 × 1 is 250,000 : 1, past 10,000 : 1.
        {Parts(R"([{"driver": 1, "driven": 19, "worm": true}, {"driver": 12, "driven": 24, "worm": false}])",
               R"([{"driver": 1, "driven": 500, "worm": true}, {"driver": 1, "driven": 500, "worm": false}])"),
         box0 + "gearing.train: comes to 250,000 : 1; the overall ratio must be from 0.01 : 1 to 10,000 : 1"},
        {Parts("\"wormModule\": 0.3", "\"wormModule\": 0"), box0 + "gearSizes.wormModule: must be from 0.1 to 5 mm"},
        {Parts("\"wormPitchDiameterMm\": 5", "\"wormPitchDiameterMm\": 101"),
         box0 + "gearSizes.wormPitchDiameterMm: must be from 1 to 100 mm"},
        {Parts("\"railClearanceMm\": 1", "\"railClearanceMm\": 21"), box0 + "gearSizes.railClearanceMm: must be from 0 to 20 mm"},
        {Parts("\"axleMm\": 2", "\"axleMm\": 60"), box0 + "gearSizes.axleMm: must be from 0.5 to 50 mm"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Cut short because the deeply nested case alone is 200,000 characters long.
        SCOPED_TRACE(c.text.substr(0, 400));
        try {
            ReadPartsText(c.text, "parts.json");
            // Reached only when the bad text was accepted, since a refusal leaves the try block on
            // the line above.
            ADD_FAILURE() << "read without complaint";
        } catch (const PartsFileError& error) {
            // The whole message is compared, so the name passed in, the place and the wording are
            // all fixed by the table.
            EXPECT_EQ(std::string(error.what()), "parts.json: " + c.message);
        }
    }
}

// The order a builder meets problems in: the file's own keys and types in
// the order they are read, then each entry's values from the first motor to
// the last gearbox.
TEST(PartsFile, TheFirstProblemIsTheOneSaid) {
    // Passes the error message back as text, so the two comparisons below show which of two faults
    // was reported.
    const auto readError = [](const std::string& text) { return ErrorOf([&] { ReadPartsText(text, "parts.json"); }); };
    // Two values out of range: the first motor's before the gearbox's.
    EXPECT_EQ(
        readError(Replaced(Parts("\"noLoadRpm\": 14000", "\"noLoadRpm\": 0"), "{\"ratio\": 30}", "{\"ratio\": 0}")),
        "parts.json: motors[1] (\"1624 can\"): noLoadRpm: must be from 1 to 200,000 rpm");
    // A mistyped key after a value out of range: the key, found while reading.
    EXPECT_EQ(
        readError(Replaced(Parts("\"noLoadRpm\": 9800", "\"noLoadRpm\": 0"), "{\"ratio\": 30}", "{\"ratio\": \"30\"}")),
        "parts.json: gearboxes[1] (\"30:1\"): gearing.ratio: must be a number");
}

// A file named with control characters, and an entry whose name has quotes
// and a line break, are shown with those written out.
TEST(PartsFile, NamesInMessagesAreWrittenOut) {
    // JSON turns this name into 16, a quote, 24, a backslash, a line break and can. The speed of
    // -1 is there only to bring out a message that has to quote the name.
    const std::string bad =
        Parts(R"("name": "1624 can", "noLoadRpm": 14000)", R"("name": "16\"24\\\ncan", "noLoadRpm": -1)");
    try {
        ReadPartsText(bad, "my\nparts.json");
        ADD_FAILURE() << "read without complaint";
    } catch (const PartsFileError& error) {
        // The quote and the backslash get a backslash in front, and each line break becomes \x0A,
        // in the file name as well as in the part's name, so the message stays on one line.
        EXPECT_STREQ(
            error.what(),
            "my\\x0Aparts.json: motors[1] (\"16\\\"24\\\\\\x0Acan\"): noLoadRpm: must be from 1 to 200,000 rpm");
    }
    EXPECT_EQ(QuotedPartName("12\" can\\x"), "\"12\\\" can\\\\x\"");
    // The escape character could start a terminal colour code, and U+202E reverses the direction
    // of the text after it. Both are shown byte by byte, so the second one takes three escapes:
    // E2, 80 and AE.
    EXPECT_EQ(QuotedPartName("a\x1B[31mb\u202Ec"), "\"a\\x1B[31mb\\xE2\\x80\\xAEc\"");
}

// The two formats never read as each other.
TEST(PartsFile, ADesignIsNoPartsFileNorTheOtherWayRound) {
    try {
        // A parts file read as a design. The other way round, a design read as a parts file, is
        // among the refused files in the table above.
        ReadDesignText(Parts(), "parts.json");
        ADD_FAILURE() << "a parts file read as a design";
    } catch (const DesignFileError& error) {
        EXPECT_STREQ(error.what(), "parts.json: is not a Tovrel design");
    }
}

// ---- Checks on entries as a window holds them --------------------------------

TEST(PartsChecks, EachEntryHasItsProblemsInTheOrderOfItsKeys) {
    // A sound entry gives an empty list, not a message.
    EXPECT_EQ(MotorProblems(Motor("1624 can", 14000, 12, 20, 0.8, 0.05)), std::vector<PartProblem>{});
    const std::vector<PartProblem> motor{{"name", "must not be empty"},
                                         {"noLoadRpm", "must be from 1 to 200,000 rpm"},
                                         {"ratedVolts", "must be from 0.1 to 100 V"},
                                         {"stallTorqueGcm", "must be from 0.01 to 100,000 g·cm"},
                                         {"stallAmps", "must be from 0.001 to 100 A"},
                                         {"noLoadAmps", "must be from 0.001 to 100 A"}};
    // All six problems come back at once, whereas reading a file stops at the first. The name is a
    // single space, which trims to nothing.
    EXPECT_EQ(MotorProblems(Motor(" ", 0.5, 0, 0, 0, 1e9)), motor);
    // Every comparison with NaN is false, so a check for "below the lowest or above the highest"
    // would let it through. The range check has to refuse whatever is not inside the range.
    EXPECT_EQ(MotorProblems(Motor("x", std::nan(""), 12)),
              (std::vector<PartProblem>{{"noLoadRpm", "must be from 1 to 200,000 rpm"}}));

    EXPECT_EQ(GearboxProblems(Gearbox("38:1", GearTrain{{1, 38, true}}, GearSizes{})), std::vector<PartProblem>{});
    const std::vector<PartProblem> gearbox{{"gearing.train[0].driver", "must be from 1 to 8 starts"},
                                           {"gearing.train[1].driven", "must be from 1 to 500 teeth"},
                                           {"gearSizes.spurModule", "must be from 0.1 to 5 mm"}};
    // The worm has 9 starts where 8 are allowed, the second stage drives a gear of 0 teeth, and
    // the spur module of 9 is over 5 mm. No problem with the overall ratio is added on top,
    // although a train with a gear of no teeth has no sensible one.
    EXPECT_EQ(GearboxProblems(Gearbox("box", GearTrain{{9, 38, true}, {12, 0, false}}, GearSizes{1, 5, 9, 1, 2})),
              gearbox);
    // Sizes not given are not checked; the default clearance is fine anyway.
    EXPECT_EQ(GearboxProblems(Gearbox("box", OverallRatio{10000})), std::vector<PartProblem>{});
    // Just past the upper end, while 10,000 itself passes above: the limits belong to the range.
    EXPECT_EQ(GearboxProblems(Gearbox("box", OverallRatio{10000.01})),
              (std::vector<PartProblem>{{"gearing.ratio", "must be from 0.01 : 1 to 10,000 : 1"}}));
    // 5 : 500 is 0.01 : 1 exactly, the lowest ratio allowed.
    EXPECT_EQ(GearboxProblems(Gearbox("box", GearTrain{{500, 5, false}})), std::vector<PartProblem>{});
}

TEST(PartsChecks, TheLibrarysFirstProblemIsLocated) {
    // The sample library has to be free of problems, or the messages expected below could come
    // from a fault that was there from the start.
    EXPECT_EQ(FirstLibraryProblem(EveryForm()), std::nullopt);
    PartsLibrary library = EveryForm();
    // The space at the end does not make this a different name. The entry changed is gearboxes[1],
    // but the message names gearboxes[2], because the later of two equal names is the one
    // reported.
    library.gearboxes[1].name = "Spur only ";
    EXPECT_EQ(FirstLibraryProblem(library), "gearboxes[2] (\"Spur only\"): name: is already the name of gearboxes[1]");
    // The gearbox clash is still there, but motors are checked first, so this new fault takes its
    // place in the message.
    library.motors[4].stallAmps = 0;
    EXPECT_EQ(FirstLibraryProblem(library), "motors[4] (\"38:1 two-stage\"): stallAmps: must be from 0.001 to 100 A");
}

// ---- The file on disk ----------------------------------------------------------

mode_t Mode(const std::filesystem::path& path) {
    // The mask keeps the permission bits with the set-user, set-group and sticky bits, and drops
    // the file type. EXPECT is used because ASSERT returns without a value and so cannot stand in
    // a function that returns one. After a failed stat the zeroed struct gives mode 0.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(PartsFileOnDisk, SavedAndReadWithTheMissingFoldersMade) {
    TempFolder folder;
    // None of these folders exists yet, so the first save has to make home, .local, share and
    // tovrel, one inside the other.
    const std::filesystem::path data = folder.path() / "home" / ".local" / "share";
    const std::string path = (data / "tovrel" / "parts.json").string();
    EXPECT_EQ(ReadPartsFileIfPresent(path), std::nullopt);  // neither the file nor its folder yet

    WritePartsFile(path, EveryForm());
    EXPECT_EQ(ReadPartsFile(path), EveryForm());
    EXPECT_EQ(ReadPartsFileIfPresent(path), EveryForm());
    // Made for the user alone (mode 0700), as the desktop's base-directory rules ask.
    for (const std::filesystem::path& made : {folder.path() / "home", data, data / "tovrel"}) {
        EXPECT_EQ(Mode(made), 0700u) << made;
    }
    // A folder that was there keeps its permissions.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    // The folder was set to 0755 just above, so a save that tightened folders already there would
    // show up in the next check.
    WritePartsFile(folder.File("parts.json"), PartsLibrary{});
    EXPECT_EQ(Mode(folder.path()), 0755u);
    EXPECT_EQ(ReadPartsFile(folder.File("parts.json")), PartsLibrary{});
}

TEST(PartsFileOnDisk, ANewLibraryIsNoErrorButAnyOtherFaultIs) {
    TempFolder folder;
    const std::string missing = folder.File("parts.json");
    EXPECT_EQ(ReadPartsFileIfPresent(missing), std::nullopt);
    // The plain read treats a missing file as an error; only ReadPartsFileIfPresent gives no value
    // for it.
    EXPECT_EQ(ErrorOf([&] { ReadPartsFile(missing); }), missing + ": No such file or directory");
    // A link to nowhere is no library yet; saving makes its target.
    const std::string link = folder.File("linked.json");
    // The link's target is a relative name, which the system resolves from the folder the link is
    // in, so the file lands in the temporary folder whatever the current directory is.
    ASSERT_EQ(::symlink("target.json", link.c_str()), 0);
    EXPECT_EQ(ReadPartsFileIfPresent(link), std::nullopt);
    // The save has to go through the link. Putting a new file in place of the link would leave
    // target.json unmade, and the next line would fail.
    WritePartsFile(link, EveryForm());
    EXPECT_EQ(ReadPartsFile(folder.File("target.json")), EveryForm());

    // Present but bad: refused, and left as it was.
    const std::string bad = folder.File("bad.json");
    const std::string text = Parts("\"noLoadRpm\": 14000", "\"noLoadRpm\": 0");
    WriteText(bad, text);
    // Only absence counts as "no library yet". If a damaged file were taken for a new, empty
    // library, the next save could overwrite parts the user might still repair.
    EXPECT_EQ(ErrorOf([&] { ReadPartsFileIfPresent(bad); }),
              bad + ": motors[1] (\"1624 can\"): noLoadRpm: must be from 1 to 200,000 rpm");
    EXPECT_EQ(ReadText(bad), text);
    const std::string empty = folder.File("empty.json");
    WriteText(empty, "");
    EXPECT_EQ(ErrorOf([&] { ReadPartsFileIfPresent(empty); }), empty + ": is empty");
    EXPECT_EQ(ErrorOf([&] { ReadPartsFileIfPresent(folder.path().string()); }),
              folder.path().string() + ": is a folder, not a file");
    // The parent of this path is a regular file, so the system reports "Not a directory". That is
    // a fault, unlike a folder that is not there yet.
    const std::string underAFile = bad + "/parts.json";
    EXPECT_EQ(ErrorOf([&] { ReadPartsFileIfPresent(underAFile); }), underAFile + ": Not a directory");

    // Up to the size limit exactly is read; one byte more is refused by its size.
    const std::string full = folder.File("full.json");
    // JSON allows white space after the last bracket, so the padding changes the size and nothing
    // else. The file has to be read at the limit and refused one byte above it.
    WriteText(full, Parts() + std::string(kMaxPartsFileBytes - Parts().size(), ' '));
    EXPECT_EQ(ReadPartsFile(full).motors.size(), 2u);
    const std::string over = folder.File("over.json");
    WriteText(over, Parts() + std::string(kMaxPartsFileBytes - Parts().size() + 1, ' '));
    EXPECT_EQ(ErrorOf([&] { ReadPartsFile(over); }), over + ": is larger than 4,194,304 bytes");
}

TEST(PartsFileOnDisk, ALibraryThatWouldNotReadBackIsNotSaved) {
    TempFolder folder;
    const std::string path = folder.File("parts.json");
    WritePartsFile(path, EveryForm());
    const std::string before = ReadText(path);
    PartsLibrary bad = EveryForm();
    // EveryForm has five motors, so this one becomes motors[5]. Its values differ from those of
    // motors[0], but the equal name is enough to refuse it.
    bad.motors.push_back(Motor("1624 can", 9000, 6));
    EXPECT_EQ(ErrorOf([&] { WritePartsFile(path, bad); }),
              path + ": not saved: motors[5] (\"1624 can\"): name: is already the name of motors[0]");
    bad = EveryForm();
    // A train with no stages at all, which is below the least of one.
    bad.gearboxes[0].gearing = GearTrain{};
    EXPECT_EQ(ErrorOf([&] { WritePartsFile(path, bad); }),
              path + ": not saved: gearboxes[0] (\"38:1 two-stage\"): gearing.train: must have from 1 to 8 stages");
    // More parts than a file may hold: refused before it is written, not
    // when it is next read. Each motor here takes 150 bytes or more.
    bad = PartsLibrary{};
    // 4,194,304 ÷ 150 is 27,962 in whole numbers, and the <= adds one more motor: 27,963 × 150 is
    // 4,194,450 bytes, just past the limit. The numbers serve as names, so no two of them clash.
    for (std::size_t i = 0; i <= kMaxPartsFileBytes / 150; ++i)
        bad.motors.push_back(Motor(std::to_string(i), 9000, 12));
    // Guards the premise: if motors came to take fewer bytes, the text could fit and the refusal
    // below would not be tested.
    ASSERT_GT(WritePartsText(bad).size(), kMaxPartsFileBytes);
    EXPECT_EQ(ErrorOf([&] { WritePartsFile(path, bad); }),
              path + ": not saved: the library would be larger than 4,194,304 bytes");
    // A single check covers all three refused saves, because the file must still hold what the
    // first save wrote.
    EXPECT_EQ(ReadText(path), before);
}

TEST(PartsFileOnDisk, AFileWhereAFolderShouldBeIsSaidSo) {
    TempFolder folder;
    const std::string aFile = folder.File("data");
    WriteText(aFile, "not a folder\n");
    // Two levels are missing below a regular file. The message has to name both the folder that
    // could not be made and the file that is in its way.
    const std::string path = aFile + "/tovrel/parts.json";
    EXPECT_EQ(ErrorOf([&] { WritePartsFile(path, EveryForm()); }),
              path + ": not saved: cannot create the folder " + aFile + "/tovrel: " + aFile + " is not a folder");
    EXPECT_EQ(ReadText(aFile), "not a folder\n");
}

TEST(PartsFileOnDisk, AFolderTheUserMayNotWriteInIsSaidSo) {
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);  // others may pass through it
    // Mode 0555 lets others enter and list the folder but make nothing in it, so the save fails at
    // share, the first missing folder, and the message names that one and not tovrel.
    const std::filesystem::path locked = folder.path() / "locked";
    std::filesystem::create_directory(locked);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const std::string lockedPath = (locked / "share" / "tovrel" / "parts.json").string();
    // Permission bits do not hold root back, so the save runs through AsAnotherUser and the test
    // also works where the tests run as root.
    EXPECT_EQ(
        AsAnotherUser([&] { return ErrorOf([&] { WritePartsFile(lockedPath, EveryForm()); }); }),
        lockedPath + ": not saved: cannot create the folder " + (locked / "share").string() + ": Permission denied");
    ::chmod(locked.c_str(), 0700);
}

// A write that fails half-way (here at the file size limit, which holds for
// root too) leaves the old library whole and no temporary file behind.
TEST(PartsFileOnDisk, AFailedWriteLeavesTheOldLibraryWhole) {
    TempFolder folder;
    const std::string path = folder.File("parts.json");
    PartsLibrary old;
    old.motors = {Motor("1624 can", 14000, 12)};
    WritePartsFile(path, old);
    const std::string before = ReadText(path);
    PartsLibrary large = EveryForm();
    // With at least 150 bytes to a motor, a hundred of them come to 15,000 bytes or more, well
    // past the 4096 allowed below, so the write is sure to be cut off.
    for (int i = 0; i < 100; ++i) large.motors.push_back(Motor("spare " + std::to_string(i), 10000, 12));

    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Left to its default action, this signal would end the test process at the first write past
    // the limit.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    // Only the soft limit is lowered. The hard limit stays, since a process without special rights
    // could not raise it again afterwards.
    struct rlimit small = limit;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The message is kept for later, and the limit and the signal handler go back first, so that
    // nothing after this line runs under the 4096-byte limit.
    const std::string error = ErrorOf([&] { WritePartsFile(path, large); });
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, path + ": not saved: cannot write: File too large");
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(ReadPartsFile(path), old);
    // The old library alone is left, so the half-written temporary file was removed after the
    // failure.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"parts.json"});
}

TEST(PartsFileOnDisk, AReadOnlyFolderLeavesTheOldLibraryWhole) {
    TempFolder folder;
    const std::string path = folder.File("parts.json");
    PartsLibrary old;
    old.gearboxes = {Gearbox("30:1", OverallRatio{30})};
    WritePartsFile(path, old);
    const std::string before = ReadText(path);
    // The library file itself keeps its permissions; what the folder's mode prevents is making a
    // new file beside it. The expected message therefore also shows that a save starts with a
    // temporary file in the same folder.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const std::string error = AsAnotherUser([&] { return ErrorOf([&] { WritePartsFile(path, EveryForm()); }); });
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(error, path + ": not saved: cannot create a temporary file in " + folder.path().string() +
                         ": Permission denied");
    // Nothing was written over the old file, and the folder still holds that one name.
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"parts.json"});
}

// ---- Where the library is kept -------------------------------------------------

TEST(PartsPath, TheDataFolderFollowsTheXdgRules) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string path;
    };
    // Slashes at the end do not double up: "/srv/data//" and "/" each get a single slash before
    // tovrel. HOME matters only when XDG_DATA_HOME is no absolute path, so the last case does
    // without it.
    const Case cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/tovrel/parts.json"},
        {"/srv/data//", "/home/ann", "/srv/data/tovrel/parts.json"},
        {"/", "/home/ann", "/tovrel/parts.json"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/tovrel/parts.json"},
        {"", "/home/ann", "/home/ann/.local/share/tovrel/parts.json"},         // empty is not set
        {"data", "/home/ann", "/home/ann/.local/share/tovrel/parts.json"},     // relative: ignored
        {"./data", "/home/ann/", "/home/ann/.local/share/tovrel/parts.json"},  // relative: ignored
        {"~/data", "/home/ann", "/home/ann/.local/share/tovrel/parts.json"},   // no shell to expand it
        {"/srv/da\nta", std::nullopt, "/srv/da\nta/tovrel/parts.json"},        // bytes as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("(not set)") + " / " + c.home.value_or("(not set)"));
        EXPECT_EQ(DefaultPartsPath({c.xdgDataHome, c.home}), c.path);
    }
    // Nothing set, both relative, and both empty. A relative folder would make the library's place
    // depend on where the program was started, so this is an error and not a guess.
    for (const DataFolderEnvironment& nowhere :
         {DataFolderEnvironment{}, DataFolderEnvironment{"data", "home"}, DataFolderEnvironment{"", ""}}) {
        EXPECT_EQ(ErrorOf([&] { DefaultPartsPath(nowhere); }),
                  "no folder to keep the parts library in: neither XDG_DATA_HOME nor HOME is set to an absolute path");
    }
}

// The process's own variables, and the user database's home folder when
// HOME is not set.
TEST(PartsPath, TheProcesssEnvironmentIsRead) {
    // Copies the value at once, because the pointer from getenv may no longer hold after setenv or
    // unsetenv changes the same variable.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = ::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> xdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> home = saved("HOME");
    // A variable that was not set is removed again and not set to an empty text, so the tests
    // after this one find it as it was.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };

    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    ::setenv("HOME", "/home/ann", 1);
    const DataFolderEnvironment set = ProcessDataFolderEnvironment();
    const std::string path = DefaultPartsPath();
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    // Read while both variables are unset, which is the case where the home folder has to come
    // from the user database.
    const DataFolderEnvironment unset = ProcessDataFolderEnvironment();
    // Put back before the first check, since a failed ASSERT leaves the test early and would let
    // the changed variables reach later tests in the same process.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);

    EXPECT_EQ(set.xdgDataHome, "/srv/data");
    EXPECT_EQ(set.home, "/home/ann");
    EXPECT_EQ(path, "/srv/data/tovrel/parts.json");
    EXPECT_EQ(unset.xdgDataHome, std::nullopt);
    // Looks up the same user database by itself, so the expected folder is right for whoever runs
    // the test.
    const struct passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(unset.home, std::string(user->pw_dir));
}

TEST(PartsPath, TheHomeFolderIsShownAsATilde) {
    const DataFolderEnvironment ann{std::nullopt, "/home/ann"};
    EXPECT_EQ(ShownPartsPath("/home/ann/.local/share/tovrel/parts.json", ann), "~/.local/share/tovrel/parts.json");
    // A slash at the end of HOME makes no difference to the shortened path.
    EXPECT_EQ(ShownPartsPath("/home/ann/.local/share/tovrel/parts.json", {std::nullopt, "/home/ann/"}),
              "~/.local/share/tovrel/parts.json");
    EXPECT_EQ(ShownPartsPath("/home/ann", ann), "~");
    // The home folder has to match up to a slash or the end of the path. A plain comparison of
    // beginnings would turn this into "~a/parts.json".
    EXPECT_EQ(ShownPartsPath("/home/anna/parts.json", ann), "/home/anna/parts.json");  // another folder
    EXPECT_EQ(ShownPartsPath("parts.json", ann), "parts.json");
    // With "/" as the home folder each absolute path would begin with it, so the path is shown in
    // full.
    EXPECT_EQ(ShownPartsPath("/srv/parts.json", {std::nullopt, "/"}), "/srv/parts.json");
    EXPECT_EQ(ShownPartsPath("/srv/parts.json", {}), "/srv/parts.json");
    // The shown path is meant for a terminal or a message, so control characters in it are written
    // out as they are in part names.
    EXPECT_EQ(ShownPartsPath("/home/ann/my\x1B[2Jparts.json", ann), "~/my\\x1B[2Jparts.json");
}

// ---- Finding parts by name -----------------------------------------------------

TEST(PartsByName, FoundExactlyAsTypedOnceTrimmed) {
    const PartsLibrary library = EveryForm();
    // Addresses are compared, so the result has to be the library's own entry and not a copy. The
    // pointer is good only while that library exists and its list is not changed.
    EXPECT_EQ(FindMotor(library, "1624 can"), &library.motors[0]);
    EXPECT_EQ(FindMotor(library, "  1624 can\n"), &library.motors[0]);
    EXPECT_EQ(FindMotor(library, library.motors[2].name), &library.motors[2]);
    EXPECT_EQ(FindMotor(library, "1624 Can"), nullptr);   // case counts
    EXPECT_EQ(FindMotor(library, "1624  can"), nullptr);  // so does inner white space
    EXPECT_EQ(FindMotor(library, "1624"), nullptr);       // no prefix matching
    EXPECT_EQ(FindMotor(library, "30:1"), nullptr);       // a gearbox's name
    EXPECT_EQ(FindGearbox(library, "30:1"), &library.gearboxes[1]);
    // A motor and a gearbox of one name: each found as its kind.
    EXPECT_EQ(FindMotor(library, "38:1 two-stage"), &library.motors[4]);
    EXPECT_EQ(FindGearbox(library, "38:1 two-stage"), &library.gearboxes[0]);
    // "é" composed and as "e" with a combining accent are different names.
    PartsLibrary accented;
    accented.motors = {Motor("Caf\u00E9", 9000, 12)};
    // The composed letter is the bytes C3 A9 and the other form is 65 CC 81. Names are compared as
    // they are, with no Unicode normalisation, so the two do not match although they look alike.
    EXPECT_EQ(FindMotor(accented, "Cafe\u0301"), nullptr);
    EXPECT_EQ(FindMotor(PartsLibrary{}, "1624 can"), nullptr);
}

TEST(PartsByName, ANameNotFoundListsTheNamesThatAreThere) {
    const std::string at = "~/.local/share/tovrel/parts.json";
    PartsLibrary library;
    library.motors = {Motor("1624 can", 14000, 12), Motor("12 V can", 9800, 12)};
    EXPECT_EQ(PartNotFoundMessage(PartKind::Motor, "X", library, at),
              "no motor named \"X\" in ~/.local/share/tovrel/parts.json; it has: \"1624 can\", \"12 V can\"");
    // The library has motors but no gearboxes, so the message speaks of the kind that was asked
    // for and says where to add one.
    EXPECT_EQ(PartNotFoundMessage(PartKind::Gearbox, "30:1", library, at),
              "no gearbox named \"30:1\" in ~/.local/share/tovrel/parts.json; it has no gearboxes: add them in the "
              "planner's Parts dialog");
    library.gearboxes = {Gearbox("Spur \"A\"\nonly", OverallRatio{12})};
    // Two literals, because in a single one the 0 after \x1B would be taken as a further hex digit
    // of the escape. The message trims the name and writes the escape character out.
    EXPECT_EQ(PartNotFoundMessage(PartKind::Gearbox,
                                  " 3\x1B"
                                  "0:1 ",
                                  library, "/srv/parts.json"),
              "no gearbox named \"3\\x1B0:1\" in /srv/parts.json; it has: \"Spur \\\"A\\\"\\x0Aonly\"");
    // A library with no parts of either kind gets its own wording, which calls it empty instead of
    // saying which kind is missing.
    EXPECT_EQ(PartNotFoundMessage(PartKind::Motor, "1624 can", PartsLibrary{}, at),
              "no motor named \"1624 can\"; the library at ~/.local/share/tovrel/parts.json is empty: add parts in the "
              "planner's Parts dialog");
}

// ---- Importing and exporting ---------------------------------------------------

TEST(PartsImport, NewEntriesAreAddedAndClashesAsked) {
    PartsLibrary existing;
    existing.motors = {Motor("1624 can", 14000, 12), Motor("12 V can", 9800, 12)};
    existing.gearboxes = {Gearbox("30:1", OverallRatio{30})};
    PartsLibrary incoming;
    incoming.motors = {Motor("12 V can", 10500, 12, 15),   // a clash: other values
                       Motor("1620 coreless", 12000, 12),  // new
                       Motor(" 1624 can", 14000, 12)};     // the same entry again: nothing to ask
    incoming.gearboxes = {Gearbox("38:1", GearTrain{{1, 38, true}}),
                          Gearbox("30:1", GearTrain{{1, 30, true}})};  // a clash: a train for the ratio

    // Entries are matched by trimmed name. An equal entry is dropped without a word, a new name is
    // added at the end, and one with other values becomes a clash while the existing entry stays
    // in the merged library for now.
    const PartsMerge merge = MergeParts(existing, incoming);
    PartsLibrary merged;
    merged.motors = {existing.motors[0], existing.motors[1], incoming.motors[1]};
    merged.gearboxes = {existing.gearboxes[0], incoming.gearboxes[0]};
    EXPECT_EQ(merge.merged, merged);
    // The first index is the entry's place in the merged library and the second its place in the
    // incoming one: "12 V can" is motors[1] there and incoming.motors[0] here.
    EXPECT_EQ(merge.clashes,
              (std::vector<PartClash>{{PartKind::Motor, "12 V can", 1, 0}, {PartKind::Gearbox, "30:1", 0, 1}}));

    PartsLibrary replacedMotor = merged;
    replacedMotor.motors[1] = incoming.motors[0];
    // Answers go by position: the first is for the motor clash and the second for the gearbox
    // clash. A replaced entry keeps the old one's place in the list.
    EXPECT_EQ(ApplyClashAnswers(merge, {ClashAnswer::Replace, ClashAnswer::Keep}), replacedMotor);
    PartsLibrary replacedGearbox = merged;
    replacedGearbox.gearboxes[0] = incoming.gearboxes[1];
    EXPECT_EQ(ApplyClashAnswers(merge, {ClashAnswer::Keep, ClashAnswer::Replace}), replacedGearbox);
    EXPECT_EQ(ApplyClashAnswers(merge, {ClashAnswer::Keep, ClashAnswer::Keep}), merged);
    // Even with every clash replaced, the result has no double names or values out of range, so it
    // can be saved.
    EXPECT_EQ(FirstLibraryProblem(ApplyClashAnswers(merge, {ClashAnswer::Replace, ClashAnswer::Replace})),
              std::nullopt);
    // One answer for two clashes is refused, so that no clash is decided without being asked.
    EXPECT_THROW(ApplyClashAnswers(merge, {ClashAnswer::Keep}), std::invalid_argument);

    // Importing a library into itself, or into nothing, asks nothing.
    const PartsMerge again = MergeParts(merged, merged);
    EXPECT_EQ(again.merged, merged);
    EXPECT_TRUE(again.clashes.empty());
    // With nothing to clash with, all three incoming motors are added.
    EXPECT_EQ(MergeParts(PartsLibrary{}, incoming).merged.motors.size(), 3u);
}

TEST(PartsExport, ChosenEntriesAreWrittenInTheLibrarysOrderAndReadBack) {
    const PartsLibrary library = EveryForm();
    PartsLibrary chosen;
    chosen.motors = {library.motors[0], library.motors[3]};
    chosen.gearboxes = {library.gearboxes[4]};
    // Index 3 is given twice and ahead of 0, yet each entry comes out once and in the library's
    // order. A repeated entry would be a name clash within the exported file.
    EXPECT_EQ(ChosenParts(library, {3, 0, 3}, {4}), chosen);
    EXPECT_EQ(ChosenParts(library, {}, {}), PartsLibrary{});
    // The sample has five motors, numbered 0 to 4, so 5 is the first index past the end.
    EXPECT_THROW(ChosenParts(library, {5}, {}), std::out_of_range);

    TempFolder folder;
    const std::string path = folder.File("for a friend.json");
    WritePartsFile(path, ChosenParts(library, {3, 0}, {4}));
    EXPECT_EQ(ReadPartsFile(path), chosen);
}

}  // namespace
