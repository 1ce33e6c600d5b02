#include "app/qt/DialogUnits.h"

#include <QFontMetrics>

namespace lumeridan::qt {

namespace {

// The width of the 52 Latin letters, divided out, gives the average width the way the Windows
// dialog manager measures it.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetLength = 52;

int Scale(int units, int base, int divisor) {
    return (units * base + divisor / 2) / divisor;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    averageCharWidth_ =
        (metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)) + kAlphabetLength / 2) /
        kAlphabetLength;
    fontHeight_ = metrics.height();
}

int DialogUnits::X(int units) const {
    return Scale(units, averageCharWidth_, 4);
}

int DialogUnits::Y(int units) const {
    return Scale(units, fontHeight_, 8);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    return {X(x), Y(y), X(width), Y(height)};
}

}  // namespace lumeridan::qt
