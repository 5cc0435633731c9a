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

#include "plan/files.h"
#include "plan/gear_train.h"
#include "plan/input_text.h"
#include "plan/json_reading.h"
#include "plan/number_text.h"
#include "plan/resolved_inputs.h"

namespace tovrel::plan {
namespace {

namespace fs = std::filesystem;

// WritePartsText writes this name and ReadPartsText demands it, so changing it would make the
// files already saved read as no parts library.
constexpr std::string_view kFormatName = "tovrel-parts";
// Known here so that a design opened by mistake is refused as a design, not merely as something
// that is no parts library.
constexpr std::string_view kDesignFormatName = "tovrel-plan";
constexpr std::string_view kWhatItIs = "a Tovrel parts library";

// ---- Names -------------------------------------------------------------------

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Trims first, so a name of spaces alone counts as empty, and measures code points, not bytes, so
// accented letters do not use up the length faster. Gives one problem at most.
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
    // An empty or over-long name leaves the index alone as the label, which keeps a refusal to one
    // readable line.
    if (NameProblems(name).empty()) label += " (" + QuotedPartName(PartName(name)) + ")";
    return label;
}

// The word is both the key ReadList looks up in the file and the word messages use. WritePartsText
// and the entry readers' messages spell the keys out themselves, so a change here must be made
// there too.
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
    // Trimmed name to the index of the entry that has it. With the names "A", "B" and "A " the
    // third entry finds "A" at 0 and is refused as `motors[2] ("A"): name: is already the name of
    // motors[0]`.
    std::unordered_map<std::string, std::size_t> named;
    named.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string label = EntryLabel(ListKey(kind), i, parts[i].name);
        const std::vector<PartProblem> problems = problemsOf(parts[i]);
        // An entry's own problems come before the question whether its name is taken, so the map
        // holds the names of sound entries alone.
        if (!problems.empty()) return Located(label, problems.front());
        // When the name is there already, emplace changes nothing and returns the element in
        // place, which gives the earlier entry's index.
        const auto [earlier, added] = named.emplace(PartName(parts[i].name), i);
        if (!added) {
            const std::string other = std::string(ListKey(kind)) + "[" + std::to_string(earlier->second) + "]";
            return Located(label, {"name", "is already the name of " + other});
        }
    }
    return std::nullopt;
}

// ---- Reading JSON strictly ---------------------------------------------------

using json::Json;
using json::ObjectReader;
using json::Refusal;
using json::Refuse;

// Runs after ReadList has taken "name" and must take all the other keys of a motor, because
// NothingElse follows and refuses what is left. Ranges are not looked at here: ReadLibrary has
// them checked by FirstLibraryProblem once both lists are read.
void ReadMotorFields(ObjectReader& fields, MotorPart& motor, int /*version*/) {
    motor.noLoadRpm = fields.Number("noLoadRpm");
    motor.ratedVolts = fields.Number("ratedVolts");
    motor.stallTorqueGcm = fields.NumberOrNull("stallTorqueGcm");
    motor.stallAmps = fields.NumberOrNull("stallAmps");
    motor.noLoadAmps = fields.NumberOrNull("noLoadAmps");
}

