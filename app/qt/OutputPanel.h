#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QWidget>
#include <string>

#include "app/outputs/AnnouncementOutput.h"

class QKeySequenceEdit;

namespace lumeridan::qt {

// Below the dialog's own controls: the last notice, the "Output" switches, the last line
// announced and the session's history (time, line), which the pilot can select and copy. As an
// output it takes lines on the worker's thread and shows them on its own.
class OutputPanel final : public QWidget, public AnnouncementOutput {
    Q_OBJECT

  public:
    explicit OutputPanel(QWidget* parent = nullptr);

    void Announce(const Announcement& announcement) override;
    // Any thread: a notice of an output (speech unavailable and the like, why the web page
    // cannot be served) whole on the notice line until the next one, and as a row of the
    // history; the last line stays the announcements'.
    void Notice(const std::string& text);
    // Dialog thread: a new "&Set!" may mean a new link, whose line the old one is not.
    void ClearLastLine() { lastLine_->clear(); }
    // Dialog thread: an announced line, and a row of the history alone.
    void AddLine(const QTime& time, const QString& line);
    void AddRow(const QTime& time, const QString& line);
    // The selected rows as "time<TAB>line" lines, for the clipboard.
    QString SelectedText() const;

    QCheckBox* SimulatorBox() const { return simulator_; }
    QCheckBox* SpeakBox() const { return speak_; }
    QCheckBox* OverlayBox() const { return overlay_; }
    QCheckBox* FlightLogBox() const { return flightLog_; }
    QPushButton* OpenFlightsButton() const { return openFlights_; }
    // Checked while the pilot drags the overlay into place.
    QPushButton* PlaceButton() const { return place_; }
    QTableWidget* History() const { return history_; }
    // "Web page", where it is served ("[HOST:]PORT"), and the address to open or why not.
    QCheckBox* WebPageBox() const { return webPage_; }
    QLineEdit* WebAddress() const { return webAddress_; }
    QLabel* WebLink() const { return webLink_; }
    QLabel* LastLine() const { return lastLine_; }
    QLabel* NoticeLine() const { return notice_; }
    // The language and units every line is worded in, taken on "&Set!".
    QComboBox* LanguageList() const { return language_; }
    QComboBox* DistanceList() const { return distance_; }
    QComboBox* HeightList() const { return height_; }
    // The joystick button that asks for a line: its name (or "None", or "Press a button..."),
    // "Learn" (or "Cancel" while learning) and "Clear".
    QLabel* AskButtonName() const { return askButtonName_; }
    QPushButton* LearnButton() const { return learn_; }
    QPushButton* ClearButton() const { return clear_; }
    // "Ask with the transponder's IDENT": a press in the cockpit asks, as "Say it now" does.
    QCheckBox* IdentBox() const { return ident_; }
    // The keys that ask for a line from anywhere on the desktop, taken by pressing them, and the
    // button that lets them go.
    QKeySequenceEdit* AskShortcut() const { return askShortcut_; }
    QPushButton* ClearShortcutButton() const { return clearShortcut_; }

  protected:
    // Ctrl+C on the history copies whole rows, not the one cell the table would copy.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CopySelection() const;

    QCheckBox* simulator_;
    QCheckBox* speak_;
    QCheckBox* overlay_;
    QPushButton* place_;
    QCheckBox* flightLog_;
    QPushButton* openFlights_;
    QLabel* notice_;
    QLabel* lastLine_;
    QTableWidget* history_;
    QCheckBox* webPage_;
    QLineEdit* webAddress_;
    QLabel* webLink_;
    QComboBox* language_;
    QComboBox* distance_;
    QComboBox* height_;
    QLabel* askButtonName_;
    QPushButton* learn_;
    QPushButton* clear_;
    QCheckBox* ident_;
    QKeySequenceEdit* askShortcut_;
    QPushButton* clearShortcut_;
};

}  // namespace lumeridan::qt
