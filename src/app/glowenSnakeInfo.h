// glowenSnakeInfo: the ten highscores in two columns, names and points, with
// the program's picture, name, version and credits. Changes nothing.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include "ConfigRecord.h"

class wxTextCtrl;

class glowenSnakeInfo : public wxDialog {
 public:
  enum { IDD = 131 };
  explicit glowenSnakeInfo(wxWindow* parent = nullptr);

  ConfigRecord m_record{};  // the opener fills the ten names and scores
  wxString m_strNames;      // edit 1006
  wxString m_strScores;     // edit 1016

 protected:
  void UpdateData(bool bSaveAndValidate = true);
  bool OnInitDialog();

 private:
  void OnCharHook(wxKeyEvent& event);

  wxTextCtrl* m_editNames = nullptr;
  wxTextCtrl* m_editScores = nullptr;
};

// The six lines under the picture; the first is the program's name and version.
wxString InfoText();
