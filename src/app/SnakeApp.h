// CSnakeApp: the application. It runs the main dialog modally; the program
// ends when that dialog closes. There is no main loop of its own.
#pragma once

#include <wx/app.h>

class CSnakeApp : public wxApp {
 public:
  bool OnInit() override;
  int OnRun() override;

  // Runs the main dialog; always false (there is nothing left to run).
  bool InitInstance();
};

wxDECLARE_APP(CSnakeApp);
