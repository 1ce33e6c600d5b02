#include "app/qt/RadarPanel.h"

#include <QPainter>
#include <algorithm>

#include "app/radar/qt/QtRadarPainter.h"

namespace {

// A sample comes at most every second or so; a fifth of that is soon enough to look.
constexpr int kPollMs = 200;

}  // namespace

RadarPanel::RadarPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&poll_, &QTimer::timeout, this, &RadarPanel::Refresh);
}

void RadarPanel::Watch(const RadarFeed& feed) {
    feed_ = &feed;
    Refresh();
    poll_.start(kPollMs);
}

void RadarPanel::Refresh() {
    if (feed_ == nullptr) {
        return;
    }
    std::shared_ptr<const RadarSnapshot> latest = feed_->Latest();
    if (latest != shown_) {
        shown_ = std::move(latest);
        update();
    }
}

void RadarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int side = std::min(width(), height());
    painter.translate((width() - side) / 2, (height() - side) / 2);
    PaintRadar(painter, DrawRadar(shown_.get(), side));
}
