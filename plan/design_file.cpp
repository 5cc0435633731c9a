// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/design_file.h"
#include "plan/design_check.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "plan/fields.h"
#include "plan/files.h"
#include "plan/json_reading.h"
#include "plan/resolved_inputs.h"
#include "plan/scales.h"
#include "plan/variants.h"

namespace tovrel::plan {
namespace {

using json::Json;
using json::ObjectReader;
using json::Refusal;
using json::Refuse;

// Written by WriteDesignText as "format" and compared by ReadDesignText, so changing it makes
// designs already saved read as not being Tovrel designs.
constexpr std::string_view kFormatName = "tovrel-plan";
constexpr std::string_view kWhose = "a Tovrel plan";
// Has no subject of its own because Refused puts the file's name and a colon before it, as it does
// for "is empty".
constexpr std::string_view kNotADesign = "is not a Tovrel design";

// Compares with SpeedUnitName, the same words UnitJson writes, so the two directions cannot drift
// apart. Refuse throws, which is why no return follows the loop.
SpeedUnit ReadUnit(ObjectReader& fields, std::string_view key) {
    const std::string text = fields.Text(key);
    for (const SpeedUnit unit : {SpeedUnit::Mph, SpeedUnit::Kmh}) {
        if (text == SpeedUnitName(unit)) return unit;
    }
    Refuse(fields.PathOf(key), "must be \"mph\" or \"km/h\"");
}

// An input: null, or an object whose keys say its form.
const Json* InputObject(ObjectReader& top, std::string_view key) {
    // A null gives nullptr, which ReadDesign takes as "leave the optional input empty". Otherwise
    // the pointer leads into the parsed document, so it is good only while that document lives.
    const Json& value = top.Take(key);
    if (value.is_null()) return nullptr;
    if (!value.is_object()) Refuse(std::string(key), "must be an object, or null when not entered");
    return &value;
}

// The key that is present picks the form, "listed" being tried first. A file holding both keys
// leaves "custom" untaken, for NothingElse to deal with. The ratio's range is not checked here:
// ReadDesign has FindProblems do that once all inputs are read.
ScaleInput ReadScale(const Json& object) {
    ObjectReader fields(object, "scale", kWhose);
    ScaleInput scale;
    if (fields.Has("listed")) {
        // The file holds the scale's text, not its index, so the list of scales can be reordered
        // or added to without changing what a saved design means. A text that is changed or
        // dropped from the list makes the files that hold it unreadable.
        const std::optional<std::size_t> index = ListedScaleWithText(fields.Text("listed"));
        if (!index) Refuse("scale.listed", "is not one of the listed scales");
        scale = ListedScale{*index};
    } else if (fields.Has("custom")) {
        scale = CustomScale{fields.Number("custom")};
    } else {
        Refuse("scale", "must hold \"listed\" or \"custom\"");
    }
    fields.NothingElse();
    return scale;
}

WheelInput ReadWheel(const Json& object) {
    ObjectReader fields(object, "wheel", kWhose);
    WheelInput wheel;
    if (fields.Has("modelMm")) {
        wheel = ModelWheel{fields.Number("modelMm")};
    } else if (fields.Has("prototypeMm")) {
        wheel = PrototypeWheelMm{fields.Number("prototypeMm")};
    } else if (fields.Has("prototypeFeet") || fields.Has("prototypeInches")) {
        const double feet = fields.Number("prototypeFeet");
        wheel = PrototypeWheelFeetInches{feet, fields.Number("prototypeInches")};
    } else {
        Refuse("wheel", "must hold \"modelMm\", \"prototypeMm\", or \"prototypeFeet\" and \"prototypeInches\"");
    }
    fields.NothingElse();
    return wheel;
}

TargetInput ReadTarget(const Json& object) {
    ObjectReader fields(object, "target", kWhose);
    const double value = fields.Number("value");
    const TargetInput target{value, ReadUnit(fields, "unit")};
    fields.NothingElse();
    return target;
}

// Two forms, told apart by "topRpm" or "noLoadRpm". In the second, "supplyVolts" may be null and
// stays empty in the input; the other three are read as plain numbers.
MotorInput ReadMotor(const Json& object) {
    ObjectReader fields(object, "motor", kWhose);
    MotorInput motor;
    if (fields.Has("topRpm")) {
        motor = TopRpmMotor{fields.Number("topRpm")};
    } else if (fields.Has("noLoadRpm")) {
        NoLoadMotor noLoad{};
        noLoad.noLoadRpm = fields.Number("noLoadRpm");
        noLoad.ratedVolts = fields.Number("ratedVolts");
        noLoad.supplyVolts = fields.NumberOrNull("supplyVolts");
        noLoad.sharePercent = fields.Number("sharePercent");
        motor = noLoad;
    } else {
        Refuse("motor", "must hold \"topRpm\", or \"noLoadRpm\" with its voltages and share");
    }
    fields.NothingElse();
    return motor;
}

// Keeps the ratios in file order, duplicates included; an empty list is fine. A wrong element is
// named by its index from 0, so a bad third ratio is reported at "offers[2]".
std::vector<double> ReadOffers(ObjectReader& top) {
    const Json& list = top.Take("offers");
    if (!list.is_array()) Refuse("offers", "must be a list of ratios");
    std::vector<double> offers;
    offers.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_number()) Refuse("offers[" + std::to_string(i) + "]", "must be a number");
        offers.push_back(list[i].get<double>());
    }
    return offers;
}

