#include "app/qt/AboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "LumeridanVersion.h"
#include "app/qt/DialogUnits.h"

namespace lumeridan::qt {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Lumeridan"));
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    const DialogUnits units(dialogFont);

    auto* icon = new QLabel(this);
    const QRect iconRect = units.Rect(14, 14, 21, 20);
    icon->setGeometry(iconRect);
    const int iconSize = std::min(iconRect.width(), iconRect.height());
    icon->setPixmap(windowIcon().pixmap(iconSize, iconSize));

    auto* name = new QLabel(QStringLiteral(LUMERIDAN_ABOUT_TEXT), this);
    name->setTextFormat(Qt::PlainText);
    name->setGeometry(units.Rect(42, 14, 114, 8));

    auto* line = new QLabel(QStringLiteral("Landmarks in the simulator"), this);
    line->setTextFormat(Qt::PlainText);
    line->setGeometry(units.Rect(42, 26, 114, 8));

    // The bundled landmark files' licences ask for their attribution where the program shows it.
    QLabel* credits[3] = {};
    const char* const creditTexts[3] = {"Cities: GeoNames (www.geonames.org), CC BY 4.0",
                                        "Airfields: OurAirports, ODbL 1.0",
                                        "Peaks: Natural Earth, KDE Marble"};
    for (int i = 0; i < 3; ++i) {
        credits[i] = new QLabel(QString::fromUtf8(creditTexts[i]), this);
        credits[i]->setTextFormat(Qt::PlainText);
        credits[i]->setGeometry(units.Rect(42, 38 + 10 * i, 114, 8));
    }

    // A wider font than the template's must widen the box, never cut a line.
    int right = units.X(156);
    for (QLabel* label : {name, line, credits[0], credits[1], credits[2]}) {
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        right = std::max(right, label->geometry().right());
    }
    const int widthGained = right - units.X(156);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setGeometry(units.Rect(113, 73, 50, 14).translated(widthGained, 0));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(units.X(170) + widthGained, units.Y(94));
    ok->setFocus();
}

}  // namespace lumeridan::qt
