#pragma once
// The message box: a dark nine-slice frame with rounded corners behind white text, a
// three-slice button, the layer that dims the screen behind the box, and the backdrop that
// the screen capture replaces.

#include <cstdint>

#include "tools/Image.h"

// The nine frame slices in reading order: upper left, upper, upper right, left, body,
// right, lower left, lower, lower right.
IMAGE PaintDialogSlice(uint32_t slice);

// The three button slices: 0 left cap, 1 body, 2 right cap.
IMAGE PaintButtonSlice(uint32_t slice);

// dlg_background.png: translucent black, a little darker towards the edges.
IMAGE PaintDimmer();

// blank.png: opaque black; the screen capture replaces it.
IMAGE PaintBlank();
