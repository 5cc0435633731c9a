// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <set>

#include "plan/fields.h"
#include "plan/files.h"
#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "plan/number_text.h"
#include "plan/resolved_inputs.h"
#include "plan/scales.h"

namespace tovrel::plan::cli {
namespace {

[[noreturn]] void Refuse(const std::string& option, const std::string& message) {
    throw OptionError(option + ": " + message);
}

// The text as typed, in quotes, with anything unprintable written out as in
// a file's name ("\x1B"), so a message stays on one line.
std::string Quoted(std::string_view text) { return "\"" + DisplayPath(text) + "\""; }

std::string ScaleList() {
    std::string list =
        "Scales, with their NEM 661 size class (--scale takes the text in any case, or a name of\n"
        "the scale when no other scale has it: H0 or HO, 4mm, OO, EM, P4, S4; or 1:X for any other):\n";
    for (std::size_t i = 0; i < kScales.size(); ++i) {
        std::string text = ListedScaleLabel(i);
        text.resize(std::max<std::size_t>(text.size() + 2, 32), ' ');
        list += "  " + text + std::string(SizeClassName(kScales[i].sizeClass)) + "\n";
    }
    return list;
}

// Each option with the form of its value; which options go together is
// said in the descriptions and by the messages.
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_type_name().empty() ? "" : " " + option->get_type_name();
    }
};

// The options as typed; each is read into its input once the line has parsed.
struct Typed {
    std::string scale, wheelMm, prototypeWheel, target, motorRpm, noLoad, ratedVolts, volts, share, ratio, train,
        ratios, search, teeth, wormTeeth, designFile;
    bool csv = false;
};

struct Options {
    CLI::App app{
        "Plans a model locomotive's gearing: the ideal ratio for a scale top speed, what a gear\n"
        "train and the ratios on offer give, whether each meets NEM 661, and gear trains near a ratio.",
        "tovrel-plan"};
    Typed typed;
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
    CLI::Option* search;
    CLI::Option* teeth;
    CLI::Option* wormTeeth;
    CLI::Option* designFile;

    Options() {
        Typed& t = typed;
        // Each option with the form its value takes, as the help shows it.
        const auto add = [&](const char* name, std::string& text, const char* form, const char* help) {
            return app.add_option(name, text, help)->type_name(form);
        };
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
        ratio = add("--ratio", t.ratio, "R", "the gearing as an overall ratio n : 1");
        train = add("--train", t.train, "STAGES",
                    "or a gear train: w1:38,12:24 (driver:driven from the motor; w: a worm's starts)");
        ratios = add("--ratios", t.ratios, "R,R,...", "ratios on offer, as n : 1 each: 30,38,40");
        search = add("--search", t.search, "R", "list gear trains near this ratio instead of the plan");
        teeth = add("--teeth", t.teeth, "MIN-MAX", "spur gears for --search, MIN-MAX teeth (default 10-40)");
        wormTeeth =
            add("--worm-teeth", t.wormTeeth, "MIN-MAX", "worm wheels for --search, MIN-MAX teeth (default 10-60)");
        app.add_flag("--csv", t.csv, "write comma-separated values instead of a table");

        wheelMm->excludes(prototypeWheel);
        motorRpm->excludes(noLoad)->excludes(ratedVolts)->excludes(volts)->excludes(share);
        ratio->excludes(train);
        teeth->needs(search);
        wormTeeth->needs(search);

        app.footer("\n" + ScaleList() +
                   "\nA motor given by --no-load turns at no-load × volts ÷ rated volts × share at top speed:\n"
                   "motor speed taken as proportional to voltage.\n\n"
                   "Exit status: 0 on success, 2 for a bad option, input or design file.\n");
        app.formatter(std::make_shared<HelpFormatter>());
        app.get_formatter()->column_width(26);
    }
};

// One number: "9800" or, grouped as the program writes it, "9,800".
double Number(CLI::Option* option, const std::string& text) {
    const std::optional<double> value = ReadGroupedNumber(text);
    if (!value) Refuse(option->get_name(), Quoted(text) + " is not a number");
    return *value;
}

ScaleInput ReadScale(CLI::Option* option, const std::string& text) {
    if (text.starts_with("1:")) return CustomScale{Number(option, text.substr(2))};
    const std::vector<std::size_t> named = ListedScalesNamed(text);
    if (named.size() == 1) return ListedScale{named.front()};
    if (named.empty()) Refuse(option->get_name(), Quoted(text) + " is not a listed scale (see --help) nor 1:X");
    std::string choices;
    for (const std::size_t index : named) {
        choices += (choices.empty() ? "" : " or ") + std::string(kScales[index].text);
    }
    Refuse(option->get_name(), Quoted(text) + " names more than one scale: give " + choices);
}

TeethRange ReadRange(CLI::Option* option, const std::string& text) {
    const std::size_t dash = text.find('-');
    const auto part = [&](std::string_view digits) -> std::optional<int> {
        while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
        if (digits.empty() || digits.size() > 6) return std::nullopt;
        int value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    if (dash != std::string::npos) {
        const std::optional<int> min = part(std::string_view(text).substr(0, dash));
        const std::optional<int> max = part(std::string_view(text).substr(dash + 1));
        if (min && max) return {*min, *max};
    }
    Refuse(option->get_name(), Quoted(text) + " is not a range of teeth written MIN-MAX, like 10-40");
}

std::vector<double> ReadRatioList(CLI::Option* option, const std::string& text) {
    std::vector<double> list;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::optional<double> value = ReadNumber(rest.substr(0, comma));
        if (!value) Refuse(option->get_name(), Quoted(text) + " is not a list of ratios like 30,38,40");
        list.push_back(*value);
        if (comma == std::string_view::npos) return list;
        rest.remove_prefix(comma + 1);
    }
}

