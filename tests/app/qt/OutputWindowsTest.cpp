#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/process/LumeridanProcess.h"
#include "app/qt/LumeridanApp.h"
#include "app/qt/LumeridanDlg.h"
#include "core/Announcer.h"
#include "tests/app/speech/FakeSpeechDaemon.h"
#include "tools/data/log/FlightLogExport.h"

namespace lumeridan::qt {

namespace {

Announcement Line(const std::string& text, std::int32_t displaySec = 10) {
    Announcement announcement;
    announcement.kind = PoiKind::LargestCity;
    announcement.text = text;
    announcement.displaySec = displaySec;
    announcement.clock = 9;
    announcement.distanceNm = 37;
    announcement.landmark = {"Southend-on-Sea", 295310, 51.5, 0.7, "England, United Kingdom"};
    return announcement;
}

const std::string kSouthend =
    "Largest City : [9 o'clock, 37 NM] Southend-on-Sea (England, United Kingdom) - 295310 people";

// A voice the test can hear, or one that is missing.
class FakeVoice final : public SpeechService {
  public:
    FakeVoice(bool present, std::mutex& mutex, std::vector<std::string>& heard)
        : present_(present), mutex_(mutex), heard_(heard) {}
    bool Open() override { return present_; }
    void Speak(const std::string& text) override {
        std::lock_guard lock(mutex_);
        heard_.push_back(text);
    }

  private:
    bool present_;
    std::mutex& mutex_;
    std::vector<std::string>& heard_;
};

// Saves a grab for the documentation when LUMERIDAN_SCREENSHOT_DIR names a directory.
void KeepForDocs(const QPixmap& grab, const char* name) {
    const QByteArray directory = qgetenv("LUMERIDAN_SCREENSHOT_DIR");
    if (!directory.isEmpty()) {
        grab.save(QDir(QString::fromLocal8Bit(directory)).filePath(QString::fromUtf8(name)));
    }
}

}  // namespace

class OutputWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void theHistoryTakesLinesFromAnyThreadAndCopiesWholeRows() {
        OutputPanel panel;
        std::thread worker([&panel] {
            panel.Announce(Line("first line"));
            panel.Announce(Line("second line"));
        });
        worker.join();
        QTRY_COMPARE(panel.History()->rowCount(), 2);
        QCOMPARE(panel.LastLine()->text(), QStringLiteral("second line"));
        QCOMPARE(panel.History()->item(1, 1)->text(), QStringLiteral("second line"));
        QVERIFY(QTime::fromString(panel.History()->item(0, 0)->text(), QStringLiteral("HH:mm:ss"))
                    .isValid());

        panel.History()->selectAll();
        const QString time0 = panel.History()->item(0, 0)->text();
        const QString time1 = panel.History()->item(1, 0)->text();
        const QString expected = time0 + "\tfirst line\n" + time1 + "\tsecond line\n";
        QCOMPARE(panel.SelectedText(), expected);
        QTest::keySequence(panel.History(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void theOverlayFloatsClickThroughAndKeepsEachLineForItsDisplayTime() {
        OverlayWindow overlay;
        const Qt::WindowFlags flags = overlay.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTransparentForInput));
        QVERIFY(!overlay.isVisible());

        overlay.Announce(Line(kSouthend, 10));
        QTRY_COMPARE(overlay.Line(), QString::fromStdString(kSouthend));
        QVERIFY(overlay.isVisible());
        QCOMPARE(overlay.ShownForMs(), 10000);
        const QImage grab = overlay.grab().toImage();
        const QRgb middle = grab.pixel(grab.width() / 4, 4);
        QVERIFY2(qAlpha(middle) > 0 && qAlpha(middle) < 255, "the overlay is semi-transparent");
        KeepForDocs(overlay.grab(), "overlay.png");

        overlay.ShowLine(QStringLiteral("kept until the next"), 0);
        QCOMPARE(overlay.ShownForMs(), 0);
        QVERIFY(overlay.isVisible());
        overlay.ShowLine({}, 0);
        QVERIFY(!overlay.isVisible());
    }

