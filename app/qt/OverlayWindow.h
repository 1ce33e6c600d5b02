#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "app/outputs/AnnouncementOutput.h"

namespace lumeridan::qt {

// The subtitle window: always on top, frameless, semi-transparent and click-through, so it can
// float over a simulator in windowed or borderless mode without taking its clicks. Each line
// stays up for its display time (0: until the next one). While the pilot places it, it takes the
// mouse and can be dragged.
class OverlayWindow final : public QWidget, public AnnouncementOutput {
    Q_OBJECT

  public:
    OverlayWindow();

    void Announce(const Announcement& announcement) override;
    // Dialog thread.
    void ShowLine(const QString& line, int displaySec);
    QString Line() const { return line_; }
    // How long the line shown stays up; 0 when it stays until the next one.
    int ShownForMs() const { return hideTimer_.isActive() ? hideTimer_.interval() : 0; }
    void SetPlacing(bool placing);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void SetClickThrough(bool clickThrough);

    QString line_;
    QTimer hideTimer_;
    QPoint grab_;
    bool placing_ = false;
};

}  // namespace lumeridan::qt