void ReadGearboxFields(ObjectReader& fields, GearboxPart& gearbox, int /*version*/) {
    const Json& gearing = fields.Take("gearing");
    // Tested before ReadGearing so that a bare number, as in "gearing": 38, gets a message naming
    // the two forms allowed.
    if (!gearing.is_object()) Refuse("gearing", "must be an object holding \"ratio\" or \"train\"");
    gearbox.gearing = json::ReadGearing(gearing, "gearing", "a gearbox's gearing");
    const Json& sizes = fields.Take("gearSizes");
    // Null leaves the gearbox without sizes. The key itself must still be there, since a file
    // writes null for what is not given.
    if (!sizes.is_null() && !sizes.is_object()) Refuse("gearSizes", "must be an object, or null when not given");
    if (sizes.is_object()) gearbox.sizes = json::ReadGearSizes(sizes, "gearSizes", "a gearbox's gear sizes");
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
    // Made at full length so that each entry is filled in its place, its index being the one the
    // messages name.
    std::vector<Part> parts(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Until the name is read the index is all there is to point with: a bad "name" is reported
        // at motors[1], a bad "noLoadRpm" after it at motors[1] ("1624 can"). That is why the name
        // is read first.
        std::string label = key + "[" + std::to_string(i) + "]";
        try {
            if (!list[i].is_object()) Refuse("", "must be an object");
            ObjectReader fields(list[i], "", whose);
            parts[i].name = PartName(fields.Text("name"));
            label = EntryLabel(key, i, parts[i].name);
            readFields(fields, parts[i], version);
            // Must come after readFields, as any key not taken by then counts as unknown.
            fields.NothingElse();
        } catch (Refusal& refusal) {
            // Caught by plain reference, so the bare throw below passes on this same refusal with
            // its place filled in: "noLoadRpm" becomes `motors[1] ("1624 can"): noLoadRpm`. An
            // empty place, as for an entry that is no object, becomes the label alone.
            refusal.where = refusal.where.empty() ? label : label + ": " + refusal.where;
            throw;
        }
    }
    return parts;
}

// Expects a document whose format ReadPartsText has already confirmed. "format" is taken all the
// same, or NothingElse would refuse it as unknown. The version is read before the lists so that a
// newer file is refused for its version and not for some key this reader does not know.
PartsLibrary ReadLibrary(const Json& document) {
    ObjectReader top(document, "", kWhatItIs);
    top.Take("format");
    const int version = json::ReadVersion(top.Take("version"), kPartsFileVersion);
    PartsLibrary library;
    library.motors = ReadList<MotorPart>(top, PartKind::Motor, version, ReadMotorFields);
    library.gearboxes = ReadList<GearboxPart>(top, PartKind::Gearbox, version, ReadGearboxFields);
    top.NothingElse();
    // The place is left empty because the problem's text already begins with the entry and field.
    if (const std::optional<std::string> problem = FirstLibraryProblem(library)) Refuse("", *problem);
    return library;
}

// Joins file, place and message with colons, leaving out an empty place: "parts.json: is empty".
PartsFileError Refused(std::string_view name, const Refusal& refusal) {
    std::string message = DisplayPath(name);
    if (!refusal.where.empty()) message += ": " + refusal.where;
    return PartsFileError(message + ": " + refusal.message);
}

// ---- Writing -----------------------------------------------------------------

Json MotorJson(const MotorPart& motor) {
    // The name is trimmed here as well as on reading, so an entry built in memory with spaces
    // around its name is written as it will be read back.
    return {{"name", PartName(motor.name)},
            {"noLoadRpm", motor.noLoadRpm},
            {"ratedVolts", motor.ratedVolts},
            {"stallTorqueGcm", json::NumberOrNull(motor.stallTorqueGcm)},
            {"stallAmps", json::NumberOrNull(motor.stallAmps)},
            {"noLoadAmps", json::NumberOrNull(motor.noLoadAmps)}};
}

Json GearboxJson(const GearboxPart& gearbox) {
    return {{"name", PartName(gearbox.name)},
            {"gearing", json::GearingJson(gearbox.gearing)},
            {"gearSizes", gearbox.sizes ? json::GearSizesJson(*gearbox.sizes) : Json(nullptr)}};
}

// Takes the reason from errno, which must still hold the code of the call that failed.
[[noreturn]] void Fail(const std::string& step) { throw FileError(step + ": " + std::strerror(errno)); }

// A data folder that is not there yet is made for the user alone (mode
// 0700), as the desktop's base-directory rules ask of every program that
// writes there. Folders that are there are left as they are.
void CreateMissingFolders(const fs::path& folder) {
    // Climbs from the wanted folder to the first one that exists, noting those missing. For
    // /home/ann/.local/share/tovrel with only /home/ann there, it notes tovrel, share and .local,
    // then stops. Looking comes before making, so a file standing in the way is found before any
    // folder is created.
    std::vector<fs::path> missing;  // the deepest first
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat status {};
        // stat follows links, so a link to a folder serves as a folder.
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
        // The root is its own parent, so without this test the climb would not end there. A
        // relative path ends the loop by running out of parents.
        if (at == at.parent_path()) break;
    }
    // From the topmost down, since mkdir makes one level and needs the parent to be there.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is no failure: another program may have made the folder since the look above.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            Fail("cannot create the folder " + DisplayPath(it->string()));
        }
    }
}

