// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plan/fields.h"
#include "plan/inputs.h"

namespace tovrel::plan {

// The builder's own parts, kept by name: the motors in the drawer and the
// gearboxes that can be bought or have been built. Tovrel ships none.
//
// A part's name is what the builder types to pick it ("--motor '1624 can'")
// and what a design keeps as its label. It is held without the white space
// around it (see PartName), is at least one and at most 200 characters
// (Unicode code points) long, and is unique within its kind: a motor and a
// gearbox may share a name, two motors may not.

// Stall torque in gram-centimetres, as motor data sheets for models give it.
inline constexpr Limit kPartStallTorqueGcm{0.01, 100000, "g·cm"};
inline constexpr Limit kPartAmps{0.001, 100, "A"};

struct MotorPart {
    std::string name;
    double noLoadRpm = 0;
    double ratedVolts = 0;                 // the voltage the no-load speed is given at
    std::optional<double> stallTorqueGcm;  // at the rated voltage
    std::optional<double> stallAmps;       // at the rated voltage
    std::optional<double> noLoadAmps;      // at the rated voltage
    friend bool operator==(const MotorPart&, const MotorPart&) = default;
};

struct GearboxPart {
    std::string name;
    GearingInput gearing;            // an overall ratio, or the train of gears
    std::optional<GearSizes> sizes;  // the gears' sizes, where the builder knows them
    friend bool operator==(const GearboxPart&, const GearboxPart&) = default;
};

struct PartsLibrary {
    std::vector<MotorPart> motors;
    std::vector<GearboxPart> gearboxes;
    friend bool operator==(const PartsLibrary&, const PartsLibrary&) = default;
};

enum class PartKind { Motor, Gearbox };

// The name as it is kept and compared: the text without the white space
// (space, tab, line breaks) at its ends. Inner white space and line breaks
// stay as typed.
std::string PartName(std::string_view typed);

// ---- Checks ----------------------------------------------------------------

// What is wrong with one value of an entry: its key in the file
// ("noLoadRpm", "gearing.train[1].driven", "gearSizes.axleMm", "name") and
// the problem in the words the command line uses ("must be from 1 to
// 200,000 rpm").
struct PartProblem {
    std::string field;
    std::string message;
    friend bool operator==(const PartProblem&, const PartProblem&) = default;
};

// Every problem of one entry on its own, in the order of its keys: a name
// empty or too long, values out of their ranges (the motor's with kRpm,
// kVolts, kPartStallTorqueGcm and kPartAmps; the gearbox's as a design's
// gearing and gear sizes are checked, a train's overall ratio included).
// Empty when the entry may be saved. Whether the name is taken is the
// library's matter (FirstLibraryProblem, FindMotor, FindGearbox).
std::vector<PartProblem> MotorProblems(const MotorPart& motor);
std::vector<PartProblem> GearboxProblems(const GearboxPart& gearbox);

// The first problem of the library, located as a refusal names it:
// `motors[1] ("1624 can"): noLoadRpm: must be from 1 to 200,000 rpm`,
// `gearboxes[2] ("30:1"): name: is already the name of gearboxes[0]`.
// Empty when the whole library may be saved.
std::optional<std::string> FirstLibraryProblem(const PartsLibrary& library);

// ---- The file --------------------------------------------------------------

// A parts library is kept in a JSON file:
//   {"format": "tovrel-parts", "version": 1,
//    "motors": [{"name": "1624 can", "noLoadRpm": 14000, "ratedVolts": 12,
//                "stallTorqueGcm": 20 | null, "stallAmps": 0.8 | null,
//                "noLoadAmps": 0.05 | null}, …],
//    "gearboxes": [{"name": "38:1 two-stage",
//                   "gearing": {"ratio": 38} | {"train": [{"driver": 1, "driven": 38, "worm": true}, …]},
//                   "gearSizes": {"wormModule": 0.3 | null, "wormPitchDiameterMm": 5 | null,
//                                 "spurModule": 0.4 | null, "railClearanceMm": 1,
//                                 "axleMm": 2 | null} | null}, …]}
// "gearing" and "gearSizes" are written as a design writes them. Every key
// is written, null for a value not given; "format" comes first.
//
// The format grows as the design file's does: a change that adds keys
// raises the version by one, and the reader reads every version up to its
// own, giving the keys a file's version lacks their defaults. A file of a
// newer version is refused with a message saying so. Within a version
// reading is strict: a key missing, unknown, repeated or of the wrong
// type, a value out of range, an empty or repeated name refuses the whole
// file. Names are read without the white space at their ends (PartName).

inline constexpr int kPartsFileVersion = 1;  // the version written, and the newest read
// Room for some 12,000 parts; a program reading the library at start-up
// reserves this much while it reads.
inline constexpr std::size_t kMaxPartsFileBytes = 4 * 1024 * 1024;

// Why a parts file was refused or not saved, as one line naming the file,
// the entry and the field: `parts.json: motors[1] ("1624 can"): noLoadRpm:
// must be from 1 to 200,000 rpm`.
class PartsFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `displayName` is what messages call the file (shown as DisplayPath shows
// it). An empty file, a design and any other file that is no parts library
// are refused in those words ("is empty", "is a Tovrel design, not a parts
// library", "is not a Tovrel parts library"); the JSON reader's account of
// where the text is damaged is given only for a file that starts as a parts
// library does, with "format": "tovrel-parts" as its first key.
PartsLibrary ReadPartsText(std::string_view text, std::string_view displayName);

// The text of the library in the newest version, names as PartName keeps
// them. It does not check the values (WritePartsFile does).
std::string WritePartsText(const PartsLibrary& library);

// Reads the file at `path`; a file that is not there is an error like any
// other ("parts.json: No such file or directory"): for a file the user
// named, to import or given with --parts.
PartsLibrary ReadPartsFile(const std::string& path);

// The library a program starts with: empty when there is no file at `path`
// (nor a folder for it) yet, so that the caller shows an empty library and
// says how to add parts. A file that is there but cannot be read, or is
// refused, throws PartsFileError.
//
// The contract for a caller that keeps the library: after a refusal it
// must not write to `path` (WritePartsFile would replace the builder's
// parts with what the program holds, which is nothing), but show the
// message and leave saving off until the file reads, the builder has moved
// it away, or the builder has said to start afresh.
std::optional<PartsLibrary> ReadPartsFileIfPresent(const std::string& path);

// Writes the library (or a chosen part of it, see ChosenParts, to export
// it) to `path` in the newest version, replacing the file atomically (see
// WriteFileAtomically): a failure leaves the old file whole. Folders
// missing on the way are created, readable by the user alone. A library
// that would not read back (FirstLibraryProblem, or a text larger than
// kMaxPartsFileBytes) is not written. Throws
// PartsFileError: `PATH: not saved: cannot create the folder
// /home/ann/.local/share/tovrel: Permission denied`.
void WritePartsFile(const std::string& path, const PartsLibrary& library);

// ---- Where the library is kept --------------------------------------------

// The environment the data folder is worked out from, as variables hold it
// (absent when not set).
struct DataFolderEnvironment {
    std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
    std::optional<std::string> home;         // HOME
};

// This process's XDG_DATA_HOME and HOME; when HOME is not set, the home
// folder the system's user database gives.
DataFolderEnvironment ProcessDataFolderEnvironment();

// `$XDG_DATA_HOME/tovrel/parts.json` when XDG_DATA_HOME is an absolute
// path, else `$HOME/.local/share/tovrel/parts.json`. Throws PartsFileError
// when neither gives an absolute folder.
std::string DefaultPartsPath(const DataFolderEnvironment& environment);
std::string DefaultPartsPath();  // this process's

// The path as messages show it: the home folder written "~", control
// characters written out as DisplayPath does ("~/.local/share/tovrel/parts.json").
std::string ShownPartsPath(std::string_view path, const DataFolderEnvironment& environment);

// ---- Finding parts by name -------------------------------------------------

// The part with this name (compared as PartName keeps names), or null.
const MotorPart* FindMotor(const PartsLibrary& library, std::string_view name);
const GearboxPart* FindGearbox(const PartsLibrary& library, std::string_view name);

// A name in double quotes, with `"` and `\` written `\"` and `\\` and
// control characters written out as DisplayPath does: "12\" can".
std::string QuotedPartName(std::string_view name);

// Why a name was not found, for the command line, listing the names of that
// kind that are there: `no motor named "X" in ~/.local/share/tovrel/parts.json;
// it has: "1624 can", "12 V can"`; `no gearbox named "X" in PATH; it has no
// gearboxes: add them in the planner's Parts dialog`; `no motor named "X";
// the library at PATH is empty: add parts in the planner's Parts dialog`
// (also for a library with no file yet). `shownPath` is the library's path
// as ShownPartsPath gives it.
std::string PartNotFoundMessage(PartKind kind, std::string_view name, const PartsLibrary& library,
                                std::string_view shownPath);

// ---- Importing and exporting -----------------------------------------------

// An incoming entry whose name a part of the same kind already has, with
// other values: which to keep is the builder's answer.
struct PartClash {
    PartKind kind;
    std::string name;
    std::size_t existing;  // index in the merged library's list of that kind, where the existing entries keep theirs
    std::size_t incoming;  // index in the incoming library's list of that kind
    friend bool operator==(const PartClash&, const PartClash&) = default;
};

struct PartsMerge {
    // The existing library with every incoming entry that clashes with
    // nothing added after its own kind's entries, in the incoming order. An
    // incoming entry equal to an existing one in name and every value is
    // neither added again nor a clash.
    PartsLibrary merged;
    // The motors' clashes, then the gearboxes', each in the incoming order.
    std::vector<PartClash> clashes;
    PartsLibrary incoming;  // for ApplyClashAnswers
};

// Both libraries as read or checked: names unique within each kind.
PartsMerge MergeParts(const PartsLibrary& existing, const PartsLibrary& incoming);

enum class ClashAnswer { Replace, Keep };

// The merged library with one answer for each clash, in the order of
// merge.clashes: Replace puts the incoming entry in the existing one's
// place, Keep leaves the existing one. Throws std::invalid_argument when the
// number of answers is not the number of clashes.
PartsLibrary ApplyClashAnswers(const PartsMerge& merge, const std::vector<ClashAnswer>& answers);

// The entries at these indexes, in the library's order (an index given
// twice counts once), for exporting a chosen part of the library. Throws
// std::out_of_range for an index past its list.
PartsLibrary ChosenParts(const PartsLibrary& library, const std::vector<std::size_t>& motors,
                         const std::vector<std::size_t>& gearboxes);

// Parts into a design: the values are copied in and the part's name kept
// as a label, so the design stays whole without the library.
// The motor: a no-load motor of the part's speed and voltage (the design's
// supply voltage and share kept when its motor is given the same way), its
// stall torque and currents where the part has them.
void UseMotor(PlanInputs& inputs, const MotorPart& motor);
// The gearbox: its gearing, and its gear sizes where it has them.
void UseGearbox(PlanInputs& inputs, const GearboxPart& gearbox);
// The ratios on offer: every gearbox of the library, named.
void OffersFromParts(PlanInputs& inputs, const PartsLibrary& library);

}  // namespace tovrel::plan
