// Small pieces every window of the program shares.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/string.h>

class wxWindow;

// The application's name: the executable's file name without extension. It is
// the caption of every message box.
wxString AppName();

// A modal message box with an OK button only, captioned with the application's
// name. icon is wxICON_NONE for the program's own messages, wxICON_EXCLAMATION
// for validation messages and wxICON_ERROR (stop) for file errors.
void MessageBox(wxWindow* owner, const wxString& text, long icon);

// The font of every dialog: the desktop's sans-serif face at 8 points, as
// the dialogs were laid out for.
void SetDialogFont(wxWindow* dialog);

// Dialog units to pixels with the window's font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of
// its height.
wxRect DluRect(wxWindow* window, int x, int y, int width, int height);
wxSize DluSize(wxWindow* window, int width, int height);

// Where the desktop theme needs more room than the dialog units give (a
// slider's trough, a check box's tick, a one-line label), the control grows
// to its best size: taller about the same middle, or wider to the right.
void GrowToFit(wxWindow* control, bool height, bool width);

// Lets a check box's text run over several lines within the box's width.
class wxCheckBox;
void WrapCheckBoxLabel(wxCheckBox* box);

// The program icon and the info dialog's picture, built into the program.
wxIcon ProgramIcon();
wxBitmap SnakeBitmap();
