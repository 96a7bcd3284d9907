// The port library's core: which I/O addresses may be written, and how a
// write reaches a parallel port through ppdev.
//
// Only the data register (base) and the control register (base + 2) of a
// parallel port that the kernel has detected are ever written. Every other
// address is dropped, and so is a control byte with bit 0x20 set, which would
// turn the data lines into inputs. There is no raw port access (no ioperm,
// iopl or /dev/port).
//
// A port is opened and claimed on the first write to it and kept for the run.
// The claim runs on a thread of its own, because ppdev waits for a port that
// another driver holds: the caller never waits, and writes are dropped until
// the claim has succeeded. A port that cannot be opened or claimed drops its
// writes; the first such failure is reported once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Kernel.h"

namespace dlportio {

// The base address in a /proc/sys/dev/parport/parportN/base-addr file
// ("888\t1912\n": the base, then the ECP base), or nothing.
std::optional<uint32_t> ParseBaseAddr(const std::string& content);

struct DetectedPort {
  std::string name;    // "parport0"
  std::string device;  // "/dev/parport0"
  uint32_t base = 0;
};

// The kernel's parallel ports, in the order of their numbers.
std::vector<DetectedPort> DiscoverPorts(Kernel& kernel);

enum class Register { None, Data, Control };

class PortIo {
 public:
  struct Options {
    // Claims inline (tests) or on a thread of their own (the library).
    bool claimInBackground = true;
    // How long a claim may wait before the port is reported as busy.
    std::chrono::milliseconds busyAfter{1000};
    // Where the one report goes; standard error by default.
    std::function<void(const std::string&)> report;
  };

  PortIo(Kernel& kernel, Options options);
  ~PortIo();
  PortIo(const PortIo&) = delete;
  PortIo& operator=(const PortIo&) = delete;

  // DlPortWritePortUchar's work. Never blocks. While the LED matrix emulator
  // shows the writes (emulated), a missing port is not reported.
  void Write(uint32_t address, uint8_t value, bool emulated = false);

  // Waits until no claim is under way (tests).
  void WaitForClaims();


 private:
  enum State : int { kUnclaimed, kClaiming, kClaimed, kFailed };
  struct Port {
    DetectedPort info;
    std::atomic<int> state{kUnclaimed};
    std::atomic<int> fd{-1};
    std::chrono::steady_clock::time_point claimStarted{};
  };

  void EnsureDiscovered();
  Port* FindPort(uint32_t address, Register& which);
  void StartClaim(Port& port);
  void Claim(Port& port);
  void ReportOnce(const std::string& message);

  Kernel& kernel_;
  Options options_;
  bool discovered_ = false;
  std::vector<std::unique_ptr<Port>> ports_;
  std::atomic<bool> reported_{false};
  std::atomic<int> claimsRunning_{0};
  std::mutex reportMutex_;
  bool reportedMissing_ = false;
};

}  // namespace dlportio
