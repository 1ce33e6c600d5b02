#pragma once

#include <QFont>
#include <QRect>

namespace lumeridan::qt {

// Turns a dialog template's dialog units into pixels for the template's font: a horizontal unit
// is a quarter of the font's average character width, a vertical unit an eighth of its height.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

  private:
    int averageCharWidth_;
    int fontHeight_;
};

}  // namespace lumeridan::qt
