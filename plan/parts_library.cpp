// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/parts_library.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "plan/files.h"
#include "plan/number_text.h"
#include "plan/resolved_inputs.h"

namespace tovrel::plan {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;  // keys written in the order of the format

constexpr std::string_view kFormatName = "tovrel-parts";
constexpr std::string_view kDesignFormatName = "tovrel-plan";
constexpr std::string_view kWhatItIs = "a Tovrel parts library";
// The format nests six deep (gearboxes[i].gearing.train[j].driver); anything
// much deeper is refused while it is read, before it can cost memory or stack.
constexpr std::size_t kMaxNesting = 16;

// ---- Names -------------------------------------------------------------------

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Characters of a UTF-8 text: every byte but a continuation byte starts one.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::vector<PartProblem> NameProblems(const std::string& typed) {
    const std::string name = PartName(typed);
    if (name.empty()) return {{"name", "must not be empty"}};
    const std::size_t characters = CodePoints(name);
    if (kNameLength.Contains(static_cast<double>(characters))) return {};
    const Problem tooLong{{Field::Name}, ProblemKind::TooLong, &kNameLength, static_cast<Extended>(characters)};
    return {{"name", ProblemText(tooLong)}};
}

// "motors[1]", with the entry's name when it has a good one: "motors[1] ("1624 can")".
std::string EntryLabel(std::string_view list, std::size_t index, const std::string& name) {
    std::string label = std::string(list) + "[" + std::to_string(index) + "]";
    if (NameProblems(name).empty()) label += " (" + QuotedPartName(PartName(name)) + ")";
    return label;
}

constexpr std::string_view ListKey(PartKind kind) { return kind == PartKind::Motor ? "motors" : "gearboxes"; }
constexpr std::string_view KindWord(PartKind kind) { return kind == PartKind::Motor ? "motor" : "gearbox"; }

// ---- Checks ------------------------------------------------------------------

std::string OutOfRangeText(const Limit& limit) { return ProblemText({{Field::Name}, ProblemKind::OutOfRange, &limit}); }

// A located problem: where ("motors[1] ("1624 can"): noLoadRpm") and what.
std::string Located(const std::string& label, const PartProblem& problem) {
    return label + ": " + problem.field + ": " + problem.message;
}

// The first problem of one list: an entry's own, or a name an earlier entry
// of the list has.
template <typename Part, typename Problems>
std::optional<std::string> FirstListProblem(const std::vector<Part>& parts, PartKind kind, Problems problemsOf) {
    std::unordered_map<std::string, std::size_t> named;
    named.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string label = EntryLabel(ListKey(kind), i, parts[i].name);
        const std::vector<PartProblem> problems = problemsOf(parts[i]);
        if (!problems.empty()) return Located(label, problems.front());
        const auto [earlier, added] = named.emplace(PartName(parts[i].name), i);
        if (!added) {
            const std::string other = std::string(ListKey(kind)) + "[" + std::to_string(earlier->second) + "]";
            return Located(label, {"name", "is already the name of " + other});
        }
    }
    return std::nullopt;
}

// ---- Reading JSON strictly ---------------------------------------------------

// Why the text is refused: where (empty for the file as a whole) and what is wrong.
struct Refusal {
    std::string where;
    std::string message;
};

[[noreturn]] void Refuse(std::string where, std::string message) {
    throw Refusal{std::move(where), std::move(message)};
}

// The JSON of the text, with repeated keys and deep nesting refused.
Json ParseJson(std::string_view text) {
    std::vector<std::set<std::string>> openKeys;  // one set per open object or array
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                openKeys.emplace_back();
                if (openKeys.size() > kMaxNesting) Refuse("", "is nested too deeply to be " + std::string(kWhatItIs));
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end: openKeys.pop_back(); break;
            case Json::parse_event_t::key:
                if (!openKeys.back().insert(parsed.get<std::string>()).second) {
                    Refuse("", "the key " + Json(parsed).dump() + " appears twice in one object");
                }
                break;
            case Json::parse_event_t::value: break;
        }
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
        if (at != std::string::npos &&
            std::sscanf(what.c_str() + at, " at line %zu, column %zu", &line, &column) == 2) {
            message += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
        }
        const std::size_t dash = what.find(" - ");
        if (dash != std::string::npos) message += ": " + what.substr(dash + 3, what.find("; last read") - dash - 3);
        Refuse("", message);
    } catch (const Json::exception&) {
        Refuse("", "is not valid JSON: a number is too large");
    }
}

