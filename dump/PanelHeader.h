#pragma once

#include "dump/Canvas.h"

namespace dump {

/// Draws a panel's caption row (white on teal) and lays 16 blank bands over
/// its data area, so a page that then fails to draw leaves an empty panel.
void Finit(Canvas& canvas, int lineHeight);

} // namespace dump
