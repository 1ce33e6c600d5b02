#include "app/qt/LumeridanDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "app/qt/AboutDlg.h"
#include "app/qt/DesktopShortcut.h"
#include "app/qt/DialogUnits.h"
#include "app/qt/RadarPanel.h"
#include "app/settings/WindowPlace.h"
#include "core/DataDirectory.h"

namespace lumeridan::qt {

namespace {

enum class Kind { Radio, NumberBox, StatusBox, CheckBox, PushButton, Label, CentredLabel, Group };

// One control of template 102, in template order, which is also the tab order.
struct ControlTemplate {
    Kind kind;
    int id;  // 0 for the statics and group boxes
    const char* text;
    int x, y, width, height;
};

// The settings keep the template's size on the left; the radar takes the rest of the window.
constexpr int kSettingsWidth = 210;
// The template and the output panel below it.
constexpr int kSettingsHeight = 420;
constexpr int kMargin = 7;
constexpr int kSmallestRadar = 80;
// The output panel: where it starts below the template, and its height with a few history rows.
constexpr int kOutputsTop = 264;
constexpr int kSmallestOutputs = 90;

constexpr const char* kAboutItem = "&About Lumeridan...";
constexpr std::int32_t kAnnounceTimerId = 1;
// The shortest interval the platform timers give; a period of 0 asks for this.
constexpr std::int32_t kShortestTimerMs = 10;

constexpr std::array<ControlTemplate, 36> kControls{{
    {Kind::Radio, IDC_LINK_SIMCONNECT, "FSX (Sim&Connect)", 20, 20, 73, 10},
    {Kind::Radio, IDC_LINK_FSUIPC, "FS2004/FSX (FS&UIPC)", 114, 20, 87, 10},
    {Kind::Radio, IDC_LINK_FLIGHTGEAR, "&FlightGear", 20, 32, 50, 10},
    {Kind::Radio, IDC_LINK_XPLANE, "&X-Plane", 114, 32, 50, 10},
    {Kind::NumberBox, IDC_SCAN_RANGE, "", 98, 65, 37, 14},
    {Kind::Radio, IDC_FRONT_ONLY, "Front Only", 98, 82, 43, 10},
    {Kind::Radio, IDC_FRONT_AND_BACK, "Front && Back", 145, 82, 50, 10},
    {Kind::NumberBox, IDC_SUPPRESS_BELOW, "", 98, 98, 37, 14},
    {Kind::NumberBox, IDC_DISPLAY_TIME, "", 98, 118, 27, 14},
    {Kind::NumberBox, IDC_PERIOD, "", 139, 118, 27, 14},
    {Kind::NumberBox, IDC_FRESH_MINUTES, "", 98, 136, 27, 14},
    {Kind::CheckBox, IDC_CITY_LARGEST, "Largest", 19, 189, 39, 10},
    {Kind::CheckBox, IDC_CITY_NEAREST, "Nearest", 19, 202, 40, 10},
    {Kind::CheckBox, IDC_MOUNTAIN_HIGHEST, "Highest", 87, 189, 39, 10},
    {Kind::CheckBox, IDC_MOUNTAIN_NEAREST, "Nearest", 87, 202, 40, 10},
    {Kind::CheckBox, IDC_OTHERS_GREATEST, "Greatest", 155, 189, 42, 10},
    {Kind::CheckBox, IDC_OTHERS_NEAREST, "Nearest", 155, 202, 40, 10},
    {Kind::PushButton, IDC_SET, "&Set!", 7, 227, 50, 14},
    {Kind::PushButton, IDC_ASK, "Say it &now", 60, 227, 46, 14},
    {Kind::StatusBox, IDC_STATUS, "", 109, 227, 94, 14},
    {Kind::Label, 0, "Scan Range", 18, 68, 54, 8},
    {Kind::Label, 0, "Suppress below", 18, 101, 54, 8},
    {Kind::Label, 0, "NM", 142, 68, 12, 8},
    {Kind::Label, 0, "feet", 142, 101, 12, 8},
    {Kind::Label, 0, "Display Time / Period", 18, 121, 68, 8},
    {Kind::Label, 0, "sec", 171, 121, 12, 8},
    {Kind::Label, 0, "Skip repeats for", 18, 139, 68, 8},
    {Kind::Label, 0, "min", 130, 139, 12, 8},
    {Kind::Group, 0, "POI Data", 7, 165, 196, 54},
    {Kind::Label, 0, "City", 19, 178, 12, 8},
    {Kind::Label, 0, "Mountain", 87, 178, 28, 8},
    {Kind::Label, 0, "Others", 155, 178, 21, 8},
    {Kind::Group, 0, "FS Connection", 7, 7, 196, 42},
    {Kind::Group, 0, "Settings", 7, 54, 196, 106},
    {Kind::Label, 0, "  /", 128, 120, 8, 8},
    {Kind::CentredLabel, 0, "<a href=\"about\">About Lumeridan...</a>", 7, 249, 196, 8},
}};

QWidget* MakeControl(const ControlTemplate& entry, QWidget* parent) {
    const QString text = QString::fromUtf8(entry.text);
    switch (entry.kind) {
        case Kind::Radio:
            return new QRadioButton(text, parent);
        case Kind::CheckBox:
            return new QCheckBox(text, parent);
        case Kind::PushButton: {
            auto* button = new QPushButton(text, parent);
            button->setAutoDefault(false);  // Enter elsewhere means OK, which applies
            return button;
        }
        case Kind::NumberBox:
        case Kind::StatusBox: {
            auto* box = new QLineEdit(parent);
            box->setReadOnly(entry.kind == Kind::StatusBox);
            box->setAlignment(entry.kind == Kind::NumberBox ? Qt::AlignRight : Qt::AlignLeft);
            return box;
        }
        case Kind::Group:
            return new QGroupBox(text, parent);
        case Kind::Label:
        case Kind::CentredLabel: {
            auto* label = new QLabel(text, parent);
            label->setTextFormat(entry.kind == Kind::Label ? Qt::PlainText : Qt::RichText);
            label->setAlignment(entry.kind == Kind::Label ? Qt::AlignLeft | Qt::AlignVCenter
                                                          : Qt::AlignCenter);
            return label;
        }
    }
    return nullptr;
}

}  // namespace

CLumeridanDlg::CLumeridanDlg(SessionServices services, StatusChannel& status,
                             std::unique_ptr<SpeechService> voice, QSettings* kept, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      controller_(*this, services, status),
      voice_(std::move(voice)),
      speech_(*voice_, [this](const std::string& note) { ShowNotice(note); }),
      flightLog_(DefaultFlightDirectory(), [this](const std::string& note) { ShowNotice(note); }),
      store_(kept != nullptr ? std::make_unique<QSettingsStore>(*kept) : nullptr),
      keeper_(store_.get(), services.flags, outputs_),
      web_([&status] { return status.Text(); }, [this] { AskLater(); }),
      askShortcut_(MakeDesktopShortcut([this] { AskLater(); })),
      joystick_([this] { AskLater(); },
                [this](const AskButton&) { PostToDialogThread([this] { KeepAskButton(); }); }) {
    setWindowTitle(QStringLiteral("Lumeridan V1.0"));
    QFont dialogFont = font();
    dialogFont.setPointSize(10);
    setFont(dialogFont);
    CreateControls();
    CreateOutputs();
    connect(&announceTimer_, &QTimer::timeout, this, [this] { controller_.OnAnnounceTimer(); });
    std::optional<ScreenRect> keptPlace;
    if (store_) {
        const SavedSettings saved = keeper_.Kept();
        keptPlace = saved.dialogPlace;
        controller_.SetStartSettings(saved.dialog);
        RestoreOutputs(saved);
    }
    controller_.SetAcceptedListener([this](const DialogSettings& applied) {
        panel_->ClearLastLine();
        if (store_) {
            keeper_.SetAccepted(applied);
            KeepSettings();
        }
    });
    controller_.SetStatusListener(
        [this](const LinkStatus& status) { flightLog_.OnLinkState(status.state); });
    PlaceOnScreen(keptPlace);
    StartAskShortcut();
    controller_.OnInitDialog();
    Control(IDC_SCAN_RANGE)->setFocus();
}

CLumeridanDlg::~CLumeridanDlg() {
    controller_.OnDestroy();
    // The workers have ended: nothing announces any more.
}

void CLumeridanDlg::CreateControls() {
    const DialogUnits units(font());
    QWidget* previous = nullptr;
    QList<QWidget*> groupBoxes;
    for (const ControlTemplate& entry : kControls) {
        QWidget* control = MakeControl(entry, this);
        QRect place = units.Rect(entry.x, entry.y, entry.width, entry.height);
        if (entry.kind == Kind::Label || entry.kind == Kind::Radio ||
            entry.kind == Kind::CheckBox) {
            // This toolkit's check marks and fonts can be wider than the template's; a text
            // must never be cut off.
            place.setWidth(std::max(place.width(), control->sizeHint().width()));
        }
        control->setGeometry(place);
        if (entry.id != 0) {
            control->setObjectName(QString::number(entry.id));
            controls_[static_cast<ControlId>(entry.id)] = control;
            control->setFocusPolicy(Qt::StrongFocus);
            if (previous) {
                setTabOrder(previous, control);
            }
            previous = control;
        } else if (entry.kind == Kind::Group) {
            groupBoxes.append(control);
        } else if (entry.kind == Kind::CentredLabel) {
            connect(static_cast<QLabel*>(control), &QLabel::linkActivated, this,
                    &CLumeridanDlg::ShowAboutBox);
        }
    }
    for (QWidget* box : groupBoxes) {
        box->lower();  // the frames lie behind the controls they surround
    }
    // The link buttons and the search buttons work independently of each other.
    std::vector<ControlId> linkButtons;
    for (const LinkButton& button : kLinkButtons) {
        linkButtons.push_back(button.id);
    }
    for (const std::vector<ControlId>& buttons :
         {linkButtons, std::vector{IDC_FRONT_ONLY, IDC_FRONT_AND_BACK}}) {
        auto* group = new QButtonGroup(this);
        for (ControlId id : buttons) {
            group->addButton(Button(id));
        }
    }
    connect(static_cast<QPushButton*>(Control(IDC_SET)), &QPushButton::clicked, this,
            [this] { controller_.OnSetClicked(); });
    connect(static_cast<QPushButton*>(Control(IDC_ASK)), &QPushButton::clicked, this,
            [this] { controller_.OnAsk(); });
    radar_ = new RadarPanel(this);
    radar_->setObjectName(QStringLiteral("radar"));
    setSizeGripEnabled(true);
    // The history gives up height first, down to a few rows, so that a small screen holds it all.
    setMinimumSize(units.X(kSettingsWidth) + units.Y(kSmallestRadar),
                   units.Y(kOutputsTop + kSmallestOutputs));
}

// Natural: a square radar as tall as the settings. On a screen too small for that, or at the
// place and size the pilot left it, the window is cut to the screen and the radar shrinks.
void CLumeridanDlg::PlaceOnScreen(const std::optional<ScreenRect>& kept) {
    const DialogUnits units(font());
    const ScreenRect natural{0, 0, units.X(kSettingsWidth) + units.Y(kSettingsHeight - 2 * kMargin),
                             units.Y(kSettingsHeight)};
    std::vector<ScreenRect> areas;
    std::size_t primary = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (screen == QGuiApplication::primaryScreen()) {
            primary = areas.size();
        }
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const ScreenRect place = PlaceWindow(kept, natural, areas, primary);
    // The place of the inside, not of the frame: a frame's size is known only once it is shown,
    // and a window kept by its frame would creep by the frame's width from run to run.
    setGeometry(place.x, place.y, std::max(place.width, minimumWidth()),
                std::max(place.height, minimumHeight()));
}

void CLumeridanDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FitFrameToScreen();
    // A window manager frames the window later than it is shown.
    QTimer::singleShot(0, this, &CLumeridanDlg::FitFrameToScreen);
}

void CLumeridanDlg::FitFrameToScreen() {
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (area.contains(frame)) {
        return;
    }
    const int frameWidth = frame.width() - width();
    const int frameHeight = frame.height() - height();
    resize(std::max(minimumWidth(), std::min(width(), area.width() - frameWidth)),
           std::max(minimumHeight(), std::min(height(), area.height() - frameHeight)));
    const QRect framed = frameGeometry();
    move(std::clamp(framed.x(), area.left(),
                    std::max(area.left(), area.right() + 1 - framed.width())),
         std::clamp(framed.y(), area.top(),
                    std::max(area.top(), area.bottom() + 1 - framed.height())));
}

void CLumeridanDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const DialogUnits units(font());
    const int left = units.X(kSettingsWidth);
    radar_->setGeometry(left, units.Y(kMargin), std::max(0, width() - left - units.X(kMargin)),
                        std::max(0, height() - 2 * units.Y(kMargin)));
    if (panel_ != nullptr) {
        const QRect outputs = units.Rect(kMargin, kOutputsTop, kSettingsWidth - 2 * kMargin, 0);
        panel_->setGeometry(
            outputs.x(), outputs.y(), outputs.width(),
            std::max(units.Y(kSmallestOutputs), height() - outputs.y() - units.Y(kMargin - 1)));
    }
}

