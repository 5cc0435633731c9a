// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "plan/design_file.h"
#include "tests/plan/plan_fixtures.h"
#include "tests/plan/temp_folder.h"

namespace {

using namespace plan_test;

// Checks the text form of a design: that what is written reads back equal, that the written text
// is exact, that older versions still read, and that bad text or unsuitable files are refused with
// a set message. Designs builds a list of inputs in their alternative forms, which one test sends
// through memory and another through a file. Design holds a sample as JSON and swaps one piece of
// it, while SampleMeasurements and SampleTraction build the values that JSON must give, so the
// three have to change together. Tests that write files do so in a TempFolder of their own.
std::vector<PlanInputs> Designs() {
    std::vector<PlanInputs> designs{WorkedExample(), WorkedExampleNoLoad(), PlanInputs{}};
    // Takes the forms that the worked examples leave out: a custom scale, a prototype wheel in
    // millimetres, speeds in km/h and a gear train of two stages. The train is a one-start worm on
    // 38 teeth and then 12 driving 24, so 38 x 2 = 76:1 overall.
    PlanInputs everyOtherForm;
    everyOtherForm.scale = CustomScale{80.125};
    everyOtherForm.wheel = PrototypeWheelMm{1750};
    everyOtherForm.target = TargetInput{96.5, SpeedUnit::Kmh};
    everyOtherForm.motor = NoLoadMotor{12000, 12, 9.5, 66.6};
    everyOtherForm.gearing = GearTrain{{1, 38, true}, {12, 24, false}};
    // In binary floating point 0.1 + 0.2 is 0.30000000000000004, not 0.3. The round trip compares
    // for equality, so a writer that rounded to a few digits would fail on this value.
    everyOtherForm.offers = {30, 38.5, 0.1 + 0.2};  // a value with no short decimal form
    everyOtherForm.speedUnit = SpeedUnit::Kmh;
    designs.push_back(everyOtherForm);
    PlanInputs model;
    // The third wheel form, the model's own diameter, beside an overall ratio. Scale, target and
    // motor stay unset, so a half-entered design has to survive the round trip as well.
    model.wheel = ModelWheel{18.33};
    model.gearing = OverallRatio{26.7};
    designs.push_back(model);
    // Texts as a builder types them: quotes, backslashes, line breaks, tabs and
    // letters beyond ASCII; and texts at their longest, counted in characters
    // (200 "é" are 400 bytes).
    PlanInputs named = WorkedExample();
    named.name = "Jinty \"3F\" 0-6-0T \\ LMS\nBR 47xxx \u00E9\u00DF\u6A5F\U0001F682";
    named.notes = "Line one.\r\nLine two,\ttabbed; \"quoted\"\n\nEnd.";
    designs.push_back(named);
    PlanInputs aside = WorkedExampleNoLoad();
    // Mixes given and absent values in one object. An absent value is null in the file and has to
    // come back absent, not as 0, which for a motor speed is out of range.
    aside.motorAside = MotorAside{9800, std::nullopt, std::nullopt, 9.5, std::nullopt};
    designs.push_back(aside);
    PlanInputs sized = WorkedExample();
    sized.gearing = GearTrain{{1, 26, true}, {12, 20, false}};
    // Gives all five sizes, with a rail clearance of 0.5 in place of the default 1, so a reader
    // that fell back on the default would be noticed.
    sized.gearSizes = GearSizes{0.3, 5, 0.4, 0.5, 2};
    designs.push_back(sized);
    PlanInputs measured = WorkedExample();
    // Forward and reverse take different forms, timed runs and a stated speed, because each
    // direction may hold either one.
    measured.measurements.forward = Runs{{1000, 2.5}, {1000, 2.6}};
    measured.measurements.reverse = GivenSpeed{24, MeasuredUnit::MetresPerMinute};
    // The level of a measured speed must be above the start level, or the reader refuses the
    // design. Here 100 is above the 10 set as the start level on the next line.
    measured.measurements.measuredAt = {{100, {200, MeasuredUnit::MillimetresPerSecond}}};
    measured.measurements.inForce = {200, 10, 120, 0, std::nullopt};
    // With this line three of the four measured units have been used: m/min, mm/s and mph. The
    // fourth, km/h, is covered by the reverse speed of the sample design.
    measured.measurements.choices = {false, std::nullopt, GivenSpeed{64, MeasuredUnit::Mph}, 1};
    measured.measurements.timingLengthMm = 500;
    designs.push_back(measured);
    PlanInputs pulling = WorkedExampleNoLoad();
    // Fills all 17 fields by position. After the torque they are plain numbers, so a change to the
    // order of the fields in Traction would still compile and quietly move values to other fields.
    // The 300 and 400 are the weight on the drivers and of the loco, and the reader refuses a loco
    // lighter than its drivers' share.
    pulling.traction = Traction{StallTorque{14.7, TorqueUnit::MilliNewtonMetres},
                                1.2,
                                0.1,
                                1.5,
                                40,
                                95,
                                35,
                                0.12,
                                14.5,
                                300,
                                400,
                                0.23,
                                100,
                                4,
                                2.5,
                                609.6,
                                250};
    designs.push_back(pulling);
    PlanInputs variants = WorkedExample();
    variants.gearboxPart = "38:1 box";
    variants.offers = {30, 38};
    // Names go with ratios by position, and the reader wants as many names as there are offers:
    // two of each here.
    variants.offerNames = {"30:1 box", "38:1 box"};
    // A variant replaces some of the design's inputs and takes the rest from the design. This one
    // replaces the lot, and the next replaces the motor alone, so both a full variant and one made
    // largely of nulls make the round trip.
    Variant every;
    every.name = "every input \"replaced\"";
    every.scale = CustomScale{87};
    every.wheel = ModelWheel{14};
    every.target = TargetInput{100, SpeedUnit::Kmh};
    every.motor = NoLoadMotor{12000, 12, 9, 70};
    every.gearing = GearTrain{{1, 26, true}};
    every.gearSizes = GearSizes{0.3, 5, 0.4, 0.8, 2};
    // The variant's traction is optional, so it must be given a value before a field can be set
    // through the arrow. The other fields stay absent inside an object that is present, which
    // differs from having no traction object at all.
    every.traction = Traction{};
    every.traction->driversGrams = 300;
    every.motorPart = "";
    every.gearboxPart = "w1:26";
    Variant motorOnly;
    motorOnly.name = "motor only";
    motorOnly.motor = TopRpmMotor{8000};
    variants.variants = {every, motorOnly};
    designs.push_back(variants);
    PlanInputs longest;
    // Name and notes are exactly at their limits of 200 and 10,000 characters. The refusal cases
    // hold the other side of the same limits, 201 and 10,001, so the pair pins down where the
    // boundary lies.
    for (int i = 0; i < 200; ++i) longest.name += "\u00E9";
    longest.notes = std::string(10000, 'n');
    designs.push_back(longest);
    return designs;
}

TEST(DesignFile, EveryDesignReadsBackAsItWasWritten) {
    for (const PlanInputs& design : Designs()) {
        const std::string text = WriteDesignText(design);
        // Prints the written JSON when the comparison fails, since the list of designs gives no
        // other sign of which one went wrong.
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadDesignText(text, "x.tovrelplan"), design);
    }
}

