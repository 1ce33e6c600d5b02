#pragma once

#include <QImage>
#include <QString>

#include "app/radar/RadarGeometry.h"

class QPainter;

namespace lumeridan {

// Draws picture with painter, its origin at the square's top-left corner.
void PaintRadar(QPainter& painter, const RadarPicture& picture);

// The radar of snapshot as an image of side by side pixels. Needs a QGuiApplication (the
// offscreen platform will do) for the text.
QImage RadarImage(const RadarSnapshot* snapshot, int side);

}  // namespace lumeridan
