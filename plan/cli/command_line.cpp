// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/design_check.h"
#include "plan/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "plan/fields.h"
#include "plan/files.h"
#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "plan/measure_inputs.h"
#include "plan/number_text.h"
#include "plan/parts_library.h"
#include "plan/plan.h"
#include "plan/pulling.h"
#include "plan/pulling_text.h"
#include "plan/resolved_inputs.h"
#include "plan/run_text.h"
#include "plan/scales.h"
#include "plan/variants.h"

namespace tovrel::plan::cli {
namespace {

// Throws, so it never returns. Callers count on that: they test an optional, call this when it is
// empty and dereference it on the next line, and ReadScale ends on a call to it without a return.
// The option comes first, as in "--teeth: ...".
[[noreturn]] void Refuse(const std::string& option, const std::string& message) {
    throw OptionError(option + ": " + message);
}

// The text as typed, in quotes, with anything unprintable written out as in
// a file's name ("\x1B"), so a message stays on one line.
std::string Quoted(std::string_view text) { return "\"" + DisplayPath(text) + "\""; }

// Builds the table that closes the help's option list, one line for each entry of kScales in that
// array's order, so a scale added there shows up here by itself.
std::string ScaleList() {
    std::string list =
        "Scales, with their NEM 661 size class (--scale takes the text in any case, or a name of\n"
        "the scale when no other scale has it: H0 or HO, 4mm, OO, EM, P4, S4; or 1:X for any other):\n";
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        std::string text = ListedScaleLabel(i);
        // Pads the label so the size classes line up at column 32, but leaves at least two spaces
        // after a longer label: 10 characters become 32, while 31 become 33. The width counts
        // bytes, so a label with non-ASCII characters would come out narrower on screen.
        text.resize(std::max<std::size_t>(text.size() + 2, 32), ' ');
        list += "  " + text + std::string(SizeClassName(kScales[i].sizeClass)) + "\n";
    }
    return list;
}

// Each option with the form of its value; which options go together is
// said in the descriptions and by the messages.
class HelpFormatter : public CLI::Formatter {
  public:
    // Replaces CLI11's own text, which would add defaults, repeat counts and the names of excluded
    // options to every line. An option with no form, such as a flag, gets nothing after its name.
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_type_name().empty() ? "" : " " + option->get_type_name();
    }
};

// The options as typed; each is read into its input once the line has parsed.
struct Typed {
    // Kept as text rather than parsed by CLI11, so that numbers go through the program's own
    // reader (which takes "9,800") and a refusal can quote exactly what was typed. A string here
    // does not tell whether its option was given; the CLI::Option pointer in Options does.
    std::string scale, wheelMm, prototypeWheel, target, motorRpm, noLoad, ratedVolts, volts, share, ratio, train,
        ratios, near, teeth, wormTeeth, spurStages, wormModule, wormDiameter, spurModule, railClearance, axleMm,
        measured, reverseMeasured, cv5InForce, startLevel, trimsInForce, cv29InForce, step1, match, otherCv5,
        timingCard, stallTorque, stallAmps, noLoadAmps, decoderAmps, pull, efficiency, spurEfficiency, wormEfficiency,
        wormFriction, pressureAngle, driversWeight, locoWeight, adhesion, vehicleWeight, rollingResistance, grade,
        curveRadius, parts, motorName, gearboxName, variant, designFile;
    // One entry for each time the option is given, in the order typed.
    std::vector<std::string> runs, reverseRuns, measuredAt;
    bool csv = false;
    bool search = false;
    bool noWorm = false;
    bool speedTable = false;
    bool offersFromParts = false;
    bool allVariants = false;
};

// The parser, the texts it fills and a handle to each option that the Apply functions ask about.
// The app holds references to the strings in typed, and traction holds pointers to them, so the
// object has to stay in place from construction until the last text is read.
struct Options {
    CLI::App app{
        "Plans a model locomotive's gearing: the ideal ratio for a scale top speed, what a gear\n"
        "train and the ratios on offer give, whether each meets NEM 661, whether its gears clear\n"
        "the rail, and gear trains within NEM 661's band or near a ratio.",
        "tovrel-plan"};
    Typed typed;
    // These pointers belong to app, which frees them. Dereferenced in a condition, as in "if
    // (*options.scale)", an option is true once it was given on the line; testing the pointer
    // itself would be true in every case.
    CLI::Option* scale;
    CLI::Option* wheelMm;
    CLI::Option* prototypeWheel;
    CLI::Option* target;
    CLI::Option* motorRpm;
    CLI::Option* noLoad;
    CLI::Option* ratedVolts;
    CLI::Option* volts;
    CLI::Option* share;
    CLI::Option* ratio;
    CLI::Option* train;
    CLI::Option* ratios;
    CLI::Option* wormModule;
    CLI::Option* wormDiameter;
    CLI::Option* spurModule;
    CLI::Option* railClearance;
    CLI::Option* axleMm;
    CLI::Option* search;
    CLI::Option* near;
    CLI::Option* spurStages;
    CLI::Option* noWorm;
    CLI::Option* teeth;
    CLI::Option* wormTeeth;
    CLI::Option* runs;
    CLI::Option* reverseRuns;
    CLI::Option* measured;
    CLI::Option* reverseMeasured;
    CLI::Option* measuredAt;
    CLI::Option* cv5InForce;
    CLI::Option* startLevel;
    CLI::Option* trimsInForce;
    CLI::Option* cv29InForce;
    CLI::Option* step1;
    CLI::Option* speedTable;
    CLI::Option* match;
    CLI::Option* otherCv5;
    CLI::Option* timingCard;
    CLI::Option* stallTorque;
    // Ties one option to the text it fills, the Traction member its number goes to and the field
    // its problems are reported under. With that, ApplyTraction can treat all of these inputs in
    // one loop.
    struct TractionOption {
        CLI::Option* option;
        std::string* text;
        std::optional<double> Traction::*member;
        Field field;
    };
    std::vector<TractionOption> traction;  // the pulling inputs that take one number
    CLI::Option* parts;
    CLI::Option* motorName;
    CLI::Option* gearboxName;
    CLI::Option* offersFromParts;
    CLI::Option* variant;
    CLI::Option* allVariants;
    CLI::Option* designFile;

