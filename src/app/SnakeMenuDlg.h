// CSnakeMenuDlg: the main dialog. Shows the stored settings, starts games,
// enters new highscores, opens the info dialog and saves the settings when it
// is closed with "Beenden" or the close command (Escape leaves unsaved).
#pragma once

#include <cstdint>

#include <wx/dialog.h>
#include <wx/icon.h>

#include "ConfigRecord.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxSlider;
class wxTextCtrl;

class CSnakeMenuDlg : public wxDialog {
 public:
  enum { IDD = 102 };
  explicit CSnakeMenuDlg(wxWindow* parent = nullptr);

  wxIcon m_hIcon;
  wxSlider* m_sliderSpeed = nullptr;     // 1004
  wxCheckBox* m_checkWalls = nullptr;    // 1005
  wxChoice* m_comboPort = nullptr;       // 1012, hidden
  wxCheckBox* m_checkScreenOff = nullptr;  // 1015
  ConfigRecord m_config{};
  int32_t m_nPort = 0;                   // edit 1006

 protected:
  // Moves m_nPort into the edit (false) or reads and checks the edit (true).
  // A failed read has shown its message and put the focus on the edit with
  // all its text selected.
  bool UpdateData(bool bSaveAndValidate = true);
  bool DoDataExchange(bool bSaveAndValidate);
  bool OnInitDialog();
  void OnStart();
  void OnInfo();
  void OnClose();
  void OnOK();

 private:
  void CreateControls();
  // Stores the controls into m_config and saves it; false when the port check
  // or the file failed (the dialog then stays open).
  bool StoreAndSave();
  void ApplyRecordToControls();
  void ReportFileError(const std::exception& error);
  void OnCharHook(wxKeyEvent& event);

  wxTextCtrl* m_editPort = nullptr;  // 1006
  wxButton* m_buttonStart = nullptr;
};
