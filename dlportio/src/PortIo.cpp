/*
 * Writes parallel-port registers through ppdev for writes addressed by I/O port number.
 * DiscoverPorts reads the base address of each parportN from procfs and sorts the ports by number.
 * PortIo discovers on the first write and maps an address to a port's data (base) or control (base
 * + 2) register. It claims the device on first use, either inline or on a detached thread, and
 * then issues PPWDATA or PPWCONTROL. Each port goes from unclaimed to claiming to claimed or
 * failed, and reported_ lets only the first message through the report callback.
 */
#include "PortIo.h"

#include <sys/ioctl.h>
// ppdev.h uses the ioctl macros without including them.
#include <linux/ppdev.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace dlportio {

std::optional<uint32_t> ParseBaseAddr(const std::string& content) {
  size_t i = 0;
  while (i < content.size() && (content[i] == ' ' || content[i] == '\t')) ++i;
  uint64_t value = 0;
  size_t digits = 0;
  while (i < content.size() && content[i] >= '0' && content[i] <= '9') {
    value = value * 10 + static_cast<uint64_t>(content[i] - '0');
    // Checked after every digit, so the 64-bit accumulator never overflows: "4294967296" is
    // refused.
    if (value > 0xFFFFFFFFu) return std::nullopt;
    ++i;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  // The number must end at the end of the text or at a blank or newline: "888\n" gives 888, while
  // "0x378" stops at 'x' and is refused.
  if (i < content.size() && content[i] != '\t' && content[i] != ' ' && content[i] != '\n') {
    return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

std::vector<DetectedPort> DiscoverPorts(Kernel& kernel) {
  std::vector<std::pair<int, DetectedPort>> found;
  for (const std::string& name : kernel.ListParportEntries()) {
    constexpr const char* kPrefix = "parport";
    // Only "parport" followed by one to four digits passes, so "parport", "default" and "parportX"
    // are skipped; four digits keep stoi in range.
    if (name.rfind(kPrefix, 0) != 0 || name.size() == std::strlen(kPrefix)) continue;
    const std::string number = name.substr(std::strlen(kPrefix));
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        number.size() > 4) {
      continue;
    }
    const auto content = kernel.ReadFile("/proc/sys/dev/parport/" + name + "/base-addr");
    if (!content) continue;
    const auto base = ParseBaseAddr(*content);
    if (!base) continue;
    found.push_back({std::stoi(number), DetectedPort{name, "/dev/" + name, *base}});
  }
  // Sorted by the parsed number, so parport10 comes after parport2, which a text sort would not
  // do.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DetectedPort> ports;
  for (auto& entry : found) ports.push_back(std::move(entry.second));
  return ports;
}

PortIo::PortIo(Kernel& kernel, Options options) : kernel_(kernel), options_(std::move(options)) {
  // Without a report callback, messages go to stderr and are flushed at once.
  if (!options_.report) {
    options_.report = [](const std::string& message) {
      std::fprintf(stderr, "%s\n", message.c_str());
      std::fflush(stderr);
    };
  }
}

PortIo::~PortIo() {
  // Background claims hold a reference to this object; a claim stuck in the
  // kernel is left alone (the process is ending), any other is waited for.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (claimsRunning_.load() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void PortIo::EnsureDiscovered() {
  // Set before discovering, so discovery runs only once even when it finds nothing.
  if (discovered_) return;
  discovered_ = true;
  for (DetectedPort& port : DiscoverPorts(kernel_)) {
    // Each Port lives on the heap, so its address stays fixed while ports_ grows; background
    // claims hold a reference to it.
    auto entry = std::make_unique<Port>();
    entry->info = std::move(port);
    ports_.push_back(std::move(entry));
  }
}

PortIo::Port* PortIo::FindPort(uint32_t address, Register& which) {
  EnsureDiscovered();
  which = Register::None;
  for (auto& port : ports_) {
    // Ports are checked in discovery order, and the first match wins.
    if (address == port->info.base) {
      which = Register::Data;
      return port.get();
    }
    if (address == port->info.base + 2) {
      which = Register::Control;
      return port.get();
    }
  }
  return nullptr;
}

void PortIo::ReportOnce(const std::string& message) {
  bool expected = false;
  if (reported_.compare_exchange_strong(expected, true)) {
    std::lock_guard<std::mutex> lock(reportMutex_);
    options_.report(message);
  }
}

void PortIo::Write(uint32_t address, uint8_t value, bool emulated) {
  Register which = Register::None;
  Port* port = FindPort(address, which);
  if (port == nullptr) {
    // Reported only once, never for emulated writes, and only for addresses below 0x400; other
    // unknown addresses are dropped silently.
    if (!reportedMissing_ && !emulated && (address & 0xFFFFFC00u) == 0) {
      reportedMissing_ = true;
      // The first write of a picture goes to the control register (base + 2),
      // so name both bases the address could belong to, and the ports there are.
      std::string known;
      for (const auto& port : ports_) {
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s%s at %u (0x%X)", known.empty() ? "" : ", ",
                      port->info.name.c_str(), port->info.base, port->info.base);
        known += entry;
      }
      char text[512];
      std::snprintf(text, sizeof text,
                    "dlportio: I/O address %u (0x%X) is not the data or control register of a "
                    "parallel port the kernel knows (ports: %s); writes to it are dropped. Check the "
                    "port address (base %u or %u), and that the kernel modules parport_pc and ppdev "
                    "are loaded (modprobe parport_pc ppdev).",
                    address, address, known.empty() ? "none" : known.c_str(), address,
                    address >= 2 ? address - 2 : address);
      ReportOnce(text);
    }
    return;
  }
  // A control byte with bit 0x20 set is dropped before it reaches the port.
  if (which == Register::Control && (value & 0x20) != 0) return;

  switch (port->state.load(std::memory_order_acquire)) {
    case kUnclaimed:
      StartClaim(*port);
      // With inline claiming the state is final here, so a successful claim lets this same write
      // through; with background claiming it is still kClaiming and this write is dropped.
      if (port->state.load(std::memory_order_acquire) != kClaimed) return;
      break;
    case kClaiming:
      // Once a claim has been pending for longer than busyAfter, it is reported as held elsewhere;
      // writes are dropped either way.
      if (std::chrono::steady_clock::now() - port->claimStarted > options_.busyAfter) {
        ReportOnce("dlportio: " + port->info.device +
                   " is held by another driver or program; writes to it are dropped until it is free.");
      }
      return;
    case kFailed:
      return;
    case kClaimed:
      break;
  }

  unsigned char byte = value;
  const unsigned long request = which == Register::Data ? PPWDATA : PPWCONTROL;
  // The acquire load pairs with the release store in Claim, which happens before kClaimed is
  // published.
  kernel_.Ioctl(port->fd.load(std::memory_order_acquire), request, &byte);
}

void PortIo::StartClaim(Port& port) {
  // Written before kClaiming is released, so any writer that sees kClaiming also sees this start
  // time.
  port.claimStarted = std::chrono::steady_clock::now();
  port.state.store(kClaiming, std::memory_order_release);
  if (!options_.claimInBackground) {
    Claim(port);
    return;
  }
  // Counted before the thread starts, so neither the destructor nor WaitForClaims can miss it.
  ++claimsRunning_;
  std::thread([this, &port] {
    Claim(port);
    --claimsRunning_;
  }).detach();
}

void PortIo::Claim(Port& port) {
  const int fd = kernel_.Open(port.info.device);
  if (fd < 0) {
    const int error = -fd;
    std::string message = "dlportio: cannot open " + port.info.device + " (" + std::strerror(error) +
                          "); the LED matrix gets no output.";
    if (error == EACCES || error == EPERM) {
      message += " Add the user to group lp (sudo adduser $USER lp) and log in again.";
    } else if (error == ENOENT || error == ENODEV || error == ENXIO) {
      message += " Load the ppdev kernel module (sudo modprobe ppdev).";
    }
    // kFailed is final: later writes to this port return at once without another open.
    port.state.store(kFailed, std::memory_order_release);
    ReportOnce(message);
    return;
  }
  const int claim = kernel_.Ioctl(fd, PPCLAIM, nullptr);
  if (claim != 0) {
    kernel_.Close(fd);
    port.state.store(kFailed, std::memory_order_release);
    std::string message = "dlportio: cannot claim " + port.info.device + " (" + std::strerror(-claim) +
                          "); the LED matrix gets no output.";
    if (-claim == EACCES || -claim == EPERM) {
      message += " Add the user to group lp (sudo adduser $USER lp) and log in again.";
    }
    ReportOnce(message);
    return;
  }
  int forward = 0;
  // A zero argument to PPDATADIR sets the data lines to output.
  kernel_.Ioctl(fd, PPDATADIR, &forward);  // drive the data lines
  // The descriptor is published before kClaimed, so a writer that sees kClaimed reads a valid fd.
  port.fd.store(fd, std::memory_order_release);
  port.state.store(kClaimed, std::memory_order_release);
}

// Polls every millisecond until every background claim has finished, with no deadline, unlike the
// destructor.
void PortIo::WaitForClaims() {
  while (claimsRunning_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace dlportio
