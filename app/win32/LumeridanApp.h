#pragma once

#include <windows.h>

namespace lumeridan::win32 {

// The application: prepares the common controls and the process-wide link and core services,
// shows the settings dialog modally and ends when it closes.
class CLumeridanApp {
  public:
    explicit CLumeridanApp(HINSTANCE instance) : instance_(instance) {}

    // Returns false once the dialog has closed: there is no message loop after it.
    bool InitInstance();

  private:
    HINSTANCE instance_;
};

}  // namespace lumeridan::win32
