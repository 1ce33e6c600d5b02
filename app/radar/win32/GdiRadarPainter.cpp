#include "app/radar/win32/GdiRadarPainter.h"

#include <cmath>
#include <vector>

#include "app/platform/win32/WideText.h"

namespace lumeridan {

namespace {

COLORREF ToGdi(RadarColour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

POINT ToGdi(RadarPoint point) {
    return POINT{static_cast<LONG>(std::lround(point.x)), static_cast<LONG>(std::lround(point.y))};
}

std::vector<POINT> ToGdi(const std::vector<RadarPoint>& points) {
    std::vector<POINT> polygon;
    polygon.reserve(points.size());
    for (const RadarPoint& point : points) {
        polygon.push_back(ToGdi(point));
    }
    return polygon;
}

// Selects a pen and a brush for the lifetime of one shape, and puts the old ones back.
class Tools {
  public:
    Tools(HDC dc, HPEN pen, HBRUSH brush)
        : dc_(dc),
          pen_(pen),
          brush_(brush),
          oldPen_(SelectObject(dc, pen)),
          oldBrush_(SelectObject(dc, brush)) {}
    ~Tools() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

  private:
    HDC dc_;
    HGDIOBJ pen_;
    HGDIOBJ brush_;
    HGDIOBJ oldPen_;
    HGDIOBJ oldBrush_;
};

HPEN Outline(RadarColour colour, int width) {
    return CreatePen(PS_SOLID, width, ToGdi(colour));
}

HPEN NoOutline() {
    return CreatePen(PS_NULL, 0, 0);
}

HBRUSH Fill(RadarColour colour) {
    return CreateSolidBrush(ToGdi(colour));
}

HBRUSH NoFill() {
    LOGBRUSH hollow{BS_HOLLOW, 0, 0};
    return CreateBrushIndirect(&hollow);
}

void Circle(HDC dc, RadarPoint centre, double radius) {
    Ellipse(dc, static_cast<int>(std::lround(centre.x - radius)),
            static_cast<int>(std::lround(centre.y - radius)),
            static_cast<int>(std::lround(centre.x + radius)) + 1,
            static_cast<int>(std::lround(centre.y + radius)) + 1);
}

void LineOf(HDC dc, const RadarLine& line) {
    const POINT from = ToGdi(line.from);
    const POINT to = ToGdi(line.to);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

void PolygonOf(HDC dc, const std::vector<RadarPoint>& points) {
    const std::vector<POINT> polygon = ToGdi(points);
    Polygon(dc, polygon.data(), static_cast<int>(polygon.size()));
}

// backdrop: the text is laid on the background's colour, to be read over the landmarks.
void PaintText(HDC dc, const RadarText& text, bool backdrop = false) {
    const std::wstring words = WidenUtf8(text.text);
    if (backdrop) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, words.c_str(), static_cast<int>(words.size()), &extent);
        const POINT anchor = ToGdi(text.anchor);
        constexpr LONG kPad = 2;
        const LONG left = text.align == RadarTextAlign::Right ? anchor.x - extent.cx : anchor.x;
        const RECT box{left - kPad, anchor.y - extent.cy / 2 - kPad, left + extent.cx + kPad,
                       anchor.y - extent.cy / 2 + extent.cy + kPad};
        HBRUSH fill = Fill(RadarPalette::kBackground);
        FillRect(dc, &box, fill);
        DeleteObject(fill);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToGdi(RadarPalette::kText));
    SetTextAlign(dc, (text.align == RadarTextAlign::Right ? TA_RIGHT : TA_LEFT) | TA_TOP);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const POINT anchor = ToGdi(text.anchor);
    TextOutW(dc, anchor.x, anchor.y - metrics.tmHeight / 2, words.c_str(),
             static_cast<int>(words.size()));
}

void PaintMap(HDC dc, const RadarMap& map) {
    for (MapLayer layer : kMapDrawingOrder) {
        const RadarColour colour = MapColour(layer);
        if (IsArea(layer)) {
            Tools tools(dc, NoOutline(), Fill(colour));
            for (const std::vector<RadarPoint>& shape : map.Of(layer)) {
                PolygonOf(dc, shape);
            }
        } else {
            Tools tools(dc, Outline(colour, 1), NoFill());
            for (const std::vector<RadarPoint>& shape : map.Of(layer)) {
                const std::vector<POINT> line = ToGdi(shape);
                Polyline(dc, line.data(), static_cast<int>(line.size()));
            }
        }
    }
}

void PaintDial(HDC dc, const RadarPicture& picture) {
    const RECT square{0, 0, picture.side, picture.side};
    HBRUSH background = Fill(RadarPalette::kBackground);
    FillRect(dc, &square, background);
    DeleteObject(background);
    if (picture.shade) {
        Tools tools(dc, NoOutline(), Fill(RadarPalette::kShade));
        PolygonOf(dc, *picture.shade);
    }
    PaintMap(dc, picture.map);
    Tools tools(dc, Outline(RadarPalette::kRing, 1), NoFill());
    for (const RadarRing& ring : picture.rings) {
        Circle(dc, picture.centre, ring.radius);
        PaintText(dc, ring.label);
    }
    for (const RadarLine& mark : picture.clockMarks) {
        LineOf(dc, mark);
    }
}

void PaintMark(HDC dc, const RadarMark& mark) {
    Tools tools(dc, NoOutline(), Fill(mark.colour));
    if (mark.shape == RadarShape::Disc) {
        Circle(dc, mark.centre, mark.radius);
    } else {
        PolygonOf(dc, mark.outline);
    }
}

void PaintAircraft(HDC dc, const RadarAircraft& aircraft) {
    if (aircraft.outline.empty()) {
        return;
    }
    {
        LOGBRUSH solid{BS_SOLID, ToGdi(RadarPalette::kBackground), 0};
        HPEN halo =
            ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                         static_cast<DWORD>(std::lround(aircraft.haloWidth)), &solid, 0, nullptr);
        Tools tools(dc, halo, Fill(RadarPalette::kBackground));
        PolygonOf(dc, aircraft.outline);
    }
    Tools tools(dc, NoOutline(), Fill(RadarPalette::kAircraft));
    PolygonOf(dc, aircraft.outline);
}

}  // namespace

void PaintRadar(HDC dc, const RadarPicture& picture) {
    const int saved = SaveDC(dc);
    PaintDial(dc, picture);
    for (const RadarMark& mark : picture.marks) {
        PaintMark(dc, mark);
    }
    if (picture.highlightRadius && !picture.marks.empty()) {
        Tools tools(dc, Outline(RadarPalette::kHighlight, 2), NoFill());
        Circle(dc, picture.marks.back().centre, *picture.highlightRadius);
    }
    if (picture.nameLeader) {
        Tools tools(dc, Outline(RadarPalette::kHighlight, 1), NoFill());
        LineOf(dc, *picture.nameLeader);
    }
    if (picture.name) {
        PaintText(dc, *picture.name, true);
    }
    PaintAircraft(dc, picture.aircraft);
    RestoreDC(dc, saved);
}

}  // namespace lumeridan