// What a file holds, judged from its first bytes: nothing (or blank space),
// the start of a parts library or of a design as this program writes them
// ({"format": "tovrel-parts" first), or anything else. Only a file that
// starts as a parts library is worth the JSON reader's account of where it
// is damaged; for anything else that account would be about another file.
enum class Start { Empty, Parts, Design, Other };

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
    if (text.empty()) return Start::Empty;
    if (!(take("{") && take("\"format\"") && take(":"))) return Start::Other;
    if (take("\"" + std::string(kFormatName) + "\"")) return Start::Parts;
    if (take("\"" + std::string(kDesignFormatName) + "\"")) return Start::Design;
    return Start::Other;
}

// The keys of one object, each taken once; whatever is left over is unknown.
class ObjectReader {
  public:
    // `path` is put before each key ("gearing" gives "gearing.ratio");
    // `whose` says what an unknown key is no field of ("a motor").
    ObjectReader(const Json& object, std::string path, std::string_view whose)
        : object_(object), path_(std::move(path)), whose_(whose) {}

    std::string PathOf(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    bool Has(std::string_view key) const { return object_.contains(key); }

    const Json& Take(std::string_view key) {
        const auto found = object_.find(key);
        if (found == object_.end()) Refuse(PathOf(key), "is missing");
        taken_.insert(std::string(key));
        return *found;
    }

    double Number(std::string_view key) {
        const Json& value = Take(key);
        if (!value.is_number()) Refuse(PathOf(key), "must be a number");
        return value.get<double>();
    }

    std::optional<double> NumberOrNull(std::string_view key) {
        if (Take(key).is_null()) return std::nullopt;
        const Json& value = Take(key);
        if (!value.is_number()) Refuse(PathOf(key), "must be a number, or null when not given");
        return value.get<double>();
    }

    // A count of teeth or starts. One far out of range is kept far out of
    // range, for the range check to name.
    int Count(std::string_view key) {
        const double value = Number(key);
        if (value != std::floor(value)) Refuse(PathOf(key), "must be a whole number");
        return static_cast<int>(std::fmax(-1e6, std::fmin(value, 1e6)));
    }

    std::string Text(std::string_view key) {
        const Json& value = Take(key);
        if (!value.is_string()) Refuse(PathOf(key), "must be text");
        return value.get<std::string>();
    }

    bool Flag(std::string_view key) {
        const Json& value = Take(key);
        if (!value.is_boolean()) Refuse(PathOf(key), "must be true or false");
        return value.get<bool>();
    }

    void NothingElse() const {
        for (const auto& [key, value] : object_.items()) {
            if (!taken_.contains(key)) Refuse(PathOf(key), "is not a field of " + std::string(whose_));
        }
    }

  private:
    const Json& object_;
    std::string path_;
    std::string_view whose_;
    std::set<std::string> taken_;
};

// The file's version: a whole number from 1 up to the newest this program knows.
int ReadVersion(const Json& version) {
    const bool whole = version.is_number() && version.get<double>() == std::floor(version.get<double>());
    if (!whole || version.get<double>() < 1) Refuse("version", "is not a known version (" + version.dump() + ")");
    if (version.get<double>() > kPartsFileVersion) {
        Refuse("", "written by a newer Tovrel (version " + version.dump() + "); this one reads up to " +
                       std::to_string(kPartsFileVersion));
    }
    return static_cast<int>(version.get<double>());
}

void ReadMotorFields(ObjectReader& fields, MotorPart& motor, int /*version*/) {
    motor.noLoadRpm = fields.Number("noLoadRpm");
    motor.ratedVolts = fields.Number("ratedVolts");
    motor.stallTorqueGcm = fields.NumberOrNull("stallTorqueGcm");
    motor.stallAmps = fields.NumberOrNull("stallAmps");
    motor.noLoadAmps = fields.NumberOrNull("noLoadAmps");
}

GearingInput ReadGearing(const Json& object) {
    ObjectReader fields(object, "gearing", "a gearbox's gearing");
    GearingInput gearing;
    if (fields.Has("ratio")) {
        gearing = OverallRatio{fields.Number("ratio")};
    } else if (fields.Has("train")) {
        const Json& stages = fields.Take("train");
        if (!stages.is_array()) Refuse("gearing.train", "must be a list of stages");
        GearTrain train;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const std::string path = "gearing.train[" + std::to_string(i) + "]";
            if (!stages[i].is_object()) Refuse(path, "must be an object with driver, driven and worm");
            ObjectReader stage(stages[i], path, "a gear stage");
            GearStage read{};
            read.driver = stage.Count("driver");
            read.driven = stage.Count("driven");
            read.worm = stage.Flag("worm");
            stage.NothingElse();
            train.push_back(read);
        }
        gearing = std::move(train);
    } else {
        Refuse("gearing", "must hold \"ratio\" or \"train\"");
    }
    fields.NothingElse();
    return gearing;
}