// A folder named by a variable, as the desktop's base-directory rules take
// it: only an absolute path counts, a relative one is ignored, and so is an
// empty value. Without the slashes at its end.
std::optional<std::string> AbsoluteFolder(const std::optional<std::string>& value) {
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    std::string folder = *value;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The root stays "/" however many slashes it was written with. Callers test for it before
    // adding a path of their own, so as not to begin with two slashes.
    return folder;
}

// Trims both sides before comparing, so stray spaces in a typed name do not matter. The pointer is
// into the caller's list and holds as long as that list is neither changed nor destroyed.
template <typename Part>
const Part* FindByName(const std::vector<Part>& parts, std::string_view name) {
    const std::string wanted = PartName(name);
    for (const Part& part : parts) {
        if (PartName(part.name) == wanted) return &part;
    }
    return nullptr;
}

// The text is empty just when the list is, as even an empty name would show its quotes.
// PartNotFoundMessage relies on this.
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
    // Both copies get the same name, which takes it out of the comparison; MergeList has already
    // matched the names. The numbers must be exactly equal: 12 against 12.001 volts makes a clash.
    other.name = PartName(one.name);
    Part first = one;
    first.name = PartName(one.name);
    return first == other;
}

// Appends new names and records differing ones as clashes, without moving or altering what is in
// `merged`, so an index noted in a clash stays right. With A and B kept and a changed B, a new C
// and an equal A coming in, the result is A, B, C and one clash, existing 1, incoming 0.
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
            // Noted before the push_back, while the size is still the index the new entry will
            // get.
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
    // at() throws for an index past the list. Marking first and copying afterwards gives the
    // library's order and makes a repeated index harmless.
    for (const std::size_t index : indexes) chosen.at(index) = true;
    std::vector<Part> out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (chosen[i]) out.push_back(parts[i]);
    }
    return out;
}

}  // namespace

