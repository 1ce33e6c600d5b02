#pragma once

#include <QApplication>
#include <optional>

namespace lumeridan {
class LumeridanProcess;
}  // namespace lumeridan

namespace lumeridan::qt {

class CLumeridanDlg;

// Reads the command line into process, before any window system is needed: so --help, --version
// and refused options are answered over SSH or on a console alike. Returns the exit status when
// the program should end there (0 after --help or --version, 1 when their answer could not be
// written or the kept settings could not be removed, 2 for unusable options); nothing when the
// dialog should open.
std::optional<int> ReadDialogOptions(int argc, char** argv, LumeridanProcess& process);

// The application: reads the command line, prepares the process's core and links, shows the
// settings dialog modally and ends when it closes.
class CLumeridanApp final : public QApplication {
    Q_OBJECT

  public:
    CLumeridanApp(int& argc, char** argv);

    // Returns the process's exit code: 0 once the dialog has closed.
    int InitInstance(LumeridanProcess& process);
};

// Hands the dialog what process tells the pilot: its data-file questions, the radar, every line
// and the data search's notices (shown in the history, as the console prints them).
void ConnectDialog(LumeridanProcess& process, CLumeridanDlg& dialog);

// Sets LC_NUMERIC back to "C" after QApplication has set every category from the environment.
void RestoreNumericLocale();

// The program's window icon, in every size the project provides.
QIcon LumeridanIcon();

}  // namespace lumeridan::qt