// Unlike the motor itself, which has one form or the other, these values are independent: each may
// be null, and both forms' numbers can be held at once.
MotorAside ReadMotorAside(ObjectReader& top) {
    const Json& object = top.Take("motorAside");
    if (!object.is_object()) Refuse("motorAside", "must be an object");
    ObjectReader fields(object, "motorAside", kWhose);
    MotorAside aside;
    aside.topRpm = fields.NumberOrNull("topRpm");
    aside.noLoadRpm = fields.NumberOrNull("noLoadRpm");
    aside.ratedVolts = fields.NumberOrNull("ratedVolts");
    aside.supplyVolts = fields.NumberOrNull("supplyVolts");
    aside.sharePercent = fields.NumberOrNull("sharePercent");
    fields.NothingElse();
    return aside;
}

GearSizes ReadGearSizes(ObjectReader& top) { return json::ReadGearSizes(top.Object("gearSizes"), "gearSizes", kWhose); }

// The path is a parameter because speeds occur at several depths, for example
// "measure.forward.speed" and "measure.choices.match", and a refusal has to name the right one.
// The unit is matched against MeasuredUnitName, which SpeedJson writes.
GivenSpeed ReadSpeed(const Json& object, const std::string& path) {
    if (!object.is_object()) Refuse(path, "must be an object with value and unit");
    ObjectReader fields(object, path, kWhose);
    const double value = fields.Number("value");
    const std::string unit = fields.Text("unit");
    fields.NothingElse();
    for (const MeasuredUnit known :
         {MeasuredUnit::Mph, MeasuredUnit::Kmh, MeasuredUnit::MetresPerMinute, MeasuredUnit::MillimetresPerSecond}) {
        if (unit == MeasuredUnitName(known)) return {value, known};
    }
    Refuse(path + ".unit", "must be \"mph\", \"km/h\", \"m/min\" or \"mm/s\"");
}

// Null means the choice was not made, which the decoder working treats differently from a speed of
// 0.
std::optional<GivenSpeed> ReadSpeedOrNull(ObjectReader& fields, std::string_view key) {
    const Json& value = fields.Take(key);
    if (value.is_null()) return std::nullopt;
    return ReadSpeed(value, fields.PathOf(key));
}

// A direction is either a list of timed runs or a speed given directly. An empty list of runs is
// accepted and gives empty Runs; TopSpeedJson writes that back as an empty list, so a direction
// nobody measured survives saving and loading.
TopSpeedInput ReadTopSpeed(const Json& object, const std::string& path) {
    ObjectReader fields(object, path, kWhose);
    TopSpeedInput top;
    if (fields.Has("runs")) {
        const Json& list = fields.Take("runs");
        if (!list.is_array()) Refuse(path + ".runs", "must be a list of runs");
        Runs runs;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Builds a full path for each run, such as "measure.forward.runs[0]", since the run's
            // own reader knows nothing of the objects around it.
            const std::string runPath = path + ".runs[" + std::to_string(i) + "]";
            if (!list[i].is_object()) Refuse(runPath, "must be an object with lengthMm and seconds");
            ObjectReader run(list[i], runPath, kWhose);
            const double lengthMm = run.Number("lengthMm");
            runs.push_back({lengthMm, run.Number("seconds")});
            run.NothingElse();
        }
        top = std::move(runs);
    } else if (fields.Has("speed")) {
        top = ReadSpeed(fields.Take("speed"), path + ".speed");
    } else {
        Refuse(path, "must hold \"runs\" or \"speed\"");
    }
    fields.NothingElse();
    return top;
}

