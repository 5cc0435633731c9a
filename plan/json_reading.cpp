// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/json_reading.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace tovrel::plan::json {
namespace {

// Tovrel's formats nest six deep at most (gearboxes[i].gearing.train[j]
// .driver); anything much deeper is refused while it is read, before it can
// cost memory or stack.
constexpr std::size_t kMaxNesting = 16;

}  // namespace

// Refusal is a plain struct and not a Json::exception, so one thrown inside Parse's callback
// passes both of Parse's catch clauses and reaches the caller with its own message.
void Refuse(std::string where, std::string message) { throw Refusal{std::move(where), std::move(message)}; }

// Checks run in the parser's callback while the text is read, so a repeated key is caught before
// the finished object could hide it, and depth is judged before the whole tree is built. Failures
// leave as Refusal; the JSON library's own exceptions are turned into one.
Json Parse(std::string_view text, std::string_view whatItIs) {
    std::vector<std::set<std::string>> openKeys;  // one set per open object or array
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // Arrays get a set too, though no key lands in it: the size of openKeys is the
                // nesting depth, and every end event must have an entry to pop. The 16th open
                // level passes, the 17th is refused.
                openKeys.emplace_back();
                if (openKeys.size() > kMaxNesting) Refuse("", "is nested too deeply to be " + std::string(whatItIs));
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end: openKeys.pop_back(); break;
            case Json::parse_event_t::key:
                // The innermost open object is last, so equal keys clash only within one object:
                // {"a": {"a": 1}} passes, {"a": 1, "a": 2} does not.
                if (!openKeys.back().insert(parsed.get<std::string>()).second) {
                    Refuse("", "the key " + Json(parsed).dump() + " appears twice in one object");
                }
                break;
            case Json::parse_event_t::value: break;
        }
        // Returning false would make the parser drop the value; everything is kept here, and
        // refusing is done by throwing.
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::parse_error& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while
        // parsing value - invalid literal; last read: 'x'": keep where, and what without the bytes.
        const std::string what = error.what();
        std::string message = "is not valid JSON";
        std::size_t line = 0;
        std::size_t column = 0;
        const std::size_t at = what.find(" at line ");
        // The position is added only when both numbers are read, so a message worded otherwise
        // still gives a plain "is not valid JSON".
        if (at != std::string::npos &&
            std::sscanf(what.c_str() + at, " at line %zu, column %zu", &line, &column) == 2) {
            message += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
        }
        const std::size_t dash = what.find(" - ");
        if (dash != std::string::npos) message += ": " + what.substr(dash + 3, what.find("; last read") - dash - 3);
        Refuse("", message);
    } catch (const Json::exception&) {
        // The parser has raised something other than a syntax error: a number such as 1e999, well
        // formed but beyond what a double holds.
        Refuse("", "is not valid JSON: a number is too large");
    }
}

