/*
 * Asks for the name to store with a new highscore. The constructor lays out the controls in dialog
 * units. OnInitDialog puts m_strName into the edit. Each OK, from the button or Enter, reads the
 * edit back and refuses an empty name or one with a character Windows-1252 cannot hold. The dialog
 * ends once DoDataExchange's length check passes. Escape and the close command reach only the
 * empty OnCancel.
 */
#include "EnterYourName.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppCommon.h"
#include "ConfigRecord.h"
#include "Cp1252.h"
#include "DialogData.h"

namespace {
constexpr int kIdOk = 1;
constexpr int kIdName = 1006;

// The first character of the text that the highscore file cannot store, or
// an empty string when there is none.
wxString FirstUnstorable(const wxString& text) {
  // Walks the text one character at a time; an empty text gives an empty result and so passes.
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wxUniChar c = *it;
    if (!IsCp1252Representable(static_cast<char32_t>(c.GetValue()))) return wxString(c);
  }
  return wxString();
}
}  // namespace

EnterYourName::EnterYourName(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Du hast eine Highscore!!!!", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  SetDialogFont(this);
  auto at = [this](int x, int y, int w, int h) { return DluRect(this, x, y, w, h); };
  wxRect r = at(68, 53, 50, 14);
  auto* ok = new wxButton(this, kIdOk, "OK", r.GetPosition(), r.GetSize());
  ok->SetDefault();
  r = at(49, 7, 85, 14);
  new wxStaticText(this, wxID_ANY, "GIB DEINEN NAMEN EIN !", r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
  r = at(33, 26, 119, 14);
  m_editName = new wxTextCtrl(this, kIdName, wxEmptyString, r.GetPosition(), r.GetSize(), wxTE_CENTRE);
  SetClientSize(DluSize(this, 186, 74));
  CentreOnParent();

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickedOk(); }, kIdOk);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    // A close that can be refused is refused, so the dialog stays open until a name is confirmed.
    if (event.CanVeto()) event.Veto();
    OnCancel();
  });
  Bind(wxEVT_CHAR_HOOK, &EnterYourName::OnCharHook, this);
}

bool EnterYourName::UpdateData(bool bSaveAndValidate) {
  if (DoDataExchange(bSaveAndValidate)) return true;
  // After a failed check the focus is on the edit with its text selected, so the name can be typed
  // over.
  m_editName->SetFocus();
  m_editName->SelectAll();
  return false;
}

bool EnterYourName::DoDataExchange(bool bSaveAndValidate) {
  if (!bSaveAndValidate) {
    m_editName->ChangeValue(m_strName);
    // Limits typing in the edit to kNameMaxChars characters; DoDataExchange checks the length
    // again when reading.
    m_editName->SetMaxLength(kNameMaxChars);
    return true;
  }
  m_strName = m_editName->GetValue();
  if (m_strName.length() > static_cast<size_t>(kNameMaxChars)) {
    MessageBox(this, MaxCharsText(kNameMaxChars), wxICON_EXCLAMATION);
    return false;
  }
  return true;
}

bool EnterYourName::OnInitDialog() {
  UpdateData(false);
  m_editName->SetFocus();
  return false;
}

void EnterYourName::OnClickedOk() {
  // Fills m_strName for the checks below; the result is not used here, and only the final
  // UpdateData decides whether the dialog ends.
  UpdateData(true);
  if (m_strName.empty()) {
    MessageBox(this, "Gib deinen Namen ein!", wxICON_NONE);
    return;
  }
  // The highscore file keeps names in Windows-1252; a character it cannot
  // hold is refused here rather than stored as something else.
  const wxString bad = FirstUnstorable(m_strName);
  if (!bad.empty()) {
    MessageBox(this,
               wxString::FromUTF8("Das Zeichen „") + bad +
                   wxString::FromUTF8("“ kann in der Highscore-Liste nicht gespeichert werden.\n"
                                      "Erlaubt sind Buchstaben, Ziffern und Zeichen westeuropäischer Sprachen."),
               wxICON_NONE);
    m_editName->SetFocus();
    return;
  }
  // Repeats the length check; only a pass ends the dialog with wxID_OK.
  if (UpdateData(true)) EndModal(wxID_OK);
}

void EnterYourName::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    // Escape goes to the empty OnCancel and is not skipped, so the key is swallowed and the dialog
    // stays open.
    case WXK_ESCAPE:
      OnCancel();
      return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      OnClickedOk();
      return;
    default:
      event.Skip();
  }
}
