// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing of its own: the targets in PrecompiledHeaders.cmake exist to build
// precompiled headers for the others, and a library needs one source.
