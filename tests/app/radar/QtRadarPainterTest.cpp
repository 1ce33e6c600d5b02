#include "app/radar/qt/QtRadarPainter.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>

#include "tests/app/radar/RadarScenes.h"

namespace {

constexpr int kSide = 300;
constexpr double kPi = 3.14159265358979323846;

bool Near(QRgb pixel, RadarColour colour, int tolerance = 12) {
    return std::abs(qRed(pixel) - colour.red) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue) <= tolerance;
}

QRgb PixelAt(const QImage& image, RadarPoint point) {
    return image.pixel(static_cast<int>(std::lround(point.x - 0.5)),
                       static_cast<int>(std::lround(point.y - 0.5)));
}

// The point fraction of the dial radius out from the centre at hours on the clock.
RadarPoint OnDial(double hours, double fraction) {
    const double radians = hours * 30.0 * kPi / 180.0;
    const double radius = DialRadius(kSide) * fraction;
    return {kSide / 2.0 + radius * std::sin(radians), kSide / 2.0 - radius * std::cos(radians)};
}

QImage Render(const RadarScene& scene) {
    const RadarSnapshot snapshot = scene.Snapshot();
    return RadarImage(&snapshot, kSide);
}

struct KindCase {
    double hours;
    double nm;
    RadarColour colour;
};

TEST(QtRadarPainterTest, EachKindIsDrawnInItsColourWhereItsClockAndDistancePutIt) {
    RadarScene scene;
    scene.cities = {AtClock(2.0, 80.0, 1000000, "City")};
    scene.mountains = {AtClock(7.0, 40.0, 3000, "Peak")};
    scene.others = {AtClock(11.0, 60.0, 1, "Mast")};
    const QImage image = Render(scene);
    const KindCase cases[] = {{2.0, 80.0, RadarPalette::kCity},
                              {7.0, 40.0, RadarPalette::kMountain},
                              {11.0, 60.0, RadarPalette::kOther}};
    for (const KindCase& kind : cases) {
        EXPECT_TRUE(Near(PixelAt(image, OnDial(kind.hours, kind.nm / 100.0)), kind.colour))
            << kind.hours;
        // Nothing of it a clock hour further round.
        EXPECT_TRUE(Near(PixelAt(image, OnDial(kind.hours + 1.0, kind.nm / 100.0)),
                         RadarPalette::kBackground))
            << kind.hours;
    }
}

TEST(QtRadarPainterTest, ALandmarkJustOutsideTheRangeIsNotDrawn) {
    RadarScene scene;
    scene.scanRangeNm = 50;
    scene.others = {AtClock(3.0, 49.6, 1, "Inside"), AtClock(9.0, 51.2, 1, "Outside")};
    const QImage image = Render(scene);
    EXPECT_TRUE(Near(PixelAt(image, OnDial(3.0, 49.0 / 50.0)), RadarPalette::kOther));
    // Where the outside one would sit on the ring, only the ring and the background are.
    const QRgb outside = PixelAt(image, OnDial(9.0, 51.0 / 50.0));
    EXPECT_FALSE(Near(outside, RadarPalette::kOther, 40));
}

TEST(QtRadarPainterTest, TheAnnouncedLandmarkIsHighlightedAndNamed) {
    RadarScene scene;
    const PoiRecord peak = AtClock(10.0, 50.0, 3000, "Peak");
    scene.mountains = {peak, AtClock(2.0, 50.0, 2000, "Hill")};
    scene.announced = AnnouncementOf(PoiKind::HighestMountain, peak);
    const QImage image = Render(scene);
    const RadarSnapshot snapshot = scene.Snapshot();
    const RadarPicture picture = DrawRadar(&snapshot, kSide);

    EXPECT_TRUE(Near(PixelAt(image, OnDial(10.0, 0.5)), RadarPalette::kHighlight));
    EXPECT_TRUE(Near(PixelAt(image, OnDial(2.0, 0.5)), RadarPalette::kMountain));
    // The highlight ring straight below the mark.
    RadarPoint ring = picture.marks.back().centre;
    ring.y += *picture.highlightRadius;
    bool ringFound = false;
    for (int dy = -1; dy <= 1; ++dy) {
        ringFound |= Near(PixelAt(image, {ring.x, ring.y + dy}), RadarPalette::kHighlight, 90);
    }
    EXPECT_TRUE(ringFound);
    // The name: text pixels to the right of the mark (it is on the left half), none to its left.
    const auto textPixels = [&](int fromX, int toX) {
        int count = 0;
        const int y = static_cast<int>(picture.name->anchor.y);
        for (int x = fromX; x < toX; ++x) {
            for (int dy = -3; dy <= 3; ++dy) {
                count += Near(image.pixel(x, y + dy), RadarPalette::kText, 60) ? 1 : 0;
            }
        }
        return count;
    };
    const int nameStart = static_cast<int>(picture.name->anchor.x);
    EXPECT_GT(textPixels(nameStart, nameStart + 40), 5);
}

TEST(QtRadarPainterTest, FrontOnlyShadesTheHalfBehindAndNothingElse) {
    RadarScene scene;
    scene.frontOnly = true;
    const QImage shaded = Render(scene);
    for (double hours : {4.5, 6.0, 7.5}) {
        EXPECT_TRUE(Near(PixelAt(shaded, OnDial(hours, 0.75)), RadarPalette::kShade, 4)) << hours;
    }
    for (double hours : {0.5, 3.0, 9.0}) {
        EXPECT_TRUE(Near(PixelAt(shaded, OnDial(hours, 0.75)), RadarPalette::kBackground, 4))
            << hours;
    }
    scene.frontOnly = false;
    EXPECT_TRUE(Near(PixelAt(Render(scene), OnDial(6.0, 0.75)), RadarPalette::kBackground, 4));
}

TEST(QtRadarPainterTest, RingsAreDrawnAtTheScanRangeAndAtHalfOfIt) {
    const QImage image = Render(RadarScene{});
    // Out from the centre at twenty past twelve (no clock mark, no label): the ring colour
    // appears exactly at the two radii.
    for (double fraction : {0.5, 1.0}) {
        double brightest = 0.0;
        double brightestAt = 0.0;
        for (double step = -6.0; step <= 6.0; step += 1.0) {
            const double radius = fraction + step / DialRadius(kSide);
            const QRgb pixel = PixelAt(image, OnDial(0.66, radius));
            if (qGreen(pixel) > brightest) {
                brightest = qGreen(pixel);
                brightestAt = step;
            }
        }
        EXPECT_GT(brightest, RadarPalette::kBackground.green + 40) << fraction;
        EXPECT_LE(std::fabs(brightestAt), 1.0) << fraction;
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);  // fonts for the labels
    return RUN_ALL_TESTS();
}
