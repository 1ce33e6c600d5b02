#pragma once

#include <QDialog>

namespace lumeridan::qt {

// The About box (template 100): the icon, the program's name and version, and OK.
class CAboutDlg final : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace lumeridan::qt
