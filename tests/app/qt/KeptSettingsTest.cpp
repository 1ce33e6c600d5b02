#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/process/LumeridanProcess.h"
#include "app/qt/KeptSettings.h"
#include "app/qt/LumeridanDlg.h"
#include "app/qt/RadarPanel.h"
#include "tests/app/qt/SilentVoice.h"

namespace lumeridan::qt {

// Every test keeps its settings in a file of its own, never in the user's.
class KeptSettingsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir directory_;

    QString File() const { return directory_.filePath(QStringLiteral("Lumeridan.conf")); }
    std::unique_ptr<QSettings> Store() const {
        return std::make_unique<QSettings>(File(), QSettings::IniFormat);
    }
    static QLineEdit* Edit(CLumeridanDlg& dialog, ControlId id) {
        return qobject_cast<QLineEdit*>(dialog.Control(id));
    }
    static QAbstractButton* Button(CLumeridanDlg& dialog, ControlId id) {
        return qobject_cast<QAbstractButton*>(dialog.Control(id));
    }
    static std::unique_ptr<CLumeridanDlg> Open(LumeridanProcess& process, QSettings& store) {
        return std::make_unique<CLumeridanDlg>(process.Services(), process.Status(),
                                               std::make_unique<SilentVoice>(), &store);
    }
    static void Press(CLumeridanDlg& dialog, ControlId id) {
        qobject_cast<QPushButton*>(dialog.Control(id))->click();
    }

  private slots:
    void init() { QFile::remove(File()); }

    // Offscreen, as under Wayland, no program holds a key of its own: the choice is greyed out,
    // a kept shortcut says why it does nothing and stays kept for a desktop that gives one.
    void whereTheDesktopGivesNoShortcutTheChoiceIsGreyedOutAndKept() {
        LumeridanProcess process;
        auto store = Store();
        store->setValue(QStringLiteral("askShortcut"), QStringLiteral("Ctrl+Shift+F9"));
        {
            auto dialog = Open(process, *store);
            QVERIFY(!dialog->Panel().AskShortcut()->isEnabled());
            QVERIFY(!dialog->Panel().ClearShortcutButton()->isEnabled());
            QTRY_COMPARE(dialog->Panel().NoticeLine()->text(),
                         QStringLiteral("A global shortcut is not available under offscreen"));
            dialog->reject();
        }
        QCOMPARE(store->value(QStringLiteral("askShortcut")).toString(),
                 QStringLiteral("Ctrl+Shift+F9"));
    }

    void theFirstStartShowsTheDefaults() {
        LumeridanProcess process;
        auto store = Store();
        auto dialog = Open(process, *store);
        QCOMPARE(Edit(*dialog, IDC_SCAN_RANGE)->text(), QStringLiteral("100"));
        QCOMPARE(Edit(*dialog, IDC_PERIOD)->text(), QStringLiteral("120"));
        QVERIFY(Button(*dialog, IDC_LINK_FSUIPC)->isChecked());
        QVERIFY(Button(*dialog, IDC_FRONT_ONLY)->isChecked());
        QVERIFY(dialog->Panel().SimulatorBox()->isChecked());
        QVERIFY(!dialog->Panel().SpeakBox()->isChecked());
        dialog.reset();
        QVERIFY(!QFile::exists(File()));  // nothing was accepted or closed
    }

