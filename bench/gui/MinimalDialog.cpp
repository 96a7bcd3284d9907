// The yardstick for the program's start-up: the smallest wx program that
// shows a modal dialog, built like glowenSnake.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>

class MinimalApp : public wxApp {
 public:
  bool OnInit() override { return true; }
  int OnRun() override {
    wxDialog dlg(nullptr, wxID_ANY, "minimal");
    new wxButton(&dlg, wxID_OK, "OK");
    dlg.ShowModal();
    return 0;
  }
};

wxIMPLEMENT_APP(MinimalApp);
