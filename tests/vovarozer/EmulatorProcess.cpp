/*
 * Starts the emulator program as a child and talks to it only through pipes: its standard error is
 * read until it reports "listening on", and its standard output is parsed into frames. The
 * constructor spawns the program and waits for it to listen. NextFrame and ErrorText then buffer
 * pipe data in outText_ and errText_ through ReadSome. Signal, Stop, Kill and the destructor all
 * check pid_ and reaped_ so the child is waited for once. RuntimeFolder separately makes a private
 * temporary folder and points XDG_RUNTIME_DIR at it.
 */
#include "EmulatorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "FrameSource.h"

extern char** environ;

namespace vovarozer_testing {

RuntimeFolder::RuntimeFolder() {
  // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700, so path_ takes the
  // final name.
  char pattern[] = "/tmp/vovarozer-run-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

RuntimeFolder::~RuntimeFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// The last argument 1 overwrites any XDG_RUNTIME_DIR already set.
void RuntimeFolder::Use() const { setenv("XDG_RUNTIME_DIR", path_.c_str(), 1); }

EmulatorProcess::EmulatorProcess(const std::string& program, const std::vector<std::string>& arguments,
                                 bool discardOutput) {
  int outPipe[2];
  int errPipe[2];
  // O_CLOEXEC keeps every pipe end out of the program; only the dup2 copies at descriptors 1 and 2
  // survive exec, because dup2 clears the flag.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With discardOutput the stdout pipe is still made, but its write end is closed below, so out_
  // only ever reads end of file.
  if (discardOutput) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The strings in all outlive posix_spawn, and data() gives the writable char* that argv needs.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write ends so reads report end of file once the child's copies close.
  close(outPipe[1]);
  close(errPipe[1]);
  out_ = outPipe[0];
  err_ = errPipe[0];
  // Without a process, Listening() stays false and ErrorText() says why.
  if (rc != 0) {
    pid_ = -1;
    errText_ = "cannot start " + program;
    return;
  }
  // The loop checks for the marker before reading, reads at most 100 ms at a time, and calls
  // waitpid only when nothing arrived. A child that ended has its status stored and its last
  // output read. Once the deadline passes, the constructor returns with listening_ false and the
  // child still running.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (errText_.find("listening on") != std::string::npos) {
      listening_ = true;
      return;
    }
    if (!ReadSome(err_, errText_, 100)) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        status_ = status;
        ReadSome(err_, errText_, 0);
        return;
      }
    }
  }
}

EmulatorProcess::~EmulatorProcess() {
  if (pid_ > 0 && !reaped_) {
    // This gives the child about 3 s (300 tries of 10 ms) to end on SIGTERM before SIGKILL.
    kill(pid_, SIGTERM);
    for (int i = 0; i < 300 && !reaped_; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!reaped_) Kill();
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

// Does one poll and at most one read. It returns true only when bytes were appended, and false on
// timeout, error or end of file.
bool EmulatorProcess::ReadSome(int fd, std::string& into, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  if (poll(&entry, 1, timeoutMs) <= 0) return false;
  char buffer[8192];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, static_cast<size_t>(n));
  return true;
}

std::string EmulatorProcess::ErrorText() {
  // Drains whatever is readable now without waiting.
  while (ReadSome(err_, errText_, 0)) {
  }
  return errText_;
}

std::optional<PrintedFrame> EmulatorProcess::NextFrame(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // A frame is a header line and 8 picture lines of 18 cells.
    size_t end = 0;
    int lines = 0;
    // After this loop, end lies just past the ninth newline, if the buffer holds nine whole lines.
    while (lines < 9) {
      const size_t newline = outText_.find('\n', end);
      if (newline == std::string::npos) break;
      end = newline + 1;
      ++lines;
    }
    if (lines == 9) {
      const std::string header = outText_.substr(0, outText_.find('\n'));
      const auto parsed = vovarozer::ParseFrameHeader(header);
      if (!parsed) throw std::runtime_error("not a frame header: " + header);
      PrintedFrame frame;
      frame.number = parsed->number;
      frame.monotonicSeconds = parsed->monotonicSeconds;
      size_t cell = 0;
      // Only '#' and '.' count as cells, so newlines and any spacing between cells are skipped.
      for (size_t i = header.size() + 1; i < end; ++i) {
        const char c = outText_[i];
        if (c == '#' || c == '.') {
          if (cell >= frame.picture.size()) throw std::runtime_error("frame too long");
          frame.picture[cell++] = c == '#' ? 1 : 0;
        }
      }
      if (cell != frame.picture.size()) throw std::runtime_error("frame too short");
      // Only this frame is consumed; text of later frames stays buffered for the next call.
      outText_.erase(0, end);
      return frame;
    }
    // The wait for more output is limited to the time left.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    ReadSome(out_, outText_, static_cast<int>(left.count()));
  }
}

// The check stops a signal from reaching a pid that was already reaped and may belong to another
// process.
void EmulatorProcess::Signal(int signal) const {
  if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

void EmulatorProcess::Reap() {
  // This is a blocking wait; status_ keeps the waitpid status for Stop.
  if (pid_ > 0 && !reaped_ && waitpid(pid_, &status_, 0) == pid_) reaped_ = true;
}

int EmulatorProcess::Stop() {
  Signal(SIGTERM);
  Reap();
  return status_;
}

void EmulatorProcess::Kill() {
  Signal(SIGKILL);
  Reap();
}

}  // namespace vovarozer_testing
