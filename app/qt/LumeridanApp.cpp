#include "app/qt/LumeridanApp.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <clocale>
#include <cstdio>

#include "LumeridanVersion.h"
#include "app/process/ProcessSetup.h"
#include "app/qt/LumeridanDlg.h"

namespace {

struct StartOptions {
    QString dataDirectory;
    QString replayTrack;
    QString flightGearEndpoint;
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
        QStringLiteral("Open the three landmark data files in <dir> (default: the working "
                       "directory)."),
        QStringLiteral("dir"));
    const QCommandLineOption replayOption(
        QStringLiteral("replay-track"),
        QStringLiteral("Let the SimConnect link replay the flight in <file> "
                       "(latitude,longitude,altitudeFt,trueHeading per line)."),
        QStringLiteral("file"));
    const QCommandLineOption flightGearOption(
        QStringLiteral("flightgear"),
        QStringLiteral("Let the FlightGear link look for the simulator's property server at "
                       "<host:port> (default: $LUMERIDAN_FLIGHTGEAR, else 127.0.0.1:5400)."),
        QStringLiteral("host:port"));
    parser.addOption(dataDirOption);
    parser.addOption(replayOption);
    parser.addOption(flightGearOption);
    parser.process(*this);  // answers --help and --version, and refuses unknown options

    const StartOptions options{parser.value(dataDirOption), parser.value(replayOption),
                               parser.value(flightGearOption)};
    if (!options.dataDirectory.isEmpty() && !QFileInfo(options.dataDirectory).isDir()) {
        return Refuse(QStringLiteral("no such directory: %1").arg(options.dataDirectory));
    }
    if (!options.replayTrack.isEmpty() && !QFileInfo(options.replayTrack).isReadable()) {
        return Refuse(QStringLiteral("cannot read the replay track %1").arg(options.replayTrack));
    }

    if (const std::optional<std::string> problem =
            ConfigureProcessLinks({QFile::encodeName(options.replayTrack).toStdString(),
                                   options.flightGearEndpoint.toStdString()})) {
        return Refuse(QString::fromStdString(*problem));
    }
    ProcessSetup setup(QFile::encodeName(options.dataDirectory).toStdString());
    CLumeridanDlg dialog(setup.Services());
    setup.UsePrompt(dialog.Controller().Prompt());
    dialog.exec();
    return 0;
}