// Compares the whole text, so key order, indentation, the final line break and the point in
// whole-valued numbers (60.0, not 60) are fixed here. A new key changes this text and calls for a
// higher version number too, because the reader holds each version to its own set of keys.
TEST(DesignFile, WrittenWithEveryKeyInOrder) {
    // Every design ends with the inputs that have defaults, here all at theirs.
    const std::string defaultsTail = R"json(  "speedUnit": "mph",
  "motorAside": {
    "topRpm": null,
    "noLoadRpm": null,
    "ratedVolts": null,
    "supplyVolts": null,
    "sharePercent": null
  },
  "gearSizes": {
    "wormModule": null,
    "wormPitchDiameterMm": null,
    "spurModule": null,
    "railClearanceMm": 1.0,
    "axleMm": null
  },
  "measure": {
    "forward": {
      "runs": []
    },
    "reverse": {
      "runs": []
    },
    "measuredAt": [],
    "inForce": {
      "cv5": 255.0,
      "startLevel": 0.0,
      "forwardTrim": 128.0,
      "reverseTrim": 128.0,
      "cv29": null
    },
    "choices": {
      "speedTable": false,
      "step1": null,
      "match": null,
      "otherCv5": 255.0
    },
    "timingLengthMm": null
  },
  "traction": {
    "stallTorque": null,
    "stallAmps": null,
    "noLoadAmps": null,
    "decoderAmps": null,
    "gearingEfficiencyPercent": null,
    "spurEfficiencyPercent": null,
    "wormEfficiencyPercent": null,
    "wormFriction": null,
    "pressureAngleDegrees": null,
    "driversGrams": null,
    "locoGrams": null,
    "adhesion": null,
    "vehicleGrams": null,
    "rollingResistancePercent": null,
    "gradePercent": null,
    "curveRadiusMm": null,
    "pullGrams": null
  },
  "parts": {
    "motor": "",
    "gearbox": "",
    "offers": []
  },
  "variants": []
}
)json";
    // The literal stops after the offers line and defaultsTail carries on from speedUnit, so the
    // two join into one document. The supply voltage was not given and is written as null, not
    // left out, because the reader reports an absent key as missing.
    EXPECT_EQ(WriteDesignText(WorkedExampleNoLoad()), R"json({
  "format": "tovrel-plan",
  "version": 7,
  "name": "",
  "notes": "",
  "scale": {
    "listed": "4mm (1:76.2)"
  },
  "wheel": {
    "prototypeFeet": 4.0,
    "prototypeInches": 7.0
  },
  "target": {
    "value": 60.0,
    "unit": "mph"
  },
  "motor": {
    "noLoadRpm": 9800.0,
    "ratedVolts": 12.0,
    "supplyVolts": null,
    "sharePercent": 75.0
  },
  "gearing": {
    "ratio": 40.0
  },
  "offers": [],
)json" + defaultsTail);
    // With nothing entered, the five inputs that have no default are written as null while offers
    // is an empty list. The tail is the same as above because neither design touches the inputs
    // that have defaults.
    EXPECT_EQ(WriteDesignText(PlanInputs{}), R"json({
  "format": "tovrel-plan",
  "version": 7,
  "name": "",
  "notes": "",
  "scale": null,
  "wheel": null,
  "target": null,
  "motor": null,
  "gearing": null,
  "offers": [],
)json" + defaultsTail);
}

TEST(DesignFile, SavedAndReadThroughTheFileSystem) {
    // One path serves for the whole list, so after the first pass each write replaces an existing
    // file. The third design is shorter than the second, its inputs being null, so a write that
    // left old bytes behind would leave text after the closing brace and the read would fail.
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    for (const PlanInputs& design : Designs()) {
        WriteDesignFile(path, design);
        EXPECT_EQ(ReadDesignFile(path), design);
    }
}

