#pragma once

#include <windows.h>

#include "app/radar/RadarGeometry.h"

namespace lumeridan {

// Draws picture into dc, its origin at the square's top-left corner, with the font selected
// into dc for the labels.
void PaintRadar(HDC dc, const RadarPicture& picture);

}  // namespace lumeridan
