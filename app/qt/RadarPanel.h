#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

#include "core/RadarSnapshot.h"

namespace lumeridan::qt {

// The radar in the settings dialog: the newest snapshot of the core, drawn as large a square as
// the panel holds. It looks for a new snapshot a few times a second, on the dialog thread, so
// the worker never waits for it.
class RadarPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit RadarPanel(QWidget* parent = nullptr);

    void Watch(const RadarFeed& feed);
    // The snapshot on show; nothing before the first processed sample.
    const RadarSnapshot* Shown() const { return watch_.Shown(); }
    // Takes the newest snapshot now instead of at the next look.
    void Refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    RadarWatch watch_;
    QTimer poll_;
};

}  // namespace lumeridan::qt