// The measurements of the sample design below: two forward laps, a reverse
// speed, a speed at a level, the decoder's settings and a speed table.
Measurements SampleMeasurements() {
    // These values repeat the "measure" object in Design, and TheSampleDesignReads compares the
    // two. Whatever is not set here, such as the speed to match, must be null or at its default in
    // that JSON.
    Measurements measure;
    measure.forward = Runs{{1000, 2.5}, {1000, 2.6}};
    measure.reverse = GivenSpeed{125, MeasuredUnit::Kmh};
    // Level 128 is valid because the start level set below is 20. A refusal case lowers this level
    // to 10 to break that rule.
    measure.measuredAt = {{128, {35, MeasuredUnit::Mph}}};
    measure.inForce = {255, 20, 128, 128, 6};
    measure.choices.speedTable = true;
    measure.choices.step1 = GivenSpeed{1, MeasuredUnit::Mph};
    measure.timingLengthMm = 1000;
    return measure;
}

// The sample's pulling inputs: a 150 g·cm motor, a 400 g loco, 100 g
// vehicles on a 2 % grade in a 24 in curve.
Traction SampleTraction() {
    // Fields left unset here stand as null in the JSON of Design. A refusal case depends on the
    // 400 g on the drivers: it gives the loco 300 g and expects the message to quote 400 g.
    Traction traction;
    traction.stallTorque = StallTorque{150, TorqueUnit::GramCentimetres};
    traction.stallAmps = 1.2;
    traction.noLoadAmps = 0.1;
    traction.wormFriction = 0.1;
    traction.driversGrams = 400;
    traction.adhesion = 0.25;
    traction.vehicleGrams = 100;
    traction.gradePercent = 2;
    // The 24 in curve in millimetres: 24 x 25.4 = 609.6.
    traction.curveRadiusMm = 609.6;
    return traction;
}

// A design as written, with one part replaced.
std::string Design(const std::string& from, const std::string& to) {
    std::string text = R"json({"format": "tovrel-plan", "version": 7, "name": "Jinty", "notes": "",
 "scale": {"listed": "4mm (1:76.2)"},
 "wheel": {"prototypeFeet": 4, "prototypeInches": 7},
 "target": {"value": 60, "unit": "mph"},
 "motor": {"noLoadRpm": 9800, "ratedVolts": 12, "supplyVolts": null, "sharePercent": 75},
 "gearing": {"train": [{"driver": 1, "driven": 38, "worm": true}, {"driver": 12, "driven": 24, "worm": false}]},
 "offers": [30, 38, 40],
 "speedUnit": "mph", "motorAside": {"topRpm": null, "noLoadRpm": null, "ratedVolts": null, "supplyVolts": null, "sharePercent": null},
 "gearSizes": {"wormModule": 0.3, "wormPitchDiameterMm": 5, "spurModule": null, "railClearanceMm": 1, "axleMm": null},
 "measure": {"forward": {"runs": [{"lengthMm": 1000, "seconds": 2.5}, {"lengthMm": 1000, "seconds": 2.6}]},
  "reverse": {"speed": {"value": 125, "unit": "km/h"}},
  "measuredAt": [{"level": 128, "speed": {"value": 35, "unit": "mph"}}],
  "inForce": {"cv5": 255, "startLevel": 20, "forwardTrim": 128, "reverseTrim": 128, "cv29": 6},
  "choices": {"speedTable": true, "step1": {"value": 1, "unit": "mph"}, "match": null, "otherCv5": 255},
  "timingLengthMm": 1000},
 "traction": {"stallTorque": {"value": 150, "unit": "gcm"}, "stallAmps": 1.2, "noLoadAmps": 0.1,
  "decoderAmps": null, "gearingEfficiencyPercent": null, "spurEfficiencyPercent": null,
  "wormEfficiencyPercent": null, "wormFriction": 0.1, "pressureAngleDegrees": null, "driversGrams": 400,
  "locoGrams": null, "adhesion": 0.25, "vehicleGrams": 100, "rollingResistancePercent": null, "gradePercent": 2,
  "curveRadiusMm": 609.6, "pullGrams": null},
 "parts": {"motor": "1624 can", "gearbox": "", "offers": ["", "38:1 box", "40:1 box"]},
 "variants": [{"name": "can motor, 30:1", "scale": null, "wheel": null, "target": null,
   "motor": {"topRpm": 12000}, "gearing": {"ratio": 30}, "gearSizes": null, "traction": null,
   "motorPart": "12 V can", "gearboxPart": null}]})json";
    // An empty first argument asks for the sample unchanged.
    if (from.empty()) return text;
    // Finds the first match and leaves later ones alone. The mph unit appears several times, but
    // the target's comes first, so a case that changes it gets an error for target.unit. To reach
    // a later place the search text must include something that sets it apart, as "seconds": 2.6
    // does for the second run.
    const std::size_t at = text.find(from);
    // Stops a case whose search text no longer occurs in the sample. Without this the case would
    // test an unaltered design, and the real cause would be hard to see.
    if (at == std::string::npos) throw std::invalid_argument("not in the design: " + from);
    return text.replace(at, from.size(), to);
}

