#include "app/qt/RadarPanel.h"

#include <QPainter>
#include <algorithm>

#include "app/radar/qt/QtRadarPainter.h"

namespace lumeridan::qt {

namespace {

// A sample comes at most every second or so; a fifth of that is soon enough to look.
constexpr int kPollMs = 200;

}  // namespace

RadarPanel::RadarPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&poll_, &QTimer::timeout, this, &RadarPanel::Refresh);
}

void RadarPanel::Watch(const RadarFeed& feed) {
    watch_.Watch(feed);
    Refresh();
    poll_.start(kPollMs);
}

void RadarPanel::Refresh() {
    if (watch_.TakeNewer()) {
        update();
    }
}

void RadarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int side = std::min(width(), height());
    painter.translate((width() - side) / 2, (height() - side) / 2);
    PaintRadar(painter, DrawRadar(watch_.Shown(), side));
}

}  // namespace lumeridan::qt