    void anAcceptedSetAndTheClosedDialogAreThereNextTime() {
        const QPoint placed =
            QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(30, 40);
        {
            LumeridanProcess process;
            auto store = Store();
            auto dialog = Open(process, *store);
            Edit(*dialog, IDC_SCAN_RANGE)->setText(QStringLiteral("250"));
            Edit(*dialog, IDC_DISPLAY_TIME)->setText(QStringLiteral("5"));
            Button(*dialog, IDC_LINK_FLIGHTGEAR)->setChecked(true);
            Button(*dialog, IDC_FRONT_AND_BACK)->setChecked(true);
            Button(*dialog, IDC_MOUNTAIN_NEAREST)->setChecked(false);
            Press(*dialog, IDC_SET);
            QCOMPARE(ReadKeptSettings(*Store()).dialog.scanRangeNm, 250);

            // Typed but never set: not kept.
            Edit(*dialog, IDC_PERIOD)->setText(QStringLiteral("77"));
            dialog->Panel().SimulatorBox()->setChecked(false);
            dialog->Panel().SpeakBox()->setChecked(true);
            QVERIFY(!dialog->Panel().IdentBox()->isChecked());
            dialog->Panel().IdentBox()->setChecked(true);
            QVERIFY(process.Flags().askWithIdent);
            dialog->Panel().PlaceButton()->setChecked(true);
            dialog->Overlay().move(placed);
            dialog->Panel().PlaceButton()->setChecked(false);
            dialog->reject();
        }
        LumeridanProcess process;
        auto store = Store();
        auto dialog = Open(process, *store);
        QCOMPARE(Edit(*dialog, IDC_SCAN_RANGE)->text(), QStringLiteral("250"));
        QCOMPARE(Edit(*dialog, IDC_DISPLAY_TIME)->text(), QStringLiteral("5"));
        QCOMPARE(Edit(*dialog, IDC_PERIOD)->text(), QStringLiteral("120"));
        QVERIFY(Button(*dialog, IDC_LINK_FLIGHTGEAR)->isChecked());
        QVERIFY(!Button(*dialog, IDC_LINK_FSUIPC)->isChecked());
        QVERIFY(Button(*dialog, IDC_FRONT_AND_BACK)->isChecked());
        QVERIFY(!Button(*dialog, IDC_MOUNTAIN_NEAREST)->isChecked());
        QVERIFY(Button(*dialog, IDC_MOUNTAIN_HIGHEST)->isChecked());
        QVERIFY(!dialog->Panel().SimulatorBox()->isChecked());
        QVERIFY(!process.Flags().simulatorText);
        QVERIFY(dialog->Panel().SpeakBox()->isChecked());
        QVERIFY(dialog->Outputs().Enabled(OutputTable::Row::Speech));
        QVERIFY(dialog->Panel().IdentBox()->isChecked());
        QVERIFY(process.Flags().askWithIdent);
        QCOMPARE(dialog->Overlay().pos(), placed);
    }

    // The language and units are chosen in the Output group and kept like the other settings.
    void theChosenWordingIsKeptAndShownNextTime() {
        {
            LumeridanProcess process;
            auto store = Store();
            auto dialog = Open(process, *store);
            auto* language = qobject_cast<QComboBox*>(dialog->Control(IDC_LANGUAGE));
            auto* distance = qobject_cast<QComboBox*>(dialog->Control(IDC_DISTANCE_UNIT));
            auto* height = qobject_cast<QComboBox*>(dialog->Control(IDC_HEIGHT_UNIT));
            QVERIFY(language && distance && height);
            QCOMPARE(language->currentText(), QStringLiteral("English"));
            QCOMPARE(language->count(), 7);
            QCOMPARE(distance->currentText(), QStringLiteral("NM"));
            QCOMPARE(height->currentText(), QStringLiteral("m"));
            language->setCurrentText(QStringLiteral("Deutsch"));
            distance->setCurrentText(QStringLiteral("km"));
            height->setCurrentText(QStringLiteral("ft"));
            Press(*dialog, IDC_SET);
            QVERIFY((ReadKeptSettings(*store).dialog.wording ==
                     Wording{Language::German, DistanceUnit::Kilometres, HeightUnit::Feet}));
            dialog->reject();
        }
        auto store = Store();
        QCOMPARE(store->value(QStringLiteral("language")).toString(), QStringLiteral("de"));
        LumeridanProcess process;
        auto dialog = Open(process, *store);
        QCOMPARE(qobject_cast<QComboBox*>(dialog->Control(IDC_LANGUAGE))->currentText(),
                 QStringLiteral("Deutsch"));
        QCOMPARE(qobject_cast<QComboBox*>(dialog->Control(IDC_HEIGHT_UNIT))->currentText(),
                 QStringLiteral("ft"));
    }

