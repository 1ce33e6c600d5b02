#include "app/qt/LumeridanApp.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <clocale>
#include <cstdio>
#include <utility>
#include <vector>

#include "LumeridanVersion.h"
#include "app/process/LumeridanProcess.h"
#include "app/qt/LumeridanDlg.h"
#include "app/signals/StopSignals.h"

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

int CLumeridanApp::InitInstance() {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Announces landmarks around your aircraft inside the flight simulator."));
    parser.addHelpOption();
    parser.addVersionOption();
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
    parser.process(*this);  // answers --help and --version, and refuses unknown options

    const QString dataDirectory = parser.value(dataDirOption);
    if (!dataDirectory.isEmpty() && !QFileInfo(dataDirectory).isDir()) {
        return Refuse(QStringLiteral("no such directory: %1").arg(dataDirectory));
    }
    LumeridanProcess process;
    process.SetDataDirectory(QFile::encodeName(dataDirectory).toStdString());
    for (const auto& [row, option] : endpointOptions) {
        if (!parser.isSet(option)) {
            continue;
        }
        process.SetEndpoint(*row, QFile::encodeName(parser.value(option)).toStdString());
        if (const std::optional<std::string> problem = process.LinkProblem(*row)) {
            return Refuse(QString::fromStdString(*problem));
        }
    }
    QSettings kept(QStringLiteral("Lumeridan"), QStringLiteral("Lumeridan"));
    if (parser.isSet(resetOption)) {
        kept.clear();
        kept.sync();
    }
    CLumeridanDlg dialog(process.Services(), process.Status(), MakeSpeakers(), &kept);
    process.UsePrompt(dialog.Controller().Prompt());
    dialog.ShowRadarOf(process.Radar());
    process.SetAnnouncementObserver(dialog.Outputs().Observer());
    // A stop from outside (SIGTERM, a closed terminal) closes the dialog as its close box does, so
    // the worker ends and the FSUIPC client gives its shared memory back before the process goes.
    StopSignals stopSignals([&dialog] {
        QMetaObject::invokeMethod(
            &dialog, [&dialog] { dialog.reject(); }, Qt::QueuedConnection);
    });
    dialog.exec();
    stopSignals.Finished();
    return 0;
}
