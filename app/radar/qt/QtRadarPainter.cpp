#include "app/radar/qt/QtRadarPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

namespace lumeridan {

namespace {

QColor ToQt(RadarColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QPointF ToQt(RadarPoint point) {
    return QPointF(point.x, point.y);
}

QPolygonF ToQt(const std::vector<RadarPoint>& points) {
    QPolygonF polygon;
    for (const RadarPoint& point : points) {
        polygon << ToQt(point);
    }
    return polygon;
}

// backdrop: the text is laid on the background's colour, to be read over the landmarks.
void PaintText(QPainter& painter, const RadarText& text, bool backdrop = false) {
    const QString words = QString::fromUtf8(text.text.c_str());
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(words);
    double x = text.anchor.x;
    if (text.align == RadarTextAlign::Right) {
        x -= width;
    }
    const double baseline = text.anchor.y + (metrics.ascent() - metrics.descent()) / 2.0;
    if (backdrop) {
        constexpr double kPad = 2.0;
        painter.fillRect(QRectF(x - kPad, baseline - metrics.ascent() - kPad, width + 2 * kPad,
                                metrics.height() + 2 * kPad),
                         ToQt(RadarPalette::kBackground));
    }
    painter.setPen(ToQt(RadarPalette::kText));
    painter.drawText(QPointF(x, baseline), words);
}

void PaintMap(QPainter& painter, const RadarMap& map) {
    for (MapLayer layer : kMapDrawingOrder) {
        const QColor colour = ToQt(MapColour(layer));
        if (IsArea(layer)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
        } else {
            painter.setPen(QPen(colour, 1.0));
            painter.setBrush(Qt::NoBrush);
        }
        for (const std::vector<RadarPoint>& shape : map.Of(layer)) {
            if (IsArea(layer)) {
                painter.drawPolygon(ToQt(shape));
            } else {
                painter.drawPolyline(ToQt(shape));
            }
        }
    }
}

void PaintDial(QPainter& painter, const RadarPicture& picture) {
    painter.fillRect(QRectF(0, 0, picture.side, picture.side), ToQt(RadarPalette::kBackground));
    if (picture.shade) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQt(RadarPalette::kShade));
        painter.drawPolygon(ToQt(*picture.shade));
    }
    PaintMap(painter, picture.map);
    painter.setPen(QPen(ToQt(RadarPalette::kRing), 1.0));
    painter.setBrush(Qt::NoBrush);
    for (const RadarRing& ring : picture.rings) {
        painter.drawEllipse(ToQt(picture.centre), ring.radius, ring.radius);
        PaintText(painter, ring.label);
        painter.setPen(QPen(ToQt(RadarPalette::kRing), 1.0));
    }
    for (const RadarLine& mark : picture.clockMarks) {
        painter.drawLine(ToQt(mark.from), ToQt(mark.to));
    }
}

void PaintMark(QPainter& painter, const RadarMark& mark) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQt(mark.colour));
    if (mark.shape == RadarShape::Disc) {
        painter.drawEllipse(ToQt(mark.centre), mark.radius, mark.radius);
    } else {
        painter.drawPolygon(ToQt(mark.outline));
    }
}

void PaintAircraft(QPainter& painter, const RadarAircraft& aircraft) {
    if (aircraft.outline.empty()) {
        return;
    }
    const QPolygonF outline = ToQt(aircraft.outline);
    painter.setPen(QPen(ToQt(RadarPalette::kBackground), aircraft.haloWidth, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(ToQt(RadarPalette::kBackground));
    painter.drawPolygon(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQt(RadarPalette::kAircraft));
    painter.drawPolygon(outline);
}

}  // namespace

void PaintRadar(QPainter& painter, const RadarPicture& picture) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PaintDial(painter, picture);
    for (const RadarMark& mark : picture.marks) {
        PaintMark(painter, mark);
    }
    if (picture.highlightRadius && !picture.marks.empty()) {
        painter.setPen(QPen(ToQt(RadarPalette::kHighlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ToQt(picture.marks.back().centre), *picture.highlightRadius,
                            *picture.highlightRadius);
    }
    if (picture.nameLeader) {
        painter.setPen(QPen(ToQt(RadarPalette::kHighlight), 1.0));
        painter.drawLine(ToQt(picture.nameLeader->from), ToQt(picture.nameLeader->to));
    }
    if (picture.name) {
        PaintText(painter, *picture.name, true);
    }
    PaintAircraft(painter, picture.aircraft);
    painter.restore();
}

QImage RadarImage(const RadarSnapshot* snapshot, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintRadar(painter, DrawRadar(snapshot, side));
    return image;
}

}  // namespace lumeridan