GearSizes ReadGearSizes(const Json& object) {
    ObjectReader fields(object, "gearSizes", "a gearbox's gear sizes");
    GearSizes sizes;
    sizes.wormModule = fields.NumberOrNull("wormModule");
    sizes.wormPitchDiameterMm = fields.NumberOrNull("wormPitchDiameterMm");
    sizes.spurModule = fields.NumberOrNull("spurModule");
    sizes.railClearanceMm = fields.Number("railClearanceMm");
    sizes.axleMm = fields.NumberOrNull("axleMm");
    fields.NothingElse();
    return sizes;
}

void ReadGearboxFields(ObjectReader& fields, GearboxPart& gearbox, int /*version*/) {
    const Json& gearing = fields.Take("gearing");
    if (!gearing.is_object()) Refuse("gearing", "must be an object holding \"ratio\" or \"train\"");
    gearbox.gearing = ReadGearing(gearing);
    const Json& sizes = fields.Take("gearSizes");
    if (!sizes.is_null() && !sizes.is_object()) Refuse("gearSizes", "must be an object, or null when not given");
    if (sizes.is_object()) gearbox.sizes = ReadGearSizes(sizes);
}

// One list of the file, each entry's fields read and the entry's refusal
// located at it. The values are checked afterwards, with the whole library.
// `version` is the file's: keys a later version adds are read from files of
// that version only, and given their defaults in older ones (version 1 is
// the first, so nothing yet).
template <typename Part, typename ReadFields>
std::vector<Part> ReadList(ObjectReader& top, PartKind kind, int version, ReadFields readFields) {
    const std::string key(ListKey(kind));
    const std::string whose = "a " + std::string(KindWord(kind));
    const Json& list = top.Take(key);
    if (!list.is_array()) Refuse(key, "must be a list of " + key);
    std::vector<Part> parts(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string label = key + "[" + std::to_string(i) + "]";
        try {
            if (!list[i].is_object()) Refuse("", "must be an object");
            ObjectReader fields(list[i], "", whose);
            parts[i].name = PartName(fields.Text("name"));
            label = EntryLabel(key, i, parts[i].name);
            readFields(fields, parts[i], version);
            fields.NothingElse();
        } catch (Refusal& refusal) {
            refusal.where = refusal.where.empty() ? label : label + ": " + refusal.where;
            throw;
        }
    }
    return parts;
}

// A JSON object whose "format" is `format`, wherever the key is.
bool HasFormat(const Json& document, std::string_view format) {
    return document.is_object() && document.contains("format") && document["format"] == format;
}

PartsLibrary ReadLibrary(const Json& document) {
    ObjectReader top(document, "", kWhatItIs);
    top.Take("format");
    const int version = ReadVersion(top.Take("version"));
    PartsLibrary library;
    library.motors = ReadList<MotorPart>(top, PartKind::Motor, version, ReadMotorFields);
    library.gearboxes = ReadList<GearboxPart>(top, PartKind::Gearbox, version, ReadGearboxFields);
    top.NothingElse();
    if (const std::optional<std::string> problem = FirstLibraryProblem(library)) Refuse("", *problem);
    return library;
}

PartsFileError Refused(std::string_view name, const Refusal& refusal) {
    std::string message = DisplayPath(name);
    if (!refusal.where.empty()) message += ": " + refusal.where;
    return PartsFileError(message + ": " + refusal.message);
}

// ---- Writing -----------------------------------------------------------------

