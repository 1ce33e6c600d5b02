#pragma once

// The title of every message box the program shows.
inline constexpr const wchar_t* kApplicationName = L"Lumeridan";
