/*
 * Shows the matrix in a wxWidgets window. A background thread waits on the Receiver, feeds the
 * writes into the frame's FrameSource and stores each latched frame and its time under a mutex. It
 * keeps at most one ShowLatest queued on the GUI thread, so a burst of latches collapses into one
 * repaint of the newest picture. A 250 ms timer refreshes the shown rate and closes the window
 * once a stop signal has arrived. Closing or destroying the frame joins the thread.
 */
#include "EmulatorWindow.h"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/wx.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "FrameSource.h"
#include "Headless.h"
#include "Layout.h"
#include "Receiver.h"

namespace vovarozer {
namespace {

wxColour ToWx(Colour c) { return wxColour(c.r, c.g, c.b); }

class MatrixPanel : public wxPanel {
 public:
  explicit MatrixPanel(wxWindow* parent, uint32_t port) : wxPanel(parent, wxID_ANY), port_(port) {
    // wxAutoBufferedPaintDC needs this background style; with no erase, OnPaint clears the whole
    // panel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MatrixPanel::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      // The layout depends on the size, so the whole panel is redrawn; Skip lets the default size
      // handling run too.
      Refresh(false);
      event.Skip();
    });
  }

  void Show(const Picture& picture, uint64_t frames) {
    picture_ = picture;
    frames_ = frames;
    Refresh(false);
  }
  void SetFps(double fps) {
    // Repaints only when the rate changes, so the timer does not redraw the panel four times a
    // second for nothing.
    if (fps != fps_) {
      fps_ = fps;
      Refresh(false);
    }
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paint(this);
    const wxSize size = GetClientSize();
    const LedLayout layout = ComputeLayout(size.GetWidth(), size.GetHeight());
    paint.SetBackground(wxBrush(ToWx(kBoardColour)));
    paint.Clear();
    {
      // Drawing through a graphics context places circles at fractional positions. The scope ends
      // this DC before the text is drawn on the buffered one.
      wxGCDC dc(paint);
      dc.SetPen(*wxTRANSPARENT_PEN);
      const wxBrush lit(ToWx(kLitColour));
      const wxBrush dark(ToWx(kDarkColour));
      for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
          dc.SetBrush(picture_[(row - 1) * kColumns + column - 1] == 1 ? lit : dark);
          const double r = layout.radius;
          dc.GetGraphicsContext()->DrawEllipse(layout.CentreX(column) - r, layout.CentreY(row) - r, 2 * r, 2 * r);
        }
      }
    }
    wxFont font = GetFont();
    // The text is three fifths of the strip height, at least 9 pixels: a 26-pixel strip gives 15.
    font.SetPixelSize(wxSize(0, std::max(9, layout.stripHeight * 3 / 5)));
    paint.SetFont(font);
    paint.SetTextForeground(ToWx(kTextColour));
    const wxString text = wxString::Format("Port %s    %.0f fps    frame %llu", PortText(port_), fps_,
                                           static_cast<unsigned long long>(frames_));
    const wxSize extent = paint.GetTextExtent(text);
    paint.DrawText(text, 8, layout.stripTop + (layout.stripHeight - extent.GetHeight()) / 2);
  }

  uint32_t port_;
  Picture picture_{};
  uint64_t frames_ = 0;
  double fps_ = 0;
};

class EmulatorFrame : public wxFrame {
 public:
  EmulatorFrame(const Options& options, Receiver& receiver)
      : wxFrame(nullptr, wxID_ANY, "Vovarozer"), receiver_(receiver), source_(options.port) {
    panel_ = new MatrixPanel(this, options.port);
    // 648 x 314 client pixels; ComputeLayout then gives a strip of 314 / 12 = 26 and a pitch of
    // 32, the height being the tighter limit.
    SetClientSize(18 * 36, 8 * 36 + 26);
    SetMinClientSize(wxSize(18 * 6, 8 * 6 + 14));
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // fps_ is also written by the receive thread, so it is read under the same lock.
        panel_->SetFps(fps_.Fps(std::chrono::steady_clock::now()));
      }
      // The signal handler only sets a flag, so the timer polls it. Close(true) closes without
      // letting the close be vetoed.
      if (StopRequested()) Close(true);
    });
    timer_.Start(250);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
      StopReceiving();
      event.Skip();
    });
    thread_ = std::thread([this] { Receive(); });
  }
  ~EmulatorFrame() override { StopReceiving(); }

 private:
  void Receive() {
    while (!stop_.load()) {
      // The 100 ms wait bounds how long StopReceiving waits for the join once stop_ is set.
      if (!receiver_.Wait(100)) continue;
      receiver_.Drain([this](const std::vector<ForwardedWrite>& writes) {
        source_.Feed(writes, [this](const Frame& frame) {
          std::lock_guard<std::mutex> lock(mutex_);
          latest_ = frame;
          fps_.Latched(frame.monotonic);
          // ShowLatest clears the flag under the same lock and shows whatever frame is newest
          // then, so later latches need no new call.
          if (!showPending_) {
            showPending_ = true;
            CallAfter([this] { ShowLatest(); });
          }
        });
      });
      WarnOnceOfForeignPort(source_, warnedForeign_);
    }
  }

  void ShowLatest() {
    std::lock_guard<std::mutex> lock(mutex_);
    showPending_ = false;
    panel_->Show(latest_.picture, latest_.number);
    panel_->SetFps(fps_.Fps(std::chrono::steady_clock::now()));
  }

  void StopReceiving() {
    stop_.store(true);
    // Runs from the close handler and again from the destructor; the second time, the thread is no
    // longer joinable and is skipped.
    if (thread_.joinable()) thread_.join();
    timer_.Stop();
  }

  Receiver& receiver_;
  FrameSource source_;
  MatrixPanel* panel_;
  wxTimer timer_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  Frame latest_;
  FpsMeter fps_;
  bool showPending_ = false;
  bool warnedForeign_ = false;
};

class EmulatorApp : public wxApp {
 public:
  EmulatorApp(const Options& options, Receiver& receiver) : options_(options), receiver_(receiver) {}
  bool OnInit() override {
    SetAppName("vovarozer");
    auto* frame = new EmulatorFrame(options_, receiver_);
    frame->Show();
    return true;
  }

 private:
  Options options_;
  Receiver& receiver_;
};

}  // namespace

int RunWindow(const Options& options, int argc, char** argv) {
  Receiver receiver;
  if (!OpenAndAnnounce(receiver, options.port)) return 1;
  // The app and its frame hold a reference to receiver, which lives on this stack until wxEntry
  // returns and is then destroyed, closing the socket.
  wxApp::SetInstance(new EmulatorApp(options, receiver));
  // wxEntry takes the arguments as they are; ours are already parsed.
  int wxArgc = argc > 0 ? 1 : 0;
  const int result = wxEntry(wxArgc, argv);
  (void)argc;
  return result;
}

}  // namespace vovarozer