    // Registers the options first, then the pairs that exclude each other, then the help's footer
    // and layout. The exclusions use the pointers set above them, so a new option must be
    // registered before it is named there.
    Options() {
        Typed& t = typed;
        // Each option with the form its value takes, as the help shows it.
        const auto add = [&](const char* name, std::string& text, const char* form, const char* help) {
            return app.add_option(name, text, help)->type_name(form);
        };
        // A name without dashes makes this a positional argument, so any lone word on the line
        // that no option takes as its value lands here.
        designFile =
            add("design", t.designFile, "FILE", "a design file (.tovrelplan); each option below overrides its input");
        scale = add("--scale", t.scale, "NAME|1:X", "the scale: a listed one (see below) or 1:X, X from 1 to 1000");
        wheelMm = add("--wheel-mm", t.wheelMm, "D", "the model's driving wheel diameter in mm");
        prototypeWheel = add("--prototype-wheel", t.prototypeWheel, "SIZE",
                             "the prototype's driving wheel: 4ft7in, 4'7\", 4ft 7 1/2in, 55in or 1750mm");
        target = add("--target", t.target, "SPEED", "the prototype's top speed: 60mph or 96kmh");
        motorRpm = add("--motor-rpm", t.motorRpm, "R", "the motor's speed at the model's top speed, rpm");
        noLoad = add("--no-load", t.noLoad, "R",
                     "or the motor's no-load speed at its rated voltage, rpm (with --rated-volts)");
        ratedVolts = add("--rated-volts", t.ratedVolts, "V", "the voltage the no-load speed is rated at");
        volts = add("--volts", t.volts, "V", "the supply voltage (default: the rated voltage)");
        share = add("--share", t.share, "P", "the share of no-load speed used at top speed, % (default 75)");
        ratio = add("--ratio", t.ratio, "R", "the gearing as an overall ratio n : 1, or teeth as 43/16");
        train = add("--train", t.train, "STAGES",
                    "or a gear train: w1:38,12:24 (driver:driven from the motor; w: a worm's starts)");
        ratios = add("--ratios", t.ratios, "R,R,...", "ratios on offer, as n : 1 each: 30,38,40 or 43/16,30");
        wormModule = add("--worm-module", t.wormModule, "M", "the worm set's module, mm");
        wormDiameter = add("--worm-diameter", t.wormDiameter, "D", "the worm's pitch diameter, mm");
        spurModule = add("--spur-module", t.spurModule, "M", "the spur gears' module, mm");
        railClearance = add("--rail-clearance", t.railClearance, "C",
                            "the room wanted between the axle gear and the railhead, mm (default 1)");
        axleMm = add("--axle-mm", t.axleMm, "D", "the driving axle's diameter, mm");
        // A flag takes no value, so in "--search 38" the 38 becomes the design file's name.
        // ReadCommandLine looks for that case and explains it.
        search = app.add_flag("--search", t.search, "after the plan, list gear trains for its NEM 661 band");
        near = add("--near", t.near, "R", "or list gear trains near this ratio n : 1");
        spurStages = add("--spur-stages", t.spurStages, "N",
                         "the most spur stages: after the worm 0-2 (default 1), without one 1-3 (default 2)");
        noWorm = app.add_flag("--no-worm", t.noWorm, "search spur gears only");
        teeth = add("--teeth", t.teeth, "SET", "the spur gears to search: 10-40 (the default) or 10,12,15,20,30");
        wormTeeth = add("--worm-teeth", t.wormTeeth, "SET", "the worm wheels to search: 10-60 (the default) or a list");
        // Each occurrence one value, so that a design file's name after it
        // is not taken for another.
        const auto addEach = [&](const char* name, std::vector<std::string>& texts, const char* form,
                                 const char* help) {
            // TakeAll lets the option come again; with one value expected, CLI11's default policy
            // would refuse the second occurrence. "--run 1m/2.5s --run 1m/2.6s" gives two texts.
            return app.add_option(name, texts, help)
                ->type_name(form)
                ->expected(1)
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        };
        runs = addEach("--run", t.runs, "LENGTH/SECONDS",
                       "a run timed forward at full throttle: 1m/2.5s, 36in/3.1 (again for more laps)");
        reverseRuns = addEach("--reverse-run", t.reverseRuns, "LENGTH/SECONDS", "a run timed in reverse");
        measured = add("--measured", t.measured, "SPEED",
                       "or the forward top speed measured: 77.85mph, 125kmh, 24m/min, 400mm/s");
        reverseMeasured = add("--reverse-measured", t.reverseMeasured, "SPEED", "or the reverse top speed measured");
        measuredAt = addEach("--measured-at", t.measuredAt, "LEVEL:SPEED",
                             "a speed measured at a drive level 1-255, for the speed table: 128:35mph");
        cv5InForce = add("--cv5-in-force", t.cv5InForce, "N", "CV5 while timing, 0-255 (default 255)");
        startLevel = add("--start-level", t.startLevel, "N", "the drive level the loco starts at, 0-254 (default 0)");
        trimsInForce = add("--trims-in-force", t.trimsInForce, "F:R", "CV66:CV95 while timing (default 128:128)");
        cv29InForce = add("--cv29-in-force", t.cv29InForce, "N", "CV29 in force, for the speed table's bit");
        speedTable = app.add_flag("--speed-table", t.speedTable, "work out the 28-step speed table, CV67-CV94");
        step1 = add("--step1", t.step1, "SPEED", "the speed table's scale speed at step 1 (default 1mph)");
        match = add("--match", t.match, "SPEED", "the other loco's top speed, to run the two together");
        otherCv5 = add("--other-cv5", t.otherCv5, "N", "the other loco's CV5 in force (default 255)");
        timingCard = add("--timing-card", t.timingCard, "LENGTH", "the times to expect over this length: 1m, 36in");
        stallTorque = add("--stall-torque", t.stallTorque, "TORQUE",
                          "the motor's stall torque at its rated voltage: 150gcm or 14.7mNm");
        const auto pulling = [&](const char* name, std::string& text, const char* form, const char* help,
                                 std::optional<double> Traction::*member, Field field) {
            // Adding a pulling input that is a plain number takes just one more call of this
            // helper, provided Typed has a string for it and Traction a member; ApplyTraction then
            // picks it up from the list.
            traction.push_back({add(name, text, form, help), &text, member, field});
        };
        pulling("--stall-amps", t.stallAmps, "A", "the motor's stall current at its rated voltage",
                &Traction::stallAmps, Field::StallAmps);
        pulling("--no-load-amps", t.noLoadAmps, "A", "its no-load current", &Traction::noLoadAmps, Field::NoLoadAmps);
        pulling("--decoder-amps", t.decoderAmps, "A", "the decoder's current rating", &Traction::decoderAmps,
                Field::DecoderAmps);
        pulling("--pull", t.pull, "G", "a pull (g) to give the speed and current at", &Traction::pullGrams,
                Field::Pull);
        pulling("--efficiency", t.efficiency, "P", "the whole gearing's efficiency, % (default 40 for a ratio)",
                &Traction::gearingEfficiencyPercent, Field::GearingEfficiency);
        pulling("--spur-efficiency", t.spurEfficiency, "P", "a spur stage's efficiency, % (default 95)",
                &Traction::spurEfficiencyPercent, Field::SpurEfficiency);
        pulling("--worm-efficiency", t.wormEfficiency, "P",
                "a worm stage's efficiency, % (default: from its sizes, else 40)", &Traction::wormEfficiencyPercent,
                Field::WormEfficiency);
        pulling("--worm-friction", t.wormFriction, "MU", "the friction between worm and wheel (default 0.10)",
                &Traction::wormFriction, Field::WormFriction);
        pulling("--pressure-angle", t.pressureAngle, "DEG", "the worm's normal pressure angle (default 20)",
                &Traction::pressureAngleDegrees, Field::PressureAngle);
        pulling("--weight-on-drivers", t.driversWeight, "G", "the loco's weight on its driving wheels, g",
                &Traction::driversGrams, Field::WeightOnDrivers);
        pulling("--loco-weight", t.locoWeight, "G", "the loco's whole weight, g (default: the weight on the drivers)",
                &Traction::locoGrams, Field::LocoWeight);
        pulling("--adhesion", t.adhesion, "MU", "the driving wheels' coefficient of adhesion (default 0.25)",
                &Traction::adhesion, Field::Adhesion);
        pulling("--vehicle-weight", t.vehicleWeight, "G", "one vehicle's weight, g", &Traction::vehicleGrams,
                Field::VehicleWeight);
        pulling("--rolling-resistance", t.rollingResistance, "P", "the train's rolling resistance, % (default 3)",
                &Traction::rollingResistancePercent, Field::RollingResistance);
        pulling("--grade", t.grade, "P", "the ruling grade, %", &Traction::gradePercent, Field::Grade);
        pulling("--curve-radius", t.curveRadius, "MM", "the tightest curve's radius, mm", &Traction::curveRadiusMm,
                Field::CurveRadius);
        parts =
            add("--parts", t.parts, "FILE",
                "the parts library (default: $XDG_DATA_HOME/tovrel/parts.json or ~/.local/share/tovrel/parts.json)");
        motorName = add("--motor", t.motorName, "NAME", "the motor of that name from the parts library");
        gearboxName = add("--gearbox", t.gearboxName, "NAME", "the gearbox of that name from the parts library");
        offersFromParts =
            app.add_flag("--offers-from-parts", t.offersFromParts, "offer every gearbox of the parts library");
        variant = add("--variant", t.variant, "NAME", "plan the design's variant of that name");
        allVariants = app.add_flag("--all-variants", t.allVariants, "compare the design's variants side by side");
        app.add_flag("--csv", t.csv, "write comma-separated values instead of a table");

        // CLI11 applies an exclusion both ways, so each pair is named once. Giving both options
        // makes the parse throw, and ReadCommandLine turns that into an OptionError; the Apply
        // functions below can therefore assume that at most one of such a pair is present.
        wheelMm->excludes(prototypeWheel);
        motorName->excludes(motorRpm)->excludes(noLoad)->excludes(ratedVolts);
        gearboxName->excludes(ratio)->excludes(train);
        offersFromParts->excludes(ratios);
        variant->excludes(allVariants);
        // A direction is measured either by its timed runs or by one speed, and both are stored in
        // the same member, so the second would overwrite the first.
        runs->excludes(measured);
        reverseRuns->excludes(reverseMeasured);
        // A speed given directly is already the motor's speed at the model's top speed, which
        // leaves nothing for a voltage or a share to scale. ApplyMotor relies on this when it
        // returns early for --motor-rpm.
        motorRpm->excludes(noLoad)->excludes(ratedVolts)->excludes(volts)->excludes(share);
        ratio->excludes(train);
        search->excludes(near);
        // Without a worm there are no worm wheels to choose among.
        noWorm->excludes(wormTeeth);

        // By the rule in this text, a motor of 12,000 rpm at 12 V, supplied with 9 V at a share of
        // 75 %, turns at 12,000 × 9 ÷ 12 × 0.75 = 6,750 rpm. The figures for tooth counts and exit
        // status are plain text here and have to be kept in step with the code that enforces them.
        app.footer("\n" + ScaleList() +
                   "\nA motor given by --no-load turns at no-load × volts ÷ rated volts × share at top speed:\n"
                   "motor speed taken as proportional to voltage.\n\n"
                   "What the loco can pull needs only what each figure uses (the stall torque, gearing\n"
                   "and wheel for the stall pull; the weights for the train). Weights and pulls are in\n"
                   "grams-force.\n\n"
                   "Measuring on the track needs only the scale (and the target for the verdict and the\n"
                   "decoder values); the decoder values are for decoders that follow NMRA S-9.2.2.\n\n"
                   "The search writes trains from the motor: a worm (1 or 2 starts) then reducing spur\n"
                   "stages, or spur stages alone with --no-worm. Sets of teeth hold from 5 to 200 teeth;\n"
                   "at most 60 worm wheels and 60 spur gears (40 with two spur stages after a worm, 30\n"
                   "with three spur stages).\n\n"
                   "Exit status: 0 on success, 2 for a bad option, input or design file.\n");
        app.formatter(std::make_shared<HelpFormatter>());
        // The width is kept by the formatter object, so it is set after the new one is installed;
        // set before, it would go to the formatter being replaced.
        app.get_formatter()->column_width(26);
    }
};

