#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "app/radar/qt/QtRadarPainter.h"
#include "tools/replay/RadarPictures.h"

namespace lumeridan {

namespace {

constexpr int kPictureSide = 400;

// The text on a picture needs a GUI application; the tool has no window, so the one made here
// draws offscreen.
void EnsureOffscreenApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    static char name[] = "lumeridan-replay";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* arguments[] = {name, platformOption, offscreen, nullptr};
    static int count = 3;
    static const auto application = std::make_unique<QGuiApplication>(count, arguments);
}

}  // namespace

std::optional<std::string> WriteRadarPicture(const RadarSnapshot& snapshot,
                                             const std::string& path) {
    EnsureOffscreenApplication();
    const QImage image = RadarImage(&snapshot, kPictureSide);
    if (!image.save(QString::fromStdString(path), "PNG")) {
        return path + ": cannot write the picture";
    }
    return std::nullopt;
}

}  // namespace lumeridan