// Reads the nested objects through readers of their own, each closed with its own NothingElse. The
// outer reader must have taken every key of "measure" before its NothingElse near the end, so a
// new key has to be read above that call and written in MeasurementsJson.
Measurements ReadMeasurements(ObjectReader& top) {
    ObjectReader fields(top.Object("measure"), "measure", kWhose);
    Measurements measure;
    measure.forward = ReadTopSpeed(fields.Object("forward"), "measure.forward");
    measure.reverse = ReadTopSpeed(fields.Object("reverse"), "measure.reverse");
    const Json& points = fields.Take("measuredAt");
    if (!points.is_array()) Refuse("measure.measuredAt", "must be a list of speeds at drive levels");
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string path = "measure.measuredAt[" + std::to_string(i) + "]";
        if (!points[i].is_object()) Refuse(path, "must be an object with level and speed");
        ObjectReader point(points[i], path, kWhose);
        const double level = point.Number("level");
        measure.measuredAt.push_back({level, ReadSpeed(point.Take("speed"), path + ".speed")});
        point.NothingElse();
    }
    ObjectReader inForce(fields.Object("inForce"), "measure.inForce", kWhose);
    measure.inForce.cv5 = inForce.Number("cv5");
    measure.inForce.startLevel = inForce.Number("startLevel");
    measure.inForce.forwardTrim = inForce.Number("forwardTrim");
    measure.inForce.reverseTrim = inForce.Number("reverseTrim");
    // Null means the CV29 in force is unknown. DecoderWorker::SpeedTableSwitch then gives advice
    // in words instead of a value, as a value made up here would overwrite the decoder's other
    // CV29 bits.
    measure.inForce.cv29 = inForce.NumberOrNull("cv29");
    inForce.NothingElse();
    ObjectReader choices(fields.Object("choices"), "measure.choices", kWhose);
    measure.choices.speedTable = choices.Flag("speedTable");
    // Null leaves the speed table's first step at its default of 1 mph, set in
    // DecoderWorker::SpeedTable.
    measure.choices.step1 = ReadSpeedOrNull(choices, "step1");
    // When present, the decoder values aim at the slower of this speed and the loco's own top
    // speed instead of the target.
    measure.choices.match = ReadSpeedOrNull(choices, "match");
    // Used when the matched loco is the faster: its new CV5 is this one, as in effect, × this
    // loco's speed ÷ the other's. With 200 in effect, and 60 mph against 80 mph, that is 150.
    measure.choices.otherCv5 = choices.Number("otherCv5");
    choices.NothingElse();
    measure.timingLengthMm = fields.NumberOrNull("timingLengthMm");
    fields.NothingElse();
    return measure;
}

// The traction inputs by their keys, in the order written.
struct TractionKey {
    // Pairs a key with a pointer to the member it fills, so that ReadTraction and TractionJson run
    // over one table and cannot disagree on a key.
    std::string_view key;
    std::optional<double> Traction::*member;
};
// The size must match the number of entries. Too many do not compile, but too few do: the spare
// entry would have an empty key and a null member pointer, which the loops would then use. A new
// traction input needs its line here and the count raised.
constexpr std::array<TractionKey, 16> kTractionKeys{{
    {"stallAmps", &Traction::stallAmps},
    {"noLoadAmps", &Traction::noLoadAmps},
    {"decoderAmps", &Traction::decoderAmps},
    {"gearingEfficiencyPercent", &Traction::gearingEfficiencyPercent},
    {"spurEfficiencyPercent", &Traction::spurEfficiencyPercent},
    {"wormEfficiencyPercent", &Traction::wormEfficiencyPercent},
    {"wormFriction", &Traction::wormFriction},
    {"pressureAngleDegrees", &Traction::pressureAngleDegrees},
    {"driversGrams", &Traction::driversGrams},
    {"locoGrams", &Traction::locoGrams},
    {"adhesion", &Traction::adhesion},
    {"vehicleGrams", &Traction::vehicleGrams},
    {"rollingResistancePercent", &Traction::rollingResistancePercent},
    {"gradePercent", &Traction::gradePercent},
    {"curveRadiusMm", &Traction::curveRadiusMm},
    {"pullGrams", &Traction::pullGrams},
}};