// One number: "9800" or, grouped as the program writes it, "9,800".
double Number(CLI::Option* option, const std::string& text) {
    // Settles only whether the text is a number. Whether the value is in range is left to
    // FindProblems, or to CheckSearch for the search options, so a bad range is reported in the
    // same words whether it was typed or came from a design file.
    const std::optional<double> value = ReadGroupedNumber(text);
    if (!value) Refuse(option->get_name(), Quoted(text) + " is not a number");
    return *value;
}

// Turns the text into either a custom scale or an index into kScales. The prefix "1:" decides
// first, so "1:76.2" becomes a CustomScale of 76.2 and is not looked up among the names.
ScaleInput ReadScale(CLI::Option* option, const std::string& text) {
    if (text.starts_with("1:")) return CustomScale{Number(option, text.substr(2))};
    const std::vector<std::size_t> named = ListedScalesNamed(text);
    // A name is taken only when exactly one scale answers to it; with several the choice is handed
    // back to the user instead of taking the first.
    if (named.size() == 1) return ListedScale{named.front()};
    if (named.empty()) Refuse(option->get_name(), Quoted(text) + " is not a listed scale (see --help) nor 1:X");
    // Joins the candidates' own labels with " or ", so that the message offers texts to type in
    // place of the ambiguous one.
    std::string choices;
    for (const std::size_t index : named) {
        choices += (choices.empty() ? "" : " or ") + std::string(kScales[index].text);
    }
    Refuse(option->get_name(), Quoted(text) + " names more than one scale: give " + choices);
}

