// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tovrel::plan::cli {

// Lines of cells set out in columns, two spaces between, no trailing
// spaces. `alignment` has one letter per column, 'L' or 'R' (words to the
// left, numbers to the right); columns beyond it go to the right.
class TextTable {
  public:
    explicit TextTable(std::string alignment) : alignment_(std::move(alignment)) {}
    void AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    std::string Text() const;

  private:
    std::string alignment_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace tovrel::plan::cli