// A torque's unit as a file writes it, in ASCII.
constexpr std::string_view TorqueUnitKey(TorqueUnit unit) {
    // Anything but gram-centimetres is written as "mNm", so a third unit would need a case here
    // and another in ReadTraction.
    return unit == TorqueUnit::GramCentimetres ? "gcm" : "mNm";
}

// Checks for an object itself, as ReadDesign passes whatever "traction" holds. The variants'
// reader relies on the same check and calls it without AnObject.
Traction ReadTraction(const Json& object, const std::string& path) {
    if (!object.is_object()) Refuse(path, "must be an object");
    ObjectReader fields(object, path, kWhose);
    Traction traction;
    const Json& torque = fields.Take("stallTorque");
    // The torque is outside kTractionKeys because it carries a unit. Null leaves it empty; the
    // value is kept in the unit given, not converted.
    if (!torque.is_null()) {
        if (!torque.is_object()) Refuse(path + ".stallTorque", "must be an object with value and unit, or null");
        ObjectReader parts(torque, path + ".stallTorque", kWhose);
        const double value = parts.Number("value");
        const std::string unit = parts.Text("unit");
        parts.NothingElse();
        if (unit == TorqueUnitKey(TorqueUnit::GramCentimetres)) {
            traction.stallTorque = StallTorque{value, TorqueUnit::GramCentimetres};
        } else if (unit == TorqueUnitKey(TorqueUnit::MilliNewtonMetres)) {
            traction.stallTorque = StallTorque{value, TorqueUnit::MilliNewtonMetres};
        } else {
            Refuse(path + ".stallTorque.unit", "must be \"gcm\" or \"mNm\"");
        }
    }
    // The member access key.member binds tighter than the pointer-to-member operator, so this
    // assigns to the field of traction that the entry points at.
    for (const TractionKey& key : kTractionKeys) traction.*key.member = fields.NumberOrNull(key.key);
    fields.NothingElse();
    return traction;
}

// "variants[1] (\"can motor, 30:1\")"
std::string VariantLabel(const PlanInputs& inputs, std::size_t index) {
    // The index counts from 0, as in the file's list, and the name is added because users know a
    // variant by that.
    return "variants[" + std::to_string(index) + "] (\"" + DisplayPath(inputs.variants[index].name) + "\")";
}

// Fills the inputs directly, appending to offerNames, so it expects that list to be empty, as it
// is in the fresh PlanInputs of ReadDesign. "parts.offers" holds names, while the top-level
// "offers" holds ratios.
void ReadParts(ObjectReader& top, PlanInputs& inputs) {
    ObjectReader fields(top.Object("parts"), "parts", kWhose);
    inputs.motorPart = fields.Text("motor");
    inputs.gearboxPart = fields.Text("gearbox");
    const Json& offers = fields.Take("offers");
    if (!offers.is_array()) Refuse("parts.offers", "must be a list of gearbox names");
    for (std::size_t i = 0; i < offers.size(); ++i) {
        if (!offers[i].is_string()) Refuse("parts.offers[" + std::to_string(i) + "]", "must be text");
        inputs.offerNames.push_back(offers[i].get<std::string>());
    }
    fields.NothingElse();
}

// One of a variant's inputs: null for the design's own. The readers name
// the input's own keys ("scale.listed"), so the variant's path goes before
// them; a refusal of the value as a whole is at the key.
template <typename Read>
auto ReadOverride(ObjectReader& fields, std::string_view key, Read read) -> std::optional<decltype(read(Json()))> {
    // The result is an optional of whatever the given reader returns, worked out by decltype
    // without calling it. Null must be caught here, before the reader, because the readers refuse
    // it.
    const Json& value = fields.Take(key);
    if (value.is_null()) return std::nullopt;
    try {
        return read(value);
    } catch (Refusal& refusal) {
        // PathOf with an empty key gives the variant's path with a separator at its end, which the
        // substr below takes off again. So "scale.listed" refused in the second variant becomes
        // "variants[1].scale.listed".
        const std::string variantPath = fields.PathOf("");
        refusal.where = refusal.where.empty() ? fields.PathOf(key)
                                              : variantPath.substr(0, variantPath.size() - 1) + "." + refusal.where;
        // Rethrows the same object with its new path. This works because the refusal is caught by
        // non-const reference; caught by value, the change would be lost.
        throw;
    }
}

// The empty path is a signal to ReadOverride, which replaces it with the path of the key being
// read. Used elsewhere, the message would lack its place.
const Json& AnObject(const Json& value) {
    if (!value.is_object()) Refuse("", "must be an object, or null for the design's");
    return value;
}

