/*
 * Runs the program's main dialog around one shared ConfigRecord, m_config. OnInitDialog loads
 * m_config, or falls back to the factory settings, and copies it into the controls. OnStart copies
 * the controls and the stored scores into a CSnakeingDlg and runs a CSnakeingWnd on it modally.
 * Afterwards it enters and saves any new highscore. OnInfo hands the table to the info dialog.
 * Beenden and the close command write the controls back into m_config and save it; Escape ends
 * without saving.
 */
#include "SnakeMenuDlg.h"

#include <algorithm>
#include <cstring>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppCommon.h"
#include "Config.h"
#include "DialogData.h"
#include "EnterYourName.h"
#include "SnakeingDlg.h"
#include "SnakeingWnd.h"
#include "glowenSnakeInfo.h"

namespace {
constexpr int kIdBeenden = 1;
constexpr int kIdStart = 1000;
constexpr int kIdCredit = 1002;
constexpr int kIdInfo = 1003;
constexpr int kIdSpeed = 1004;
constexpr int kIdWalls = 1005;
constexpr int kIdPort = 1006;
constexpr int kIdPortList = 1012;
constexpr int kIdScreenOff = 1015;

// A sunken edge around a label; never a stop of the tab order.
class EdgePanel : public wxPanel {
 public:
  using wxPanel::wxPanel;
  // Both overrides keep the panel out of the focus chain, so Tab goes from control to control past
  // the credit edge.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
};

constexpr const char kCreditText[] = "Snake für Vovarozer";
constexpr const char kControlsText[] =
    "Steuerung:\nPfeiltasten\nNumpad: 4,2,8,6\noder A,W,S,D\nAbbruch: Escape\nPause: P";
}  // namespace

CSnakeMenuDlg::CSnakeMenuDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "glowenSnake", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
      m_hIcon(ProgramIcon()) {
  SetDialogFont(this);
  CreateControls();
  SetClientSize(DluSize(this, 224, 100));
  CentreOnScreen();

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); }, kIdStart);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnInfo(); }, kIdInfo);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, kIdBeenden);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    OnClose();
    // A close that cannot be refused (the session ends) ends the dialog even
    // when nothing could be stored.
    if (!event.CanVeto() && IsModal()) EndModal(wxID_CANCEL);
  });
  Bind(wxEVT_CHAR_HOOK, &CSnakeMenuDlg::OnCharHook, this);
}

