// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "plan/gear_search.h"
#include "plan/inputs.h"

namespace tovrel::plan::cli {

// A bad command line: the message says which option and what is wrong
// ("--no-load: must be from 1 to 200,000 rpm").
class OptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct PlanCommand {
    std::optional<std::string> helpText;  // --help: print this and stop
    std::optional<std::string> designFile;
    PlanInputs inputs;  // the design file's, each option overriding its input; checked
    bool csv = false;
    bool plan = true;  // the plan is shown: false for a search or measurements without the plan's inputs
    std::optional<SearchRequest> search;  // --search or --near: the trains after the plan
    bool allVariants = false;             // --all-variants: the variants side by side instead of the plan
};

using DesignReader = std::function<PlanInputs(const std::string& path)>;

// Reads tovrel-plan's command line (arguments[0] is the program's name).
// The design file, if one is named, is read through readDesign, whose
// DesignFileError passes through. Scale, wheel, target and motor must be
// given, but for a search near a ratio (--near) and for measurements, which
// need only the scale. Throws OptionError.
PlanCommand ReadCommandLine(const std::vector<std::string>& arguments, const DesignReader& readDesign);

}  // namespace tovrel::plan::cli
