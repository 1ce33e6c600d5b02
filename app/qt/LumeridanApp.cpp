#include "app/qt/LumeridanApp.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "LumeridanVersion.h"
#include "app/process/LumeridanProcess.h"
#include "app/qt/LumeridanDlg.h"
#include "app/signals/StopSignals.h"

namespace lumeridan::qt {

namespace {

int Refuse(const QString& message) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message));
    return 2;
}

}  // namespace

QIcon LumeridanIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/lumeridan-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

CLumeridanApp::CLumeridanApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Lumeridan"));
    setApplicationVersion(QStringLiteral(LUMERIDAN_VERSION_TEXT));
    setWindowIcon(LumeridanIcon());
    RestoreNumericLocale();
}

void RestoreNumericLocale() {
    // QApplication took the user's locale for everything; numbers in the data files are read
    // with the C library too, and must keep their decimal point whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
}

namespace {

constexpr int kAnswerLost = 1;

// Writes the whole of text to standard output; 0, or 1 with the reason said.
int Answer(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    if (std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
            static_cast<std::size_t>(bytes.size()) &&
        std::fflush(stdout) == 0) {
        return 0;
    }
    std::fprintf(stderr, "%s: cannot write standard output: %s\n",
                 qPrintable(QCoreApplication::applicationName()), std::strerror(errno));
    return kAnswerLost;
}

// The kept settings forgotten for good, or why not.
std::optional<QString> ForgetKeptSettings() {
    QSettings kept(QStringLiteral("Lumeridan"), QStringLiteral("Lumeridan"));
    kept.clear();
    kept.sync();
    if (kept.status() == QSettings::NoError && !QFileInfo::exists(kept.fileName())) {
        return std::nullopt;
    }
    return QStringLiteral("--reset-settings: cannot remove the kept settings in %1")
        .arg(kept.fileName());
}

}  // namespace

std::optional<int> ReadDialogOptions(int argc, char** argv, LumeridanProcess& process) {
    // The parser and the kept settings need an application object, but not a window system.
    QCoreApplication reader(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumeridan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMERIDAN_VERSION_TEXT));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Announces landmarks around your aircraft inside the flight simulator.\n"
        "The web page, the flight log and skipping repeats are set in the dialog\n"
        "(its Output box and \"Skip repeats for\"), not here: lumeridan-cli takes them\n"
        "as --web, --log, --no-log and --fresh."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption dataDirOption(
        QStringLiteral("data-dir"),
        QStringLiteral("Open the three landmark data files in <dir> (default: each file is "
                       "looked for in the working directory, then in the user's data directory, "
                       "then beside the program)."),
        QStringLiteral("dir"));
    parser.addOption(dataDirOption);
    const QCommandLineOption resetOption(
        QStringLiteral("reset-settings"),
        QStringLiteral("Forget the settings kept from earlier runs and start with the defaults."));
    parser.addOption(resetOption);
    // Each link that finds its simulator somewhere brings its own option.
    std::vector<std::pair<const LinkRow*, QCommandLineOption>> endpointOptions;
    for (const LinkRow* row : LinkTable()) {
        if (row->endpointOption != nullptr) {
            endpointOptions.emplace_back(row,
                                         QCommandLineOption(QString::fromUtf8(row->endpointOption),
                                                            QString::fromUtf8(row->endpointHelp),
                                                            QString::fromUtf8(row->endpointValue)));
            parser.addOption(endpointOptions.back().second);
        }
    }
    if (!parser.parse(QCoreApplication::arguments())) {
        return Refuse(parser.errorText());
    }
    if (parser.isSet(helpOption)) {
        return Answer(parser.helpText());
    }
    if (parser.isSet(versionOption)) {
        return Answer(QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Refuse(
            QStringLiteral("%1: unexpected argument").arg(parser.positionalArguments().first()));
    }
    // The parser takes whatever follows as the value; an empty one, or the next option, is none.
    std::vector<QCommandLineOption> valueOptions{dataDirOption};
    for (const auto& [row, option] : endpointOptions) {
        valueOptions.push_back(option);
    }
    for (const QCommandLineOption& option : valueOptions) {
        const QString value = parser.value(option);
        const QString name = QStringLiteral("--") + option.names().first();
        if (parser.isSet(option) && value.isEmpty()) {
            return Refuse(name + QStringLiteral(": empty value"));
        }
        if (value.startsWith(QStringLiteral("--"))) {
            return Refuse(name + QStringLiteral(": missing value"));
        }
    }

    const std::string dataDirectory = QFile::encodeName(parser.value(dataDirOption)).toStdString();
    if (const std::optional<std::string> problem = process.UseDataDirectory(dataDirectory)) {
        return Refuse(QString::fromStdString(*problem));
    }
    for (const auto& [row, option] : endpointOptions) {
        if (!parser.isSet(option)) {
            continue;
        }
        process.SetEndpoint(*row, QFile::encodeName(parser.value(option)).toStdString());
        if (const std::optional<std::string> problem = process.LinkProblem(*row)) {
            return Refuse(QString::fromStdString(*problem));
        }
    }
    if (parser.isSet(resetOption)) {
        if (const std::optional<QString> problem = ForgetKeptSettings()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                         qPrintable(*problem));
            return kAnswerLost;
        }
    }
    return std::nullopt;
}

void ConnectDialog(LumeridanProcess& process, CLumeridanDlg& dialog) {
    process.UsePrompt(dialog.Controller().Prompt());
    dialog.ShowRadarOf(process.Radar());
    process.SetAnnouncementObserver(dialog.Outputs().Observer());
    // The dialog has no --verbose: only the files that may surprise the pilot are told.
    process.SetDataNotice([&dialog](const std::string& text) { dialog.ShowNotice(text); }, false);
    process.SetNotices([&dialog](const std::string& text) { dialog.ShowNotice(text); });
}

int CLumeridanApp::InitInstance(LumeridanProcess& process) {
    QSettings kept(QStringLiteral("Lumeridan"), QStringLiteral("Lumeridan"));
    CLumeridanDlg dialog(process.Services(), process.Status(), MakeSpeakers(), &kept);
    ConnectDialog(process, dialog);
    // A stop from outside (SIGTERM, a closed terminal) closes the dialog as its close box does, so
    // the worker ends and the FSUIPC client gives its shared memory back before the process goes.
    StopSignals stopSignals([&dialog] {
        QMetaObject::invokeMethod(
            &dialog, [&dialog] { dialog.Stop(); }, Qt::QueuedConnection);
    });
    dialog.exec();
    stopSignals.Finished();
    return 0;
}

}  // namespace lumeridan::qt
