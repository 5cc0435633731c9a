// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plan/cli/command_line.h"
#include "plan/design_file.h"
#include "plan/resolved_inputs.h"
#include "tests/plan/plan_fixtures.h"

namespace {

using namespace plan_test;
using namespace tovrel::plan::cli;

// These tests turn lists of words, as a shell would pass them, into plan inputs, search requests,
// help text or refusals, without touching a real file. Argument lists are built by joining pieces
// onto the worked example or onto a shortened copy of it, then go through one wrapper around the
// command line reader. Design files are stood in for by a function that returns a ready design or
// throws. Accepted lines are checked by comparing the resulting structures, refused ones by
// comparing the message text. The shortened copies are cut by position, so they depend on the
// order of options in the worked example.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The program's name, then the options.
const std::vector<std::string> kWorkedExample = With({"tovrel-plan"}, kWorkedExampleOptions);

// A design file reader that hands out one design, whatever the name.
DesignReader Serving(const PlanInputs& design) {
    // The design is captured by copy, so the reader stays valid after the caller's object changes
    // or goes away, and each call hands out a fresh copy.
    return [design](const std::string&) { return design; };
}

// The default reader for tests that name no design file. It throws instead of returning an empty
// design, so an unexpected attempt to open a file cannot pass for a file with nothing in it.
const DesignReader kNoFiles = [](const std::string& path) -> PlanInputs {
    throw DesignFileError(path + ": no files in this test");
};

// Takes the reader as a default argument so that only tests with a design file need to supply one.
// Exceptions are not caught here: a refusal in a test that expects success fails that test.
PlanCommand Read(const std::vector<std::string>& arguments, const DesignReader& reader = kNoFiles) {
    return ReadCommandLine(arguments, reader);
}

// Turns a refusal into text, so that a test can compare it with EXPECT_EQ. Only OptionError is
// caught by name; an exception of an unrelated type leaves this function and reaches the test.
std::string ErrorOf(const std::vector<std::string>& arguments, const DesignReader& reader = kNoFiles) {
    try {
        Read(arguments, reader);
    } catch (const OptionError& error) {
        return error.what();
    }
    // Reached only if nothing was thrown. Returning a word instead of failing here makes the
    // mismatch readable: the expected message is printed beside "accepted".
    return "accepted";
}

// Compares the whole input structure with the fixture, then resolves it. Reading and resolving are
// separate steps: the reader leaves the scale as the bare ratio 76.2, and ResolveInputs finds the
// listed name for it.
TEST(PlanOptions, TheWorkedExample) {
    const PlanCommand command = Read(kWorkedExample);
    PlanInputs expected = WorkedExample();
    expected.scale = CustomScale{76.2};  // the listed 4mm once resolved
    EXPECT_EQ(command.inputs, expected);
    EXPECT_FALSE(command.csv);
    EXPECT_FALSE(command.search.has_value());
    EXPECT_FALSE(command.helpText.has_value());
    const ResolvedInputs resolved = ResolveInputs(command.inputs);
    // ASSERT stops the test here if there is no scale; the next line would otherwise dereference
    // an empty optional.
    ASSERT_TRUE(resolved.scale.has_value());
    EXPECT_EQ(resolved.scale->text, "4mm (1:76.2)");
}

// Swaps one option of the worked example for another way of giving the same input, and checks just
// that input. The other options stay in place, so the line still describes a complete plan.
TEST(PlanOptions, EachFormOfEachInput) {
    struct Case {
        const char* replaced;  // the worked example's option the case replaces
        std::vector<std::string> options;
        // A plain function pointer is enough because the lambdas capture nothing. A case that
        // needs a local variable would need std::function here.
        void (*expect)(const PlanInputs&);
    };
    // clang-format off
    const Case cases[] = {
        {"--scale", {"--scale", "H0"},
         [](const PlanInputs& in) { EXPECT_EQ(in.scale, ScaleInput(Listed("H0 (1:87)"))); }},
        {"--scale", {"--scale", "gauge 1 (1:32)"},
         [](const PlanInputs& in) { EXPECT_EQ(in.scale, ScaleInput(Listed("Gauge 1 (1:32)"))); }},
        {"--scale", {"--scale", "1:80"},
         [](const PlanInputs& in) { EXPECT_EQ(in.scale, ScaleInput(CustomScale{80})); }},
        {"--prototype-wheel", {"--wheel-mm", "18.33"},
         [](const PlanInputs& in) { EXPECT_EQ(in.wheel, WheelInput(ModelWheel{18.33})); }},
        {"--prototype-wheel", {"--prototype-wheel", "1750mm"},
         [](const PlanInputs& in) { EXPECT_EQ(in.wheel, WheelInput(PrototypeWheelMm{1750})); }},
        {"--prototype-wheel", {"--prototype-wheel", "4 ft 7\u00BD in"},
         [](const PlanInputs& in) { EXPECT_EQ(in.wheel, WheelInput(PrototypeWheelFeetInches{4, 7.5})); }},
        {"--target", {"--target", "96kmh"},
         [](const PlanInputs& in) { EXPECT_EQ(in.target, (TargetInput{96, SpeedUnit::Kmh})); }},
        {"--ratio", {"--train", "w1:38,12:24"}, [](const PlanInputs& in) {
             // The leading w marks a worm stage, so w1:38 becomes driver 1, driven 38 with the
             // flag true, while 12:24 is a plain pair with the flag false. Stages keep the order
             // in which they are typed.
             EXPECT_EQ(in.gearing, GearingInput(GearTrain{{1, 38, true}, {12, 24, false}}));
         }},
        {"", {"--ratios", "30, 38,40.5"},
         [](const PlanInputs& in) { EXPECT_EQ(in.offers, (std::vector<double>{30, 38, 40.5})); }},
        {"--motor-rpm", {"--motor-rpm=12000"},
         [](const PlanInputs& in) { EXPECT_EQ(in.motor, MotorInput(TopRpmMotor{12000})); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.front());
        std::vector<std::string> arguments = kWorkedExample;
        // Compares whole words, so an option matches only when its value is a separate word, not
        // when written as --name=value. If the name is not among the arguments, nothing is removed
        // and the case's options are simply added.
        const auto replaced = std::find(arguments.begin(), arguments.end(), c.replaced);
        // Removes the option and the word after it, its value. Leaving the old option in would
        // make the line invalid: a repeated --ratio is refused, and so is --ratio together with
        // --train.
        if (replaced != arguments.end()) arguments.erase(replaced, replaced + 2);
        c.expect(Read(With(arguments, c.options)).inputs);
    }
}

// Without --volts the supply voltage stays empty instead of being filled in from the rated 12 V,
// and without --share the share is 75. The second check shows both replaced by typed values.
TEST(PlanOptions, TheNoLoadMotorWithItsDefaults) {
    // Keeps the program's name and three option-value pairs, 1 + 3 × 2 = 7 words: scale, wheel and
    // target. The motor must go because --motor-rpm cannot stand beside the no-load options.
    std::vector<std::string> arguments(kWorkedExample.begin(), kWorkedExample.begin() + 7);
    EXPECT_EQ(Read(With(arguments, {"--no-load", "9800", "--rated-volts", "12"})).inputs.motor,
              MotorInput(NoLoadMotor{9800, 12, std::nullopt, 75}));
    EXPECT_EQ(Read(With(arguments, {"--no-load", "9800", "--rated-volts", "12", "--volts", "9", "--share", "60"}))
                  .inputs.motor,
              MotorInput(NoLoadMotor{9800, 12, 9, 60}));
}

// The scale's other names and the marks for feet and inches, as builders type them.
TEST(PlanOptions, TheNamesBuildersTypeAreRead) {
    // Leaves out the scale and the wheel, which each check adds in its own spelling.
    const std::vector<std::string> base{"tovrel-plan", "--target", "60mph", "--motor-rpm", "9800"};
    // OO in letters and 00 in digits are separate entries, since builders type both. All six names
    // must lead to the same listed scale.
    for (const char* name : {"OO", "00", "EM", "P4", "S4", "4mm"}) {
        const PlanCommand command = Read(With(base, {"--scale", name, "--prototype-wheel", "4'7\""}));
        EXPECT_EQ(command.inputs.scale, ScaleInput(Listed("4mm (1:76.2)"))) << name;
        EXPECT_EQ(command.inputs.wheel, WheelInput(PrototypeWheelFeetInches{4, 7})) << name;
    }
    EXPECT_EQ(Read(With(base, {"--scale", "HO", "--wheel-mm", "18"})).inputs.scale, ScaleInput(Listed("H0 (1:87)")));
    // A half inch may be the single character ½ or, in the next check, 1/2 after a space; both
    // give 7 + 0.5 = 7.5 inches. Spaces between feet and inches are accepted too.
    EXPECT_EQ(Read(With(base, {"--scale", "4mm", "--prototype-wheel", "4' 7\u00BD\""})).inputs.wheel,
              WheelInput(PrototypeWheelFeetInches{4, 7.5}));
    EXPECT_EQ(Read(With(base, {"--scale", "4mm", "--prototype-wheel", "4ft 7 1/2in"})).inputs.wheel,
              WheelInput(PrototypeWheelFeetInches{4, 7.5}));
    const PlanCommand help = Read({"tovrel-plan", "--help"});
    // The other names must also appear in the help, next to the scale they stand for, so that a
    // builder can find them there.
    EXPECT_NE(help.helpText->find("4mm / OO, EM, P4, S4 (1:76.2)"), std::string::npos);
    EXPECT_NE(help.helpText->find("H0 / HO (1:87)"), std::string::npos);
}

// What tovrel-plan writes, it reads: "9,800 rpm" is typed back as 9,800. A
// list keeps the comma as its separator.
TEST(PlanOptions, SingleNumbersTakeTheirThousandsGrouped) {
    std::vector<std::string> arguments(kWorkedExample.begin(), kWorkedExample.begin() + 7);
    EXPECT_EQ(Read(With(arguments, {"--no-load", "9,800", "--rated-volts", "12"})).inputs.motor,
              MotorInput(NoLoadMotor{9800, 12, std::nullopt, 75}));
    EXPECT_EQ(Read(With(arguments, {"--motor-rpm", "12,500.5"})).inputs.motor, MotorInput(TopRpmMotor{12500.5}));
    // The same text that means 9800 for a single number is two ratios here, 9 and 800. Grouped
    // thousands therefore cannot be used inside a list.
    EXPECT_EQ(Read(With(kWorkedExample, {"--ratios", "9,800"})).inputs.offers, (std::vector<double>{9, 800}));
    // A comma counts as grouping only with three digits after it. One digit, as here, or two, as
    // in the next line, is refused instead of being taken for a decimal comma or silently joined
    // into 15 or 9800.
    EXPECT_EQ(ErrorOf(With(arguments, {"--motor-rpm", "1,5"})), "--motor-rpm: \"1,5\" is not a number");
    EXPECT_EQ(ErrorOf(With(arguments, {"--motor-rpm", "98,00"})), "--motor-rpm: \"98,00\" is not a number");
}

// Each option changes only its own input of the design file.
TEST(PlanOptions, OptionsOverrideTheDesignFileOneInputAtATime) {
    // Starts from a design with a no-load motor, because --volts, --share and --rated-volts can
    // only change a motor of that kind.
    PlanInputs file = WorkedExampleNoLoad();
    file.gearing = GearTrain{{1, 38, true}};
    // Two offers are set beforehand so that --ratios 26 can be seen to replace the list; appending
    // would leave three.
    file.offers = {30, 40};
    struct Case {
        std::vector<std::string> options;
        // Makes on the expected design the change that the option should make. For the partial
        // motor options it edits one field of the no-load motor, and std::get throws if the motor
        // is of another kind; --motor-rpm replaces the whole motor.
        void (*change)(PlanInputs&);
    };
    // clang-format off
    const Case cases[] = {
        {{}, [](PlanInputs&) {}},
        {{"--volts", "9"}, [](PlanInputs& in) { std::get<NoLoadMotor>(*in.motor).supplyVolts = 9; }},
        {{"--rated-volts", "6"}, [](PlanInputs& in) { std::get<NoLoadMotor>(*in.motor).ratedVolts = 6; }},
        {{"--share", "50"}, [](PlanInputs& in) { std::get<NoLoadMotor>(*in.motor).sharePercent = 50; }},
        {{"--no-load", "12000"}, [](PlanInputs& in) { std::get<NoLoadMotor>(*in.motor).noLoadRpm = 12000; }},
        {{"--motor-rpm", "5000"}, [](PlanInputs& in) { in.motor = TopRpmMotor{5000}; }},
        {{"--ratio", "30"}, [](PlanInputs& in) { in.gearing = OverallRatio{30}; }},
        {{"--wheel-mm", "20"}, [](PlanInputs& in) { in.wheel = ModelWheel{20}; }},
        {{"--scale", "S"}, [](PlanInputs& in) { in.scale = Listed("S (1:64)"); }},
        {{"--target", "50mph"}, [](PlanInputs& in) { in.target = TargetInput{50, SpeedUnit::Mph}; }},
        {{"--ratios", "26"}, [](PlanInputs& in) { in.offers = {26}; }},
        {{"--worm-module", "0.3"}, [](PlanInputs& in) { in.gearSizes.wormModule = 0.3; }},
        {{"--worm-diameter", "5"}, [](PlanInputs& in) { in.gearSizes.wormPitchDiameterMm = 5; }},
        {{"--spur-module", "0.4"}, [](PlanInputs& in) { in.gearSizes.spurModule = 0.4; }},
        {{"--rail-clearance", "0.5"}, [](PlanInputs& in) { in.gearSizes.railClearanceMm = 0.5; }},
        {{"--axle-mm", "2"}, [](PlanInputs& in) { in.gearSizes.axleMm = 2; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The first case has no options, and front() on an empty vector is undefined, so that case
        // gets a name of its own.
        SCOPED_TRACE(c.options.empty() ? "none" : c.options.front());
        const PlanCommand command = Read(With({"tovrel-plan", "jinty.tovrelplan"}, c.options), Serving(file));
        PlanInputs expected = file;
        c.change(expected);
        // Compares all the inputs, not just the changed one, so an option that also disturbs a
        // neighbouring input fails its case.
        EXPECT_EQ(command.inputs, expected);
        EXPECT_EQ(command.designFile, "jinty.tovrelplan");
    }
}

// The fields compared are, in order, the ratio to search near, the spur teeth, the worm wheel
// teeth, whether worms are allowed, and the number of spur stages.
TEST(PlanOptions, ASearchNearARatioNeedsNoPlanInputs) {
    const PlanCommand command =
        Read({"tovrel-plan", "--near", "26.7", "--teeth", "12-30", "--worm-teeth", "20 - 40", "--csv"});
    ASSERT_TRUE(command.search.has_value());
    EXPECT_EQ(*command.search, (SearchRequest{26.7, TeethRange{12, 30}, TeethRange{20, 40}, true, std::nullopt}));
    EXPECT_TRUE(command.csv);
    EXPECT_FALSE(command.plan);  // nothing to plan with
    // With --near alone the defaults show: spur gears of 10 to 40 teeth, worm wheels of 10 to 60,
    // worms allowed, and no fixed number of stages.
    EXPECT_EQ(Read({"tovrel-plan", "--near", "38"}).search,
              (SearchRequest{38, TeethRange{10, 40}, TeethRange{10, 60}, true, std::nullopt}));
    // A comma list stays a list of exactly those gears and is not widened to the range 10 to 15.
    // The worm wheel range keeps its default even though --no-worm rules worms out.
    EXPECT_EQ(Read({"tovrel-plan", "--near", "4", "--no-worm", "--spur-stages", "3", "--teeth", "10,12,15"}).search,
              (SearchRequest{4, TeethList{10, 12, 15}, TeethRange{10, 60}, false, 3}));
}

TEST(PlanOptions, TheBandSearchFollowsThePlan) {
    const PlanCommand command = Read(With(kWorkedExample, {"--search", "--spur-stages", "0"}));
    ASSERT_TRUE(command.search.has_value());
    // The empty ratio is what tells a band search from a search near a ratio. Zero spur stages is
    // a real request, a worm alone, and must stay distinct from the empty value that means no
    // number was given.
    EXPECT_EQ(*command.search, (SearchRequest{std::nullopt, TeethRange{10, 40}, TeethRange{10, 60}, true, 0}));
    EXPECT_TRUE(command.plan);
    // Near a ratio with the plan's inputs, the plan is shown too.
    EXPECT_TRUE(Read(With(kWorkedExample, {"--near", "30"})).plan);
}

TEST(PlanOptions, HelpListsEveryScale) {
    const PlanCommand command = Read({"tovrel-plan", "--help"});
    ASSERT_TRUE(command.helpText.has_value());
    // Each with its other names, as the planner's list shows it.
    for (std::size_t i = 0; i < tovrel::kScales.size(); ++i) {
        // Builds the expected label from the scale table itself, so a scale added to the table is
        // checked without a change here.
        EXPECT_NE(command.helpText->find(ListedScaleLabel(i)), std::string::npos) << tovrel::kScales[i].text;
    }
    for (const char* option :
         {"--scale",       "--wheel-mm",      "--prototype-wheel", "--target",         "--motor-rpm", "--no-load",
          "--rated-volts", "--volts",         "--share",           "--ratio",          "--train",     "--ratios",
          "--search",      "--near",          "--spur-stages",     "--no-worm",        "--teeth",     "--worm-teeth",
          "--worm-module", "--worm-diameter", "--spur-module",     "--rail-clearance", "--axle-mm",   "--csv"}) {
        EXPECT_NE(command.helpText->find(option), std::string::npos) << option;
    }
}

// Each case compares the full message, so a change of wording in the reader has to be made here
// too. The cases run from malformed lines and options that exclude each other, through unreadable
// values, to values out of range and inputs not given.
TEST(PlanOptions, BadOptionsSayWhatIsWrong) {
    // Relies on --ratio and its value being the last two words of the worked example; an option
    // added after them would make this cut the wrong pair.
    const std::vector<std::string> noGearing(kWorkedExample.begin(), kWorkedExample.end() - 2);
    const std::vector<std::string> noMotor(kWorkedExample.begin(), kWorkedExample.begin() + 7);
    struct Case {
        std::vector<std::string> arguments;
        // Some messages carry a worked figure. Teeth 10-41 hold 41 − 10 + 1 = 32 gears, over the
        // 30 allowed with three stages. A motor of 200,000 rpm at 1 V, run on 2 V with the default
        // share of 75 %, gives 200,000 × 2 × 0.75 = 300,000 rpm: each value is allowed alone, but
        // the result is not, so the message names the motor and no single option.
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {{"tovrel-plan", "--bogus"}, "The following argument was not expected: --bogus"},
        {{"tovrel-plan", "a.tovrelplan", "b.tovrelplan"}, "The following argument was not expected: b.tovrelplan"},
        {{"tovrel-plan", "--scale"}, "--scale: 1 required NAME|1:X missing"},
        {With(kWorkedExample, {"--ratio", "30"}), "--ratio: At Most 1 required but received 2"},
        {With(noGearing, {"--ratio", "30", "--train", "w1:30"}), "--ratio excludes --train"},
        {With(noMotor, {"--motor-rpm", "1", "--volts", "12"}), "--motor-rpm excludes --volts"},
        {{"tovrel-plan", "--teeth", "10-40"}, "--teeth: goes with --search or --near"},
        {{"tovrel-plan", "--no-worm"}, "--no-worm: goes with --search or --near"},
        {{"tovrel-plan", "--search", "--near", "20"}, "--search excludes --near"},
        {{"tovrel-plan", "--near", "20", "--no-worm", "--worm-teeth", "10-20"}, "--no-worm excludes --worm-teeth"},
        {{"tovrel-plan", "--scale", "H1"}, "--scale: \"H1\" is not a listed scale (see --help) nor 1:X"},
        {{"tovrel-plan", "--scale", "o"}, "--scale: \"o\" names more than one scale: give O (1:48) or O (1:45)"},
        {{"tovrel-plan", "--scale", "1:x"}, "--scale: \"x\" is not a number"},
        {{"tovrel-plan", "--wheel-mm", "18,33"}, "--wheel-mm: \"18,33\" is not a number"},
        {{"tovrel-plan", "--wheel-mm", "1e999"}, "--wheel-mm: \"1e999\" is not a number"},
        {{"tovrel-plan", "--prototype-wheel", "4ft7"},
         "--prototype-wheel: \"4ft7\" is not a wheel diameter like 4ft7in, 4'7\", 4ft 7 1/2in, 55in or 1750mm"},
        {{"tovrel-plan", "--target", "60"}, "--target: \"60\" is not a speed like 60mph or 96kmh"},
        {{"tovrel-plan", "--train", "w1:38;12:24"},
         "--train: \"w1:38;12:24\" is not a gear train written driver:driven per stage, like w1:38 or w1:38,12:24"},
        {{"tovrel-plan", "--ratios", "30,,40"}, "--ratios: \"30,,40\" is not a list of ratios like 30,38,40 or 43/16,30"},
        {{"tovrel-plan", "--near", "20", "--teeth", "10-"},
         "--teeth: \"10-\" is not a range of teeth like 10-40 nor a list like 10,12,15"},
        {{"tovrel-plan", "--near", "20", "--worm-teeth", "0-60"}, "--worm-teeth: must be from 5 to 200 teeth"},
        {{"tovrel-plan", "--near", "20", "--worm-teeth", "60-10"},
         "--worm-teeth: must give the fewest teeth first, as MIN-MAX"},
        {{"tovrel-plan", "--near", "20000"}, "--near: must be from 0.01 : 1 to 10,000 : 1"},
        {{"tovrel-plan", "--near", "20", "--spur-stages", "3"}, "--spur-stages: must be from 0 to 2 after a worm"},
        {{"tovrel-plan", "--near", "20", "--no-worm", "--spur-stages", "0"},
         "--spur-stages: must be from 1 to 3 without a worm"},
        {{"tovrel-plan", "--near", "20", "--spur-stages", "1.5"}, "--spur-stages: \"1.5\" is not a number of stages"},
        {{"tovrel-plan", "--near", "20", "--no-worm", "--spur-stages", "3", "--teeth", "10-41"},
         "--teeth: must hold at most 30 gears with three spur stages (it has 32)"},
        {{"tovrel-plan", "--near", "20", "--worm-teeth", "5-70"}, "--worm-teeth: must hold at most 60 worm wheels (it has 66)"},
        {{"tovrel-plan", "--search", "26.7"},
         "--search: takes no ratio: it lists trains for the plan's NEM 661 band; to list trains near 26.7 : 1, "
         "give --near 26.7"},
        {{"tovrel-plan", "--search", "--scale", "4mm"},
         "--search: the NEM 661 band needs the plan's inputs; no driving wheel: give --wheel-mm or "
         "--prototype-wheel; no target speed: give --target; no motor: give --motor-rpm, or --no-load and "
         "--rated-volts; or search near a ratio with --near R"},
        {With(kWorkedExample, {"--worm-module", "0"}), "--worm-module: must be from 0.1 to 5 mm"},
        {With(kWorkedExample, {"--rail-clearance", "21"}), "--rail-clearance: must be from 0 to 20 mm"},
        {{"tovrel-plan", "--target", "1\x01mph"}, "--target: \"1\\x01mph\" is not a speed like 60mph or 96kmh"},
        // Out of range, named by the option.
        {With(noMotor, {"--no-load", "0", "--rated-volts", "12"}), "--no-load: must be from 1 to 200,000 rpm"},
        {With(noMotor, {"--no-load", "9800", "--rated-volts", "12", "--share", "101"}),
         "--share: must be from 1 to 100 %"},
        {With(noGearing, {"--train", "w1:38,12:0"}), "--train: stage 2 driven gear: must be from 1 to 500 teeth"},
        {With(noGearing, {"--train", "w9:38"}), "--train: stage 1 driver: must be from 1 to 8 starts"},
        {With(kWorkedExample, {"--ratios", "30,0"}), "--ratios: ratio 2: must be from 0.01 : 1 to 10,000 : 1"},
        {With(noMotor, {"--no-load", "200000", "--rated-volts", "1", "--volts", "2"}),
         "the motor: gives a top speed of 300,000 rpm; the top speed must be from 1 to 200,000 rpm"},
        // Missing inputs and motor options that need a no-load motor.
        {noMotor, "no motor: give --motor-rpm, or --no-load and --rated-volts"},
        {{"tovrel-plan", "--ratio", "40"}, "no scale: give --scale"},
        {With(noMotor, {"--no-load", "9800"}),
         "--no-load: needs --rated-volts, the voltage the no-load speed is rated at"},
        {With(noMotor, {"--volts", "9"}),
         "--volts: goes with --no-load (or a design file's motor given by its no-load speed)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Joins the words into one line for the trace, since many cases begin with the same words
        // and could not be told apart by the first.
        std::string line;
        for (const std::string& argument : c.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        // Uses the reader that has no files. The case with two design names still gets its message
        // about the second name, so surplus arguments are refused before a file is read.
        EXPECT_EQ(ErrorOf(c.arguments), c.message);
    }
}

// A refusal must point to where the bad value came from: the option's name if it was typed, the
// design file's name and the input if it was read from there.
TEST(PlanOptions, AProblemIsPutToTheOptionOrToTheDesignFile) {
    PlanInputs file = WorkedExample();
    // The file's wheel, 4 ft 7 in, is too large a model at 1:1: that is the file's wheel.
    EXPECT_EQ(ErrorOf({"tovrel-plan", "jinty.tovrelplan", "--scale", "1:1"}, Serving(file)),
              "jinty.tovrelplan: wheel: gives a model wheel of 1,397 mm; the model wheel must be from 0.1 to 1,000 mm");
    // The same wheel, 55 in × 25.4 = 1,397 mm, now comes from the command line, so the option is
    // named although the design file holds an equal value.
    EXPECT_EQ(
        ErrorOf({"tovrel-plan", "jinty.tovrelplan", "--prototype-wheel", "55in", "--scale", "1:1"}, Serving(file)),
        "--prototype-wheel: gives a model wheel of 1,397 mm; the model wheel must be from 0.1 to 1,000 mm");
    // A motor given by its top speed takes no supply voltage.
    EXPECT_EQ(ErrorOf({"tovrel-plan", "jinty.tovrelplan", "--volts", "9"}, Serving(file)),
              "--volts: goes with --no-load (or a design file's motor given by its no-load speed)");
    // The file reader's own refusal passes through.
    EXPECT_THROW(Read({"tovrel-plan", "jinty.tovrelplan"}), DesignFileError);
    // A design missing an input the options do not give.
    PlanInputs noTarget = WorkedExample();
    noTarget.target.reset();
    // The message asks for the option and does not mention the file, because giving --target on
    // the command line is enough, as the next check shows.
    EXPECT_EQ(ErrorOf({"tovrel-plan", "jinty.tovrelplan"}, Serving(noTarget)), "no target speed: give --target");
    EXPECT_NO_THROW(Read({"tovrel-plan", "jinty.tovrelplan", "--target", "60mph"}, Serving(noTarget)));
}

}  // namespace