// Deals with the form of the text alone. ReadSearch passes the finished request, with these sets
// in it, to CheckSearch.
TeethSet ReadTeeth(CLI::Option* option, const std::string& text) {
    const std::optional<TeethSet> set = ReadTeethSet(text);
    if (!set) Refuse(option->get_name(), Quoted(text) + " is not a range of teeth like 10-40 nor a list like 10,12,15");
    return *set;
}

// Takes the list apart from the front, one comma at a time, and refuses the whole list at the
// first item that is no ratio, quoting the full text rather than the item.
std::vector<double> ReadRatioList(CLI::Option* option, const std::string& text) {
    std::vector<double> list;
    std::string_view rest = text;
    while (true) {
        // When no comma is left, find gives npos, and substr(0, npos) then takes everything that
        // remains, so the last item needs no case of its own.
        const std::size_t comma = rest.find(',');
        // The text is split at commas before any item is read, so a comma cannot group digits
        // here: "1,200" is the two ratios 1 and 200, where Number would read one thousand two
        // hundred.
        const std::optional<double> value = ReadRatio(rest.substr(0, comma), NumberStyle{".", ""});
        if (!value) Refuse(option->get_name(), Quoted(text) + " is not a list of ratios like 30,38,40 or 43/16,30");
        list.push_back(*value);
        if (comma == std::string_view::npos) return list;
        // Reached only when a comma was found, so comma + 1 is at most the length of rest, as
        // remove_prefix requires.
        rest.remove_prefix(comma + 1);
    }
}

// Which option set each input, so that a problem with it is put to the
// option rather than to the design file.
class Sources {
  public:
    // An option marks every field that a problem with its value may be reported under, which can
    // be several. A field left unmarked would have its problem blamed on the design file whenever
    // one was given.
    void Set(Field field) { fromOptions_.insert(field); }
    bool FromOptions(Field field) const { return fromOptions_.contains(field); }

  private:
    std::set<Field> fromOptions_;
};

// A problem with an input as the command line says it: "--no-load: must be
// from 1 to 200,000 rpm".
std::string OptionMessage(const Problem& problem) { return FieldOption(problem.where) + ": " + ProblemText(problem); }

