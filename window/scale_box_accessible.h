// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tovrel {

// Makes assistive technology announce the scale list by its own name
// ("Scale") with the entry shown as its value. Qt's own interface for an
// editable combo box reports the field's text as the name, hiding the name
// the form gives. Safe to call more than once.
void InstallScaleBoxAccessibility();

}  // namespace tovrel
