// EnterYourName: asks for the name of a new highscore. It ends only when a
// name of 1 to 9 characters is confirmed; Escape and closing do nothing.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class EnterYourName : public wxDialog {
 public:
  enum { IDD = 133 };
  explicit EnterYourName(wxWindow* parent = nullptr);

  wxString m_strName;  // exactly as typed once the dialog has ended

 protected:
  bool UpdateData(bool bSaveAndValidate = true);
  bool DoDataExchange(bool bSaveAndValidate);
  bool OnInitDialog();
  void OnClickedOk();
  void OnCancel() {}

 private:
  void OnCharHook(wxKeyEvent& event);

  wxTextCtrl* m_editName = nullptr;  // 1006
};