// An empty text is a real override, distinct from null: it sets the variant's part to no text,
// where null keeps the design's.
std::string AText(const Json& value) {
    if (!value.is_string()) Refuse("", "must be text, or null for the design's");
    return value.get<std::string>();
}

// Reads form and types only. Whether a variant's numbers make sense depends on the design inputs
// it falls back on, so ReadDesign checks that with FirstVariantProblem when everything has been
// read.
std::vector<Variant> ReadVariants(ObjectReader& top) {
    const Json& list = top.Take("variants");
    if (!list.is_array()) Refuse("variants", "must be a list of variants");
    std::vector<Variant> variants;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = "variants[" + std::to_string(i) + "]";
        if (!list[i].is_object()) Refuse(path, "must be an object");
        ObjectReader fields(list[i], path, "a variant");
        Variant variant;
        variant.name = fields.Text("name");
        // The readers are wrapped in lambdas so that AnObject runs first, and they still report
        // the input's own path, such as "scale.custom", which ReadOverride completes.
        variant.scale = ReadOverride(fields, "scale", [](const Json& v) { return ReadScale(AnObject(v)); });
        variant.wheel = ReadOverride(fields, "wheel", [](const Json& v) { return ReadWheel(AnObject(v)); });
        variant.target = ReadOverride(fields, "target", [](const Json& v) { return ReadTarget(AnObject(v)); });
        variant.motor = ReadOverride(fields, "motor", [](const Json& v) { return ReadMotor(AnObject(v)); });
        variant.gearing = ReadOverride(fields, "gearing",
                                       [](const Json& v) { return json::ReadGearing(AnObject(v), "gearing", kWhose); });
        variant.gearSizes = ReadOverride(
            fields, "gearSizes", [](const Json& v) { return json::ReadGearSizes(AnObject(v), "gearSizes", kWhose); });
        variant.traction = ReadOverride(fields, "traction", [](const Json& v) { return ReadTraction(v, "traction"); });
        variant.motorPart = ReadOverride(fields, "motorPart", AText);
        variant.gearboxPart = ReadOverride(fields, "gearboxPart", AText);
        fields.NothingElse();
        variants.push_back(std::move(variant));
    }
    return variants;
}

// Reads the keys that the file's version has and leaves later ones at the defaults of PlanInputs.
// A version 3 file, for example, gives name, notes and motorAside, but default gear sizes,
// measurements, traction, parts and variants. A new key needs a higher kDesignFileVersion and a
// version test here, or older files would be asked for a key they never had.
PlanInputs ReadDesign(const Json& document) {
    ObjectReader top(document, "", kWhose);
    // The value is dropped, as ReadDesignText has already checked it; taking it accounts for the
    // key before NothingElse at the end.
    top.Take("format");
    const int version = json::ReadVersion(top.Take("version"), kDesignFileVersion);

    PlanInputs inputs;
    if (version >= 2) {
        inputs.name = top.Text("name");
        inputs.notes = top.Text("notes");
    }
    if (const Json* scale = InputObject(top, "scale")) inputs.scale = ReadScale(*scale);
    if (const Json* wheel = InputObject(top, "wheel")) inputs.wheel = ReadWheel(*wheel);
    if (const Json* target = InputObject(top, "target")) inputs.target = ReadTarget(*target);
    if (const Json* motor = InputObject(top, "motor")) inputs.motor = ReadMotor(*motor);
    if (const Json* gearing = InputObject(top, "gearing"))
        inputs.gearing = json::ReadGearing(*gearing, "gearing", kWhose);
    inputs.offers = ReadOffers(top);
    inputs.speedUnit = ReadUnit(top, "speedUnit");
    if (version >= 3) inputs.motorAside = ReadMotorAside(top);
    if (version >= 4) inputs.gearSizes = ReadGearSizes(top);
    if (version >= 5) inputs.measurements = ReadMeasurements(top);
    // Uses Take, not Object, because ReadTraction makes its own check that the value is an object.
    if (version >= 6) inputs.traction = ReadTraction(top.Take("traction"), "traction");
    if (version >= 7) {
        ReadParts(top, inputs);
        inputs.variants = ReadVariants(top);
    }
    top.NothingElse();

    // The readers above settle the file's form; this settles its values. It comes last because
    // some checks compare inputs with each other, such as the measurements with the scale and
    // target. Only the first problem is reported.
    const std::vector<Problem> problems = FindProblems(inputs);
    if (!problems.empty()) Refuse(FieldPath(problems.front().where), ProblemText(problems.front()));
    // Follows the design's own check, since a variant takes what it does not override from the
    // design: a fault in the design would otherwise be blamed on a variant.
    if (const std::optional<VariantProblem> variant = FirstVariantProblem(inputs)) {
        Refuse(VariantLabel(inputs, variant->index) + ": " + FieldPath(variant->problem.where),
               ProblemText(variant->problem));
    }
    return inputs;
}