void CLumeridanDlg::ShowRadarOf(const RadarFeed& feed) {
    radar_->Watch(feed);
    web_.SetRadar(&feed);
}

void CLumeridanDlg::ShowNotice(const std::string& notice) {
    panel_->Notice(notice);
}

// Below the template: the output switches, the last line and the history.
void CLumeridanDlg::CreateOutputs() {
    const DialogUnits units(font());
    panel_ = new OutputPanel(this);
    panel_->setGeometry(units.Rect(kMargin, kOutputsTop, kSettingsWidth - 2 * kMargin, 150));
    outputs_.Add(OutputTable::Row::Window, *panel_, true);
    outputs_.Add(OutputTable::Row::Speech, speech_, false);
    outputs_.Add(OutputTable::Row::Overlay, overlay_, false);
    outputs_.Add(OutputTable::Row::FlightLog, flightLog_, true);
    speech_.Start();
    connect(panel_->SimulatorBox(), &QCheckBox::toggled, this,
            [this](bool on) { keeper_.Switch(OutputSwitch::SimulatorText, on); });
    connect(panel_->SpeakBox(), &QCheckBox::toggled, this,
            [this](bool on) { keeper_.Switch(OutputSwitch::Speak, on); });
    connect(panel_->OverlayBox(), &QCheckBox::toggled, this, [this](bool on) {
        keeper_.Switch(OutputSwitch::Overlay, on);
        if (!on) {
            overlay_.ShowLine({}, 0);
        }
    });
    connect(panel_->PlaceButton(), &QPushButton::toggled, &overlay_, &OverlayWindow::SetPlacing);
    connect(panel_->FlightLogBox(), &QCheckBox::toggled, this,
            [this](bool on) { keeper_.Switch(OutputSwitch::FlightLog, on); });
    connect(panel_->IdentBox(), &QCheckBox::toggled, this,
            [this](bool on) { keeper_.SetAskWithIdent(on); });
    connect(panel_->OpenFlightsButton(), &QPushButton::clicked, this, [] {
        // The folder is made with the first flight; the pilot may look before that.
        const std::filesystem::path flights = DefaultFlightDirectory();
        std::error_code ignored;
        std::filesystem::create_directories(flights, ignored);
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(flights.string())));
    });
    outputs_.Add(OutputTable::Row::Web, web_, true);
    connect(panel_->WebPageBox(), &QCheckBox::toggled, this,
            [this](bool on) { SwitchWebPage(on); });
    connect(panel_->LearnButton(), &QPushButton::clicked, this, [this] {
        joystick_.ToggleLearning();
        ShowAskButton();
    });
    connect(panel_->ClearButton(), &QPushButton::clicked, this, [this] {
        joystick_.Choose(std::nullopt);
        KeepAskButton();
    });
    for (const auto& [id, list] : {std::pair{IDC_LANGUAGE, panel_->LanguageList()},
                                   std::pair{IDC_DISTANCE_UNIT, panel_->DistanceList()},
                                   std::pair{IDC_HEIGHT_UNIT, panel_->HeightList()}}) {
        list->setObjectName(QString::number(id));
        controls_[id] = list;
    }
}

