/*
 * Shows the program text, a picture and the highscore table in two read-only columns, names and
 * points. The caller fills m_record before ShowModal. OnInitDialog turns the record into text with
 * HighscoreColumns, appends it to m_strNames and m_strScores, and writes both strings into the
 * edits through UpdateData. The OK button, Escape, Enter and the close command each end the dialog
 * at once.
 */
#include "glowenSnakeInfo.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppCommon.h"
#include "DialogData.h"

namespace {
constexpr int kIdOk = 1;
constexpr int kIdPicture = 1013;
constexpr int kIdNames = 1006;
constexpr int kIdScores = 1016;
}  // namespace

wxString InfoText() {
  // The version comes from the build macro GLOWEN_VERSION_SHORT, joined into the literal at
  // compile time.
  return wxString::FromUTF8("glowenSnake v" GLOWEN_VERSION_SHORT
                            "\nSnake für die LED-Matrix Vovarozer"
                            "\nam Parallelport"
                            "\n"
                            "\nLinux-Ausgabe mit wxWidgets"
                            "\nhttps://www.wxwidgets.org");
}

glowenSnakeInfo::glowenSnakeInfo(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Info und Highscores", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  SetDialogFont(this);
  auto at = [this](int x, int y, int w, int h) { return DluRect(this, x, y, w, h); };
  wxRect r = at(7, 168, 205, 11);
  auto* ok = new wxButton(this, kIdOk, "OK", r.GetPosition(), r.GetSize());
  ok->SetDefault();
  r = at(19, 42, 23, 21);
  // The picture control takes the size of its bitmap.
  new wxStaticBitmap(this, kIdPicture, SnakeBitmap(), r.GetPosition(), wxDefaultSize, wxBORDER_SUNKEN);
  r = at(54, 26, 73, 85);
  m_editNames = new wxTextCtrl(this, kIdNames, wxEmptyString, r.GetPosition(), r.GetSize(),
                               wxTE_MULTILINE | wxTE_READONLY | wxTE_CENTRE | wxTE_NO_VSCROLL);
  r = at(51, 3, 122, 110);
  new wxStaticBox(this, wxID_ANY, "HIGHSCORES", r.GetPosition(), r.GetSize());
  r = at(56, 16, 24, 9);
  new wxStaticText(this, wxID_ANY, "Name:", r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
  r = at(130, 16, 29, 8);
  new wxStaticText(this, wxID_ANY, "Punkte:", r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
  r = at(7, 116, 205, 48);
  new wxStaticText(this, wxID_ANY, InfoText(), r.GetPosition(), r.GetSize(),
                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  r = at(129, 26, 41, 85);
  // The points column scrolls sideways rather than breaking a long number.
  m_editScores = new wxTextCtrl(this, kIdScores, wxEmptyString, r.GetPosition(), r.GetSize(),
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_CENTRE | wxTE_NO_VSCROLL | wxTE_DONTWRAP);
  SetClientSize(DluSize(this, 219, 186));
  CentreOnParent();

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, kIdOk);
  // Unlike the other dialogs, a close here is never refused; it ends the dialog with wxID_CANCEL.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
  Bind(wxEVT_CHAR_HOOK, &glowenSnakeInfo::OnCharHook, this);
}

void glowenSnakeInfo::UpdateData(bool bSaveAndValidate) {
  // true reads both edits into the strings and false writes the strings into the edits;
  // ChangeValue sends no text-change event.
  if (bSaveAndValidate) {
    m_strNames = m_editNames->GetValue();
    m_strScores = m_editScores->GetValue();
  } else {
    m_editNames->ChangeValue(m_strNames);
    m_editScores->ChangeValue(m_strScores);
  }
}

bool glowenSnakeInfo::OnInitDialog() {
  // The first write shows whatever the strings hold before the table is added.
  UpdateData(false);
  const auto [names, scores] = HighscoreColumns(m_record);
  // The columns are appended, so text already in the strings stays above the table; each name and
  // score ends with CR LF, best first.
  m_strNames += wxString::FromUTF8(names);
  m_strScores += wxString::FromUTF8(scores);
  UpdateData(false);
  // Puts the focus on OK so that Enter and Escape act at once; returning true leaves the focus
  // there.
  FindWindow(kIdOk)->SetFocus();
  return true;
}

void glowenSnakeInfo::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
      // Escape ends with wxID_CANCEL and Enter with wxID_OK; other keys go on to the focused
      // control.
      EndModal(wxID_CANCEL);
      return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      EndModal(wxID_OK);
      return;
    default:
      event.Skip();
  }
}