    // The joystick button: "None" at first; learning says so and can be cancelled; the kept
    // choice shows next time, and clearing it is kept too.
    void theAskButtonIsShownLearnedAndClearedAndKept() {
        {
            LumeridanProcess process;
            auto store = Store();
            auto dialog = Open(process, *store);
            OutputPanel& panel = dialog->Panel();
            QCOMPARE(panel.AskButtonName()->text(), QStringLiteral("None"));
            panel.LearnButton()->click();
            QCOMPARE(panel.AskButtonName()->text(), QStringLiteral("Press a button..."));
            QCOMPARE(panel.LearnButton()->text(), QStringLiteral("Cancel"));
            panel.LearnButton()->click();
            QCOMPARE(panel.AskButtonName()->text(), QStringLiteral("None"));
            QCOMPARE(panel.LearnButton()->text(), QStringLiteral("Learn"));
            dialog->reject();
        }
        QVERIFY(!ReadKeptSettings(*Store()).askButton);
        {
            auto store = Store();
            store->setValue(QStringLiteral("askButton"), QStringLiteral("Yoke button 2"));
        }
        {
            LumeridanProcess process;
            auto store = Store();
            auto dialog = Open(process, *store);
            QCOMPARE(dialog->Panel().AskButtonName()->text(), QStringLiteral("Yoke button 2"));
            dialog->Panel().LearnButton()->click();
            dialog->Panel().ClearButton()->click();
            QCOMPARE(dialog->Panel().AskButtonName()->text(), QStringLiteral("None"));
            QCOMPARE(dialog->Panel().LearnButton()->text(), QStringLiteral("Learn"));
            dialog->reject();
        }
        QVERIFY(!ReadKeptSettings(*Store()).askButton);
    }