// The motor: --motor-rpm replaces it; the no-load options build one or
// change the design file's no-load motor one value at a time.
void ApplyMotor(Options& options, PlanInputs& inputs, Sources& sources) {
    const Typed& t = options.typed;
    // The parser has already refused --motor-rpm together with any of the no-load options, so
    // returning here ignores nothing the user typed.
    if (*options.motorRpm) {
        inputs.motor = TopRpmMotor{Number(options.motorRpm, t.motorRpm)};
        sources.Set(Field::MotorTopRpm);
        // Marked as well as the value's own field, so that a problem reported for the motor as a
        // whole is also put to the command line.
        sources.Set(Field::Motor);
        return;
    }
    // With none of these options the motor stays as the design file or its variant gave it, or
    // stays absent.
    if (!*options.noLoad && !*options.ratedVolts && !*options.volts && !*options.share) return;
    // Points into inputs, so the assignments below change the motor in place. It is null when
    // there is no motor and also when the motor is given by its top speed.
    NoLoadMotor* motor = inputs.motor ? std::get_if<NoLoadMotor>(&*inputs.motor) : nullptr;
    if (*options.noLoad && !motor) {
        // The no-load speed means nothing without its voltage, and there is no earlier motor here
        // to take one from. With a design file's no-load motor, --no-load alone is enough and the
        // file's rated voltage stays.
        if (!*options.ratedVolts) Refuse("--no-load", "needs --rated-volts, the voltage the no-load speed is rated at");
        // The two zeros never reach the plan: this branch is entered only with both --no-load and
        // --rated-volts present, and both are assigned below. The supply voltage stays unset and
        // the share takes its default unless their options are given too.
        inputs.motor = NoLoadMotor{0, 0, std::nullopt, kDefaultSharePercent};
        motor = &std::get<NoLoadMotor>(*inputs.motor);
    }
    if (!motor) {
        // Names one option even when several were given, the later tests winning: "--volts 9
        // --rated-volts 12" is refused under --rated-volts.
        std::string given = "--share";
        if (*options.volts) given = "--volts";
        if (*options.ratedVolts) given = "--rated-volts";
        Refuse(given, "goes with --no-load (or a design file's motor given by its no-load speed)");
    }
    sources.Set(Field::Motor);
    // Leaves a value alone when its option was not given. For a file's motor of 12,000 rpm at 12
    // V, "--volts 9" changes the supply voltage and nothing else. Number throws before the field
    // is marked, so a marked field holds a value that was read.
    const auto set = [&](CLI::Option* option, const std::string& text, Field field, auto&& assign) {
        if (!*option) return;
        assign(Number(option, text));
        sources.Set(field);
    };
    set(options.noLoad, t.noLoad, Field::MotorNoLoadRpm, [&](double v) { motor->noLoadRpm = v; });
    set(options.ratedVolts, t.ratedVolts, Field::MotorRatedVolts, [&](double v) { motor->ratedVolts = v; });
    set(options.volts, t.volts, Field::MotorSupplyVolts, [&](double v) { motor->supplyVolts = v; });
    set(options.share, t.share, Field::MotorSharePercent, [&](double v) { motor->sharePercent = v; });
}

// Writes the scale, wheel, target, motor, gearing, offers and gear sizes over what the design
// gave. An input whose option is absent is not touched, and each one written is marked in sources
// for the error messages in ReadCommandLine.
void ApplyOptions(Options& options, PlanInputs& inputs, Sources& sources) {
    const Typed& t = options.typed;
    if (*options.scale) {
        inputs.scale = ReadScale(options.scale, t.scale);
        sources.Set(Field::Scale);
        // The option may have produced a listed or a custom scale, so both fields a problem could
        // name are marked.
        sources.Set(Field::ScaleCustom);
    }
    if (*options.wheelMm) {
        inputs.wheel = ModelWheel{Number(options.wheelMm, t.wheelMm)};
        sources.Set(Field::WheelModelMm);
    }
    if (*options.prototypeWheel) {
        // The text may be in feet and inches or in millimetres, and the result is stored in the
        // same input as a model wheel, replacing either kind. All the fields it could have filled
        // are marked below.
        const std::optional<WheelInput> wheel = ReadPrototypeWheel(t.prototypeWheel);
        if (!wheel) {
            Refuse("--prototype-wheel", Quoted(t.prototypeWheel) +
                                            " is not a wheel diameter like 4ft7in, 4'7\", 4ft 7 1/2in, 55in or 1750mm");
        }
        inputs.wheel = *wheel;
        for (Field field :
             {Field::Wheel, Field::WheelPrototypeFeet, Field::WheelPrototypeInches, Field::WheelPrototypeMm}) {
            sources.Set(field);
        }
    }
    if (*options.target) {
        // A failed read empties the target for a moment, but the refusal on the next line throws,
        // so the emptied inputs are never planned.
        inputs.target = ReadTargetSpeed(t.target);
        if (!inputs.target) Refuse("--target", Quoted(t.target) + " is not a speed like 60mph or 96kmh");
        sources.Set(Field::TargetValue);
    }
    ApplyMotor(options, inputs, sources);
    if (*options.ratio) {
        const std::optional<double> ratio = ReadRatio(t.ratio);
        if (!ratio) Refuse("--ratio", Quoted(t.ratio) + " is not a ratio like 26.7 or 43/16");
        inputs.gearing = OverallRatio{*ratio};
        sources.Set(Field::GearingRatio);
    }
    if (*options.train) {
        // Replaces the gearing whole, whether the file had a ratio or a train. "w1:38,12:24" is a
        // worm with one start on 38 teeth, then 12 teeth driving 24: 38 × 2 = 76 : 1 overall.
        const std::optional<GearTrain> train = ReadGearTrain(t.train);
        if (!train) {
            Refuse("--train",
                   Quoted(t.train) + " is not a gear train written driver:driven per stage, like w1:38 or w1:38,12:24");
        }
        inputs.gearing = *train;
        for (Field field : {Field::GearingTrain, Field::StageDriver, Field::StageDriven}) sources.Set(field);
    }
    if (*options.ratios) {
        // The typed list takes the place of the file's offers; it is not added to them.
        inputs.offers = ReadRatioList(options.ratios, t.ratios);
        sources.Set(Field::Offer);
    }
    GearSizes& sizes = inputs.gearSizes;
    // Gear sizes are independent of each other, so one may come from the command line while the
    // rest stay as the design file has them.
    const auto size = [&](CLI::Option* option, const std::string& text, Field field, auto&& assign) {
        if (!*option) return;
        assign(Number(option, text));
        sources.Set(field);
    };
    size(options.wormModule, t.wormModule, Field::WormModule, [&](double v) { sizes.wormModule = v; });
    size(options.wormDiameter, t.wormDiameter, Field::WormPitchDiameter,
         [&](double v) { sizes.wormPitchDiameterMm = v; });
    size(options.spurModule, t.spurModule, Field::SpurModule, [&](double v) { sizes.spurModule = v; });
    size(options.railClearance, t.railClearance, Field::RailClearance, [&](double v) { sizes.railClearanceMm = v; });
    size(options.axleMm, t.axleMm, Field::AxleDiameter, [&](double v) { sizes.axleMm = v; });
}

