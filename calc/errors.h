// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace tovrel {

// Arithmetic faults end a run at the faulting operation and travel to the
// application's error display. Their messages are shown to the user as is.
class ArithmeticFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DivisionByZeroFault : public ArithmeticFault {
  public:
    DivisionByZeroFault() : ArithmeticFault("Floating point division by zero") {}
};

class InvalidOperationFault : public ArithmeticFault {
  public:
    InvalidOperationFault() : ArithmeticFault("Invalid floating point operation") {}
};

class OverflowFault : public ArithmeticFault {
  public:
    OverflowFault() : ArithmeticFault("Floating point overflow") {}
};

// Raised by a list lookup with no valid entry, e.g. the scale list after an
// edit has left no entry selected.
class ListIndexError : public std::out_of_range {
  public:
    explicit ListIndexError(int index)
        : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}
    int index() const noexcept { return index_; }

  private:
    int index_;
};

}  // namespace tovrel
