#pragma once

namespace lumeridan::win32 {

// The title of every message box the program shows.
inline constexpr const wchar_t* kApplicationName = L"Lumeridan";

}  // namespace lumeridan::win32
