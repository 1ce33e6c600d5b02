#pragma once

#include <windows.h>

#include <optional>

namespace lumeridan::win32 {

// "Say it now keys": the hot key control the pilot presses the keys into, and "Clear". Opens with
// current (a hot key control's value: the key in the low byte, the HOTKEYF_ flags in the high
// byte; 0: none) and returns what the box holds on OK, or nothing on Cancel. Modal.
std::optional<WORD> ChooseHotKey(HINSTANCE instance, HWND owner, WORD current);

}  // namespace lumeridan::win32