void CSnakeMenuDlg::CreateControls() {
  // Creation order is the tab order.
  auto at = [this](int x, int y, int w, int h) { return DluRect(this, x, y, w, h); };
  wxRect r = at(167, 81, 50, 12);
  new wxButton(this, kIdBeenden, "Beenden", r.GetPosition(), r.GetSize());
  r = at(7, 7, 31, 86);
  m_buttonStart = new wxButton(this, kIdStart, "Start", r.GetPosition(), r.GetSize());
  m_buttonStart->SetDefault();
  r = at(42, 81, 80, 12);
  // The toolkit's labels draw no edge: the sunken edge is a panel around it.
  auto* creditEdge = new EdgePanel(this, wxID_ANY, r.GetPosition(), r.GetSize(), wxBORDER_SUNKEN);
  const wxSize inside = creditEdge->GetClientSize();
  auto* credit = new wxStaticText(creditEdge, kIdCredit, wxString::FromUTF8(kCreditText), wxDefaultPosition,
                                  wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
  const wxSize text = credit->GetBestSize();
  // Centres the label in the panel by hand: with 100 pixels inside and a text 60 wide, it sits at
  // x = (100 - 60) / 2 = 20.
  credit->SetSize((inside.x - text.x) / 2, (inside.y - text.y) / 2, text.x, text.y);
  r = at(44, 32, 67, 49);
  new wxStaticText(this, wxID_ANY, kControlsText, r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE);
  r = at(126, 81, 37, 12);
  new wxButton(this, kIdInfo, "Info && HS", r.GetPosition(), r.GetSize());
  r = at(46, 16, 132, 13);
  // Position 0 at the left end is the fastest speed.
  m_sliderSpeed = new wxSlider(this, kIdSpeed, 0, 0, 99, r.GetPosition(), r.GetSize(), wxSL_HORIZONTAL | wxSL_TOP);
  GrowToFit(m_sliderSpeed, true, false);
  r = at(44, 7, 136, 24);
  new wxStaticBox(this, wxID_ANY, "Speed", r.GetPosition(), r.GetSize());
  r = at(112, 33, 105, 16);
  m_checkWalls = new wxCheckBox(this, kIdWalls, wxString::FromUTF8("Spielfeldbegrenzung und dafür mehr Punkte"),
                                r.GetPosition(), r.GetSize());
  WrapCheckBoxLabel(m_checkWalls);
  GrowToFit(m_checkWalls, true, false);
  r = at(182, 17, 33, 10);
  GrowToFit(new wxStaticText(this, wxID_ANY, "> langsam", r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE), false, true);
  r = at(122, 67, 31, 10);
  GrowToFit(new wxStaticText(this, wxID_ANY, "LPT-Port:", r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE), false, true);
  r = at(95, 84, 42, 13);
  const wxString ports[] = {"378", "278", "3BC", "3AC"};
  m_comboPort = new wxChoice(this, kIdPortList, r.GetPosition(), r.GetSize(), 4, ports);
  // The list stays hidden with nothing selected; StoreAndSave stores its selection, -1, into
  // nPortListSel.
  m_comboPort->SetSelection(wxNOT_FOUND);
  m_comboPort->Hide();
  r = at(112, 51, 105, 9);
  m_checkScreenOff = new wxCheckBox(this, kIdScreenOff, "Anzeige am Bildschirm aus", r.GetPosition(), r.GetSize());
  GrowToFit(m_checkScreenOff, true, false);
  r = at(155, 66, 28, 12);
  m_editPort = new wxTextCtrl(this, kIdPort, wxEmptyString, r.GetPosition(), r.GetSize());
  // Typed input is digits only; pasted text is checked when it is read. A
  // character typed with Shift (a capital, a sign) or from another alphabet
  // is refused like any other; editing keys and Ctrl/Alt shortcuts pass.
  m_editPort->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
    const wxChar ch = event.GetUnicodeKey();
    // WXK_NONE marks a key without a character, and codes below a space are control keys such as
    // Backspace; both pass with Delete, modified keys and the ten digits.
    if (ch == WXK_NONE || ch < WXK_SPACE || ch == WXK_DELETE || event.HasModifiers() || (ch >= '0' && ch <= '9')) {
      event.Skip();
    } else {
      wxBell();
    }
  });
  r = at(187, 67, 30, 11);
  GrowToFit(new wxStaticText(this, wxID_ANY, "Dezimal!", r.GetPosition(), r.GetSize(), wxST_NO_AUTORESIZE), false, true);
}

bool CSnakeMenuDlg::UpdateData(bool bSaveAndValidate) {
  if (DoDataExchange(bSaveAndValidate)) return true;
  m_editPort->SetFocus();
  m_editPort->SelectAll();
  return false;
}

bool CSnakeMenuDlg::DoDataExchange(bool bSaveAndValidate) {
  if (!bSaveAndValidate) {
    // Writes the port as plain decimal, matching what ReadPort scans back.
    m_editPort->ChangeValue(wxString::Format("%d", m_nPort));
    return true;
  }
  const PortReading reading = ReadPort(m_editPort->GetValue().utf8_string());
  // A value is kept even when it fails the range check: "70000" leaves m_nPort at 70000 and shows
  // the range text. Text without a digit leaves m_nPort unchanged.
  if (reading.value) m_nPort = *reading.value;
  if (reading.error.empty()) return true;
  MessageBox(this, reading.error, wxICON_EXCLAMATION);
  return false;
}

bool CSnakeMenuDlg::OnInitDialog() {
  SetIcon(m_hIcon);
  m_sliderSpeed->SetRange(0, 99);
  try {
    // LoadConfig reports a failure by throwing FileError, which is caught just below.
    m_config = LoadConfig();
  } catch (const FileError& error) {
    // The dialog still shows a defined state: the factory settings.
    m_config = FactoryConfig();
    ApplyRecordToControls();
    // CallAfter queues the message until the current event is handled, so the dialog is on screen
    // when the error box opens.
    CallAfter([this, text = error.Message()] { MessageBox(this, wxString::FromUTF8(text), wxICON_ERROR); });
    m_buttonStart->SetFocus();
    return false;
  }
  ApplyRecordToControls();
  m_buttonStart->SetFocus();
  return false;
}

