// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading and writing Tovrel's JSON files (designs, the parts library)
// strictly: repeated keys and deep nesting refused, every key of an object
// taken once and nothing else allowed, each refusal naming where. For the
// readers in plan/ only: it exposes nlohmann::json, which the rest of the
// program does not see.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "plan/inputs.h"

namespace tovrel::plan::json {

using Json = nlohmann::ordered_json;  // keys written in the order they are set

// Why a text is refused: where (a key's path, empty for the file as a
// whole) and what is wrong there.
struct Refusal {
    std::string where;
    std::string message;
};

[[noreturn]] void Refuse(std::string where, std::string message);

// The JSON of the text, with repeated keys and nesting deeper than 16
// refused ("is nested too deeply to be `whatItIs`").
Json Parse(std::string_view text, std::string_view whatItIs);

// What a file holds, judged from its first bytes: nothing (or blank space),
// an object whose first key is "format" with a text value (the format
// named), or anything else. Only a file that starts as one of ours is worth
// the JSON reader's account of where it is damaged; for anything else that
// account would be about another program's file.
struct Start {
    enum Kind { Empty, Format, Other } kind;
    std::string format;  // for Format
};
Start StartOf(std::string_view text);

// A JSON object whose "format" is `format`, wherever the key is.
bool HasFormat(const Json& document, std::string_view format);

// The keys of one object, each taken once; whatever is left over is unknown.
class ObjectReader {
  public:
    // `path` is put before each key ("gearing" gives "gearing.ratio");
    // `whose` says what an unknown key is no field of ("a Tovrel plan").
    ObjectReader(const Json& object, std::string path, std::string_view whose)
        : object_(object), path_(std::move(path)), whose_(whose) {}

    std::string PathOf(std::string_view key) const;
    bool Has(std::string_view key) const { return object_.contains(key); }
    const Json& Take(std::string_view key);  // refused when missing
    const Json& Object(std::string_view key);
    double Number(std::string_view key);
    std::optional<double> NumberOrNull(std::string_view key);
    // A count of teeth or starts. One far out of range is kept far out of
    // range, for the range check to name.
    int Count(std::string_view key);
    std::string Text(std::string_view key);
    bool Flag(std::string_view key);
    void NothingElse() const;

  private:
    const Json& object_;
    std::string path_;
    std::string_view whose_;
    std::set<std::string> taken_;
};

// A file's version: a whole number from 1 up to `newest`; a newer one is
// refused as "written by a newer Tovrel (version N); this one reads up to M".
int ReadVersion(const Json& version, int newest);

// The gearing and gear sizes as designs and gearboxes keep them:
// {"ratio": 40} or {"train": [{"driver": 1, "driven": 38, "worm": true}, …]};
// {"wormModule": 0.3 | null, …}. `path` is the object's own ("gearing").
GearingInput ReadGearing(const Json& object, const std::string& path, std::string_view whose);
GearSizes ReadGearSizes(const Json& object, const std::string& path, std::string_view whose);
Json GearingJson(const GearingInput& gearing);
Json GearSizesJson(const GearSizes& sizes);

Json NumberOrNull(const std::optional<double>& value);

}  // namespace tovrel::plan::json