void CLumeridanDlg::SwitchWebPage(bool on) {
    panel_->WebAddress()->setEnabled(!on);
    if (!on) {
        web_.Stop();
        panel_->WebLink()->clear();
        return;
    }
    const WebPageSwitch::Outcome outcome =
        web_.Serve(panel_->WebAddress()->text().trimmed().toStdString());
    if (outcome.urls.empty()) {
        // The reason is longer than the room beside the box: the notice line shows it whole.
        panel_->WebLink()->clear();
        ShowNotice(outcome.Notice());
        const QSignalBlocker quiet(panel_->WebPageBox());
        panel_->WebPageBox()->setChecked(false);
        panel_->WebAddress()->setEnabled(true);
        return;
    }
    QStringList links;
    for (const std::string& url : outcome.urls) {
        const QString text = QString::fromStdString(url).toHtmlEscaped();
        links << QStringLiteral("<a href=\"%1\">%1</a>").arg(text);
    }
    ShowNotice(outcome.Notice());
    panel_->WebLink()->setTextFormat(Qt::RichText);
    panel_->WebLink()->setText(links.join(QStringLiteral(" ")));
}

void CLumeridanDlg::ShowAskButton() {
    panel_->AskButtonName()->setText(QString::fromStdString(joystick_.Label()));
    panel_->LearnButton()->setText(QString::fromStdString(joystick_.LearnCaption()));
}