// Saving, reading, finding and merging all compare names through this, so a change here changes
// which names count as the same. Only ASCII white space goes; a no-break space stays. Working by
// bytes cannot cut a UTF-8 character, since its bytes are all above the ASCII range.
std::string PartName(std::string_view typed) {
    while (!typed.empty() && IsWhiteSpace(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && IsWhiteSpace(typed.back())) typed.remove_suffix(1);
    return std::string(typed);
}

// The order of the checks matters, because FirstListProblem reports the first problem alone.
std::vector<PartProblem> MotorProblems(const MotorPart& motor) {
    std::vector<PartProblem> problems = NameProblems(motor.name);
    const auto check = [&](double value, const Limit& limit, std::string_view key) {
        if (!limit.Contains(value)) problems.push_back({std::string(key), OutOfRangeText(limit)});
    };
    // An absent value means not known and is no problem; one that is given must lie in its range.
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
    // The rest of `asDesign` is left at its defaults, so those must resolve without problems: one
    // of their own would be reported against each gearbox.
    for (const Problem& problem : ResolveInputs(asDesign).problems) {
        problems.push_back({FieldPath(problem.where), ProblemText(problem)});
    }
    return problems;
}

// Used both after reading and before writing, which keeps a library that would be refused on
// reading from being saved. Gearboxes are looked at once the motors have no problem.
std::optional<std::string> FirstLibraryProblem(const PartsLibrary& library) {
    if (auto problem = FirstListProblem(library.motors, PartKind::Motor, MotorProblems)) return problem;
    return FirstListProblem(library.gearboxes, PartKind::Gearbox, GearboxProblems);
}

PartsLibrary ReadPartsText(std::string_view text, std::string_view displayName) {
    try {
        // A look at the beginning before parsing, so that an empty file or a damaged design is
        // still named for what it is rather than by a JSON error.
        const json::Start start = json::StartOf(text);
        if (start.kind == json::Start::Empty) Refuse("", "is empty");
        if (start.format == kDesignFormatName) Refuse("", "is a Tovrel design, not a parts library");
        Json document;
        try {
            document = json::Parse(text, kWhatItIs);
        } catch (const Refusal&) {
            // A syntax error is worth showing for a file that sets out as a parts library; any
            // other text is told that it is none. Both refusals leave through the outer catch,
            // which adds the file's name.
            if (start.format != kFormatName) Refuse("", "is not " + std::string(kWhatItIs));
            throw;
        }
        // Asked again of the parsed document, since "format" may stand after other keys, where the
        // first look does not find it.
        if (json::HasFormat(document, kDesignFormatName)) Refuse("", "is a Tovrel design, not a parts library");
        if (!json::HasFormat(document, kFormatName)) Refuse("", "is not " + std::string(kWhatItIs));
        return ReadLibrary(document);
    } catch (const Refusal& refusal) {
        throw Refused(displayName, refusal);
    }
}

std::string WritePartsText(const PartsLibrary& library) {
    Json document;
    document["format"] = kFormatName;
    document["version"] = kPartsFileVersion;
    // Set as an array before anything is added: an empty library must be written as [], because
    // ReadList refuses a null.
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
        // File errors are turned into PartsFileError so that callers have one type to catch.
        // ReadPartsText stands outside the try because its errors already name the file.
        throw PartsFileError(DisplayPath(path) + ": " + error.what());
    }
    return ReadPartsText(text, path);
}

std::optional<PartsLibrary> ReadPartsFileIfPresent(const std::string& path) {
    // A link to nowhere is no file either; writing follows it and makes one.
    struct stat status {};
    // ENOENT alone means no library yet. Another failure, such as a folder that may not be
    // entered, goes on to ReadPartsFile and is reported, since taking it for an empty library
    // could lead the caller to save over the builder's parts.
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) return std::nullopt;
    return ReadPartsFile(path);
}

void WritePartsFile(const std::string& path, const PartsLibrary& library) {
    // The values and then the size are checked before the disk is touched, so a refused library
    // leaves neither a new folder nor a changed file.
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
        // A bare file name has no parent path and goes into the current folder, which needs no
        // making.
        if (file.has_parent_path()) CreateMissingFolders(file.parent_path());
        WriteFileAtomically(path, text);
    } catch (const FileError& error) {
        throw PartsFileError(DisplayPath(path) + ": not saved: " + error.what());
    }
}

DataFolderEnvironment ProcessDataFolderEnvironment() {
    DataFolderEnvironment environment;
    if (const char* value = std::getenv("XDG_DATA_HOME")) environment.xdgDataHome = value;
    // An empty HOME is treated like a missing one and falls through to the user database.
    // XDG_DATA_HOME is passed on even when empty, as AbsoluteFolder sorts that out later.
    if (const char* value = std::getenv("HOME"); value != nullptr && *value != '\0') {
        environment.home = value;
        return environment;
    }
    // No HOME (a service, a stripped environment): the user database's home folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no size, hence the fallback. The buffer holds the
    // strings that `entry` points to, so it must live until pw_dir is copied.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and shows that by a null `found`, so
    // both are tested. With no entry, `home` stays absent and DefaultPartsPath may throw.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        environment.home = found->pw_dir;
    }
    return environment;
}

