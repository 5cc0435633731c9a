// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/cli/text_table.h"

#include <algorithm>

namespace tovrel::plan::cli {
namespace {

// Characters as seen on a terminal: UTF-8 continuation bytes take no room.
std::size_t Width(const std::string& text) {
    // The top two bits of a continuation byte are 10. "é" is C3 A9: C3 masked gives C0 and counts,
    // A9 masked gives 80 and does not, so the width is 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Goes over the rows twice, since no cell can be padded before the widest one in its column is
// known. Rows may differ in length.
std::string TextTable::Text() const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
    }
    std::string text;
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Cannot go below zero, as widths[i] is the largest width in the column.
            const std::string padding(widths[i] - Width(row[i]), ' ');
            if (i > 0) line += "  ";
            const bool left = i < alignment_.size() && alignment_[i] == 'L';
            line += left ? row[i] + padding : padding + row[i];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

}  // namespace tovrel::plan::cli