Json NumberOrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json MotorJson(const MotorPart& motor) {
    return {{"name", PartName(motor.name)},
            {"noLoadRpm", motor.noLoadRpm},
            {"ratedVolts", motor.ratedVolts},
            {"stallTorqueGcm", NumberOrNull(motor.stallTorqueGcm)},
            {"stallAmps", NumberOrNull(motor.stallAmps)},
            {"noLoadAmps", NumberOrNull(motor.noLoadAmps)}};
}

Json GearingJson(const GearingInput& gearing) {
    if (const auto* overall = std::get_if<OverallRatio>(&gearing)) return {{"ratio", overall->ratio}};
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

Json GearboxJson(const GearboxPart& gearbox) {
    return {{"name", PartName(gearbox.name)},
            {"gearing", GearingJson(gearbox.gearing)},
            {"gearSizes", gearbox.sizes ? GearSizesJson(*gearbox.sizes) : Json(nullptr)}};
}

[[noreturn]] void Fail(const std::string& step) { throw FileError(step + ": " + std::strerror(errno)); }

// XDG Base Directory Specification, version 0.8: "If, when attempting to
// write a file, the destination directory is non-existent an attempt should
// be made to create it with permission 0700." Folders that are there are
// left as they are.
void CreateMissingFolders(const fs::path& folder) {
    std::vector<fs::path> missing;  // the deepest first
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat status {};
        if (::stat(at.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                throw FileError("cannot create the folder " + DisplayPath(folder.string()) + ": " +
                                DisplayPath(at.string()) + " is not a folder");
            }
            break;
        }
        // (ENOTDIR: a file stands where a folder above should be, said when it is reached.)
        if (errno != ENOENT && errno != ENOTDIR) Fail("cannot look at " + DisplayPath(at.string()));
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            Fail("cannot create the folder " + DisplayPath(it->string()));
        }
    }
}

// A folder named by a variable, as the XDG Base Directory Specification
// (version 0.8) takes it: "All paths set in these environment variables must
// be absolute. If an implementation encounters a relative path in any of
// these variables it should consider the path invalid and ignore it." An
// empty value counts as not set. Without the slashes at its end.
std::optional<std::string> AbsoluteFolder(const std::optional<std::string>& value) {
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    std::string folder = *value;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

template <typename Part>
const Part* FindByName(const std::vector<Part>& parts, std::string_view name) {
    const std::string wanted = PartName(name);
    for (const Part& part : parts) {
        if (PartName(part.name) == wanted) return &part;
    }
    return nullptr;
}

template <typename Part>
std::string NamesListed(const std::vector<Part>& parts) {
    std::string listed;
    for (const Part& part : parts) {
        if (!listed.empty()) listed += ", ";
        listed += QuotedPartName(PartName(part.name));
    }
    return listed;
}

// Equal in every value, names as kept.
template <typename Part>
bool SameEntry(const Part& one, Part other) {
    other.name = PartName(one.name);
    Part first = one;
    first.name = PartName(one.name);
    return first == other;
}

template <typename Part>
void MergeList(const std::vector<Part>& incoming, PartKind kind, std::vector<Part>& merged,
               std::vector<PartClash>& clashes) {
    std::unordered_map<std::string, std::size_t> named;  // index in `merged`
    named.reserve(merged.size() + incoming.size());
    for (std::size_t i = 0; i < merged.size(); ++i) named.emplace(PartName(merged[i].name), i);
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        std::string name = PartName(incoming[i].name);
        const auto found = named.find(name);
        if (found == named.end()) {
            named.emplace(name, merged.size());
            merged.push_back(incoming[i]);
        } else if (!SameEntry(merged[found->second], incoming[i])) {
            clashes.push_back({kind, std::move(name), found->second, i});
        }
    }
}

template <typename Part>
std::vector<Part> Chosen(const std::vector<Part>& parts, const std::vector<std::size_t>& indexes) {
    std::vector<bool> chosen(parts.size(), false);
    for (const std::size_t index : indexes) chosen.at(index) = true;
    std::vector<Part> out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (chosen[i]) out.push_back(parts[i]);
    }
    return out;
}

}  // namespace