std::string DefaultPartsPath(const DataFolderEnvironment& environment) {
    if (const std::optional<std::string> data = AbsoluteFolder(environment.xdgDataHome)) {
        // "/data/" gives /data/tovrel/parts.json, and "/" gives /tovrel/parts.json. A relative or
        // empty XDG_DATA_HOME does not get here and the home folder is tried instead.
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
    // A home of "/" is left out, or any absolute path would be shortened.
    if (home && *home != "/" && path.starts_with(*home)) {
        const std::string_view rest = path.substr(home->size());
        // The match must end at a folder's name: with the home /home/ann, /home/ann/x is shown as
        // ~/x, while /home/anna/x stays whole.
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
        // Escaped before DisplayPath runs, so that what it writes for control characters is not
        // escaped a second time.
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "\"" + DisplayPath(escaped) + "\"";
}

std::string PartNotFoundMessage(PartKind kind, std::string_view name, const PartsLibrary& library,
                                std::string_view shownPath) {
    const std::string missing = "no " + std::string(KindWord(kind)) + " named " + QuotedPartName(PartName(name));
    // Both lists must be empty for this wording. A library holding gearboxes alone, asked for a
    // motor, gets the later "it has no motors" message.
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
    // `merged` starts as the existing library, so the clashes' indexes count from its entries.
    // Motors are merged before gearboxes, and answers must be given in that same order.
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
            // The entry is replaced in its place, so the indexes of the clashes still to come stay
            // right. at() throws if the merge was altered and an index no longer fits.
            library.motors.at(clash.existing) = merge.incoming.motors.at(clash.incoming);
        } else {
            library.gearboxes.at(clash.existing) = merge.incoming.gearboxes.at(clash.incoming);
        }
    }
    return library;
}

PartsLibrary ChosenParts(const PartsLibrary& library, const std::vector<std::size_t>& motors,
                         const std::vector<std::size_t>& gearboxes) {
    // An empty list of indexes gives no parts of that kind, not all of them.
    return {Chosen(library.motors, motors), Chosen(library.gearboxes, gearboxes)};
}

void UseMotor(PlanInputs& inputs, const MotorPart& motor) {
    NoLoadMotor noLoad{motor.noLoadRpm, motor.ratedVolts, std::nullopt, kDefaultSharePercent};
    // Null when the design has no motor or one given in another way; supply voltage and share then
    // stay at the defaults set above. `current` points into inputs.motor, so its values must be
    // copied before that is assigned below.
    if (const auto* current = inputs.motor ? std::get_if<NoLoadMotor>(&*inputs.motor) : nullptr) {
        noLoad.supplyVolts = current->supplyVolts;
        noLoad.sharePercent = current->sharePercent;
    }
    inputs.motor = noLoad;
    inputs.motorPart = PartName(motor.name);
    // A value the part does not give leaves the design's own entry as it stands; the same goes for
    // the two currents.
    if (motor.stallTorqueGcm)
        inputs.traction.stallTorque = StallTorque{*motor.stallTorqueGcm, TorqueUnit::GramCentimetres};
    if (motor.stallAmps) inputs.traction.stallAmps = motor.stallAmps;
    if (motor.noLoadAmps) inputs.traction.noLoadAmps = motor.noLoadAmps;
}

void UseGearbox(PlanInputs& inputs, const GearboxPart& gearbox) {
    inputs.gearing = gearbox.gearing;
    inputs.gearboxPart = PartName(gearbox.name);
    // Without sizes of its own, the gearbox leaves the design's gear sizes alone, though its
    // gearing replaces the design's entirely.
    if (gearbox.sizes) inputs.gearSizes = *gearbox.sizes;
}

void OffersFromParts(PlanInputs& inputs, const PartsLibrary& library) {
    // The two lists run in parallel, offerNames[i] naming offers[i], so they are cleared and
    // filled together. Offers already in the design are dropped.
    inputs.offers.clear();
    inputs.offerNames.clear();
    for (const GearboxPart& gearbox : library.gearboxes) {
        // A gearbox given by its overall ratio offers that number; otherwise it holds a train,
        // whose ratio is worked out and narrowed to a double.
        const auto* overall = std::get_if<OverallRatio>(&gearbox.gearing);
        inputs.offers.push_back(overall ? overall->ratio
                                        : static_cast<double>(TrainRatio(std::get<GearTrain>(gearbox.gearing))));
        inputs.offerNames.push_back(PartName(gearbox.name));
    }
}

}  // namespace tovrel::plan