void CSnakeMenuDlg::ApplyRecordToControls() {
  m_nPort = m_config.nPortAddress;
  // Keeps the slider inside its 0..99 range: a stored 150 becomes 99 and -3 becomes 0.
  m_sliderSpeed->SetValue(std::clamp<int32_t>(m_config.nSpeed, 0, 99));
  // Only a stored 1 ticks a box; any other value leaves it clear.
  m_checkWalls->SetValue(m_config.bWalls == 1);
  m_checkScreenOff->SetValue(m_config.bScreenOff == 1);
  UpdateData(false);
}

void CSnakeMenuDlg::OnStart() {
  // The game object outlives the window's block below, so its results can still be read after the
  // window is gone.
  CSnakeingDlg game;
  // A port that fails its check stops the start before any game window opens.
  if (!UpdateData(true)) return;
  game.m_nSpeed = m_sliderSpeed->GetValue();
  // Walls give a bonus of 5, no walls 0; the screen flag is the inverse of the "screen off" box.
  game.m_nWallBonus = m_checkWalls->GetValue() ? 5 : 0;
  game.m_bScreenOn = m_checkScreenOff->GetValue() ? 0 : 1;
  std::copy(std::begin(m_config.anScores), std::end(m_config.anScores), std::begin(game.m_anHighscores));
  game.m_nPortAddress = m_nPort;
  {
    CSnakeingWnd window(this, game);
    window.ShowModal();
  }
  if (game.m_bNewHighscore != 1) return;
  // The name dialog only lets names through that Windows-1252 can hold.
  const std::string name = Utf8ToCp1252(game.m_strName).value_or(std::string());
  InsertHighscore(m_config, game.m_nRank, game.m_nScore, name);
  try {
    // Saves m_config as it stands; the control settings reach it only through StoreAndSave, so
    // this save carries the loaded settings with the new table.
    SaveConfig(m_config);
  } catch (const FileError& error) {
    ReportFileError(error);
  }
}

void CSnakeMenuDlg::OnInfo() {
  glowenSnakeInfo dlg(this);
  for (int i = 0; i < kHighscoreEntries; ++i) {
    const std::string name = NameFromSlot(m_config.aszNames[i]);
    // Zeroes the whole slot before copying the name into it.
    std::memset(dlg.m_record.aszNames[i], 0, kNameSlotSize);
    std::memcpy(dlg.m_record.aszNames[i], name.data(), name.size());
    // Only names and scores are copied; the rest of the dialog's record keeps its own values.
    dlg.m_record.anScores[i] = m_config.anScores[i];
  }
  dlg.ShowModal();
}

bool CSnakeMenuDlg::StoreAndSave() {
  // A failed port check leaves m_config untouched and the dialog open.
  if (!UpdateData(true)) return false;
  m_config.nPortListSel = m_comboPort->GetSelection();  // -1: nothing selected
  m_config.nPortAddress = m_nPort;
  m_config.nSpeed = m_sliderSpeed->GetValue();
  m_config.bWalls = m_checkWalls->GetValue() ? 1 : 0;
  m_config.bScreenOff = m_checkScreenOff->GetValue() ? 1 : 0;
  try {
    SaveConfig(m_config);
  } catch (const FileError& error) {
    ReportFileError(error);
    return false;
  }
  return true;
}

void CSnakeMenuDlg::OnClose() {
  // Ends the dialog only after the settings were stored; otherwise it stays open with the error
  // shown.
  if (StoreAndSave()) EndModal(wxID_CANCEL);
}

void CSnakeMenuDlg::OnOK() {
  // The second UpdateData reads and checks the port edit once more before ending with wxID_OK.
  if (StoreAndSave() && UpdateData(true)) EndModal(wxID_OK);
}

void CSnakeMenuDlg::ReportFileError(const std::exception& error) {
  MessageBox(this, wxString::FromUTF8(error.what()), wxICON_ERROR);
}

void CSnakeMenuDlg::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
      // Leaves without storing anything.
      EndModal(wxID_CANCEL);
      return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
      // Enter presses the focused push button, otherwise the default "Start".
      const wxWindow* focus = FindFocus();
      if (focus != nullptr && focus->GetId() == kIdInfo) {
        OnInfo();
      } else if (focus != nullptr && focus->GetId() == kIdBeenden) {
        OnOK();
      } else {
        // Any other focus, including the edit, the slider and the boxes, starts a game as the
        // default button does.
        OnStart();
      }
      return;
    }
    default:
      event.Skip();
  }
}