// The track measurements: each option replaces its part of the design
// file's (a direction's runs or speed, the points, one setting).
void ApplyMeasurements(Options& options, PlanInputs& inputs, Sources& sources) {
    // The lambdas passed to set run at once, inside the call, so capturing locals by reference is
    // sound. Reading and refusing happen in those lambdas, and only afterwards are the fields
    // marked.
    const Typed& t = options.typed;
    Measurements& measure = inputs.measurements;
    // Reads every text before the result is assigned, so one bad run refuses the option as a
    // whole.
    const auto runsFrom = [&](CLI::Option* option, const std::vector<std::string>& texts) {
        Runs runs;
        for (const std::string& text : texts) {
            const std::optional<Run> run = ReadRun(text);
            if (!run) Refuse(option->get_name(), Quoted(text) + " is not a run like 1m/2.5s or 36in/3.1");
            runs.push_back(*run);
        }
        return runs;
    };
    const auto speedFrom = [&](CLI::Option* option, const std::string& text) {
        const std::optional<GivenSpeed> speed = ReadMeasuredSpeed(text);
        if (!speed)
            Refuse(option->get_name(), Quoted(text) + " is not a speed like 77.85mph, 125kmh, 24m/min or 400mm/s");
        return *speed;
    };
    // Takes a list of fields, unlike the helper in ApplyMotor, because one option here can fill
    // two: a run has a length and a time, either of which may be out of range.
    const auto set = [&](CLI::Option* option, std::initializer_list<Field> fields, auto&& assign) {
        if (!*option) return;
        assign();
        for (const Field field : fields) sources.Set(field);
    };
    set(options.runs, {Field::RunLength, Field::RunTime}, [&] { measure.forward = runsFrom(options.runs, t.runs); });
    set(options.reverseRuns, {Field::ReverseRunLength, Field::ReverseRunTime},
        [&] { measure.reverse = runsFrom(options.reverseRuns, t.reverseRuns); });
    set(options.measured, {Field::MeasuredSpeed}, [&] { measure.forward = speedFrom(options.measured, t.measured); });
    set(options.reverseMeasured, {Field::ReverseMeasuredSpeed},
        [&] { measure.reverse = speedFrom(options.reverseMeasured, t.reverseMeasured); });
    set(options.measuredAt, {Field::MeasuredAtLevel, Field::MeasuredAtSpeed}, [&] {
        // Without this the typed points would join those of the design file: three in the file and
        // two on the line would give five instead of the two asked for.
        measure.measuredAt.clear();
        for (const std::string& text : t.measuredAt) {
            const std::optional<LevelSpeed> point = ReadLevelSpeed(text);
            if (!point) Refuse("--measured-at", Quoted(text) + " is not a level and speed like 128:35mph");
            measure.measuredAt.push_back(*point);
        }
    });
    DecoderInForce& inForce = measure.inForce;
    set(options.cv5InForce, {Field::Cv5InForce}, [&] { inForce.cv5 = Number(options.cv5InForce, t.cv5InForce); });
    set(options.startLevel, {Field::StartLevel},
        [&] { inForce.startLevel = Number(options.startLevel, t.startLevel); });
    set(options.trimsInForce, {Field::ForwardTrimInForce, Field::ReverseTrimInForce}, [&] {
        // One option carries both trims, so both are replaced together: "120:128" sets forward to
        // 120 and reverse to 128.
        const std::optional<TrimsInForce> trims = ReadTrims(t.trimsInForce);
        if (!trims) Refuse("--trims-in-force", Quoted(t.trimsInForce) + " is not two trims like 120:128 (CV66:CV95)");
        inForce.forwardTrim = trims->forward;
        inForce.reverseTrim = trims->reverse;
    });
    set(options.cv29InForce, {Field::Cv29InForce}, [&] { inForce.cv29 = Number(options.cv29InForce, t.cv29InForce); });
    DecoderChoices& choices = measure.choices;
    // The flag can only switch the table on. When it is absent, a design file's own choice stands,
    // which assigning the flag's value directly would undo.
    if (t.speedTable) choices.speedTable = true;
    set(options.step1, {Field::Step1Speed}, [&] { choices.step1 = speedFrom(options.step1, t.step1); });
    set(options.match, {Field::MatchSpeed}, [&] { choices.match = speedFrom(options.match, t.match); });
    set(options.otherCv5, {Field::OtherCv5InForce}, [&] { choices.otherCv5 = Number(options.otherCv5, t.otherCv5); });
    set(options.timingCard, {Field::TimingLength}, [&] {
        measure.timingLengthMm = ReadLengthMm(t.timingCard);
        if (!measure.timingLengthMm) {
            Refuse("--timing-card", Quoted(t.timingCard) + " is not a length like 1m, 500mm, 36in or 3ft");
        }
    });
}

// What the loco can pull: each option replaces its input of the file.
void ApplyTraction(Options& options, PlanInputs& inputs, Sources& sources) {
    const Typed& t = options.typed;
    // Handled apart from the loop below because a torque is typed with its unit and read by its
    // own parser, while the other pulling inputs are bare numbers.
    if (*options.stallTorque) {
        inputs.traction.stallTorque = ReadStallTorque(t.stallTorque);
        if (!inputs.traction.stallTorque) {
            Refuse("--stall-torque", Quoted(t.stallTorque) + " is not a torque like 150gcm or 14.7mNm");
        }
        sources.Set(Field::StallTorque);
    }
    for (const Options::TractionOption& option : options.traction) {
        if (!*option.option) continue;
        // The pointer to member picks where the number goes: for "--pull 40" it is pullGrams,
        // which becomes 40, and Field::Pull is marked.
        inputs.traction.*option.member = Number(option.option, *option.text);
        sources.Set(option.field);
    }
}