// Works on the bytes alone, without the JSON parser, so a file damaged further on still tells its
// format. The lambdas share `text` and eat it from the front.
Start StartOf(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark, which the reader skips too
    const auto skipBlank = [&] {
        while (!text.empty() &&
               (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
            text.remove_prefix(1);
        }
    };
    const auto take = [&](std::string_view token) {
        skipBlank();
        if (!text.starts_with(token)) return false;
        text.remove_prefix(token.size());
        return true;
    };
    skipBlank();
    if (text.empty()) return {Start::Empty, {}};
    // Each take consumes its token only when it matches, and && keeps them in order, so "format"
    // must be the first key: {"name": "x", "format": "y"} is Other here, though HasFormat would
    // find it.
    if (!(take("{") && take("\"format\"") && take(":") && take("\""))) return {Start::Other, {}};
    // The format's name: plain letters, digits and dashes, as ours are.
    std::string format;
    // Stops at the closing quote, at the end of the text or at 64 characters; the take below then
    // fails for a name that is longer or cut off, giving Other.
    while (!text.empty() && text.front() != '"' && format.size() < 64) {
        format += text.front();
        text.remove_prefix(1);
    }
    if (!take("\"")) return {Start::Other, {}};
    return {Start::Format, format};
}

bool HasFormat(const Json& document, std::string_view format) {
    // The contains test must come first: operator[] on a const object may not be used with an
    // absent key. A "format" that is not text simply compares unequal.
    return document.is_object() && document.contains("format") && document["format"] == format;
}

std::string ObjectReader::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Every typed reader below goes through here, which is what lets NothingElse tell known keys from
// unknown ones. The reference returned points into the object being read, which must outlive it
// and the reader.
const Json& ObjectReader::Take(std::string_view key) {
    const auto found = object_.find(key);
    if (found == object_.end()) Refuse(PathOf(key), "is missing");
    taken_.insert(std::string(key));
    return *found;
}

const Json& ObjectReader::Object(std::string_view key) {
    const Json& value = Take(key);
    if (!value.is_object()) Refuse(PathOf(key), "must be an object");
    return value;
}

double ObjectReader::Number(std::string_view key) {
    const Json& value = Take(key);
    if (!value.is_number()) Refuse(PathOf(key), "must be a number");
    return value.get<double>();
}

// Null stands for "not given", but the key itself must be there: a missing one is refused by Take.
std::optional<double> ObjectReader::NumberOrNull(std::string_view key) {
    const Json& value = Take(key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_number()) Refuse(PathOf(key), "must be a number, or null when not given");
    return value.get<double>();
}

// 2.0 is accepted as 2 and 2.5 refused. The limit comes before the cast because converting a
// double outside int's range is undefined: 3e9 becomes 1000000.
int ObjectReader::Count(std::string_view key) {
    const double value = Number(key);
    if (value != std::floor(value)) Refuse(PathOf(key), "must be a whole number");
    return static_cast<int>(std::fmax(-1e6, std::fmin(value, 1e6)));
}

std::string ObjectReader::Text(std::string_view key) {
    const Json& value = Take(key);
    if (!value.is_string()) Refuse(PathOf(key), "must be text");
    return value.get<std::string>();
}

bool ObjectReader::Flag(std::string_view key) {
    const Json& value = Take(key);
    if (!value.is_boolean()) Refuse(PathOf(key), "must be true or false");
    return value.get<bool>();
}

// Call it after the last key has been taken. Has does not mark a key as taken, so one that was
// only looked for is still refused; the first one left, in file order, is named.
void ObjectReader::NothingElse() const {
    for (const auto& [key, value] : object_.items()) {
        if (!taken_.contains(key)) Refuse(PathOf(key), "is not a field of " + std::string(whose_));
    }
}

int ReadVersion(const Json& version, int newest) {
    // The is_number test guards the conversions after it, since get<double> throws on text or
    // null.
    const bool whole = version.is_number() && version.get<double>() == std::floor(version.get<double>());
    if (!whole || version.get<double>() < 1) Refuse("version", "is not a known version (" + version.dump() + ")");
    // Compared as doubles before the cast at the end, so a huge version is refused as newer and
    // only values from 1 to `newest` are converted to int.
    if (version.get<double>() > newest) {
        Refuse("", "written by a newer Tovrel (version " + version.dump() + "); this one reads up to " +
                       std::to_string(newest));
    }
    return static_cast<int>(version.get<double>());
}

// Takes "ratio" when it is there and "train" otherwise; with both, "train" is left untaken and
// NothingElse refuses it. Only the shape is checked: an empty train or a zero tooth count is read
// as it stands.
GearingInput ReadGearing(const Json& object, const std::string& path, std::string_view whose) {
    ObjectReader fields(object, path, whose);
    GearingInput gearing;
    if (fields.Has("ratio")) {
        gearing = OverallRatio{fields.Number("ratio")};
    } else if (fields.Has("train")) {
        const Json& stages = fields.Take("train");
        if (!stages.is_array()) Refuse(fields.PathOf("train"), "must be a list of stages");
        GearTrain train;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            // Gives paths such as "gearing.train[0]", so a bad key in the first stage is named
            // "gearing.train[0].driver".
            const std::string stagePath = fields.PathOf("train") + "[" + std::to_string(i) + "]";
            if (!stages[i].is_object()) Refuse(stagePath, "must be an object with driver, driven and worm");
            ObjectReader stage(stages[i], stagePath, "a gear stage");
            GearStage read{};
            read.driver = stage.Count("driver");
            read.driven = stage.Count("driven");
            read.worm = stage.Flag("worm");
            stage.NothingElse();
            train.push_back(read);
        }
        gearing = std::move(train);
    } else {
        Refuse(path, "must hold \"ratio\" or \"train\"");
    }
    fields.NothingElse();
    return gearing;
}

// All five keys must be present. The clearance alone may not be null, as GearSizes holds it as a
// plain number and not an optional.
GearSizes ReadGearSizes(const Json& object, const std::string& path, std::string_view whose) {
    ObjectReader fields(object, path, whose);
    GearSizes sizes;
    sizes.wormModule = fields.NumberOrNull("wormModule");
    sizes.wormPitchDiameterMm = fields.NumberOrNull("wormPitchDiameterMm");
    sizes.spurModule = fields.NumberOrNull("spurModule");
    sizes.railClearanceMm = fields.Number("railClearanceMm");
    sizes.axleMm = fields.NumberOrNull("axleMm");
    fields.NothingElse();
    return sizes;
}

// Writes an absent value as null instead of leaving its key out, because
// ObjectReader::NumberOrNull refuses a missing key.
Json NumberOrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json GearingJson(const GearingInput& gearing) {
    if (const auto* overall = std::get_if<OverallRatio>(&gearing)) return {{"ratio", overall->ratio}};
    // Made an array from the start, so a train without stages is written as [] and not null, which
    // ReadGearing would refuse.
    Json stages = Json::array();
    for (const GearStage& stage : std::get<GearTrain>(gearing)) {
        stages.push_back({{"driver", stage.driver}, {"driven", stage.driven}, {"worm", stage.worm}});
    }
    return {{"train", stages}};
}

Json GearSizesJson(const GearSizes& sizes) {
    return {{"wormModule", NumberOrNull(sizes.wormModule)},
            {"wormPitchDiameterMm", NumberOrNull(sizes.wormPitchDiameterMm)},
            {"spurModule", NumberOrNull(sizes.spurModule)},
            {"railClearanceMm", sizes.railClearanceMm},
            {"axleMm", NumberOrNull(sizes.axleMm)}};
}

}  // namespace tovrel::plan::json