Json UnitJson(SpeedUnit unit) { return std::string(SpeedUnitName(unit)); }

// The inverse of ReadScale. In the writers here, a braced list of pairs that each start with a
// text becomes a JSON object, so even a single key needs the double braces.
Json ScaleJson(const ScaleInput& scale) {
    if (const auto* listed = std::get_if<ListedScale>(&scale)) {
        return {{"listed", std::string(kScales.at(listed->index).text)}};
    }
    return {{"custom", std::get<CustomScale>(scale).ratio}};
}

Json WheelJson(const WheelInput& wheel) {
    if (const auto* model = std::get_if<ModelWheel>(&wheel)) return {{"modelMm", model->mm}};
    if (const auto* prototype = std::get_if<PrototypeWheelMm>(&wheel)) return {{"prototypeMm", prototype->mm}};
    // Reached when the two forms above do not match. A further form added to WheelInput would make
    // std::get throw here, so it needs a branch of its own in this function and in ReadWheel.
    const auto& imperial = std::get<PrototypeWheelFeetInches>(wheel);
    return {{"prototypeFeet", imperial.feet}, {"prototypeInches", imperial.inches}};
}

Json MotorJson(const MotorInput& motor) {
    if (const auto* top = std::get_if<TopRpmMotor>(&motor)) return {{"topRpm", top->topRpm}};
    const auto& noLoad = std::get<NoLoadMotor>(motor);
    return {{"noLoadRpm", noLoad.noLoadRpm},
            {"ratedVolts", noLoad.ratedVolts},
            {"supplyVolts", noLoad.supplyVolts ? Json(*noLoad.supplyVolts) : Json(nullptr)},
            {"sharePercent", noLoad.sharePercent}};
}

Json SpeedJson(const GivenSpeed& speed) {
    return {{"value", speed.value}, {"unit", std::string(MeasuredUnitName(speed.unit))}};
}

Json TopSpeedJson(const TopSpeedInput& top) {
    if (const auto* speed = std::get_if<GivenSpeed>(&top)) return {{"speed", SpeedJson(*speed)}};
    // Starts as an array on purpose: a default Json is null, and with no runs that null would be
    // written, which ReadTopSpeed refuses as not being a list.
    Json runs = Json::array();
    for (const Run& run : std::get<Runs>(top)) runs.push_back({{"lengthMm", run.lengthMm}, {"seconds", run.seconds}});
    return {{"runs", runs}};
}

// Must name exactly the keys ReadMeasurements takes, at the same depth. Inputs not given are
// written as null, not left out.
Json MeasurementsJson(const Measurements& measure) {
    const auto numberOrNull = [](const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); };
    const auto speedOrNull = [](const std::optional<GivenSpeed>& speed) {
        return speed ? SpeedJson(*speed) : Json(nullptr);
    };
    Json points = Json::array();
    for (const LevelSpeed& point : measure.measuredAt) {
        points.push_back({{"level", point.level}, {"speed", SpeedJson(point.speed)}});
    }
    const DecoderInForce& inForce = measure.inForce;
    const DecoderChoices& choices = measure.choices;
    return {{"forward", TopSpeedJson(measure.forward)},
            {"reverse", TopSpeedJson(measure.reverse)},
            {"measuredAt", points},
            {"inForce",
             {{"cv5", inForce.cv5},
              {"startLevel", inForce.startLevel},
              {"forwardTrim", inForce.forwardTrim},
              {"reverseTrim", inForce.reverseTrim},
              {"cv29", numberOrNull(inForce.cv29)}}},
            {"choices",
             {{"speedTable", choices.speedTable},
              {"step1", speedOrNull(choices.step1)},
              {"match", speedOrNull(choices.match)},
              {"otherCv5", choices.otherCv5}}},
            {"timingLengthMm", numberOrNull(measure.timingLengthMm)}};
}

Json TargetJson(const TargetInput& target) { return {{"value", target.value}, {"unit", UnitJson(target.unit)}}; }

