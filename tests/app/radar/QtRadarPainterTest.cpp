#include "app/radar/qt/QtRadarPainter.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>

#include "tests/app/radar/RadarScenes.h"

using namespace lumeridan;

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
    // The name: text pixels on the side of the mark away from the centre (it is on the left
    // half), reading from the anchor.
    ASSERT_EQ(picture.name->align, RadarTextAlign::Right);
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
    const int nameEnd = static_cast<int>(picture.name->anchor.x);
    EXPECT_LT(nameEnd, picture.marks.back().centre.x);
    EXPECT_GT(textPixels(nameEnd - 40, nameEnd), 5);
}

TEST(QtRadarPainterTest, ANameStandingOffIsJoinedToItsMarkByALeaderLine) {
    const RadarSnapshot snapshot = CrowdedNameSnapshot();
    const RadarPicture picture = DrawRadar(&snapshot, kSide);
    const QImage image = RadarImage(&snapshot, kSide);
    ASSERT_TRUE(picture.nameLeader);
    const RadarLine leader = *picture.nameLeader;
    for (double share : {0.25, 0.5, 0.75}) {
        const RadarPoint at{leader.from.x + (leader.to.x - leader.from.x) * share,
                            leader.from.y + (leader.to.y - leader.from.y) * share};
        bool found = false;
        for (int dx = -1; dx <= 1; ++dx) {
            found |= Near(PixelAt(image, {at.x + dx, at.y}), RadarPalette::kHighlight, 90);
        }
        EXPECT_TRUE(found) << share;
    }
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

// On the line from the background to the text colour: the label and its backdrop, nothing else.
bool TextOrBackdrop(QRgb pixel) {
    const RadarColour from = RadarPalette::kBackground;
    const RadarColour to = RadarPalette::kText;
    const double share = (qGreen(pixel) - from.green) / double(to.green - from.green);
    const auto expected = [share](int a, int b) { return a + share * (b - a); };
    return share > -0.05 && share < 1.05 &&
           std::abs(qRed(pixel) - expected(from.red, to.red)) < 24 &&
           std::abs(qBlue(pixel) - expected(from.blue, to.blue)) < 24;
}

TEST(QtRadarPainterTest, InACrowdTheAircraftAndTheAnnouncedNameStayClear) {
    const RadarSnapshot snapshot = LondonSnapshot(LUMERIDAN_DATA_DIR, "Hounslow");
    ASSERT_GT(snapshot.landmarks.size(), 800U);
    ASSERT_TRUE(snapshot.lastAnnouncement);
    for (int side : {300, 420}) {
        const RadarPicture picture = DrawRadar(&snapshot, side);
        const QImage image = RadarImage(&snapshot, side);
        // The aircraft: its colour along the fuselage and out on both wings, ringed by the
        // background's colour however many landmarks lie beneath.
        const RadarPoint centre = picture.centre;
        const double scale = side / 300.0;
        for (RadarPoint part : {RadarPoint{0.0, -5.0}, RadarPoint{0.0, 4.0}, RadarPoint{-4.7, 1.2},
                                RadarPoint{4.7, 1.2}}) {
            const RadarPoint at{centre.x + part.x * scale, centre.y + part.y * scale};
            EXPECT_TRUE(Near(PixelAt(image, at), RadarPalette::kAircraft, 30))
                << side << " " << part.x << "," << part.y << " " << std::hex << PixelAt(image, at);
        }
        for (RadarPoint gap : {RadarPoint{-2.8, -4.0}, RadarPoint{2.8, -4.0}}) {
            const RadarPoint at{centre.x + gap.x * scale, centre.y + gap.y * scale};
            EXPECT_TRUE(Near(PixelAt(image, at), RadarPalette::kBackground, 30)) << side;
        }
        // The name: text on its own backdrop, no landmark through it, clear of the aircraft.
        ASSERT_TRUE(picture.name);
        const RadarBox& box = *picture.nameBox;
        EXPECT_FALSE(box.Overlaps(picture.aircraft.box));
        const bool fromLeft = picture.name->align == RadarTextAlign::Left;
        const int y = static_cast<int>(picture.name->anchor.y);
        int textPixels = 0;
        for (int step = 1; step < 40; ++step) {
            const int x = static_cast<int>(picture.name->anchor.x) + (fromLeft ? step : -step);
            for (int dy = -3; dy <= 3; ++dy) {
                const QRgb pixel = image.pixel(x, y + dy);
                EXPECT_TRUE(TextOrBackdrop(pixel)) << side << " " << x << "," << y + dy;
                textPixels += Near(pixel, RadarPalette::kText, 50) ? 1 : 0;
            }
        }
        EXPECT_GT(textPixels, 10) << side;
    }
}

TEST(QtRadarPainterTest, TheMapLiesUnderTheMarksWithWaterWhereWaterIs) {
    constexpr int kMapSide = 400;
    for (const MapScene& scene : kMapScenes) {
        const RadarSnapshot bare = scene.Snapshot(LUMERIDAN_DATA_DIR, MapPlace{0.0, 0.0});
        const RadarSnapshot announced = scene.Snapshot(LUMERIDAN_DATA_DIR, scene.water);
        const QImage bareImage = RadarImage(&bare, kMapSide);
        const QImage markedImage = RadarImage(&announced, kMapSide);
        const auto reader = [](const QImage& image) {
            return [&image](RadarPoint at) {
                const QRgb pixel = PixelAt(image, at);
                return RadarColour{static_cast<std::uint8_t>(qRed(pixel)),
                                   static_cast<std::uint8_t>(qGreen(pixel)),
                                   static_cast<std::uint8_t>(qBlue(pixel))};
            };
        };
        const std::vector<std::string> faults =
            MapPictureFaults(scene, kMapSide, reader(bareImage), reader(markedImage));
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);  // fonts for the labels
    return RUN_ALL_TESTS();
}
