#include "app/qt/LumeridanApp.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>

#include "app/qt/LumeridanDlg.h"
#include "app/qt/ProcessSetup.h"
#include "links/simconnect/ReplaySimConnect.h"

namespace {

struct StartOptions {
    QString dataDirectory;
    QString replayTrack;
};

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
    setApplicationVersion(QStringLiteral("1.0"));
    setWindowIcon(LumeridanIcon());
}

int CLumeridanApp::InitInstance() {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Announces landmarks around your aircraft inside the flight simulator."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDirOption(
        QStringLiteral("data-dir"),
        QStringLiteral("Open the three landmark data files in <dir> (default: the working "
                       "directory)."),
        QStringLiteral("dir"));
    const QCommandLineOption replayOption(
        QStringLiteral("replay-track"),
        QStringLiteral("Let the SimConnect link replay the flight in <file> "
                       "(latitude,longitude,altitudeFt,trueHeading per line)."),
        QStringLiteral("file"));
    parser.addOption(dataDirOption);
    parser.addOption(replayOption);
    parser.process(*this);  // answers --help and --version, and refuses unknown options

    const StartOptions options{parser.value(dataDirOption), parser.value(replayOption)};
    if (!options.dataDirectory.isEmpty() && !QFileInfo(options.dataDirectory).isDir()) {
        return Refuse(QStringLiteral("no such directory: %1").arg(options.dataDirectory));
    }
    if (!options.replayTrack.isEmpty() && !QFileInfo(options.replayTrack).isReadable()) {
        return Refuse(QStringLiteral("cannot read the replay track %1").arg(options.replayTrack));
    }

    if (!options.replayTrack.isEmpty()) {
        ProcessReplaySimConnect().SetTrackPath(
            QFile::encodeName(options.replayTrack).toStdString());
    }
    ProcessSetup setup(QFile::encodeName(options.dataDirectory).toStdString());
    CLumeridanDlg dialog(setup.Services());
    setup.UsePrompt(dialog.Controller().Prompt());
    dialog.exec();
    return 0;
}
