#include "SnakeApp.h"

#include <wx/image.h>
#include <wx/event.h>
#include <wx/init.h>

#include "AppCommon.h"
#include "SnakeMenuDlg.h"

wxIMPLEMENT_APP_NO_MAIN(CSnakeApp);

bool CSnakeApp::OnInit() {
  // No call to wxApp::OnInit: the program takes no command-line options.
  SetAppName(AppName());
  wxImage::AddHandler(new wxPNGHandler);
  // No window of the program handles idle events: do not send them to every
  // window after each timer event of a running game.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  return true;
}

int CSnakeApp::OnRun() {
  InitInstance();
  return 0;
}

bool CSnakeApp::InitInstance() {
  CSnakeMenuDlg dlg;
  SetTopWindow(&dlg);
  dlg.ShowModal();
  SetTopWindow(nullptr);
  return false;
}

// The program reads no command line: the toolkit is handed the program path
// only, so that not even its own options (--display, ...) apply.
int main(int argc, char** argv) {
  (void)argc;
  char* args[] = {argv[0], nullptr};
  int count = 1;
  return wxEntry(count, args);
}
