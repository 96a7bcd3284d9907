/*
 * Runs the emulator without a window. It opens the receiver, then loops: it waits up to half a
 * second, drains every forwarded message into one FrameSource and prints each latched frame as
 * text to the given stream. The loop ends when the SIGINT/SIGTERM flag is set or a write or flush
 * to the stream fails. Returning lets the Receiver's destructor close the socket. The foreign-port
 * warning is checked after every drain and shown at most once.
 */
#include "Headless.h"

#include <signal.h>

#include <csignal>
#include <string>

#include "FrameSource.h"
#include "Receiver.h"

namespace vovarozer {
namespace {
// Written only by the signal handler and read through StopRequested, hence the volatile
// sig_atomic_t.
volatile std::sig_atomic_t stopRequested = 0;
void OnStop(int) { stopRequested = 1; }
}  // namespace

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting poll returns at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // With SIGPIPE ignored, writing to a closed pipe makes fwrite or fflush fail, which RunHeadless
  // turns into outputGone, instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
}

bool StopRequested() { return stopRequested != 0; }

bool OpenAndAnnounce(Receiver& receiver, uint32_t port) {
  std::string error;
  if (!receiver.Open(error)) {
    std::fprintf(stderr, "vovarozer: %s\n", error.c_str());
    return false;
  }
  std::fprintf(stderr, "vovarozer: emulating the LED matrix at port %s, listening on %s\n",
               PortText(port).c_str(), receiver.Path().c_str());
  std::fflush(stderr);
  return true;
}

void WarnOnceOfForeignPort(const FrameSource& source, bool& warned) {
  if (warned || !source.ForeignPort()) return;
  warned = true;
  std::fprintf(stderr, "vovarozer: writes arrive for I/O address %s, which is not port %s; is the game set to another port?\n",
               PortText(*source.ForeignPort()).c_str(), PortText(source.Base()).c_str());
}

int RunHeadless(const Options& options, std::FILE* out) {
  Receiver receiver;
  if (!OpenAndAnnounce(receiver, options.port)) return 1;

  FrameSource source(options.port);
  bool warnedForeign = false;
  bool outputGone = false;
  while (!StopRequested() && !outputGone) {
    // The result is ignored: after a timeout or a signal, Drain finds nothing and the loop checks
    // the stop flag again.
    receiver.Wait(500);
    receiver.Drain([&](const std::vector<ForwardedWrite>& writes) {
      source.Feed(writes, [&](const Frame& frame) {
        const std::string text = FormatFrame(frame);
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
          outputGone = true;
        }
      });
    });
    WarnOnceOfForeignPort(source, warnedForeign);
  }
  return 0;
}

}  // namespace vovarozer
