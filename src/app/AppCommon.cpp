/*
 * Helpers that every window of the program shares. They cover the executable-derived name used as
 * each message box's caption, a fixed 8-point dialog font, conversions from dialog units to
 * pixels, growing or wrapping controls that the desktop theme leaves too small, and the icon and
 * picture decoded from data built into the program. Each function stands alone and touches only
 * the window it is given.
 */
#include "AppCommon.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include <wx/checkbox.h>
#include <wx/arrstr.h>
#include <wx/mstream.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "Resources.h"

wxString AppName() {
  // The running executable as the kernel knows it, not whatever argv says.
  char buffer[PATH_MAX];
  // One byte is held back and the length is passed on explicitly, because readlink adds no
  // terminator. If the link cannot be read, or the stem comes out empty, the name falls back to
  // "glowenSnake". stem() drops only the last extension, so /opt/x/glowenSnake.bin gives
  // "glowenSnake".
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "glowenSnake";
  const std::filesystem::path exe(std::string(buffer, static_cast<size_t>(length)));
  const std::string stem = exe.stem().string();
  return stem.empty() ? wxString("glowenSnake") : wxString::FromUTF8(stem);
}

void MessageBox(wxWindow* owner, const wxString& text, long icon) {
  wxMessageDialog box(owner, text, AppName(), wxOK | icon | wxCENTRE);
  box.ShowModal();
}

void SetDialogFont(wxWindow* dialog) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(8);
  dialog->SetFont(font);
}

wxRect DluRect(wxWindow* window, int x, int y, int width, int height) {
  const wxPoint pos = window->ConvertDialogToPixels(wxPoint(x, y));
  const wxSize size = window->ConvertDialogToPixels(wxSize(width, height));
  return wxRect(pos, size);
}

wxSize DluSize(wxWindow* window, int width, int height) {
  return window->ConvertDialogToPixels(wxSize(width, height));
}

wxIcon ProgramIcon() {
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap::NewFromPNGData(kProgramIconPng, kProgramIconPngSize));
  return icon;
}

wxBitmap SnakeBitmap() {
  wxMemoryInputStream stream(kSnakeBmp, kSnakeBmpSize);
  wxImage image(stream, wxBITMAP_TYPE_BMP);
  return wxBitmap(image);
}

void GrowToFit(wxWindow* control, bool height, bool width) {
  wxRect rect = control->GetRect();
  const wxSize best = control->GetBestSize();
  if (height && best.y > rect.height) {
    // Height grows evenly above and below the old middle. For example, with a height of 20 and a
    // best height of 26, y moves up 3 and the height becomes 26. Width grows to the right only,
    // and nothing ever shrinks.
    rect.y -= (best.y - rect.height) / 2;
    rect.height = best.y;
  }
  if (width && best.x > rect.width) rect.width = best.x;
  control->SetSize(rect);
}

void WrapCheckBoxLabel(wxCheckBox* box) {
  // The toolkit's check box keeps its text on one line: break it between
  // words where the box's width (less the tick mark) ends.
  const int indicator = box->FromDIP(24);
  const int width = box->GetSize().x - indicator;
  const wxArrayString words = wxSplit(box->GetLabel(), ' ', '\0');
  wxString text;
  wxString line;
  for (const wxString& word : words) {
    const wxString candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && box->GetTextExtent(candidate).x > width) {
      text += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
  }
  text += line;
  box->SetLabel(text);
}