    void whilePlacedTheOverlayTakesTheMouseAndGivesItBackAfterwards() {
        OverlayWindow overlay;
        overlay.SetPlacing(true);
        QVERIFY(overlay.isVisible());
        QVERIFY(!overlay.windowFlags().testFlag(Qt::WindowTransparentForInput));
        overlay.SetPlacing(false);
        QVERIFY(overlay.windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(!overlay.isVisible());
    }

    void theOutputSwitchesTurnEachOutputOnItsOwn() {
        LumeridanProcess process;
        std::mutex mutex;
        std::vector<std::string> heard;
        CLumeridanDlg dialog(process.Services(), process.Status(),
                             std::make_unique<FakeVoice>(true, mutex, heard));
        OutputPanel& panel = dialog.Panel();
        QVERIFY(panel.SimulatorBox()->isChecked());
        QVERIFY(!panel.SpeakBox()->isChecked());
        QVERIFY(!panel.OverlayBox()->isChecked());

        panel.SimulatorBox()->setChecked(false);
        QVERIFY(!process.Flags().simulatorText);
        panel.SpeakBox()->setChecked(true);
        panel.OverlayBox()->setChecked(true);
        dialog.Outputs().Announce(Line(kSouthend));
        QTRY_COMPARE(dialog.Overlay().Line(), QString::fromStdString(kSouthend));
        QTRY_VERIFY([&] {
            std::lock_guard lock(mutex);
            return heard == std::vector<std::string>{SpokenForm(Line(kSouthend))};
        }());
        QCOMPARE(panel.History()->rowCount(), 1);

        panel.OverlayBox()->setChecked(false);
        QVERIFY(!dialog.Overlay().isVisible());
        panel.SimulatorBox()->setChecked(true);
        QVERIFY(process.Flags().simulatorText);
    }

    void theHistoryShowsTheLinesTheFlightLogKeeps() {
        QTemporaryDir data;
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        LumeridanProcess process;
        std::mutex mutex;
        std::vector<std::string> heard;
        CLumeridanDlg dialog(process.Services(), process.Status(),
                             std::make_unique<FakeVoice>(true, mutex, heard));
        qputenv("XDG_DATA_HOME", previous);
        QVERIFY(dialog.Panel().FlightLogBox()->isChecked());
        dialog.Outputs().Announce(Line(kSouthend));
        dialog.Outputs().Announce(Line("Nearest City : [11 o'clock, 0 NM] \"Feltham\", UK"));
        dialog.Panel().FlightLogBox()->setChecked(false);
        dialog.Outputs().Announce(Line("not kept"));
        QTRY_COMPARE(dialog.Panel().History()->rowCount(), 3);

        const QStringList flights =
            QDir(data.filePath(QStringLiteral("lumeridan/flights"))).entryList(QDir::Files);
        QCOMPARE(flights.size(), 1);
        std::ifstream in(
            data.filePath(QStringLiteral("lumeridan/flights/") + flights[0]).toStdString(),
            std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const FlightLogReading kept = ReadFlightLog(text.str());
        QVERIFY(!kept.error);
        QCOMPARE(kept.lines.size(), std::size_t{2});
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(dialog.Panel().History()->item(row, 1)->text(),
                     QString::fromStdString(kept.lines[static_cast<std::size_t>(row)].line));
        }
    }

    void theWebPageServesAtItsAddressOrSaysWhyNot() {
        LumeridanProcess process;
        std::mutex mutex;
        std::vector<std::string> heard;
        CLumeridanDlg dialog(process.Services(), process.Status(),
                             std::make_unique<FakeVoice>(true, mutex, heard));
        OutputPanel& panel = dialog.Panel();
        panel.WebAddress()->setText(QStringLiteral("127.0.0.1:port"));
        panel.WebPageBox()->setChecked(true);
        QVERIFY(!panel.WebPageBox()->isChecked());
        QVERIFY(panel.WebLink()->text().isEmpty());
        // The whole reason, on the notice line, wrapped within the panel rather than cut.
        QTRY_VERIFY(panel.NoticeLine()->text().startsWith(
            QStringLiteral("Cannot open the web page on 127.0.0.1:port: port ")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLabel* notice = panel.NoticeLine();
        QVERIFY(notice->isVisible());
        QVERIFY(notice->width() <= panel.width());
        QVERIFY(notice->height() >= notice->heightForWidth(notice->width()));

        std::string error;
        std::uint16_t port = WebPage::Open({"127.0.0.1", 0}, {}, error)->Port();  // then free
        const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
        panel.WebAddress()->setText(address);
        panel.WebPageBox()->setChecked(true);
        QVERIFY(panel.WebPageBox()->isChecked());
        QVERIFY(!panel.WebAddress()->isEnabled());
        QVERIFY(panel.WebLink()->text().contains(QStringLiteral("http://%1/").arg(address)));
        QTRY_COMPARE(panel.NoticeLine()->text(),
                     QStringLiteral("Web page: http://%1/").arg(address));
        dialog.Outputs().Announce(Line(kSouthend));  // handed over while served

        panel.WebPageBox()->setChecked(false);
        QVERIFY(panel.WebLink()->text().isEmpty());
        QVERIFY(panel.WebAddress()->isEnabled());
    }

    void aMissingVoiceIsNotedInTheHistoryAndTheLinkStatusStays() {
        LumeridanProcess process;
        std::mutex mutex;
        std::vector<std::string> heard;
        CLumeridanDlg dialog(process.Services(), process.Status(),
                             std::make_unique<FakeVoice>(false, mutex, heard));
        auto* status = qobject_cast<QLineEdit*>(dialog.Control(IDC_STATUS));
        status->setText(QStringLiteral("Connected with FS!"));
        dialog.Panel().SpeakBox()->setChecked(true);
        dialog.Outputs().Announce(Line(kSouthend));
        QTableWidget* history = dialog.Panel().History();
        QTRY_COMPARE(history->rowCount(), 2);
        QStringList lines;
        for (int row = 0; row < history->rowCount(); ++row) {
            lines << history->item(row, 1)->text();
        }
        QVERIFY(lines.contains(QStringLiteral("Speech unavailable")));
        // Still readable once the history has scrolled on: the notice line keeps it.
        QCOMPARE(dialog.Panel().NoticeLine()->text(), QStringLiteral("Speech unavailable"));
        QCOMPARE(dialog.Panel().LastLine()->text(), QString::fromStdString(kSouthend));
        QCOMPARE(status->text(), QStringLiteral("Connected with FS!"));
    }

    // A data file that holds no landmark would silence its kind without a word: the history says
    // which file was read, as the console does, and the status line keeps the link's state.
    void theDataSearchTellsTheHistoryOfAFileWithoutLandmarks() {
        QTemporaryDir data;
        const std::string directory = QFile::encodeName(data.path()).toStdString();
        const char* files[] = {"Lumeridan_Cities.csv", "Lumeridan_Mountains.csv",
                               "Lumeridan_Others.csv"};
        for (const char* file : files) {
            std::ofstream(directory + "/" + file) << "# nothing yet\n";
        }
        std::ofstream(directory + "/track.csv") << "51.47,-0.46,30000,140\n";
        LumeridanProcess process;
        process.SetDataDirectory(directory);
        process.SetEndpoint(*FindLinkRow(LinkMode::SimConnect), directory + "/track.csv");
        std::mutex mutex;
        std::vector<std::string> heard;
        CLumeridanDlg dialog(process.Services(), process.Status(),
                             std::make_unique<FakeVoice>(true, mutex, heard));
        ConnectDialog(process, dialog);
        dialog.SetChecked(IDC_LINK_SIMCONNECT, true);
        dialog.SetControlText(IDC_PERIOD, "0");  // the first sample at once
        dialog.Controller().OnSetClicked();

        QTableWidget* history = dialog.Panel().History();
        QTRY_COMPARE(history->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const std::string path = directory + "/" + files[row];
            QCOMPARE(history->item(row, 1)->text(),
                     QString::fromStdString(std::string(files[row]) + ": reading " + path +
                                            " (it holds no landmark)"));
        }
        QVERIFY(dialog.Panel().LastLine()->text().isEmpty());
        QCOMPARE(dialog.ControlText(IDC_STATUS).find("Lumeridan_"), std::string::npos);
    }

    // The dialog closed by a stop (SIGTERM) while the platform's voice waits for a daemon that
    // never says the line is done: it goes at once, so the process can end.
    void aStopDoesNotWaitForTheVoice() {
        FakeDaemon daemon(FakeDaemon::Manner::NeverDone);
        LumeridanProcess process;
        auto dialog = std::make_unique<CLumeridanDlg>(process.Services(), process.Status());
        dialog->Panel().SpeakBox()->setChecked(true);
        dialog->Outputs().Announce(Line(kSouthend));
        QTRY_VERIFY(daemon.Spoken());

        QElapsedTimer ending;
        ending.start();
        dialog->Stop();
        dialog.reset();
        QVERIFY2(ending.elapsed() < 1000, "a stop waited for the voice");
    }

    void theDialogWithItsHistory() {
        LumeridanProcess process;
        std::mutex mutex;
        std::vector<std::string> heard;
        CLumeridanDlg dialog(process.Services(), process.Status(),
                             std::make_unique<FakeVoice>(true, mutex, heard));
        qobject_cast<QLineEdit*>(dialog.Control(IDC_STATUS))
            ->setText(QStringLiteral("Connected with FS!"));
        const char* lines[] = {
            "Largest City : [10 o'clock, 12 NM] London (England, United Kingdom) - 8961989 people",
            "Nearest City : [11 o'clock, 0 NM] Feltham (England, United Kingdom) - 24325 people",
            ("Greatest Other : [11 o'clock, 18 NM] London Biggin Hill Airport (EGKB) (England, "
             "United Kingdom) - 598"),
        };
        QTime time(14, 2, 0);
        for (const char* line : lines) {
            dialog.Panel().AddLine(time, QString::fromUtf8(line));
            time = time.addSecs(120);
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.Panel().LastLine()->text(), QString::fromUtf8(lines[2]));
        KeepForDocs(dialog.grab(), "dialog-history.png");
    }
};

}  // namespace lumeridan::qt

QTEST_MAIN(lumeridan::qt::OutputWindowsTest)

#include "OutputWindowsTest.moc"
