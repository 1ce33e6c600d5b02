#include "app/radar/win32/GdiRadarPainter.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/app/radar/RadarScenes.h"

namespace lumeridan::win32 {

namespace {

// A picture drawn into a bitmap of its own, with the dialog's kind of font for the name.
class Picture {
  public:
    Picture(const RadarSnapshot& snapshot, int side)
        : dc_(CreateCompatibleDC(nullptr)), picture_(DrawRadar(&snapshot, side)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = side;
        info.bmiHeader.biHeight = -side;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        oldFont_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
        PaintRadar(dc_, picture_);
    }
    ~Picture() {
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    const RadarPicture& Geometry() const { return picture_; }
    COLORREF At(double x, double y) const {
        return GetPixel(dc_, static_cast<int>(std::lround(x - 0.5)),
                        static_cast<int>(std::lround(y - 0.5)));
    }

  private:
    HDC dc_;
    RadarPicture picture_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
};

bool Near(COLORREF pixel, RadarColour colour, int tolerance = 12) {
    return std::abs(GetRValue(pixel) - colour.red) <= tolerance &&
           std::abs(GetGValue(pixel) - colour.green) <= tolerance &&
           std::abs(GetBValue(pixel) - colour.blue) <= tolerance;
}

// On the line from the background to the text colour (the font may be smoothed): the label and
// its backdrop, nothing else.
bool TextOrBackdrop(COLORREF pixel) {
    const RadarColour from = RadarPalette::kBackground;
    const RadarColour to = RadarPalette::kText;
    const double share = (GetGValue(pixel) - from.green) / double(to.green - from.green);
    const auto expected = [share](int a, int b) { return a + share * (b - a); };
    return share > -0.05 && share < 1.05 &&
           std::abs(GetRValue(pixel) - expected(from.red, to.red)) < 24 &&
           std::abs(GetBValue(pixel) - expected(from.blue, to.blue)) < 24;
}

TEST(GdiRadarPainterTest, ANameStandingOffIsJoinedToItsMarkByALeaderLine) {
    const Picture image(CrowdedNameSnapshot(), 300);
    ASSERT_TRUE(image.Geometry().nameLeader);
    const RadarLine leader = *image.Geometry().nameLeader;
    for (double share : {0.25, 0.5, 0.75}) {
        const double x = leader.from.x + (leader.to.x - leader.from.x) * share;
        const double y = leader.from.y + (leader.to.y - leader.from.y) * share;
        bool found = false;
        for (int dx = -1; dx <= 1; ++dx) {
            found |= Near(image.At(x + dx, y), RadarPalette::kHighlight, 30);
        }
        EXPECT_TRUE(found) << share;
    }
}

TEST(GdiRadarPainterTest, InACrowdTheAircraftAndTheAnnouncedNameStayClear) {
    const RadarSnapshot snapshot = LondonSnapshot(LUMERIDAN_DATA_DIR, "Hounslow");
    ASSERT_GT(snapshot.landmarks.size(), 800U);
    ASSERT_TRUE(snapshot.lastAnnouncement);
    for (int side : {300, 420}) {
        const Picture image(snapshot, side);
        const RadarPicture& picture = image.Geometry();
        const RadarPoint centre = picture.centre;
        const double scale = side / 300.0;
        for (RadarPoint part : {RadarPoint{0.0, -5.0}, RadarPoint{0.0, 4.0}, RadarPoint{-4.7, 1.2},
                                RadarPoint{4.7, 1.2}}) {
            EXPECT_TRUE(Near(image.At(centre.x + part.x * scale, centre.y + part.y * scale),
                             RadarPalette::kAircraft, 30))
                << side << " " << part.x << "," << part.y;
        }
        for (RadarPoint gap : {RadarPoint{-2.8, -4.0}, RadarPoint{2.8, -4.0}}) {
            EXPECT_TRUE(Near(image.At(centre.x + gap.x * scale, centre.y + gap.y * scale),
                             RadarPalette::kBackground, 30))
                << side;
        }
        ASSERT_TRUE(picture.name);
        EXPECT_FALSE(picture.nameBox->Overlaps(picture.aircraft.box));
        const bool fromLeft = picture.name->align == RadarTextAlign::Left;
        const double y = picture.name->anchor.y;
        int textPixels = 0;
        for (int step = 1; step < 40; ++step) {
            const double x = picture.name->anchor.x + (fromLeft ? step : -step);
            for (int dy = -3; dy <= 3; ++dy) {
                const COLORREF pixel = image.At(x, y + dy);
                EXPECT_TRUE(TextOrBackdrop(pixel))
                    << side << " " << x << "," << y + dy << " " << std::hex << pixel;
                textPixels += Near(pixel, RadarPalette::kText, 40) ? 1 : 0;
            }
        }
        EXPECT_GT(textPixels, 10) << side;
    }
}

TEST(GdiRadarPainterTest, TheMapLiesUnderTheMarksWithWaterWhereWaterIs) {
    constexpr int kMapSide = 400;
    for (const MapScene& scene : kMapScenes) {
        const Picture bare(scene.Snapshot(LUMERIDAN_DATA_DIR, MapPlace{0.0, 0.0}), kMapSide);
        const Picture marked(scene.Snapshot(LUMERIDAN_DATA_DIR, scene.water), kMapSide);
        const auto reader = [](const Picture& picture) {
            return [&picture](RadarPoint at) {
                const COLORREF pixel = picture.At(at.x, at.y);
                return RadarColour{GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
            };
        };
        const std::vector<std::string> faults =
            MapPictureFaults(scene, kMapSide, reader(bare), reader(marked));
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

}  // namespace

}  // namespace lumeridan::win32