void CLumeridanDlg::KeepAskButton() {
    keeper_.SetAskButton(joystick_.Chosen());
    ShowAskButton();
}

void CLumeridanDlg::AskLater() {
    PostToDialogThread([this] { controller_.OnAsk(); });
}

void CLumeridanDlg::StartAskShortcut() {
    connect(panel_->AskShortcut(), &QKeySequenceEdit::editingFinished, this,
            [this] { OnAskShortcutPressed(); });
    connect(panel_->ClearShortcutButton(), &QPushButton::clicked, this,
            [this] { HoldAskShortcut(std::nullopt); });
    const std::optional<Shortcut> kept = keeper_.Kept().askShortcut;
    if (askShortcut_->Available()) {
        HoldAskShortcut(kept);
        return;
    }
    panel_->AskShortcut()->setEnabled(false);
    panel_->ClearShortcutButton()->setEnabled(false);
    // Offscreen and the like are no desktop a pilot sits at: nothing to tell unless one was kept.
    if (kept || QGuiApplication::platformName() == QStringLiteral("wayland")) {
        ShowNotice(ShortcutHoldNotice(ShortcutHold::Unavailable, kept, DesktopName()));
    }
}

void CLumeridanDlg::OnAskShortcutPressed() {
    const QKeySequence pressed = panel_->AskShortcut()->keySequence();
    if (pressed.isEmpty()) {
        return;
    }
    // The box records up to four presses in a row; the first is the shortcut.
    const std::string text =
        QKeySequence(pressed[0]).toString(QKeySequence::PortableText).toStdString();
    const std::optional<Shortcut> chosen = ShortcutFromText(text);
    if (!chosen) {
        // What was held before stays held.
        ShowNotice(ShortcutRefusedNotice(text));
        ShowAskShortcut(keeper_.Kept().askShortcut);
        return;
    }
    HoldAskShortcut(chosen);
}

