#include "SnakeingWnd.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "AppCommon.h"
#include "EnterYourName.h"
#include "FieldDrawing.h"
#include "SnakeingDlg.h"

#ifdef GLOWEN_TICK_LOG
#include "TickLog.h"
#endif

namespace {
constexpr int kFirstTimerId = kMoveTimerId;
}

CSnakeingWnd::CSnakeingWnd(wxWindow* parent, CSnakeingDlg& game)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSTAY_ON_TOP),
      m_game(game) {
  SetDialogFont(this);
  // Fix the theme's colours on the window: every device context taken for
  // drawing a cell would otherwise look them up in the theme again.
  SetBackgroundColour(GetBackgroundColour());
  SetForegroundColour(GetForegroundColour());
  // The window's size in dialog units, but never smaller than the field with
  // its margins (x 10..260, y 6..116, the same margins right and below).
  const wxSize dlu = DluSize(this, 181, 74);
  const wxSize field(kFieldRight + kFieldLeft + 1, kFieldBottom + kFieldTop + 1);
  SetClientSize(wxSize(std::max(dlu.x, field.x), std::max(dlu.y, field.y)));
  CentreOnScreen();

  m_bRetainFills = wxGetDisplayInfo().type == wxDisplayWayland;
  for (size_t i = 0; i < m_ticks.size(); ++i) {
    m_ticks[i].timer.SetOwner(this, kFirstTimerId + static_cast<int>(i));
  }
  Bind(wxEVT_TIMER, &CSnakeingWnd::OnTimerEvent, this);
  Bind(wxEVT_PAINT, &CSnakeingWnd::OnPaintEvent, this);
  Bind(wxEVT_CHAR_HOOK, &CSnakeingWnd::OnCharHook, this);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) {
    m_game.AttachWindow(this);
    m_game.OnInitDialog();
  });
  // The window has no controls: it takes the keyboard focus itself, so that
  // every key-down reaches it.
  SetCanFocus(true);
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    if (event.IsShown()) {
      Raise();
      SetFocus();
    }
    event.Skip();
  });
}

CSnakeingWnd::~CSnakeingWnd() {
  StopAllTimers();
  m_game.AttachWindow(nullptr);
}

CSnakeingWnd::Tick* CSnakeingWnd::TickFor(int id) {
  const int index = id - kFirstTimerId;
  if (index < 0 || index >= static_cast<int>(m_ticks.size())) return nullptr;
  return &m_ticks[static_cast<size_t>(index)];
}

void CSnakeingWnd::StartTimer(int id, int periodMs) {
  Tick* tick = TickFor(id);
  if (tick == nullptr || m_bEnded) return;
  tick->periodMs = std::max(periodMs, 1);
  tick->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(tick->periodMs);
  tick->timer.StartOnce(tick->periodMs);
}

void CSnakeingWnd::StopTimer(int id) {
  if (Tick* tick = TickFor(id)) tick->timer.Stop();
}

void CSnakeingWnd::StopAllTimers() {
  for (Tick& tick : m_ticks) tick.timer.Stop();
}

void CSnakeingWnd::OnTimerEvent(wxTimerEvent& event) {
  const int id = event.GetId();
  Tick* tick = TickFor(id);
  if (tick == nullptr || m_bEnded) return;
  // Re-arm before the game runs: a message box opened by the game keeps the
  // other timers (and this one, unless the game stops it) coming.
  using namespace std::chrono;
  const auto now = steady_clock::now();
  const auto period = milliseconds(tick->periodMs);
#ifdef GLOWEN_TICK_LOG
  TickLog::Record(id, tick->deadline, now);
#endif
  tick->deadline += period;
  if (tick->deadline <= now) {
    // More than a period behind (the machine stalled): drop the missed events
    // as a window timer does, keeping the phase.
    tick->deadline += period * ((now - tick->deadline) / period + 1);
  }
  const auto wait = duration_cast<microseconds>(tick->deadline - now).count();
  tick->timer.StartOnce(std::max<int>(1, static_cast<int>((wait + 500) / 1000)));

  // One device context serves all the drawing of this event (a move draws
  // two cells, the animation up to 288); an event handled re-entrantly in a
  // message box's loop gets its own.
  std::unique_ptr<wxDC> dc;
  std::unique_ptr<wxDC>* const outer = m_pEventDC;
  m_pEventDC = &dc;
  m_game.OnTimer(id);
  m_pEventDC = outer;
}