TEST(DesignFile, TheSampleDesignReads) {
    // Starts from the worked example, which already has the scale, wheel, target and motor of the
    // sample, and sets the rest to what the JSON in Design says.
    PlanInputs expected = WorkedExampleNoLoad();
    expected.gearing = GearTrain{{1, 38, true}, {12, 24, false}};
    expected.offers = {30, 38, 40};
    expected.name = "Jinty";
    expected.gearSizes = GearSizes{0.3, 5, std::nullopt, 1, std::nullopt};
    expected.measurements = SampleMeasurements();
    expected.traction = SampleTraction();
    expected.motorPart = "1624 can";
    // Lined up with the offers above: the 30:1 ratio has no name, 38 is "38:1 box" and 40 is "40:1
    // box".
    expected.offerNames = {"", "38:1 box", "40:1 box"};
    Variant can;
    can.name = "can motor, 30:1";
    can.motor = TopRpmMotor{12000};
    can.gearing = OverallRatio{30};
    can.motorPart = "12 V can";
    expected.variants = {can};
    EXPECT_EQ(ReadDesignText(Design("", ""), "jinty.tovrelplan"), expected);
    // Keys in any order, whole numbers written with a point, a byte-order mark first.
    const std::string reordered = Design(R"("value": 60, "unit": "mph"})", R"("unit": "mph", "value": 60.0})");
    EXPECT_EQ(ReadDesignText(reordered, "x"), expected);
    // The three bytes are the UTF-8 byte-order mark that some editors put at the start of a file.
    // It must be skipped before parsing, since it is not part of JSON.
    EXPECT_EQ(ReadDesignText("\xEF\xBB\xBF" + Design("", ""), "x"), expected);
    // Undamaged, a design reads whichever key comes first.
    const std::string formatSecond =
        Design(R"("format": "tovrel-plan", "version": 7,)", R"("version": 7, "format": "tovrel-plan",)");
    EXPECT_EQ(ReadDesignText(formatSecond, "x"), expected);
}