void CLumeridanDlg::HoldAskShortcut(const std::optional<Shortcut>& chosen) {
    const ShortcutHold hold = askShortcut_->Hold(chosen);
    ShowAskShortcut(chosen);
    // The pilot's choice is kept even while another program holds it: that one may be gone by
    // the next start.
    keeper_.SetAskShortcut(chosen);
    const std::string notice = ShortcutHoldNotice(hold, chosen, DesktopName());
    if (!notice.empty()) {
        ShowNotice(notice);
    }
}

void CLumeridanDlg::ShowAskShortcut(const std::optional<Shortcut>& shortcut) {
    const QSignalBlocker quiet(panel_->AskShortcut());
    panel_->AskShortcut()->setKeySequence(
        shortcut ? QKeySequence::fromString(QString::fromStdString(ShortcutText(*shortcut)),
                                            QKeySequence::PortableText)
                 : QKeySequence());
}

void CLumeridanDlg::RestoreOutputs(const SavedSettings& saved) {
    panel_->SimulatorBox()->setChecked(saved.outputs.simulatorText);
    panel_->SpeakBox()->setChecked(saved.outputs.speak);
    panel_->OverlayBox()->setChecked(saved.outputs.overlay);
    panel_->FlightLogBox()->setChecked(saved.outputs.flightLog);
    panel_->IdentBox()->setChecked(saved.askWithIdent);
    // A place on a screen that has gone since (a second monitor unplugged) would hide the
    // subtitles: the overlay then keeps its own place.
    if (saved.overlayPosition) {
        const QPoint place(saved.overlayPosition->x, saved.overlayPosition->y);
        if (QGuiApplication::screenAt(place) != nullptr) {
            overlay_.move(place);
            overlayPlaced_ = true;
        }
    }
    connect(panel_->PlaceButton(), &QPushButton::toggled, this, [this] { overlayPlaced_ = true; });
    panel_->WebAddress()->setText(QString::fromStdString(saved.webAddress));
    panel_->WebPageBox()->setChecked(saved.webPage);
    joystick_.Choose(saved.askButton);
    ShowAskButton();
}