// The parts chosen by name: the library read only when one is asked for.
void ApplyParts(Options& options, PlanInputs& inputs, Sources& sources) {
    const Typed& t = options.typed;
    if (!*options.motorName && !*options.gearboxName && !t.offersFromParts) {
        // A library that no option draws from is refused, so that a forgotten --motor or --gearbox
        // does not pass unnoticed.
        if (*options.parts) Refuse("--parts", "goes with --motor, --gearbox or --offers-from-parts");
        return;
    }
    const DataFolderEnvironment environment = ProcessDataFolderEnvironment();
    std::string path;
    PartsLibrary library;
    // Covers finding the path as well as reading the file, since both can throw, and hands every
    // failure on as the OptionError that the rest of the command line uses.
    try {
        path = *options.parts ? t.parts : DefaultPartsPath(environment);
        if (*options.parts) {
            // A file the user named is read with the strict call, while the default library may be
            // absent and then counts as empty. A part asked for by name is in that case reported
            // as not found.
            library = ReadPartsFile(path);
        } else {
            library = ReadPartsFileIfPresent(path).value_or(PartsLibrary{});
        }
    } catch (const std::exception& error) {  // PartsFileError, or no home folder to find the library in
        throw OptionError(error.what());
    }
    const std::string shown = *options.parts ? DisplayPath(path) : ShownPartsPath(path, environment);
    if (*options.motorName) {
        // Points into library, a local, so the part has to be used before this function returns.
        const MotorPart* motor = FindMotor(library, t.motorName);
        if (!motor) Refuse("--motor", PartNotFoundMessage(PartKind::Motor, t.motorName, library, shown));
        UseMotor(inputs, *motor);
        // A motor part brings electrical figures along with its speed and voltage, so those fields
        // are marked too; a problem with the part's stall current is then not blamed on the design
        // file.
        for (Field field : {Field::Motor, Field::MotorNoLoadRpm, Field::MotorRatedVolts, Field::StallTorque,
                            Field::StallAmps, Field::NoLoadAmps, Field::MotorPart}) {
            sources.Set(field);
        }
    }
    if (*options.gearboxName) {
        const GearboxPart* gearbox = FindGearbox(library, t.gearboxName);
        if (!gearbox) Refuse("--gearbox", PartNotFoundMessage(PartKind::Gearbox, t.gearboxName, library, shown));
        UseGearbox(inputs, *gearbox);
        for (Field field :
             {Field::GearingRatio, Field::GearingTrain, Field::StageDriver, Field::StageDriven, Field::GearboxPart}) {
            sources.Set(field);
        }
    }
    if (t.offersFromParts) {
        // Also reached when the default library file does not exist, since that gives an empty
        // library. Refusing says why there is nothing to offer, where an empty list of offers
        // would not.
        if (library.gearboxes.empty()) {
            Refuse("--offers-from-parts",
                   "the library at " + shown + " has no gearboxes: add them in the planner's Parts dialog");
        }
        OffersFromParts(inputs, library);
        sources.Set(Field::Offer);
        sources.Set(Field::OfferNames);
    }
}

// The design's variant asked for, in place of the design.
void ApplyVariantOption(Options& options, PlanInputs& inputs, const std::optional<std::string>& designFile) {
    // Runs before the other options are applied, so that they change the variant's values rather
    // than being overwritten by them.
    if (!*options.variant) return;
    const Variant* variant = FindVariant(inputs, options.typed.variant);
    if (variant) {
        // The variant was looked up in the very inputs this assignment replaces, so its pointer
        // must not be used afterwards; the function returns straight away.
        inputs = ApplyVariant(inputs, *variant);
        return;
    }
    // Lists the names that would have worked. If the design has none, the message says so instead,
    // naming the design file when there is one.
    std::string names;
    for (const Variant& each : inputs.variants) names += (names.empty() ? "" : ", ") + Quoted(each.name);
    Refuse("--variant",
           "no variant named " + Quoted(options.typed.variant) +
               (inputs.variants.empty()
                    ? (designFile ? " in " + DisplayPath(*designFile) : std::string()) + ": the design has no variants"
                    : "; the design has " + names));
}

// What the plan needs that is not given, as "no scale: give --scale".
std::vector<std::string> MissingInputs(const PlanInputs& inputs) {
    // The order matters: when a plan is refused, ReadCommandLine shows only the first entry.
    // Absent gearing is not listed, so a plan may be made without it.
    std::vector<std::string> missing;
    if (!inputs.scale) missing.emplace_back("no scale: give --scale");
    if (!inputs.wheel) missing.emplace_back("no driving wheel: give --wheel-mm or --prototype-wheel");
    if (!inputs.target) missing.emplace_back("no target speed: give --target");
    if (!inputs.motor) missing.emplace_back("no motor: give --motor-rpm, or --no-load and --rated-volts");
    return missing;
}