    void aDamagedFileOpensWithTheDefaultsForWhatIsDamaged() {
        QFile file(File());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "[General]\nscanRangeNm=900\nsuppressBelowFt=-4\nperiodSec=sixty\n"
            "displaySec=1,2,3\nlink=7\nkindMask=@Variant(\\0\\0)\nfrontOnly=0\n"
            "speak=1\noverlayX=-99999\noverlayY=-99999\n\x01\x02[[=\xff\n");
        file.close();
        LumeridanProcess process;
        auto store = Store();
        auto dialog = Open(process, *store);
        QCOMPARE(Edit(*dialog, IDC_SCAN_RANGE)->text(), QStringLiteral("100"));
        QCOMPARE(Edit(*dialog, IDC_SUPPRESS_BELOW)->text(), QStringLiteral("10000"));
        QCOMPARE(Edit(*dialog, IDC_PERIOD)->text(), QStringLiteral("120"));
        QCOMPARE(Edit(*dialog, IDC_DISPLAY_TIME)->text(), QStringLiteral("10"));
        QVERIFY(Button(*dialog, IDC_LINK_FSUIPC)->isChecked());
        QVERIFY(Button(*dialog, IDC_CITY_LARGEST)->isChecked());
        QVERIFY(Button(*dialog, IDC_OTHERS_NEAREST)->isChecked());
        // What survived the damage is still taken.
        QVERIFY(Button(*dialog, IDC_FRONT_AND_BACK)->isChecked());
        QVERIFY(dialog->Panel().SpeakBox()->isChecked());
        // A place on no screen leaves the overlay where it puts itself.
        QVERIFY(QGuiApplication::screenAt(dialog->Overlay().pos()) != nullptr);
    }

    void aClearedStoreStartsAfreshAsResetDoes() {
        {
            LumeridanProcess process;
            auto store = Store();
            auto dialog = Open(process, *store);
            Edit(*dialog, IDC_SCAN_RANGE)->setText(QStringLiteral("42"));
            Press(*dialog, IDC_SET);
            dialog->reject();
        }
        auto store = Store();
        QCOMPARE(ReadKeptSettings(*store).dialog.scanRangeNm, 42);
        store->clear();  // what --reset-settings does to the user's store
        store->sync();
        LumeridanProcess process;
        auto dialog = Open(process, *store);
        QCOMPARE(Edit(*dialog, IDC_SCAN_RANGE)->text(), QStringLiteral("100"));
    }

    // The test's screen is 1024x768, smaller than the dialog's natural size.
    void theDialogFitsTheScreenAndOpensWhereItWasLeftWithinIt() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(1024, 768));
        {
            LumeridanProcess process;
            auto store = Store();
            auto dialog = Open(process, *store);
            dialog->show();
            QVERIFY(screen.contains(dialog->frameGeometry()));
            const QRect radar = dialog->Radar().geometry();
            QVERIFY(dialog->rect().contains(radar));
            QVERIFY(std::min(radar.width(), radar.height()) > 300);
            const QWidget* history = dialog->Panel().History();
            QVERIFY(dialog->rect().contains(
                QRect(history->mapTo(dialog.get(), QPoint(0, 0)), history->size())));
            dialog->setGeometry(40, 30, 800, 700);
            dialog->reject();
        }
        struct Case {
            const char* kept;
            QRect expected;  // empty: anywhere within the screen, frame and all
        };
        const Case cases[] = {
            {"", {40, 30, 800, 700}},
            // A second monitor to the left that has gone: centred here with its size.
            {"dialogX=-1500\ndialogY=30\ndialogWidth=800\ndialogHeight=700", {112, 34, 800, 700}},
            // Larger than this screen: cut to it.
            {"dialogX=0\ndialogY=0\ndialogWidth=1900\ndialogHeight=1000", {}},
        };
        for (const Case& entry : cases) {
            if (*entry.kept != '\0') {
                QFile file(File());
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QByteArray("[General]\n") + entry.kept + "\n");
            }
            LumeridanProcess process;
            auto store = Store();
            auto dialog = Open(process, *store);
            dialog->show();
            QVERIFY(screen.contains(dialog->frameGeometry()));
            if (!entry.expected.isEmpty()) {
                QCOMPARE(dialog->geometry(), entry.expected);
            } else {
                QVERIFY(dialog->width() > 1000);
            }
        }
    }

    // A directory where the file should be: the pilot is told once, on the status line.
    void settingsThatCannotBeKeptAreToldOnce() {
        QVERIFY(QDir().mkpath(File()));
        LumeridanProcess process;
        auto store = Store();
        auto dialog = Open(process, *store);
        Press(*dialog, IDC_SET);
        const QString told = QStringLiteral("Settings cannot be kept in %1").arg(File());
        QCOMPARE(QString::fromStdString(dialog->ControlText(IDC_STATUS)), told);
        dialog->SetControlText(IDC_STATUS, "");
        Press(*dialog, IDC_SET);
        QCOMPARE(QString::fromStdString(dialog->ControlText(IDC_STATUS)), QString());
        dialog->reject();
        QVERIFY(QDir().rmdir(File()));
    }

    // A stop while the data-file box is open closes the box, asks for no file and ends the
    // dialog; the box names the file and why it cannot be opened.
    void aStopClosesTheDataFileBoxAndTheDialog() {
        LumeridanProcess process;
        auto store = Store();
        auto dialog = Open(process, *store);
        dialog->show();
        const std::string missing = directory_.filePath(QStringLiteral("gone.csv")).toStdString();
        QString informative;
        QTimer::singleShot(0, dialog.get(), [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                informative = box->informativeText();
            }
            dialog->Stop();
        });
        QCOMPARE(dialog->AskForDataFile(missing), std::nullopt);
        QCOMPARE(informative,
                 QString::fromStdString(missing) + QStringLiteral(": No such file or directory"));
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

}  // namespace lumeridan::qt

QTEST_MAIN(lumeridan::qt::KeptSettingsTest)

#include "KeptSettingsTest.moc"
