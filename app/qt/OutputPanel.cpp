#include "app/qt/OutputPanel.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QVBoxLayout>
#include <set>

namespace lumeridan::qt {

OutputPanel::OutputPanel(QWidget* parent)
    : QWidget(parent),
      simulator_(new QCheckBox(tr("In the simulator"))),
      speak_(new QCheckBox(tr("Speak"))),
      overlay_(new QCheckBox(tr("Overlay"))),
      place_(new QPushButton(tr("Place"))),
      flightLog_(new QCheckBox(tr("Keep a flight log"))),
      openFlights_(new QPushButton(tr("Open flights folder"))),
      notice_(new QLabel),
      lastLine_(new QLabel),
      history_(new QTableWidget(0, 2)),
      webPage_(new QCheckBox(tr("Web page"))),
      webAddress_(new QLineEdit),
      webLink_(new QLabel),
      language_(new QComboBox),
      distance_(new QComboBox),
      height_(new QComboBox),
      askButtonName_(new QLabel(tr("None"))),
      learn_(new QPushButton(tr("Learn"))),
      clear_(new QPushButton(tr("Clear"))),
      ident_(new QCheckBox(tr("Ask with the transponder's IDENT"))),
      askShortcut_(new QKeySequenceEdit),
      clearShortcut_(new QPushButton(tr("Clear"))) {
    simulator_->setChecked(true);
    flightLog_->setChecked(true);
    auto* group = new QGroupBox(tr("Output"));
    auto* rows = new QVBoxLayout(group);
    auto* switches = new QHBoxLayout;
    rows->addLayout(switches);
    for (QCheckBox* box : {simulator_, speak_, overlay_}) {
        switches->addWidget(box);
    }
    place_->setCheckable(true);
    place_->setAutoDefault(false);
    place_->setToolTip(tr("Show the overlay and let it be dragged into place"));
    switches->addWidget(place_);
    auto* log = new QHBoxLayout;
    rows->addLayout(log);
    openFlights_->setAutoDefault(false);
    log->addWidget(flightLog_);
    log->addWidget(openFlights_);
    log->addStretch();
    auto* web = new QHBoxLayout;
    rows->addLayout(web);
    webAddress_->setPlaceholderText(QStringLiteral("127.0.0.1:8474"));
    webAddress_->setToolTip(tr("[HOST:]PORT; 0.0.0.0 serves the page to the home network"));
    webAddress_->setAccessibleName(tr("Web page address"));
    webLink_->setOpenExternalLinks(true);
    webLink_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    web->addWidget(webPage_);
    web->addWidget(webAddress_);
    web->addWidget(webLink_, 1);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice_->setWordWrap(true);
    notice_->setAccessibleName(tr("Notice"));
    auto* wording = new QHBoxLayout;
    rows->addLayout(wording);
    wording->addWidget(new QLabel(tr("Language / Units")));
    language_->setAccessibleName(tr("Language"));
    distance_->setAccessibleName(tr("Distance unit"));
    height_->setAccessibleName(tr("Height unit"));
    for (QComboBox* list : {language_, distance_, height_}) {
        list->setToolTip(tr("How every line is worded, from the next \"Set!\""));
        wording->addWidget(list);
    }
    wording->addStretch();
    auto* askButton = new QHBoxLayout;
    rows->addLayout(askButton);
    askButton->addWidget(new QLabel(tr("Ask button")));
    askButtonName_->setTextFormat(Qt::PlainText);
    askButtonName_->setAccessibleName(tr("Ask button"));
    askButton->addWidget(askButtonName_, 1);
    learn_->setToolTip(tr("Press a joystick, yoke or throttle button to ask for a line with"));
    for (QPushButton* button : {learn_, clear_}) {
        button->setAutoDefault(false);
        askButton->addWidget(button);
    }
    ident_->setToolTip(tr("Pressing IDENT in the cockpit asks for a line, as \"Say it now\""));
    rows->addWidget(ident_);
    auto* shortcut = new QHBoxLayout;
    rows->addLayout(shortcut);
    shortcut->addWidget(new QLabel(tr("\"Say it now\" keys")));
    askShortcut_->setAccessibleName(tr("Say it now keys"));
    askShortcut_->setToolTip(
        tr("Press the keys that ask for a line while the simulator has the "
           "keyboard"));
    clearShortcut_->setAutoDefault(false);
    shortcut->addWidget(askShortcut_, 1);
    shortcut->addWidget(clearShortcut_);
    lastLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lastLine_->setWordWrap(true);
    lastLine_->setAccessibleName(tr("Last line"));
    history_->setHorizontalHeaderLabels({tr("Time"), tr("Line")});
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history_->setSelectionBehavior(QAbstractItemView::SelectRows);
    history_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    history_->verticalHeader()->hide();
    history_->horizontalHeader()->setStretchLastSection(true);
    history_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    history_->setAccessibleName(tr("History"));
    history_->installEventFilter(this);
    auto* copy = new QAction(tr("&Copy"), history_);
    history_->setContextMenuPolicy(Qt::ActionsContextMenu);
    history_->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { CopySelection(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(notice_);
    layout->addWidget(group);
    layout->addWidget(lastLine_);
    layout->addWidget(history_, 1);
}

void OutputPanel::Announce(const Announcement& announcement) {
    const QString line = QString::fromUtf8(announcement.text.c_str());
    const QTime now = QTime::currentTime();
    QMetaObject::invokeMethod(
        this, [this, now, line] { AddLine(now, line); }, Qt::QueuedConnection);
}

void OutputPanel::Notice(const std::string& text) {
    const QString line = QString::fromUtf8(text.c_str());
    const QTime now = QTime::currentTime();
    QMetaObject::invokeMethod(
        this,
        [this, now, line] {
            notice_->setText(line);
            AddRow(now, line);
        },
        Qt::QueuedConnection);
}

void OutputPanel::AddLine(const QTime& time, const QString& line) {
    lastLine_->setText(line);
    AddRow(time, line);
}

void OutputPanel::AddRow(const QTime& time, const QString& line) {
    const int row = history_->rowCount();
    history_->insertRow(row);
    history_->setItem(row, 0, new QTableWidgetItem(time.toString(QStringLiteral("HH:mm:ss"))));
    history_->setItem(row, 1, new QTableWidgetItem(line));
    history_->scrollToBottom();
}

QString OutputPanel::SelectedText() const {
    std::set<int> rows;
    for (const QModelIndex& index : history_->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
    }
    QString text;
    for (int row : rows) {
        text += history_->item(row, 0)->text() + '\t' + history_->item(row, 1)->text() + '\n';
    }
    return text;
}

void OutputPanel::CopySelection() const {
    QGuiApplication::clipboard()->setText(SelectedText());
}

bool OutputPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == history_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelection();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lumeridan::qt
