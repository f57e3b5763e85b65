#pragma once

namespace ui {

/// Marks a point of the start-up for the start-up benchmark: when the
/// environment names a file in DUOSCOPE_STARTUP_MARKS, appends the line
/// "<what> <ns>" to it, ns being the monotonic clock (CLOCK_MONOTONIC, the
/// clock QElapsedTimer reads) in nanoseconds. Without it, does nothing.
/// Safe to call before Qt has started and from the entry point without Qt.
void startupMark(const char* what);

/// Whether DUOSCOPE_STARTUP_MARKS asks for marks.
bool startupMarksWanted();

} // namespace ui