// Which option set each input, so that a problem with it is put to the
// option rather than to the design file.
class Sources {
  public:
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
    if (*options.motorRpm) {
        inputs.motor = TopRpmMotor{Number(options.motorRpm, t.motorRpm)};
        sources.Set(Field::MotorTopRpm);
        sources.Set(Field::Motor);
        return;
    }
    if (!*options.noLoad && !*options.ratedVolts && !*options.volts && !*options.share) return;
    NoLoadMotor* motor = inputs.motor ? std::get_if<NoLoadMotor>(&*inputs.motor) : nullptr;
    if (*options.noLoad && !motor) {
        if (!*options.ratedVolts) Refuse("--no-load", "needs --rated-volts, the voltage the no-load speed is rated at");
        inputs.motor = NoLoadMotor{0, 0, std::nullopt, kDefaultSharePercent};
        motor = &std::get<NoLoadMotor>(*inputs.motor);
    }
    if (!motor) {
        std::string given = "--share";
        if (*options.volts) given = "--volts";
        if (*options.ratedVolts) given = "--rated-volts";
        Refuse(given, "goes with --no-load (or a design file's motor given by its no-load speed)");
    }
    sources.Set(Field::Motor);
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

void ApplyOptions(Options& options, PlanInputs& inputs, Sources& sources) {
    const Typed& t = options.typed;
    if (*options.scale) {
        inputs.scale = ReadScale(options.scale, t.scale);
        sources.Set(Field::Scale);
        sources.Set(Field::ScaleCustom);
    }
    if (*options.wheelMm) {
        inputs.wheel = ModelWheel{Number(options.wheelMm, t.wheelMm)};
        sources.Set(Field::WheelModelMm);
    }
    if (*options.prototypeWheel) {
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
        inputs.target = ReadTargetSpeed(t.target);
        if (!inputs.target) Refuse("--target", Quoted(t.target) + " is not a speed like 60mph or 96kmh");
        sources.Set(Field::TargetValue);
    }
    ApplyMotor(options, inputs, sources);
    if (*options.ratio) {
        inputs.gearing = OverallRatio{Number(options.ratio, t.ratio)};
        sources.Set(Field::GearingRatio);
    }
    if (*options.train) {
        const std::optional<GearTrain> train = ReadGearTrain(t.train);
        if (!train) {
            Refuse("--train",
                   Quoted(t.train) + " is not a gear train written driver:driven per stage, like w1:38 or w1:38,12:24");
        }
        inputs.gearing = *train;
        for (Field field : {Field::GearingTrain, Field::StageDriver, Field::StageDriven}) sources.Set(field);
    }
    if (*options.ratios) {
        inputs.offers = ReadRatioList(options.ratios, t.ratios);
        sources.Set(Field::Offer);
    }
}

void RequireInputs(const PlanInputs& inputs) {
    if (!inputs.scale) throw OptionError("no scale: give --scale");
    if (!inputs.wheel) throw OptionError("no driving wheel: give --wheel-mm or --prototype-wheel");
    if (!inputs.target) throw OptionError("no target speed: give --target");
    if (!inputs.motor) throw OptionError("no motor: give --motor-rpm, or --no-load and --rated-volts");
}

}  // namespace

PlanCommand ReadCommandLine(const std::vector<std::string>& arguments, const DesignReader& readDesign) {
    Options options;
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    try {
        options.app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        PlanCommand help;
        help.helpText = options.app.help();
        return help;
    } catch (const CLI::ParseError& error) {
        throw OptionError(error.what());
    }

    PlanCommand command;
    command.csv = options.typed.csv;
    if (*options.designFile) {
        command.designFile = options.typed.designFile;
        command.inputs = readDesign(options.typed.designFile);
    }
    Sources sources;
    ApplyOptions(options, command.inputs, sources);

    const std::vector<Problem> problems = FindProblems(command.inputs);
    if (!problems.empty()) {
        const Problem& problem = problems.front();
        if (sources.FromOptions(problem.where.field) || !command.designFile) {
            throw OptionError(OptionMessage(problem));
        }
        // A value from the design file that no option replaced.
        throw OptionError(DisplayPath(*command.designFile) + ": " + FieldPath(problem.where) + ": " +
                          ProblemText(problem));
    }

    if (*options.search) {
        SearchRequest request{Number(options.search, options.typed.search)};
        if (*options.teeth) request.spurTeeth = ReadRange(options.teeth, options.typed.teeth);
        if (*options.wormTeeth) request.wormTeeth = ReadRange(options.wormTeeth, options.typed.wormTeeth);
        const std::vector<Problem> searchProblems = CheckSearch(request);
        if (!searchProblems.empty()) {
            throw OptionError(OptionMessage(searchProblems.front()));
        }
        command.search = request;
    } else {
        RequireInputs(command.inputs);
    }
    return command;
}

}  // namespace tovrel::plan::cli