// The search asked for, checked against the plan it ranks by.
SearchRequest ReadSearch(Options& options, const PlanInputs& inputs) {
    // Expects inputs that FindProblems has already passed, since it computes a plan from them.
    // They may still be incomplete, which CheckSearch reports if the search depends on what is
    // missing.
    const Typed& t = options.typed;
    // ReadCommandLine comes here even when only one of these four was given, just so that this
    // refusal is made instead of the option being ignored.
    for (CLI::Option* option : {options.spurStages, options.noWorm, options.teeth, options.wormTeeth}) {
        if (*option && !*options.search && !*options.near) {
            Refuse(option->get_name(), "goes with --search or --near");
        }
    }
    SearchRequest request;
    // Left unset for --search, which makes it a search of the NEM 661 band instead of one near a
    // ratio.
    if (*options.near) request.nearRatio = Number(options.near, t.near);
    request.worm = !t.noWorm;
    if (*options.spurStages) {
        const double stages = Number(options.spurStages, t.spurStages);
        // Keeps the cast below defined, since converting a double outside int's range is not. 1.5,
        // 1e12, infinity and not-a-number are refused here; -1 or 50 passes, and is left for
        // CheckSearch to judge.
        if (stages != std::floor(stages) || std::fabs(stages) > 100) {
            Refuse("--spur-stages", Quoted(t.spurStages) + " is not a number of stages");
        }
        request.spurStages = static_cast<int>(stages);
    }
    if (*options.teeth) request.spurTeeth = ReadTeeth(options.teeth, t.teeth);
    if (*options.wormTeeth) request.wormTeeth = ReadTeeth(options.wormTeeth, t.wormTeeth);

    const std::vector<Problem> problems = CheckSearch(request, ComputePlan(inputs));
    if (problems.empty()) return request;
    // The band follows from the plan, so this lists everything still missing at once, for example
    // "; no target speed: give --target", and ends with the search that can do without it.
    if (problems.front().kind == ProblemKind::NeededForBand) {
        std::string message = "--search: the NEM 661 band needs the plan's inputs";
        for (const std::string& missing : MissingInputs(inputs)) message += "; " + missing;
        throw OptionError(message + "; or search near a ratio with --near R");
    }
    throw OptionError(OptionMessage(problems.front()));
}

}  // namespace

// Turns the arguments into a command ready to run: it parses the line, loads the design, lays the
// variant and then the options over it, and checks the result. Problems found here are thrown as
// OptionError; whatever readDesign throws passes through unchanged. The first argument must be the
// program's name, because CLI11 skips it.
PlanCommand ReadCommandLine(const std::vector<std::string>& arguments, const DesignReader& readDesign) {
    Options options;
    std::vector<const char*> argv;
    // The pointers refer to the caller's strings, which outlive the parse; nothing is copied here.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    try {
        options.app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // This handler must stand before the one for ParseError, which is CallForHelp's base class
        // and would otherwise report a request for help as an error. It returns before any design
        // file is read, so help works even beside a broken one.
        PlanCommand help;
        help.helpText = options.app.help();
        return help;
    } catch (const CLI::ParseError& error) {
        throw OptionError(error.what());
    }

    PlanCommand command;
    command.csv = options.typed.csv;
    // --search took a ratio before it searched the band; the ratio now lands
    // where a design file's name goes.
    if (*options.search && *options.designFile && ReadGroupedNumber(options.typed.designFile)) {
        // Applies only when the word in the design file's place reads as a number and --search is
        // present; a design file named "38" still opens without --search.
        Refuse("--search", "takes no ratio: it lists trains for the plan's NEM 661 band; to list trains near " +
                               options.typed.designFile + " : 1, give --near " + options.typed.designFile);
    }
    if (*options.designFile) {
        command.designFile = options.typed.designFile;
        command.inputs = readDesign(options.typed.designFile);
    }
    Sources sources;
    // The order of these calls settles who wins: the variant replaces the design, typed options
    // then override the variant, and parts are written last. They all mark the same sources,
    // except the variant, whose values still count as the file's.
    ApplyVariantOption(options, command.inputs, command.designFile);
    ApplyOptions(options, command.inputs, sources);
    ApplyMeasurements(options, command.inputs, sources);
    ApplyTraction(options, command.inputs, sources);
    ApplyParts(options, command.inputs, sources);
    command.allVariants = options.typed.allVariants;
    if (command.allVariants) {
        if (command.inputs.variants.empty()) Refuse("--all-variants", "the design has no variants");
        // Variants are checked here instead of by the single check below, and the message names
        // the variant, since the same field may be fine in the others.
        if (const std::optional<VariantProblem> problem = FirstVariantProblem(command.inputs)) {
            const Variant& variant = command.inputs.variants[problem->index];
            Refuse("--all-variants", "variant " + Quoted(variant.name) + ": " + FieldPath(problem->problem.where) +
                                         ": " + ProblemText(problem->problem));
        }
        // Returns before the test for missing inputs, so an incomplete variant does not stop the
        // comparison.
        return command;  // each variant is planned as far as its inputs go
    }

    const std::vector<Problem> problems = FindProblems(command.inputs);
    if (!problems.empty()) {
        const Problem& problem = problems.front();
        // Decides whom to blame for the first problem. A field marked by an option, or any field
        // when there is no design file, is reported under the option's name; otherwise the message
        // gives the file and the field's path in it.
        if (sources.FromOptions(problem.where.field) || !command.designFile) {
            throw OptionError(OptionMessage(problem));
        }
        // A value from the design file that no option replaced.
        throw OptionError(DisplayPath(*command.designFile) + ": " + FieldPath(problem.where) + ": " +
                          ProblemText(problem));
    }

    const std::vector<std::string> missing = MissingInputs(command.inputs);
    // The four options that only refine a search are tested too, so that ReadSearch can refuse
    // them when neither --search nor --near is there.
    if (*options.search || *options.near || *options.spurStages || *options.noWorm || *options.teeth ||
        *options.wormTeeth) {
        command.search = ReadSearch(options, command.inputs);
        // A search near a ratio can stand alone: "--near 30" without the plan's inputs lists
        // trains and leaves the plan out. With all the inputs given, both are produced.
        command.plan = missing.empty();
    } else if (!missing.empty()) {
        // Measuring on the track needs only the scale, and each pulling
        // figure only what it uses.
        const bool measuring = HasMeasurements(command.inputs.measurements) && command.inputs.scale;
        if (!measuring && !HasTraction(command.inputs.traction)) throw OptionError(missing.front());
        command.plan = false;
    }
    return command;
}

}  // namespace tovrel::plan::cli