Json TractionJson(const Traction& traction) {
    // Starts as null and turns into an object at the first assignment by key.
    Json json;
    const std::optional<StallTorque>& torque = traction.stallTorque;
    json["stallTorque"] =
        torque ? Json{{"value", torque->value}, {"unit", std::string(TorqueUnitKey(torque->unit))}} : Json(nullptr);
    // The local variable json hides the namespace of that name, yet json::NumberOrNull still finds
    // the namespace, because a name before :: is looked up among namespaces and types, not
    // variables.
    for (const TractionKey& key : kTractionKeys) json[std::string(key.key)] = json::NumberOrNull(traction.*key.member);
    return json;
}

// The writing side of InputObject and ReadOverride: an empty optional becomes null, which they
// turn back into "not entered" or "the design's own".
template <typename Input, typename Write>
Json OrNull(const std::optional<Input>& input, Write write) {
    return input ? write(*input) : Json(nullptr);
}

// Joins name, place and reason: for a name "x" that gives "x: scale.listed: is not one of the
// listed scales", or "x: is empty" when the refusal concerns the whole text.
DesignFileError Refused(std::string_view name, const Refusal& refusal) {
    std::string message = DisplayPath(name);
    if (!refusal.where.empty()) message += ": " + refusal.where;
    return DesignFileError(message + ": " + refusal.message);
}

}  // namespace

// Gives a design or throws DesignFileError: each Refusal raised inside, at whatever depth, is
// caught once at the end and given the name. The name serves the messages alone; no file is opened
// here.
PlanInputs ReadDesignText(std::string_view text, std::string_view name) {
    try {
        // Looked at before parsing so that a text that fails to parse can still be told apart: a
        // damaged design or something else altogether.
        const json::Start start = json::StartOf(text);
        if (start.kind == json::Start::Empty) Refuse("", "is empty");
        Json document;
        try {
            document = json::Parse(text, kWhose);
        } catch (const Refusal&) {
            // If the start does not claim this format, a syntax error would mislead, so the text
            // is called no design. If it does claim it, the parser's own refusal goes on and says
            // what is broken. Both leave this handler for the outer catch.
            if (start.format != kFormatName) Refuse("", std::string(kNotADesign));
            throw;
        }
        // Parsing succeeded, but valid JSON of another kind must be stopped before ReadDesign,
        // which ignores the format's value.
        if (!json::HasFormat(document, kFormatName)) Refuse("", std::string(kNotADesign));
        return ReadDesign(document);
    } catch (const Refusal& refusal) {
        throw Refused(name, refusal);
    }
}

// Turns a FileError into DesignFileError, so callers meet one type for both reading and content.
// The size limit bounds what is loaded before any parsing.
PlanInputs ReadDesignFile(const std::string& path) {
    std::string text;
    try {
        text = ReadSmallFile(path, kMaxDesignFileBytes);
    } catch (const FileError& error) {
        throw DesignFileError(DisplayPath(path) + ": " + error.what());
    }
    return ReadDesignText(text, path);
}

