#pragma once

#include <QApplication>

// The application: reads the command line, prepares the process's core and links, shows the
// settings dialog modally and ends when it closes.
class CLumeridanApp final : public QApplication {
    Q_OBJECT

  public:
    CLumeridanApp(int& argc, char** argv);

    // Returns the process's exit code: 0 once the dialog has closed, 2 for unusable options.
    int InitInstance();
};

// Sets LC_NUMERIC back to "C" after QApplication has set every category from the environment.
void RestoreNumericLocale();

// The program's window icon, in every size the project provides.
QIcon LumeridanIcon();
