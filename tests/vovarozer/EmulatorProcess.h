// Runs the emulator program as a child process, for the end-to-end tests, the
// window tests and the benchmarks: start, wait until it listens, read the
// frames it prints, stop or kill it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "MatrixModel.h"

namespace vovarozer_testing {

// A fresh private folder used as XDG_RUNTIME_DIR, removed again at the end.
class RuntimeFolder {
 public:
  RuntimeFolder();
  ~RuntimeFolder();
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;
  const std::string& Path() const { return path_; }
  // Sets XDG_RUNTIME_DIR of this process (and so of its children).
  void Use() const;

 private:
  std::string path_;
};

struct PrintedFrame {
  uint64_t number = 0;
  double monotonicSeconds = 0;
  vovarozer::Picture picture{};
};

class EmulatorProcess {
 public:
  // Starts the program with the given arguments; waits up to 20 s for it to
  // listen (or to end, see Listening()). With discardOutput its standard
  // output goes to /dev/null and NextFrame finds nothing.
  EmulatorProcess(const std::string& program, const std::vector<std::string>& arguments,
                  bool discardOutput = false);
  ~EmulatorProcess();  // SIGTERM, then SIGKILL when it does not end
  EmulatorProcess(const EmulatorProcess&) = delete;
  EmulatorProcess& operator=(const EmulatorProcess&) = delete;

  bool Listening() const { return listening_; }
  pid_t Pid() const { return pid_; }
  // What it wrote to standard error so far.
  std::string ErrorText();

  // The next frame it prints, waiting up to timeoutMs; nothing on timeout.
  std::optional<PrintedFrame> NextFrame(int timeoutMs);

  void Signal(int signal) const;
  // Sends SIGTERM and waits for the exit: the exit status (as waitpid).
  int Stop();
  // SIGKILL and wait.
  void Kill();

 private:
  bool ReadSome(int fd, std::string& into, int timeoutMs);
  void Reap();

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool listening_ = false;
  bool reaped_ = false;
  int status_ = 0;
  std::string outText_;
  std::string errText_;
};

}  // namespace vovarozer_testing