// Does not check the inputs; WriteDesignFile does that first. The newest version is always
// written, with all its keys, so an older file that is read and saved again moves up to the
// current version.
std::string WriteDesignText(const PlanInputs& inputs) {
    Json document;
    document["format"] = kFormatName;
    document["version"] = kDesignFileVersion;
    document["name"] = inputs.name;
    document["notes"] = inputs.notes;
    document["scale"] = OrNull(inputs.scale, ScaleJson);
    document["wheel"] = OrNull(inputs.wheel, WheelJson);
    document["target"] = OrNull(inputs.target, TargetJson);
    document["motor"] = OrNull(inputs.motor, MotorJson);
    document["gearing"] = OrNull(inputs.gearing, json::GearingJson);
    document["offers"] = inputs.offers;
    document["speedUnit"] = UnitJson(inputs.speedUnit);
    const auto numberOrNull = [](const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); };
    document["motorAside"] = {{"topRpm", numberOrNull(inputs.motorAside.topRpm)},
                              {"noLoadRpm", numberOrNull(inputs.motorAside.noLoadRpm)},
                              {"ratedVolts", numberOrNull(inputs.motorAside.ratedVolts)},
                              {"supplyVolts", numberOrNull(inputs.motorAside.supplyVolts)},
                              {"sharePercent", numberOrNull(inputs.motorAside.sharePercent)}};
    // The design's gear sizes and a variant's are both read by json::ReadGearSizes, so these keys
    // must agree with that reader and with json::GearSizesJson, used for the variants below.
    const GearSizes& sizes = inputs.gearSizes;
    document["gearSizes"] = {{"wormModule", numberOrNull(sizes.wormModule)},
                             {"wormPitchDiameterMm", numberOrNull(sizes.wormPitchDiameterMm)},
                             {"spurModule", numberOrNull(sizes.spurModule)},
                             {"railClearanceMm", sizes.railClearanceMm},
                             {"axleMm", numberOrNull(sizes.axleMm)}};
    document["measure"] = MeasurementsJson(inputs.measurements);
    document["traction"] = TractionJson(inputs.traction);
    document["parts"] = {{"motor", inputs.motorPart}, {"gearbox", inputs.gearboxPart}, {"offers", inputs.offerNames}};
    // An array from the start, so that a design without variants writes an empty list, which
    // ReadVariants requires, instead of null.
    Json variants = Json::array();
    for (const Variant& variant : inputs.variants) {
        variants.push_back(
            {{"name", variant.name},
             {"scale", OrNull(variant.scale, ScaleJson)},
             {"wheel", OrNull(variant.wheel, WheelJson)},
             {"target", OrNull(variant.target, TargetJson)},
             {"motor", OrNull(variant.motor, MotorJson)},
             {"gearing", OrNull(variant.gearing, json::GearingJson)},
             {"gearSizes", OrNull(variant.gearSizes, json::GearSizesJson)},
             {"traction", OrNull(variant.traction, TractionJson)},
             {"motorPart", OrNull(variant.motorPart, [](const std::string& name) { return Json(name); })},
             {"gearboxPart", OrNull(variant.gearboxPart, [](const std::string& name) { return Json(name); })}});
    }
    document["variants"] = variants;
    // Texts come from the windows as UTF-8; anything else would stop the writer.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Returns an empty text, without the extension, when no usable character is left, so callers must
// handle that. A name "../A/B" becomes "-A-B" plus the extension: the slashes turn into hyphens
// and the leading dots go.
std::string DesignFileName(std::string_view locoName) {
    std::string name;
    for (const char c : locoName) {
        // Where char is signed, the bytes of non-ASCII characters are negative and would pass as
        // control characters below 0x20; unsigned, they are kept as they are.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/') {
            name += '-';
        } else if (byte < 0x20 || byte == 0x7F) {
            name += ' ';  // a line break in the name, most likely
        } else {
            name += c;
        }
    }
    // Leading dots would hide the file; trailing ones and spaces are lost by
    // some file systems.
    const std::size_t first = name.find_first_not_of(" .");
    if (first == std::string::npos) return "";
    // The last position exists because the first was found. For " .No. 5. " they are 2 and 6, so
    // five characters, "No. 5", remain; dots and spaces inside are kept.
    name = name.substr(first, name.find_last_not_of(" .") - first + 1);
    // Room for the extension within 255 bytes, cut between characters.
    const std::size_t room = 255 - kDesignFileExtension.size();
    if (name.size() > room) {
        // The byte at cut is the first one dropped. While it is a UTF-8 continuation byte
        // (10xxxxxx), the cut moves back, so a character lying across the limit is dropped whole.
        // The size test above makes this index valid.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return name + std::string(kDesignFileExtension);
}

// Makes the same two checks as ReadDesign, in the same order, so a design that would be refused on
// opening is not saved. Either refusal is thrown before the file is touched.
void WriteDesignFile(const std::string& path, const PlanInputs& inputs) {
    const std::vector<Problem> problems = FindProblems(inputs);
    if (!problems.empty()) {
        throw DesignFileError(DisplayPath(path) + ": not saved: " + FieldPath(problems.front().where) + ": " +
                              ProblemText(problems.front()));
    }
    if (const std::optional<VariantProblem> variant = FirstVariantProblem(inputs)) {
        throw DesignFileError(DisplayPath(path) + ": not saved: " + VariantLabel(inputs, variant->index) + ": " +
                              FieldPath(variant->problem.where) + ": " + ProblemText(variant->problem));
    }
    // The whole text is made in memory first, so a failure while building it leaves a file already
    // at the path as it was.
    const std::string text = WriteDesignText(inputs);
    try {
        WriteFileAtomically(path, text);
    } catch (const FileError& error) {
        throw DesignFileError(DisplayPath(path) + ": not saved: " + error.what());
    }
}

}  // namespace tovrel::plan