void CSnakeingWnd::SetTitle(const std::string& text) {
  wxDialog::SetTitle(wxString::FromUTF8(text));
}

void CSnakeingWnd::ShowMessage(const std::string& text) {
  MessageBox(this, wxString::FromUTF8(text), wxICON_NONE);
}

std::string CSnakeingWnd::AskName() {
  EnterYourName dlg(this);
  dlg.ShowModal();
  return dlg.m_strName.utf8_string();
}

void CSnakeingWnd::FillRect(int left, int top, int width, int height, Rgb colour) {
  auto fill = [&](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(colour.r, colour.g, colour.b)));
    dc.DrawRectangle(left, top, width, height);
  };
  if (m_pPaintDC != nullptr) {
    fill(*m_pPaintDC);
    return;
  }
  if (m_bRetainFills) {
    const wxRect rect(left, top, width, height);
    std::erase_if(m_retainedFills, [&](const Fill& fill) { return rect.Contains(fill.rect); });
    m_retainedFills.push_back({rect, colour});
    RefreshRect(rect, false);
    return;
  }
  if (!IsShownOnScreen()) return;
  if (m_pEventDC != nullptr) {
    if (!*m_pEventDC) *m_pEventDC = std::make_unique<wxClientDC>(this);
    fill(**m_pEventDC);
    return;
  }
  wxClientDC dc(this);
  fill(dc);
}

void CSnakeingWnd::OnPaintEvent(wxPaintEvent&) {
  wxPaintDC dc(this);
  m_pPaintDC = &dc;
  m_game.OnPaint();
  for (const Fill& fill : m_retainedFills) {
    FillRect(fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height, fill.colour);
  }
  m_pPaintDC = nullptr;
}

void CSnakeingWnd::EndModal(int retCode) {
  // The timers end with the window; no event may reach the game afterwards.
  m_bEnded = true;
  StopAllTimers();
  wxDialog::EndModal(retCode);
}

int CSnakeingWnd::VirtualKey(const wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (event.AltDown() || key == WXK_ALT || key == WXK_F10) return 0;  // system keys
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9) return 0x60 + (key - WXK_NUMPAD0);
  if (key >= WXK_F1 && key <= WXK_F24) return 0x70 + (key - WXK_F1);
  switch (key) {
    // With Num Lock off the keypad gives the cursor keys, as on Windows.
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return 0x25;
    case WXK_UP: case WXK_NUMPAD_UP: return 0x26;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return 0x27;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return 0x28;
    case WXK_SPACE: case WXK_NUMPAD_SPACE: return 0x20;
    case WXK_BACK: return 0x08;
    case WXK_TAB: case WXK_NUMPAD_TAB: return 0x09;
    case WXK_SHIFT: return 0x10;
    case WXK_CONTROL: return 0x11;
    case WXK_PAUSE: return 0x13;
    case WXK_CAPITAL: return 0x14;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return 0x21;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return 0x22;
    case WXK_END: case WXK_NUMPAD_END: return 0x23;
    case WXK_HOME: case WXK_NUMPAD_HOME: return 0x24;
    case WXK_INSERT: case WXK_NUMPAD_INSERT: return 0x2D;
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return 0x2E;
    case WXK_NUMPAD_BEGIN: return 0x0C;
    case WXK_NUMPAD_MULTIPLY: return 0x6A;
    case WXK_NUMPAD_ADD: return 0x6B;
    case WXK_NUMPAD_SUBTRACT: return 0x6D;
    case WXK_NUMPAD_DECIMAL: return 0x6E;
    case WXK_NUMPAD_DIVIDE: return 0x6F;
    case WXK_NUMLOCK: return 0x90;
    case WXK_SCROLL: return 0x91;
    case WXK_WINDOWS_LEFT: return 0x5B;
    case WXK_WINDOWS_RIGHT: return 0x5C;
    case WXK_WINDOWS_MENU: return 0x5D;
    default:
      // Punctuation and the rest: some key the game does not steer with.
      return key > 0 ? 0xBA : 0xFF;
  }
}

void CSnakeingWnd::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_ESCAPE) {
    EndModal(wxID_CANCEL);
    return;
  }
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    EndModal(wxID_OK);
    return;
  }
  const int vk = VirtualKey(event);
  if (vk == 0) {
    event.Skip();
    return;
  }
  m_game.PreTranslateKeyDown(vk);
  m_game.OnKeyDown(vk);
}