std::string PartName(std::string_view typed) {
    while (!typed.empty() && IsWhiteSpace(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && IsWhiteSpace(typed.back())) typed.remove_suffix(1);
    return std::string(typed);
}

std::vector<PartProblem> MotorProblems(const MotorPart& motor) {
    std::vector<PartProblem> problems = NameProblems(motor.name);
    const auto check = [&](double value, const Limit& limit, std::string_view key) {
        if (!limit.Contains(value)) problems.push_back({std::string(key), OutOfRangeText(limit)});
    };
    const auto checkGiven = [&](const std::optional<double>& value, const Limit& limit, std::string_view key) {
        if (value) check(*value, limit, key);
    };
    check(motor.noLoadRpm, kRpm, "noLoadRpm");
    check(motor.ratedVolts, kVolts, "ratedVolts");
    checkGiven(motor.stallTorqueGcm, kPartStallTorqueGcm, "stallTorqueGcm");
    checkGiven(motor.stallAmps, kPartAmps, "stallAmps");
    checkGiven(motor.noLoadAmps, kPartAmps, "noLoadAmps");
    return problems;
}

std::vector<PartProblem> GearboxProblems(const GearboxPart& gearbox) {
    std::vector<PartProblem> problems = NameProblems(gearbox.name);
    // Checked as a design's gearing and gear sizes are, by the same rules;
    // the problems' paths are the keys a gearbox has in the file too.
    PlanInputs asDesign;
    asDesign.gearing = gearbox.gearing;
    if (gearbox.sizes) asDesign.gearSizes = *gearbox.sizes;
    for (const Problem& problem : FindProblems(asDesign)) {
        problems.push_back({FieldPath(problem.where), ProblemText(problem)});
    }
    return problems;
}

std::optional<std::string> FirstLibraryProblem(const PartsLibrary& library) {
    if (auto problem = FirstListProblem(library.motors, PartKind::Motor, MotorProblems)) return problem;
    return FirstListProblem(library.gearboxes, PartKind::Gearbox, GearboxProblems);
}

PartsLibrary ReadPartsText(std::string_view text, std::string_view displayName) {
    try {
        const Start start = StartOf(text);
        if (start == Start::Empty) Refuse("", "is empty");
        if (start == Start::Design) Refuse("", "is a Tovrel design, not a parts library");
        Json document;
        try {
            document = ParseJson(text);
        } catch (const Refusal&) {
            if (start != Start::Parts) Refuse("", "is not " + std::string(kWhatItIs));
            throw;
        }
        if (HasFormat(document, kDesignFormatName)) Refuse("", "is a Tovrel design, not a parts library");
        if (!HasFormat(document, kFormatName)) Refuse("", "is not " + std::string(kWhatItIs));
        return ReadLibrary(document);
    } catch (const Refusal& refusal) {
        throw Refused(displayName, refusal);
    }
}

std::string WritePartsText(const PartsLibrary& library) {
    Json document;
    document["format"] = kFormatName;
    document["version"] = kPartsFileVersion;
    document["motors"] = Json::array();
    for (const MotorPart& motor : library.motors) document["motors"].push_back(MotorJson(motor));
    document["gearboxes"] = Json::array();
    for (const GearboxPart& gearbox : library.gearboxes) document["gearboxes"].push_back(GearboxJson(gearbox));
    // Names come from the windows as UTF-8; anything else would stop the writer.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

PartsLibrary ReadPartsFile(const std::string& path) {
    std::string text;
    try {
        text = ReadSmallFile(path, kMaxPartsFileBytes);
    } catch (const FileError& error) {
        throw PartsFileError(DisplayPath(path) + ": " + error.what());
    }
    return ReadPartsText(text, path);
}

std::optional<PartsLibrary> ReadPartsFileIfPresent(const std::string& path) {
    // A link to nowhere is no file either; writing follows it and makes one.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) return std::nullopt;
    return ReadPartsFile(path);
}

void WritePartsFile(const std::string& path, const PartsLibrary& library) {
    if (const std::optional<std::string> problem = FirstLibraryProblem(library)) {
        throw PartsFileError(DisplayPath(path) + ": not saved: " + *problem);
    }
    const std::string text = WritePartsText(library);
    if (text.size() > kMaxPartsFileBytes) {
        // It would be refused when read back.
        throw PartsFileError(DisplayPath(path) + ": not saved: the library would be larger than " +
                             FormatGrouped(static_cast<Extended>(kMaxPartsFileBytes), 0) + " bytes");
    }
    try {
        const fs::path file(path);
        if (file.has_parent_path()) CreateMissingFolders(file.parent_path());
        WriteFileAtomically(path, text);
    } catch (const FileError& error) {
        throw PartsFileError(DisplayPath(path) + ": not saved: " + error.what());
    }
}

DataFolderEnvironment ProcessDataFolderEnvironment() {
    DataFolderEnvironment environment;
    if (const char* value = std::getenv("XDG_DATA_HOME")) environment.xdgDataHome = value;
    if (const char* value = std::getenv("HOME"); value != nullptr && *value != '\0') {
        environment.home = value;
        return environment;
    }
    // No HOME (a service, a stripped environment): the user database's home folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        environment.home = found->pw_dir;
    }
    return environment;
}

std::string DefaultPartsPath(const DataFolderEnvironment& environment) {
    if (const std::optional<std::string> data = AbsoluteFolder(environment.xdgDataHome)) {
        return (*data == "/" ? "" : *data) + "/tovrel/parts.json";
    }
    if (const std::optional<std::string> home = AbsoluteFolder(environment.home)) {
        return (*home == "/" ? "" : *home) + "/.local/share/tovrel/parts.json";
    }
    throw PartsFileError(
        "no folder to keep the parts library in: neither XDG_DATA_HOME nor HOME is set to an absolute path");
}

std::string DefaultPartsPath() { return DefaultPartsPath(ProcessDataFolderEnvironment()); }

std::string ShownPartsPath(std::string_view path, const DataFolderEnvironment& environment) {
    const std::optional<std::string> home = AbsoluteFolder(environment.home);
    if (home && *home != "/" && path.starts_with(*home)) {
        const std::string_view rest = path.substr(home->size());
        if (rest.empty() || rest.front() == '/') return "~" + DisplayPath(rest);
    }
    return DisplayPath(path);
}

const MotorPart* FindMotor(const PartsLibrary& library, std::string_view name) {
    return FindByName(library.motors, name);
}

const GearboxPart* FindGearbox(const PartsLibrary& library, std::string_view name) {
    return FindByName(library.gearboxes, name);
}

std::string QuotedPartName(std::string_view name) {
    std::string escaped;
    escaped.reserve(name.size() + 2);
    for (const char c : name) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "\"" + DisplayPath(escaped) + "\"";
}

std::string PartNotFoundMessage(PartKind kind, std::string_view name, const PartsLibrary& library,
                                std::string_view shownPath) {
    const std::string missing = "no " + std::string(KindWord(kind)) + " named " + QuotedPartName(PartName(name));
    if (library.motors.empty() && library.gearboxes.empty()) {
        return missing + "; the library at " + std::string(shownPath) +
               " is empty: add parts in the planner's Parts dialog";
    }
    const std::string names = kind == PartKind::Motor ? NamesListed(library.motors) : NamesListed(library.gearboxes);
    const std::string in = missing + " in " + std::string(shownPath) + "; ";
    if (names.empty())
        return in + "it has no " + std::string(ListKey(kind)) + ": add them in the planner's Parts dialog";
    return in + "it has: " + names;
}

PartsMerge MergeParts(const PartsLibrary& existing, const PartsLibrary& incoming) {
    PartsMerge merge{existing, {}, incoming};
    MergeList(incoming.motors, PartKind::Motor, merge.merged.motors, merge.clashes);
    MergeList(incoming.gearboxes, PartKind::Gearbox, merge.merged.gearboxes, merge.clashes);
    return merge;
}

PartsLibrary ApplyClashAnswers(const PartsMerge& merge, const std::vector<ClashAnswer>& answers) {
    if (answers.size() != merge.clashes.size()) {
        throw std::invalid_argument("one answer is needed for each clash: " + std::to_string(merge.clashes.size()) +
                                    " clashes, " + std::to_string(answers.size()) + " answers");
    }
    PartsLibrary library = merge.merged;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == ClashAnswer::Keep) continue;
        const PartClash& clash = merge.clashes[i];
        if (clash.kind == PartKind::Motor) {
            library.motors.at(clash.existing) = merge.incoming.motors.at(clash.incoming);
        } else {
            library.gearboxes.at(clash.existing) = merge.incoming.gearboxes.at(clash.incoming);
        }
    }
    return library;
}

PartsLibrary ChosenParts(const PartsLibrary& library, const std::vector<std::size_t>& motors,
                         const std::vector<std::size_t>& gearboxes) {
    return {Chosen(library.motors, motors), Chosen(library.gearboxes, gearboxes)};
}

}  // namespace tovrel::plan