void CLumeridanDlg::KeepSettings() {
    keeper_.SetWebPage(panel_->WebPageBox()->isChecked(),
                       panel_->WebAddress()->text().trimmed().toStdString());
    if (overlayPlaced_) {
        keeper_.SetOverlayPosition(ScreenPoint{overlay_.x(), overlay_.y()});
    }
    keeper_.SetDialogPlace(ScreenRect{geometry().x(), geometry().y(), width(), height()});
    if (!keeper_.Keep() && !keepingFailureTold_) {
        // Told once: the pilot can fly on, but the settings will not be there next time.
        keepingFailureTold_ = true;
        const QString text = QStringLiteral("Settings cannot be kept in %1")
                                 .arg(QString::fromStdString(keeper_.Place()));
        SetControlText(IDC_STATUS, text.toStdString());
        std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()),
                     qPrintable(text));
    }
}

QWidget* CLumeridanDlg::Control(ControlId id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QLineEdit* CLumeridanDlg::Edit(ControlId id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

QAbstractButton* CLumeridanDlg::Button(ControlId id) const {
    return qobject_cast<QAbstractButton*>(Control(id));
}

void CLumeridanDlg::accept() {
    controller_.OnOk();
}

void CLumeridanDlg::reject() {
    controller_.OnCancel();
}

void CLumeridanDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);  // Escape reaches reject() here
        return;
    }
    // As in a dialog without a default button: Enter presses the focused push button, and
    // anywhere else it is OK, which applies as "&Set!" does and leaves the dialog open.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
    } else {
        accept();
    }
}

void CLumeridanDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The platform gives no window system menu to add to, so the About item lives here too.
    QMenu menu(this);
    menu.addAction(QString::fromUtf8(kAboutItem), this, &CLumeridanDlg::ShowAboutBox);
    menu.exec(event->globalPos());
}

void CLumeridanDlg::ShowAboutBox() {
    CAboutDlg about(this);
    about.exec();
}

