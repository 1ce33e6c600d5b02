#pragma once

#include <windows.h>

#include <string>

namespace lumeridan::win32 {

// Fitting a dialog to the font it really got: a template is drawn in dialog units, but a
// fallback font can be wider than the one the template was made with.

// The width in pixels that control's text needs in its own font, with the room for the check
// mark of a check box or radio button; 0 for controls whose text does not decide their width.
int TextWidthNeeded(HWND control);
// Widens every label, check box and radio button of dialog whose text would be cut, so that no
// word is lost.
void FitTextsToFont(HWND dialog);
// Puts window over the middle of its owner, kept inside the owner's monitor.
void CentreOnOwner(HWND window);

}  // namespace lumeridan::win32