// Each case is a text and the exact message for it. Broken JSON gets a line and column if it opens
// as a design does, and otherwise is just no design. Putting an older version number on the sample
// names the first key that version lacks: version 2 knows the name but not motorAside. Some rules
// join several inputs: 4 ft 7 in is 55 in, or 1,397 mm, so at a scale of 1:1 the model wheel
// passes its limit of 1,000 mm.
TEST(DesignFile, EveryKindOfBadDesignIsRefusedWithOneMessage) {
    struct Case {
        std::string text;
        std::string message;  // after "jinty.tovrelplan: "
    };
    // Balanced brackets, so this is well-formed JSON and depth is its one oddity. A parser that
    // called itself for each level could run out of stack here, so the reader has to refuse it
    // without following it all the way down.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // clang-format off
    const Case cases[] = {
        // Nothing in the file, or something that is no design: said in plain words.
        {"", "is empty"},
        {" \n\t\r\n", "is empty"},
        {"\xEF\xBB\xBF", "is empty"},
        {"format: tovrel-plan", "is not a Tovrel design"},
        {"\x89PNG\r\n\x1A\n", "is not a Tovrel design"},
        {"[]", "is not a Tovrel design"},
        {"42", "is not a Tovrel design"},
        {"{}", "is not a Tovrel design"},
        {deep, "is not a Tovrel design"},
        {R"({"format": "something-else", "version": 1})", "is not a Tovrel design"},
        {R"({"name": "a list", "items": [1, 2)", "is not a Tovrel design"},
        {R"({"format": 1, "version": 2})", "is not a Tovrel design"},
        {Design("\"tovrel-plan\"", "\"tovrel\""), "is not a Tovrel design"},
        {Design("\"format\": \"tovrel-plan\", ", ""), "is not a Tovrel design"},
        // Damaged JSON where the file starts as a design does: where, and what.
        {R"({"format": "tovrel-plan")", "is not valid JSON (line 1, column 25): unexpected end of input; "
                                        "expected '}'"},
        {"\xEF\xBB\xBF \n{ \"format\" :\t\"tovrel-plan\" x",
         "is not valid JSON (line 2, column 28): invalid literal"},
        {Design("\"offers\": [30, 38, 40]", "\"offers\": [30, 38, 40,]"),
         "is not valid JSON (line 7, column 24): unexpected ']'; expected '[', '{', or a literal"},
        {Design("", "") + " {}", "is not valid JSON (line 24, column 52): unexpected '{'; expected end of input"},
        {Design("\"mph\"}", "\"m\xFFph\"}"),
         "is not valid JSON (line 4, column 36): invalid string: ill-formed UTF-8 byte"},
        {Design("9800", "1e400"), "is not valid JSON: a number is too large"},
        {Design("\"gearing\": {", "\"gearing\": " + std::string(20, '[') + "{"),
         "is nested too deeply to be a Tovrel plan"},
        {Design("\"ratedVolts\": 12", "\"ratedVolts\": 12, \"ratedVolts\": 12"),
         "the key \"ratedVolts\" appears twice in one object"},
        // Not this version.
        {Design("\"version\": 7", "\"version\": 8"), "written by a newer Tovrel (version 8); this one reads up to 7"},
        {Design("\"version\": 7", "\"version\": 8.0"),
         "written by a newer Tovrel (version 8.0); this one reads up to 7"},
        {Design("\"version\": 7", "\"version\": 1000000"),
         "written by a newer Tovrel (version 1000000); this one reads up to 7"},
        {Design("\"version\": 7", "\"version\": \"2\""), "version: is not a known version (\"2\")"},
        {Design("\"version\": 7", "\"version\": 0"), "version: is not a known version (0)"},
        {Design("\"version\": 7", "\"version\": -1"), "version: is not a known version (-1)"},
        {Design("\"version\": 7", "\"version\": 1.5"), "version: is not a known version (1.5)"},
        {Design("\"version\": 7", "\"version\": null"), "version: is not a known version (null)"},
        {Design("\"version\": 7,", ""), "version: is missing"},
        // Within a version every key of it is there, and none of a later one.
        {Design("\"name\": \"Jinty\", ", ""), "name: is missing"},
        {Design(", \"notes\": \"\"", ""), "notes: is missing"},
        {Design("\"version\": 7", "\"version\": 1"), "name: is not a field of a Tovrel plan"},
        {Design("\"version\": 7", "\"version\": 2"), "motorAside: is not a field of a Tovrel plan"},
        {Design("\"version\": 7", "\"version\": 3"), "gearSizes: is not a field of a Tovrel plan"},
        {Design("\"version\": 7", "\"version\": 4"), "measure: is not a field of a Tovrel plan"},
        {Design("\"version\": 7", "\"version\": 5"), "traction: is not a field of a Tovrel plan"},
        {Design("\"version\": 7", "\"version\": 6"), "parts: is not a field of a Tovrel plan"},
        {Design(", \"motorAside\": {\"topRpm\": null, \"noLoadRpm\": null, \"ratedVolts\": null, \"supplyVolts\": null, \"sharePercent\": null}", ""),
         "motorAside: is missing"},
        {Design("\"motorAside\": {\"topRpm\": null", "\"motorAside\": {\"topRpm\": 0"),
         "motorAside.topRpm: must be from 1 to 200,000 rpm"},
        {Design("\"motorAside\": {\"topRpm\": null", "\"motorAside\": {\"topRpm\": \"9800\""),
         "motorAside.topRpm: must be a number, or null when not given"},
        {Design("\"sharePercent\": null}", "\"sharePercent\": null, \"gear\": 3}"),
         "motorAside.gear: is not a field of a Tovrel plan"},
        {Design("\"motorAside\": {", "\"motorAside\": 7, \"x\": {"), "motorAside: must be an object"},
        {Design("\"name\": \"Jinty\"", "\"name\": null"), "name: must be text"},
        {Design("\"notes\": \"\"", "\"notes\": [\"a\"]"), "notes: must be text"},
        {Design("\"name\": \"Jinty\"", "\"name\": \"" + std::string(201, 'x') + "\""),
         "name: must be at most 200 characters long (it has 201)"},
        {Design("\"notes\": \"\"", "\"notes\": \"" + std::string(10001, 'x') + "\""),
         "notes: must be at most 10,000 characters long (it has 10,001)"},
        // A field missing, unknown or mistyped.
        {Design("\"scale\": {\"listed\": \"4mm (1:76.2)\"},", ""), "scale: is missing"},
        {Design("\"speedUnit\": \"mph\"", "\"speedUnit\": \"mph\", \"colour\": \"green\""),
         "colour: is not a field of a Tovrel plan"},
        {Design("\"sharePercent\": 75", "\"sharePercent\": 75, \"brushes\": 2"),
         "motor.brushes: is not a field of a Tovrel plan"},
        {Design(", \"sharePercent\": 75", ""), "motor.sharePercent: is missing"},
        {Design("\"supplyVolts\": null, ", ""), "motor.supplyVolts: is missing"},
        {Design("\"listed\": \"4mm (1:76.2)\"", "\"listed\": 76.2"), "scale.listed: must be text"},
        {Design("\"listed\": \"4mm (1:76.2)\"", "\"listed\": \"4mm\""),
         "scale.listed: is not one of the listed scales"},
        {Design("\"listed\": \"4mm (1:76.2)\"", "\"listed\": \"4mm (1:76.2)\", \"custom\": 76.2"),
         "scale.custom: is not a field of a Tovrel plan"},
        {Design("{\"listed\": \"4mm (1:76.2)\"}", "{}"), "scale: must hold \"listed\" or \"custom\""},
        {Design("{\"listed\": \"4mm (1:76.2)\"}", "\"4mm (1:76.2)\""),
         "scale: must be an object, or null when not entered"},
        {Design("\"prototypeFeet\": 4, ", ""), "wheel.prototypeFeet: is missing"},
        {Design("\"prototypeFeet\": 4", "\"prototypeFeet\": \"4\""), "wheel.prototypeFeet: must be a number"},
        {Design("\"prototypeFeet\": 4, \"prototypeInches\": 7", "\"diameter\": 18"),
         "wheel: must hold \"modelMm\", \"prototypeMm\", or \"prototypeFeet\" and \"prototypeInches\""},
        {Design("\"unit\": \"mph\"", "\"unit\": \"knots\""), "target.unit: must be \"mph\" or \"km/h\""},
        {Design("\"noLoadRpm\": 9800", "\"noLoadRpm\": [9800]"), "motor.noLoadRpm: must be a number"},
        {Design("\"noLoadRpm\": 9800, ", ""),
         "motor: must hold \"topRpm\", or \"noLoadRpm\" with its voltages and share"},
        {Design("\"noLoadRpm\"", "\"topRpm\": 1, \"noLoadRpm\""), "motor.noLoadRpm: is not a field of a Tovrel plan"},
        {Design("\"worm\": true", "\"worm\": \"yes\""), "gearing.train[0].worm: must be true or false"},
        {Design("\"driven\": 24", "\"driven\": 24.5"), "gearing.train[1].driven: must be a whole number"},
        {Design("{\"driver\": 12", "12, {\"driver\": 12"),
         "gearing.train[1]: must be an object with driver, driven and worm"},
        {Design("\"train\": [", "\"train\": 3, \"x\": ["), "gearing.train: must be a list of stages"},
        {Design("[30, 38, 40]", "\"30,38,40\""), "offers: must be a list of ratios"},
        {Design("[30, 38, 40]", "[30, \"38\", 40]"), "offers[1]: must be a number"},
        {Design("\"speedUnit\": \"mph\"", "\"speedUnit\": \"MPH\""), "speedUnit: must be \"mph\" or \"km/h\""},
        // A value out of range.
        {Design("\"noLoadRpm\": 9800", "\"noLoadRpm\": 0"), "motor.noLoadRpm: must be from 1 to 200,000 rpm"},
        {Design("\"noLoadRpm\": 9800", "\"noLoadRpm\": 200001"), "motor.noLoadRpm: must be from 1 to 200,000 rpm"},
        {Design("\"supplyVolts\": null", "\"supplyVolts\": 0"), "motor.supplyVolts: must be from 0.1 to 100 V"},
        {Design("\"driver\": 1,", "\"driver\": 9,"), "gearing.train[0].driver: must be from 1 to 8 starts"},
        {Design("\"driven\": 24", "\"driven\": 1e30"), "gearing.train[1].driven: must be from 1 to 500 teeth"},
        {Design("[30, 38, 40]", "[30, 38, 40000]"), "offers[2]: must be from 0.01 : 1 to 10,000 : 1"},
        {Design("\"wormModule\": 0.3", "\"wormModule\": 0"), "gearSizes.wormModule: must be from 0.1 to 5 mm"},
        {Design("\"seconds\": 2.6", "\"seconds\": 0"), "measure.forward.runs[1].seconds: must be from 0.001 to 86,400 s"},
        {Design("\"seconds\": 2.6", "\"time\": 2.6"), "measure.forward.runs[1].seconds: is missing"},
        {Design("\"unit\": \"km/h\"", "\"unit\": \"kph\""),
         "measure.reverse.speed.unit: must be \"mph\", \"km/h\", \"m/min\" or \"mm/s\""},
        {Design("\"reverse\": {\"speed\"", "\"reverse\": {\"pace\""), "measure.reverse: must hold \"runs\" or \"speed\""},
        {Design("\"cv29\": 6", "\"cv29\": 6.5"), "measure.inForce.cv29: must be a whole number"},
        {Design("\"startLevel\": 20", "\"startLevel\": 255"), "measure.inForce.startLevel: must be from 0 to 254"},
        {Design("\"level\": 128", "\"level\": 10"), "measure.measuredAt[0].level: must be above the start level, 20"},
        {Design("\"speedTable\": true", "\"speedTable\": 1"), "measure.choices.speedTable: must be true or false"},
        {Design("\"timingLengthMm\": 1000", "\"timingLengthMm\": 0"),
         "measure.timingLengthMm: must be from 1 to 100,000 mm"},
        {Design("\"unit\": \"gcm\"", "\"unit\": \"g\u00B7cm\""), "traction.stallTorque.unit: must be \"gcm\" or \"mNm\""},
        {Design("\"gradePercent\": 2", "\"gradePercent\": 26"), "traction.gradePercent: must be from 0 to 25 %"},
        {Design("\"driversGrams\": 400", "\"driversGrams\": \"400\""), "traction.driversGrams: must be a number, or null when not given"},
        {Design("\"locoGrams\": null", "\"locoGrams\": 300"),
         "traction.locoGrams: must not be less than the weight on the drivers, 400 g"},
        {Design(", \"pullGrams\": null}", "}"), "traction.pullGrams: is missing"},
        {Design(", \"40:1 box\"]", "]"), "parts.offers: must name 3 gearboxes, one for each ratio on offer"},
        {Design("\"motor\": \"1624 can\"", "\"motor\": null"), "parts.motor: must be text"},
        {Design("\"topRpm\": 12000", "\"topRpm\": 0"),
         "variants[0] (\"can motor, 30:1\"): motor.topRpm: must be from 1 to 200,000 rpm"},
        {Design("\"gearing\": {\"ratio\": 30}", "\"gearing\": {\"ratio\": 30, \"x\": 1}"),
         "variants[0].gearing.x: is not a field of a Tovrel plan"},
        {Design("\"gearing\": {\"ratio\": 30}", "\"gearing\": 30"),
         "variants[0].gearing: must be an object, or null for the design's"},
        {Design("\"gearboxPart\": null}", "\"gearboxPart\": null, \"offers\": []}"),
         "variants[0].offers: is not a field of a variant"},
        {Design("\"name\": \"can motor, 30:1\"", "\"name\": \"\""), "variants[0]: must have a name"},
        {Design("\"railClearanceMm\": 1", "\"railClearanceMm\": null"), "gearSizes.railClearanceMm: must be a number"},
        {Design("\"axleMm\": null", "\"axleMm\": 60"), "gearSizes.axleMm: must be from 0.5 to 50 mm"},
        {Design(", \"axleMm\": null", ""), "gearSizes.axleMm: is missing"},
        {Design("\"gearSizes\": {", "\"gearSizes\": {\"teeth\": 1, "), "gearSizes.teeth: is not a field of a Tovrel plan"},
        {Design("{\"listed\": \"4mm (1:76.2)\"}", "{\"custom\": 0.5}"), "scale.custom: must be from 1:1 to 1:1,000"},
        {Design("\"value\": 60", "\"value\": -60"), "target.value: must be from 0.1 to 1,000 mph"},
        {Design("\"prototypeInches\": 7", "\"prototypeInches\": 13"),
         "wheel.prototypeInches: must be less than 12 when feet are given"},
        {Design("{\"listed\": \"4mm (1:76.2)\"}", "{\"custom\": 1}"),
         "wheel: gives a model wheel of 1,397 mm; the model wheel must be from 0.1 to 1,000 mm"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Cut to 300 characters because some texts are very long; the nested brackets alone come
        // to 200,000.
        SCOPED_TRACE(c.text.substr(0, 300));
        try {
            ReadDesignText(c.text, "jinty.tovrelplan");
            // Reached when no exception was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "read without complaint";
        } catch (const DesignFileError& error) {
            // Compares the whole message, including the file name passed in as its prefix, so a
            // second complaint added to the text would fail as well.
            EXPECT_EQ(std::string(error.what()), "jinty.tovrelplan: " + c.message);
        }
    }
}

// Builds the expected designs as a chain: each starts from the one before and adds what the next
// file holds, so an input unknown to an older version is expected at its default there. A change
// to one step therefore carries into all the later ones.
TEST(DesignFile, EveryVersionReads) {
    // As committed: files written by earlier versions of the program.
    PlanInputs first = WorkedExample();
    // TOVREL_DESIGNS_FOLDER has to expand to a string literal, because the compiler joins it to
    // the file name that follows.
    EXPECT_EQ(ReadDesignFile(TOVREL_DESIGNS_FOLDER "/jinty-version-1.tovrelplan"), first);
    PlanInputs second = first;
    second.name = "Jinty 3F 0-6-0T";
    second.notes = "LMS 3F tank, 4ft 7in drivers.\nMotor from the spares box; try 40:1 first.";
    EXPECT_EQ(ReadDesignFile(TOVREL_DESIGNS_FOLDER "/jinty-version-2.tovrelplan"), second);
    PlanInputs third = second;
    third.motor = NoLoadMotor{9800, 12, std::nullopt, 75};
    third.motorAside.topRpm = 9800;  // the motor's other form, typed before and kept
    EXPECT_EQ(ReadDesignFile(TOVREL_DESIGNS_FOLDER "/jinty-version-3.tovrelplan"), third);
    PlanInputs fourth = third;
    fourth.gearing = GearTrain{{1, 26, true}};
    fourth.gearSizes = GearSizes{0.3, 5, std::nullopt, 1, std::nullopt};  // what the issue's figures use
    EXPECT_EQ(ReadDesignFile(TOVREL_DESIGNS_FOLDER "/jinty-version-4.tovrelplan"), fourth);
    PlanInputs fifth = fourth;
    fifth.measurements.forward = Runs{{1000, 2.5}};  // the runs of the timing example
    // The rest of inForce keeps its defaults, such as 255 for cv5 and 128 for both trims, and the
    // file must agree with them.
    fifth.measurements.inForce.startLevel = 20;
    fifth.measurements.choices.speedTable = true;
    fifth.measurements.timingLengthMm = 1000;
    EXPECT_EQ(ReadDesignFile(TOVREL_DESIGNS_FOLDER "/jinty-version-5.tovrelplan"), fifth);
    PlanInputs sixth = fifth;
    // 14.7 mNm is about 150 g·cm, the torque of the sample design in the other unit: 0.150 kg x
    // 9.81 x 0.01 m is 0.0147 Nm.
    sixth.traction.stallTorque = StallTorque{14.7, TorqueUnit::MilliNewtonMetres};
    sixth.traction.driversGrams = 300;
    sixth.traction.locoGrams = 400;
    sixth.traction.vehicleGrams = 100;
    EXPECT_EQ(ReadDesignFile(TOVREL_DESIGNS_FOLDER "/jinty-version-6.tovrelplan"), sixth);
    PlanInputs seventh = sixth;
    seventh.motorPart = "spares-box 9800";
    Variant twoStage;
    twoStage.name = "two-stage, 38:1";
    // A one-start worm on 19 teeth and then 10 driving 20 gives 19 x 2 = 38:1, as the variant's
    // name says.
    twoStage.gearing = GearTrain{{1, 19, true}, {10, 20, false}};
    seventh.variants = {twoStage};
    EXPECT_EQ(ReadDesignFile(TOVREL_DESIGNS_FOLDER "/jinty-version-7.tovrelplan"), seventh);

    // A version-1 file lacks the name and notes, which stay empty; it is written
    // back as the newest version only when saved.
    std::string firstText = Design("\"version\": 7, \"name\": \"Jinty\", \"notes\": \"\",", "\"version\": 1,");
    // Removes everything from motorAside up to the last closing brace, which ends the design and
    // has to stay. What is left ends with speedUnit, the last key that version 1 knows; any later
    // key would be refused as not a field.
    firstText.replace(firstText.find(", \"motorAside\""), firstText.rfind('}') - firstText.find(", \"motorAside\""),
                      "");
    const PlanInputs read = ReadDesignText(firstText, "old.tovrelplan");
    EXPECT_EQ(read.name, "");
    EXPECT_EQ(read.notes, "");
    // Inputs that the old text could not hold must equal freshly made ones, so that an old design
    // behaves like a new one in which they were left alone.
    EXPECT_EQ(read.motorAside, MotorAside{});
    EXPECT_EQ(read.gearSizes, GearSizes{});
    EXPECT_EQ(read.measurements, Measurements{});
    EXPECT_EQ(read.traction, Traction{});
    EXPECT_TRUE(read.variants.empty() && read.motorPart.empty() && read.offerNames.empty());
    EXPECT_NE(WriteDesignText(read).find("\"version\": 7,"), std::string::npos);
}

// Gives the message of the refusal, or a fixed phrase if the file was read. No expected message
// equals that phrase, so an unexpected success shows up as a plain mismatch in the caller's
// comparison.
std::string ReadError(const std::string& path) {
    try {
        ReadDesignFile(path);
    } catch (const DesignFileError& error) {
        return error.what();
    }
    return "read without complaint";
}

TEST(DesignFile, FilesThatAreNoDesignsAreRefusedBeforeReading) {
    TempFolder folder;
    const std::string missing = folder.File("missing.tovrelplan");
    // The second half is the system's own wording for a missing file, so this comparison depends
    // on the platform and its language setting.
    EXPECT_EQ(ReadError(missing), missing + ": No such file or directory");
    EXPECT_EQ(ReadError(folder.path().string()), folder.path().string() + ": is a folder, not a file");
    // A character device, neither a folder nor a regular file. Reading it would give no bytes and
    // so the message for an empty file, which is why the expected text shows that the kind of file
    // was checked first.
    EXPECT_EQ(ReadError("/dev/null"), "/dev/null: is not a regular file");
    const std::string empty = folder.File("empty.tovrelplan");
    WriteText(empty, "");
    EXPECT_EQ(ReadError(empty), empty + ": is empty");

    // A FIFO with no writer would block a plain read for ever.
    const std::string fifo = folder.File("pipe.tovrelplan");
    // Asserted, not merely expected, because without the pipe the next check would fail with a
    // misleading message about a missing file. Opening a pipe for reading can itself wait for a
    // writer, so its kind must be found without a blocking open.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadError(fifo), fifo + ": is not a regular file");

    // 1 MB exactly is read; one byte more is refused by its size, not its contents.
    const std::string design = Design("", "");
    const std::string full = folder.File("full.tovrelplan");
    // Spaces after the closing brace are allowed in JSON, so the padding changes the size and
    // nothing else. The sample must stay smaller than the limit, or this unsigned subtraction
    // would wrap round to a huge count.
    WriteText(full, design + std::string(kMaxDesignFileBytes - design.size(), ' '));
    EXPECT_NO_THROW(ReadDesignFile(full));
    const std::string over = folder.File("over.tovrelplan");
    WriteText(over, design + std::string(kMaxDesignFileBytes - design.size() + 1, ' '));
    EXPECT_EQ(ReadError(over), over + ": is larger than 1,048,576 bytes");
}

TEST(DesignFile, InputsThatWouldNotReadBackAreNotSaved) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    // Saves a good design first so that there is something to lose. The bytes kept in before are
    // compared at the end to show that a refused save leaves the earlier file as it was.
    WriteDesignFile(path, WorkedExample());
    const std::string before = ReadText(path);
    PlanInputs bad = WorkedExample();
    // A top speed of 0 is below the lowest accepted, 1 rpm. The struct can hold it, so it is the
    // writer that has to refuse it, before it touches the file.
    bad.motor = TopRpmMotor{0};
    try {
        WriteDesignFile(path, bad);
        ADD_FAILURE() << "saved";
    } catch (const DesignFileError& error) {
        // The part after "not saved:" has the same wording as the reader's complaint about the
        // same field, so a change to the reader's range message has to be made here too.
        EXPECT_EQ(std::string(error.what()), path + ": not saved: motor.topRpm: must be from 1 to 200,000 rpm");
    }
    EXPECT_EQ(ReadText(path), before);
}