std::string CLumeridanDlg::ControlText(ControlId id) const {
    const QLineEdit* box = Edit(id);
    return box ? box->text().toStdString() : std::string();
}

void CLumeridanDlg::SetControlText(ControlId id, const std::string& text) {
    if (QLineEdit* box = Edit(id)) {
        box->setText(QString::fromStdString(text));
    }
}

bool CLumeridanDlg::IsChecked(ControlId id) const {
    const QAbstractButton* button = Button(id);
    return button && button->isChecked();
}

void CLumeridanDlg::SetChecked(ControlId id, bool checked) {
    if (QAbstractButton* button = Button(id)) {
        button->setChecked(checked);
    }
}

QComboBox* CLumeridanDlg::List(ControlId id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

void CLumeridanDlg::SetListEntries(ControlId id, const std::vector<std::string>& entries) {
    if (QComboBox* list = List(id)) {
        list->clear();
        for (const std::string& entry : entries) {
            list->addItem(QString::fromStdString(entry));
        }
    }
}

std::int32_t CLumeridanDlg::ChosenEntry(ControlId id) const {
    const QComboBox* list = List(id);
    return list ? list->currentIndex() : -1;
}

void CLumeridanDlg::ChooseEntry(ControlId id, std::int32_t index) {
    if (QComboBox* list = List(id)) {
        list->setCurrentIndex(index);
    }
}

void CLumeridanDlg::ShowControl(ControlId id, bool shown) {
    if (QWidget* control = Control(id)) {
        control->setVisible(shown);
    }
}

void CLumeridanDlg::EnableControl(ControlId id, bool enabled) {
    if (QWidget* control = Control(id)) {
        control->setEnabled(enabled);
    }
}

void CLumeridanDlg::ShowValidationMessage(const std::string& message) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                    QString::fromStdString(message), QMessageBox::Ok, this);
    box.exec();
}

void CLumeridanDlg::FocusAndSelectAll(ControlId id) {
    if (QLineEdit* box = Edit(id)) {
        box->setFocus();
        box->selectAll();
    }
}

std::int32_t CLumeridanDlg::StartAnnounceTimer(std::int32_t intervalMs) {
    announceTimer_.start(std::max(intervalMs, kShortestTimerMs));
    return kAnnounceTimerId;
}

void CLumeridanDlg::StopAnnounceTimer(std::int32_t) {
    announceTimer_.stop();
}

void CLumeridanDlg::EndDialog(DialogResult result) {
    if (store_) {
        KeepSettings();
    }
    QDialog::done(result == DialogResult::Ok ? QDialog::Accepted : QDialog::Rejected);
    controller_.OnDestroy();
}

std::optional<std::string> CLumeridanDlg::AskForDataFile(const std::string& file) {
    if (stopping_) {
        return std::nullopt;
    }
    const std::string reason = DataFileProblem(file);
    QMessageBox notice(QMessageBox::Warning, QApplication::applicationName(),
                       QStringLiteral("Cannot open data file!"), QMessageBox::Ok, this);
    notice.setInformativeText(
        QFile::decodeName(file.c_str()) +
        (reason.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(reason)));
    notice.exec();
    if (stopping_) {
        return std::nullopt;
    }
    const QString path = QFileDialog::getOpenFileName(this);
    if (stopping_ || path.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(path).toStdString();
}

void CLumeridanDlg::Stop() {
    stopping_ = true;
    // A box or a file chooser open over the dialog runs an event loop of its own, which a stop
    // must end first: the dialog closes once they have returned.
    bool boxOpen = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QDialog*>(widget);
        if (box != nullptr && box != this && box->isVisible() && box->isModal()) {
            box->reject();
            boxOpen = true;
        }
    }
    if (boxOpen) {
        QMetaObject::invokeMethod(
            this, [this] { Stop(); }, Qt::QueuedConnection);
        return;
    }
    reject();
}

void CLumeridanDlg::PostToDialogThread(std::function<void()> task) {
    // Queued onto this object: Qt drops the call if the dialog is deleted before it runs.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

}  // namespace lumeridan::qt
