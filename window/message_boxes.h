// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>

#include <QString>

namespace tovrel {

// A plain message: the application title as caption, the text (line breaks
// as written, CR LF included), one "OK" button and no icon, centred on the
// screen; Enter and Esc close it too. Returns when the user has closed it.
void ShowPlainMessage(const QString& text);

// The application's error display: like a plain message, with a stop icon,
// showing the exception's message with the program's full-stop rule.
void ShowErrorBox(const std::exception& error);

// How many message and error boxes have been opened so far; lets a control
// tell that a box came up while it was taking the focus.
int MessageBoxesShown();

}  // namespace tovrel