std::string WithExtension(std::string name) {
    name += ".tovrelplan";
    return name;
}

// Shows how a name typed by the user becomes a file name: a slash turns into a dash, so that it
// cannot be taken for a folder, a line break turns into a space, and dots and spaces at either end
// are dropped. Accented letters are kept.
TEST(DesignFile, TheLocosNameIsOfferedAsTheFileName) {
    const std::string longName(300, 'x');
    const std::string longAccented = [] {
        std::string text;
        for (int i = 0; i < 200; ++i) text += "\u00E9";  // 400 bytes
        return text;
    }();
    // The long name is cut to 244 bytes because the extension adds 11, which makes 255, the
    // longest file name that common file systems accept.
    const std::pair<std::string, std::string> cases[] = {
        {"Jinty 3F 0-6-0T", "Jinty 3F 0-6-0T.tovrelplan"},
        {"LMS/BR 47xxx", "LMS-BR 47xxx.tovrelplan"},
        {"Jinty\n3F", "Jinty 3F.tovrelplan"},
        {"  ..hidden. ", "hidden.tovrelplan"},
        {"Gro\u00DFe \u00C9lectrique", "Gro\u00DFe \u00C9lectrique.tovrelplan"},
        {"", ""},
        {" . ", ""},
        {longName, WithExtension(std::string(244, 'x'))},
    };
    for (const auto& [name, file] : cases) EXPECT_EQ(DesignFileName(name), file) << name;
    // Cut between characters, never inside one: 122 whole "é" are 244 bytes.
    std::string expected;
    // Each "é" takes two bytes, so 122 of them fill the 244 bytes exactly. The limit counts bytes
    // here, unlike the limit on the name itself, which counts characters.
    for (int i = 0; i < 122; ++i) expected += "\u00E9";
    EXPECT_EQ(DesignFileName(longAccented), WithExtension(expected));
}

}  // namespace
