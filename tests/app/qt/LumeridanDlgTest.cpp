#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "app/process/LumeridanProcess.h"
#include "app/qt/AboutDlg.h"
#include "app/qt/LumeridanApp.h"
#include "app/qt/LumeridanDlg.h"
#include "app/qt/RadarPanel.h"
#include "app/radar/RadarGeometry.h"
#include "links/common/LinkEnvironment.h"
#include "tests/app/controller/TypedNumbers.h"
#include "tests/support/RecordingSleeper.h"

using namespace lumeridan;
using namespace lumeridan::qt;

namespace {

// What a modal box showed before the test closed it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString className;
    QRect geometry;
    bool textsFit = true;  // every label at least as wide as its text in the box's font
};

// Closes the next modal window once it appears, remembering what it showed; reject() for dialogs
// that must be cancelled, accept() otherwise.
void AnswerNextModal(SeenBox& seen, bool acceptIt = true) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, acceptIt] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal) {
            return;
        }
        seen.title = modal->windowTitle();
        seen.className = QString::fromLatin1(modal->metaObject()->className());
        seen.geometry = modal->frameGeometry();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.text = box->text();
            seen.icon = box->icon();
        } else {
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                seen.text += label->text() + QLatin1Char('|');
                seen.textsFit &= label->width() >= label->sizeHint().width();
            }
        }
        acceptIt ? modal->accept() : modal->reject();
        poll->deleteLater();
    });
    poll->start(5);
}

// Workers that run until stopped, counting how many have started.
struct FakeLinks {
    LinkFlags flags;
    StatusChannel status;
    AnnouncerSettings settings;
    RecordingSleeper sleeper;
    std::atomic<int> simConnectStarts{0};
    std::atomic<int> fsuipcStarts{0};
    std::atomic<int> flightGearStarts{0};
    std::atomic<int> xPlaneStarts{0};

    LinkWork UntilStopped(std::atomic<int>& starts) {
        return [&starts](const AnnouncerSettings&, std::stop_token stop) {
            ++starts;
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
    }
    SessionServices Services() {
        return {flags,
                settings,
                sleeper,
                {{LinkMode::Fsuipc, UntilStopped(fsuipcStarts)},
                 {LinkMode::SimConnect, UntilStopped(simConnectStarts)},
                 {LinkMode::FlightGear, UntilStopped(flightGearStarts)},
                 {LinkMode::XPlane, UntilStopped(xPlaneStarts)}}};
    }
};

// The locale the test program runs under when the machine has one that writes a decimal comma.
constexpr const char* kCommaLocale = "de_DE.UTF-8";
bool commaLocaleInUse = false;

}  // namespace

class LumeridanDlgTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<FakeLinks> links_;
    std::unique_ptr<CLumeridanDlg> dialog_;

    QLineEdit* Edit(ControlId id) { return qobject_cast<QLineEdit*>(dialog_->Control(id)); }
    QAbstractButton* Button(ControlId id) {
        return qobject_cast<QAbstractButton*>(dialog_->Control(id));
    }

  private slots:
    void init() {
        links_ = std::make_unique<FakeLinks>();
        dialog_ = std::make_unique<CLumeridanDlg>(links_->Services(), links_->status);
        dialog_->show();
        QApplication::setActiveWindow(dialog_.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    }

    void cleanup() {
        dialog_.reset();
        links_.reset();
    }

    void freshDialogShowsTheDefaultsAndStartsInTheScanRange() {
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Lumeridan V1.0"));
        QCOMPARE(Edit(IDC_SCAN_RANGE)->text(), QStringLiteral("100"));
        QCOMPARE(Edit(IDC_SUPPRESS_BELOW)->text(), QStringLiteral("10000"));
        QCOMPARE(Edit(IDC_DISPLAY_TIME)->text(), QStringLiteral("10"));
        QCOMPARE(Edit(IDC_PERIOD)->text(), QStringLiteral("120"));
        QCOMPARE(Edit(IDC_STATUS)->text(), QString());
        QVERIFY(Edit(IDC_STATUS)->isReadOnly());
        QVERIFY(Button(IDC_LINK_FSUIPC)->isChecked());
        QVERIFY(!Button(IDC_LINK_SIMCONNECT)->isChecked());
        QVERIFY(!Button(IDC_LINK_FLIGHTGEAR)->isChecked());
        QVERIFY(Button(IDC_LINK_FLIGHTGEAR)->isVisible());
        QCOMPARE(Button(IDC_LINK_FLIGHTGEAR)->text(), QStringLiteral("&FlightGear"));
        QVERIFY(Button(IDC_FRONT_ONLY)->isChecked());
        QVERIFY(!Button(IDC_FRONT_AND_BACK)->isChecked());
        for (const KindBox& box : kKindBoxes) {
            QVERIFY(Button(box.id)->isChecked());
        }
        QCOMPARE(Button(IDC_SET)->text(), QStringLiteral("&Set!"));
        QCOMPARE(Button(IDC_FRONT_AND_BACK)->text(), QStringLiteral("Front && Back"));
        QCOMPARE(QApplication::focusWidget(), dialog_->Control(IDC_SCAN_RANGE));
        QVERIFY(!dialog_->Controller().HasWorker());
        QCOMPARE(dialog_->Controller().TimerId(), -1);
    }

    void tabFollowsTheTemplateOrder() {
        const QList<int> expected{
            IDC_SCAN_RANGE, IDC_FRONT_ONLY, IDC_FRONT_AND_BACK, IDC_SUPPRESS_BELOW,
            IDC_DISPLAY_TIME, IDC_PERIOD, IDC_FRESH_MINUTES, IDC_CITY_LARGEST, IDC_CITY_NEAREST,
            IDC_MOUNTAIN_HIGHEST, IDC_MOUNTAIN_NEAREST, IDC_OTHERS_GREATEST, IDC_OTHERS_NEAREST,
            IDC_SET, IDC_ASK, IDC_STATUS,
            // the output panel's lists, then round again
            IDC_LANGUAGE, IDC_DISTANCE_UNIT, IDC_HEIGHT_UNIT, IDC_LINK_SIMCONNECT, IDC_LINK_FSUIPC,
            IDC_LINK_FLIGHTGEAR, IDC_LINK_XPLANE};
        QList<int> order;
        QWidget* widget = dialog_->Control(IDC_SCAN_RANGE);
        for (int i = 0; i < expected.size(); ++i) {
            order.append(widget->objectName().toInt());
            widget = widget->nextInFocusChain();
            while (widget->objectName().toInt() == 0) {
                widget = widget->nextInFocusChain();
            }
        }
        QCOMPARE(order, expected);
    }

    void sayItNowIsGreyedOutUntilALinkRunsAndThenAsksIt() {
        QCOMPARE(Button(IDC_ASK)->text(), QStringLiteral("Say it &now"));
        QVERIFY(!Button(IDC_ASK)->isEnabled());
        Button(IDC_SET)->click();
        QVERIFY(Button(IDC_ASK)->isEnabled());
        QVERIFY(!links_->flags.askPending);
        Button(IDC_ASK)->click();
        QVERIFY(links_->flags.askPending);
        QCOMPARE(Edit(IDC_STATUS)->x() > Button(IDC_ASK)->geometry().right(), true);
    }

    void radioGroupsAreIndependent() {
        Button(IDC_LINK_SIMCONNECT)->click();
        QVERIFY(!Button(IDC_LINK_FSUIPC)->isChecked());
        QVERIFY(Button(IDC_FRONT_ONLY)->isChecked());
        Button(IDC_FRONT_AND_BACK)->click();
        QVERIFY(!Button(IDC_FRONT_ONLY)->isChecked());
        QVERIFY(Button(IDC_LINK_SIMCONNECT)->isChecked());
        Button(IDC_LINK_FLIGHTGEAR)->click();
        QVERIFY(!Button(IDC_LINK_SIMCONNECT)->isChecked());
        QVERIFY(!Button(IDC_LINK_FSUIPC)->isChecked());
        QVERIFY(Button(IDC_FRONT_AND_BACK)->isChecked());
    }

    void flightGearStartsItsWorkerWithLinkModeTwo() {
        Button(IDC_LINK_FLIGHTGEAR)->click();
        Button(IDC_SET)->click();
        QCOMPARE(static_cast<int>(links_->settings.linkMode), 2);
        QTRY_COMPARE(links_->flightGearStarts.load(), 1);
        QCOMPARE(links_->fsuipcStarts.load() + links_->simConnectStarts.load(), 0);
    }

    void xPlaneStartsItsWorkerWithLinkModeThree() {
        Button(IDC_LINK_XPLANE)->click();
        Button(IDC_SET)->click();
        QCOMPARE(static_cast<int>(links_->settings.linkMode), 3);
        QTRY_COMPARE(links_->xPlaneStarts.load(), 1);
        QCOMPARE(links_->fsuipcStarts.load() + links_->flightGearStarts.load(), 0);
    }

    void aProgramWithoutFlightGearDoesNotOfferIt() {
        SessionServices services = links_->Services();
        std::erase_if(services.links,
                      [](const LinkChoice& choice) { return choice.mode == LinkMode::FlightGear; });
        CLumeridanDlg dialog(std::move(services), links_->status);
        dialog.show();
        QVERIFY(!dialog.Control(IDC_LINK_FLIGHTGEAR)->isVisible());
        QVERIFY(dialog.Control(IDC_LINK_FSUIPC)->isVisible());
    }

    // QApplication sets every locale category from the environment; under a language that
    // writes a decimal comma the C library would then misread the data files' numbers.
    void numbersKeepTheirDecimalPointUnderTheUsersLocale() {
        if (!commaLocaleInUse) {
            QSKIP("no locale with a decimal comma on this machine");
        }
        QCOMPARE(std::setlocale(LC_NUMERIC, nullptr), "C");
        QCOMPARE(std::strtod("1.25e2", nullptr), 125.0);
    }

    void setWithTheDefaultsAndSimConnectWritesTheBlock() {
        Button(IDC_LINK_SIMCONNECT)->click();
        Button(IDC_SET)->click();
        const AnnouncerSettings& s = links_->settings;
        QCOMPARE(static_cast<int>(s.linkMode), 0);
        QCOMPARE(static_cast<int>(s.scanRangeNm), 100);
        QCOMPARE(static_cast<int>(s.frontOnly), 1);
        QCOMPARE(static_cast<int>(s.suppressBelowFt), 10000);
        QCOMPARE(static_cast<int>(s.periodSec), 120);
        QCOMPARE(static_cast<int>(s.displaySec), 10);
        QCOMPARE(static_cast<unsigned>(s.kindMask), 63u);
        QTRY_COMPARE(links_->simConnectStarts.load(), 1);
        QCOMPARE(links_->fsuipcStarts.load(), 0);
        QCOMPARE(dialog_->Controller().TimerId(), 1);
    }

    void theTimerRaisesTicks() {
        Edit(IDC_PERIOD)->setText(QStringLiteral("0"));  // the shortest interval the timer has
        Button(IDC_SET)->click();
        QTRY_VERIFY(links_->flags.tickPending);
    }

    void aStatusNoticeReachesTheStatusLineOnTheDialogThread() {
        Edit(IDC_SCAN_RANGE)->setText(QStringLiteral("250"));
        std::thread worker(
            [this] { links_->status.Publish(LinkState::Connected, "Connected with FS!"); });
        worker.join();
        QTRY_COMPARE(Edit(IDC_STATUS)->text(), QStringLiteral("Connected with FS!"));
        // What the pilot is typing stays in its box until "Set!" saves it.
        QCOMPARE(Edit(IDC_SCAN_RANGE)->text(), QStringLiteral("250"));
    }

    // Enter in a box, the main keypad's or the number pad's, applies as "Set!" does and never
    // closes: only closing the window ends the program.
    void enterInEveryBoxAppliesAsSetAndKeepsTheDialogOpen() {
        bool keypad = false;
        for (const TypedNumber& entry : kTypedNumbers) {
            QLineEdit* box = Edit(entry.box);
            box->setFocus();
            box->setText(QString::fromUtf8(entry.text));
            keypad = !keypad;
            QTest::keyClick(box, keypad ? Qt::Key_Enter : Qt::Key_Return,
                            keypad ? Qt::KeypadModifier : Qt::NoModifier);
            QVERIFY2(dialog_->isVisible(), entry.text);
            QCOMPARE(links_->settings.*entry.field, entry.value);
            QVERIFY(dialog_->Controller().HasWorker());
        }
        QLineEdit* address = dialog_->Panel().WebAddress();
        address->setFocus();
        address->setText(QStringLiteral("8475"));
        Edit(IDC_PERIOD)->setText(QStringLiteral("9"));
        QTest::keyClick(address, Qt::Key_Return);
        QVERIFY(dialog_->isVisible());
        QCOMPARE(static_cast<int>(links_->settings.periodSec), 9);
        QTRY_COMPARE(links_->fsuipcStarts.load() > 0, true);
    }

    void enterWithARefusedBoxSaysWhyAndSelectsTheBox() {
        QLineEdit* suppress = Edit(IDC_SUPPRESS_BELOW);
        suppress->setFocus();
        suppress->setText(QStringLiteral("70000"));
        SeenBox seen;
        AnswerNextModal(seen);
        QTest::keyClick(suppress, Qt::Key_Return);
        QCOMPARE(seen.text, QStringLiteral("Enter an integer between 0 and 60000."));
        QCOMPARE(seen.title, QStringLiteral("Lumeridan"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QVERIFY(dialog_->isVisible());
        QCOMPARE(dialog_->focusWidget(), suppress);
        QCOMPARE(suppress->selectedText(), QStringLiteral("70000"));
        QVERIFY(!dialog_->Controller().HasWorker());
    }

    // A new "Set!" may be a new link: the old link's last line does not stay as if it were its.
    void setClearsTheLastLine() {
        dialog_->Panel().AddLine(QTime::currentTime(), QStringLiteral("Nearest City : Old"));
        Button(IDC_SET)->click();
        QVERIFY(dialog_->Panel().LastLine()->text().isEmpty());
        QCOMPARE(dialog_->Panel().History()->rowCount(), 1);  // the history keeps it
    }

    void enterOnSetPressesSetAndKeepsTheDialogOpen() {
        dialog_->Control(IDC_SET)->setFocus();
        QTest::keyClick(dialog_->Control(IDC_SET), Qt::Key_Return);
        QVERIFY(dialog_->isVisible());
        QVERIFY(dialog_->Controller().HasWorker());
    }

    void escapeAndTheCloseBoxCancelWithoutValidation() {
        Edit(IDC_SCAN_RANGE)->setText(QStringLiteral("abc"));
        QTest::keyClick(Edit(IDC_SCAN_RANGE), Qt::Key_Escape);
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));

        cleanup();
        init();
        Edit(IDC_SCAN_RANGE)->setText(QStringLiteral("abc"));
        QVERIFY(dialog_->close());
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));
    }

    void closingStopsTheWorkerForGood() {
        Button(IDC_SET)->click();
        QTRY_COMPARE(links_->fsuipcStarts.load(), 1);
        dialog_->reject();
        QVERIFY(!dialog_->Controller().HasWorker());
        QCOMPARE(dialog_->Controller().TimerId(), -1);
    }

    void theAboutBoxOpensFromTheBottomLink() {
        QLabel* about = nullptr;
        for (QLabel* label : dialog_->findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("About Lumeridan"))) {
                about = label;
            }
        }
        QVERIFY(about);
        SeenBox seen;
        AnswerNextModal(seen);
        emit about->linkActivated(QStringLiteral("about"));
        QCOMPARE(seen.title, QStringLiteral("About Lumeridan"));
        QCOMPARE(seen.className, QStringLiteral("lumeridan::qt::CAboutDlg"));
        QVERIFY(seen.text.contains(QStringLiteral("Lumeridan, Version 1.0|")));
    }

    void theAboutBoxIsAlsoInTheWindowsContextMenu() {
        QStringList items;
        SeenBox about;
        AnswerNextModal(about);
        auto* poll = new QTimer;
        connect(poll, &QTimer::timeout, poll, [poll, &items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                return;
            }
            for (QAction* action : menu->actions()) {
                items.append(action->text());
            }
            menu->close();
            menu->actions().first()->trigger();
            poll->deleteLater();
        });
        poll->start(5);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                dialog_->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(dialog_.get(), &event);
        QCOMPARE(items, QStringList{QStringLiteral("&About Lumeridan...")});
        QCOMPARE(about.title, QStringLiteral("About Lumeridan"));
    }

    void theDataFilePromptTellsThenOffersAnOpenDialog() {
        SeenBox notice;
        SeenBox chooser;
        AnswerNextModal(notice);
        QTimer::singleShot(0, [&chooser] { AnswerNextModal(chooser, false); });
        const std::optional<std::string> chosen = dialog_->AskForDataFile("Lumeridan_Cities.csv");
        QCOMPARE(notice.text, QStringLiteral("Cannot open data file!"));
        QCOMPARE(chooser.className, QStringLiteral("QFileDialog"));
        QVERIFY(!chosen.has_value());
    }

    // The program's own workers over the replay substitute and a module that is not there: the
    // status line follows each of them, and closing the dialog ends the last one.
    void theProcessLinksHandOverAndEndWithTheDialog() {
        QTemporaryDir noModule;
        qputenv("LUMERIDAN_FSUIPC_DIR", noModule.path().toLocal8Bit());
        LumeridanProcess process;
        process.SetDataDirectory(LUMERIDAN_DATA_DIR);
        process.SetEndpoint(*FindLinkRow(LinkMode::SimConnect),
                            LUMERIDAN_DATA_DIR "/tracks/EGLL_LFPG.csv");
        CLumeridanDlg dialog(process.Services(), process.Status());
        process.UsePrompt(dialog.Controller().Prompt());
        auto* status = qobject_cast<QLineEdit*>(dialog.Control(IDC_STATUS));
        auto click = [&dialog](ControlId id) {
            qobject_cast<QAbstractButton*>(dialog.Control(id))->click();
        };

        click(IDC_LINK_SIMCONNECT);
        // Samples at once, from the runway on, and with them the radar.
        dialog.SetControlText(IDC_PERIOD, "0");
        dialog.SetControlText(IDC_SUPPRESS_BELOW, "0");
        click(IDC_SET);
        QTRY_COMPARE(status->text(), QStringLiteral("Connected with FSX!"));
        QTRY_VERIFY_WITH_TIMEOUT(process.Radar().Latest() != nullptr, 20000);
        click(IDC_LINK_FSUIPC);
        click(IDC_SET);
        QTRY_COMPARE(status->text(), QStringLiteral("Waiting for connection with FS..."));
        // The new link has seen nothing yet: the old one's picture is gone.
        QVERIFY(process.Radar().Latest() == nullptr);
        dialog.reject();
        QVERIFY(!dialog.Controller().HasWorker());
    }

    void theRadarShowsEachNewSnapshotOfTheFeed() {
        RadarFeed feed;
        dialog_->ShowRadarOf(feed);
        QCOMPARE(dialog_->Radar().Shown(), nullptr);
        auto snapshot = std::make_shared<RadarSnapshot>();
        snapshot->scanRangeNm = 50;
        snapshot->frontOnly = true;
        PoiRecord mast{"Mast", 1, 0.0, 0.0, "Region"};
        snapshot->landmarks.push_back({LandmarkFamily::Other, mast, {90, 3, 25}, false});
        feed.Publish(snapshot);
        QTRY_COMPARE(dialog_->Radar().Shown(), snapshot.get());

        RadarPanel& panel = dialog_->Radar();
        const QImage image = panel.grab().toImage();
        const int side = std::min(panel.width(), panel.height());
        const RadarPoint at = PlaceOnDial(side, {90, 3, 25}, 50);
        const QRgb pixel = image.pixel(static_cast<int>(at.x) + (panel.width() - side) / 2,
                                       static_cast<int>(at.y) + (panel.height() - side) / 2);
        QCOMPARE(QColor(pixel), QColor(RadarPalette::kOther.red, RadarPalette::kOther.green,
                                       RadarPalette::kOther.blue));
    }

    void theRadarTakesWhatTheSizingBorderGivesAndTheSettingsKeepTheirPlace() {
        QWidget* set = dialog_->Control(IDC_SET);
        QWidget* status = dialog_->Control(IDC_STATUS);
        const QRect setPlace = set->geometry();
        const QRect statusPlace = status->geometry();
        RadarPanel& radar = dialog_->Radar();
        QVERIFY(radar.width() > 100 && radar.height() > 100);
        QVERIFY(radar.geometry().left() >= statusPlace.right());

        dialog_->resize(dialog_->width() + 200, dialog_->height() + 100);
        QTRY_COMPARE(radar.width() > 300, true);
        QCOMPARE(set->geometry(), setPlace);
        QCOMPARE(status->geometry(), statusPlace);
        QVERIFY(dialog_->rect().contains(radar.geometry()));

        dialog_->resize(10, 10);  // as small as it goes
        for (QWidget* control : {set, status}) {
            QVERIFY(dialog_->rect().contains(control->geometry()));
            QVERIFY(control->isVisible());
        }
        QVERIFY(!radar.geometry().intersects(statusPlace));
    }

    void everyLabelShowsItsWholeTextWithoutCoveringAnotherControl() {
        const QList<QWidget*> others = dialog_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QLabel* label : dialog_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            for (QWidget* other : others) {
                if (other == label || qobject_cast<QGroupBox*>(other) || !other->isVisible()) {
                    continue;
                }
                QVERIFY2(
                    !label->geometry().intersects(other->geometry()),
                    qPrintable(label->text() + QStringLiteral(" covers ") + other->objectName()));
            }
        }
    }

    void theAboutBoxOpensCentredOnTheDialogWithItsWholeText() {
        SeenBox about;
        AnswerNextModal(about);
        dialog_->ShowAboutBox();
        QVERIFY(about.textsFit);
        const QPoint offset = about.geometry.center() - dialog_->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void aRefusalLeavesNoButtonFramedAsTheDefault() {
        QLineEdit* range = Edit(IDC_SCAN_RANGE);
        range->setText(QStringLiteral("abc"));
        SeenBox seen;
        AnswerNextModal(seen);
        QTest::mouseClick(dialog_->Control(IDC_SET), Qt::LeftButton);
        QVERIFY(!seen.text.isEmpty());
        QCOMPARE(dialog_->focusWidget(), range);
        for (QPushButton* button : dialog_->findChildren<QPushButton*>()) {
            QVERIFY(!button->isDefault());
        }
    }

    void aPictureOfTheDialog() {
        const QPixmap picture = dialog_->grab();
        QVERIFY(!picture.isNull());
        const QByteArray path = qgetenv("LUMERIDAN_SCREENSHOT");
        if (!path.isEmpty()) {
            QVERIFY(picture.save(QString::fromLocal8Bit(path)));
        }
    }
};

int main(int argc, char** argv) {
    commaLocaleInUse = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
    std::setlocale(LC_ALL, "C");
    if (commaLocaleInUse) {
        qputenv("LC_ALL", kCommaLocale);
    }
    CLumeridanApp app(argc, argv);
    LumeridanDlgTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LumeridanDlgTest.moc"
