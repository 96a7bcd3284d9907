// The link between the port library and the Vovarozer LED matrix emulator:
// where the emulator's socket lives and what a message on it looks like.
// Both ends use this file, so they always agree.
//
// The socket is a Unix datagram socket named vovarozer.sock in the user's
// runtime folder: $XDG_RUNTIME_DIR, or /tmp/vovarozer-<uid> when that is
// unset. The folder decides who may talk to the emulator, so it is used only
// when it is a real folder (not a symbolic link) owned by this user with no
// access for group or others.
//
// A message is one batch of port writes: the four bytes 'V' 'Z' 1 0, then
// five bytes per write, the port address (32 bits, little-endian) and the
// byte written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dlportio {

constexpr const char* kEmulatorSocketName = "vovarozer.sock";

// The runtime folder for the given value of XDG_RUNTIME_DIR (null when
// unset) and user id; the folder is not checked.
std::string EmulatorFolder(const char* xdgRuntimeDir, unsigned uid);

// Why a folder may not hold the socket, or nothing when it may.
std::optional<std::string> CheckPrivateFolder(const std::string& folder, unsigned uid);

// The socket path for this process's environment and user, or an
// explanation of why there is none (unsafe folder, path too long).
struct SocketLocation {
  std::string path;   // empty when refused
  std::string error;  // why, when refused
};
SocketLocation EmulatorSocketPath();

// The socket path in a folder (no checks).
std::string SocketPathIn(const std::string& folder);

constexpr uint8_t kMagic[4] = {'V', 'Z', 1, 0};
constexpr size_t kHeaderSize = sizeof kMagic;
constexpr size_t kRecordSize = 5;

struct ForwardedWrite {
  uint32_t port;
  uint8_t value;
  friend bool operator==(const ForwardedWrite&, const ForwardedWrite&) = default;
};

// Appends one write's record to a message under construction; a message
// starts with StartMessage.
void StartMessage(std::vector<uint8_t>& message);
void AppendRecord(std::vector<uint8_t>& message, uint32_t port, uint8_t value);

// The writes of a received message, or nothing when it is not one of ours
// (wrong header, a cut record).
std::optional<std::vector<ForwardedWrite>> DecodeMessage(const uint8_t* bytes, size_t size);

}  // namespace dlportio
