#include "app/qt/OverlayWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace lumeridan::qt {

namespace {

constexpr Qt::WindowFlags kOverlayFlags =
    Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::WindowTransparentForInput;
constexpr int kMargin = 12;

}  // namespace

OverlayWindow::OverlayWindow() : QWidget(nullptr, kOverlayFlags) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(tr("Lumeridan subtitles"));
    QFont subtitles = font();
    subtitles.setPointSize(14);
    subtitles.setBold(true);
    setFont(subtitles);
    resize(760, fontMetrics().height() * 2 + 2 * kMargin);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center().x() - width() / 2, area.bottom() - height() - 60);
    }
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, [this] { ShowLine({}, 0); });
}

void OverlayWindow::Announce(const Announcement& announcement) {
    const QString line = QString::fromUtf8(announcement.text.c_str());
    const int displaySec = announcement.displaySec;
    QMetaObject::invokeMethod(
        this, [this, line, displaySec] { ShowLine(line, displaySec); }, Qt::QueuedConnection);
}

void OverlayWindow::ShowLine(const QString& line, int displaySec) {
    line_ = line;
    hideTimer_.stop();
    if (!line.isEmpty() && displaySec > 0) {
        hideTimer_.start(displaySec * 1000);
    }
    setVisible(!line_.isEmpty() || placing_);
    update();
}

void OverlayWindow::SetPlacing(bool placing) {
    placing_ = placing;
    SetClickThrough(!placing);
    setVisible(!line_.isEmpty() || placing_);
    update();
}

void OverlayWindow::SetClickThrough(bool clickThrough) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowTransparentForInput, clickThrough);
    // Changing a window's flags hides it.
    setVisible(shown);
}

void OverlayWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 160));
    painter.drawRoundedRect(rect(), 10, 10);
    painter.setPen(placing_ && line_.isEmpty() ? QColor(255, 255, 255, 170) : Qt::white);
    const QString shown = line_.isEmpty() ? tr("Drag to place the subtitles") : line_;
    painter.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin),
                     Qt::AlignCenter | Qt::TextWordWrap, shown);
}

void OverlayWindow::mousePressEvent(QMouseEvent* event) {
    grab_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void OverlayWindow::mouseMoveEvent(QMouseEvent* event) {
    if (placing_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - grab_);
    }
}

}  // namespace lumeridan::qt
