/*
 * Batches port writes into datagrams for the emulator and sends them without blocking. Write
 * appends each record under the mutex and calls Flush when EndsPicture sees a latch or the batch
 * reaches kBatchWrites. Flush sends through the EmulatorTransport, reconnects once if the peer has
 * gone, and always starts a fresh message. UnixEmulatorTransport is the socket transport and keeps
 * one descriptor across Connect calls.
 */
#include "Forwarder.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "EmulatorLink.h"

namespace dlportio {
namespace {

class UnixEmulatorTransport final : public EmulatorTransport {
 public:
  ~UnixEmulatorTransport() override { Disconnect(); }

  bool Connect() override {
    const SocketLocation location = EmulatorSocketPath();
    // A refused folder or an over-long path counts as no emulator.
    if (location.path.empty()) return false;
    if (fd_ < 0) {
      // Non-blocking, so neither Connect nor Send can stall the writer; CLOEXEC keeps the socket
      // out of programs this process starts.
      fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd_ < 0) return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies the terminating zero too; EmulatorSocketPath has already checked that the path fits.
    std::memcpy(address.sun_path, location.path.c_str(), location.path.size() + 1);
    return ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }

  SendResult Send(const uint8_t* bytes, size_t size) override {
    if (fd_ < 0) return SendResult::kGone;
    if (::send(fd_, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL) == static_cast<ssize_t>(size)) {
      return SendResult::kSent;
    }
    // A full queue or an interrupted send drops this batch but keeps the connection; any other
    // failure means the emulator is treated as gone.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS || errno == EINTR
               ? SendResult::kFull
               : SendResult::kGone;
  }

  void Disconnect() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<EmulatorTransport> MakeUnixEmulatorTransport() {
  return std::make_unique<UnixEmulatorTransport>();
}

Forwarder::Forwarder(EmulatorTransport& transport) : transport_(transport) {
  // Room for the largest batch, 4 + 256 × 5 = 1284 bytes, so appending never reallocates.
  message_.reserve(kHeaderSize + kBatchWrites * kRecordSize);
  StartMessage(message_);
}

bool Forwarder::Connected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connected_;
}

bool Forwarder::Write(uint32_t port, uint8_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!triedOnce_) {
    triedOnce_ = true;
    // Only the first write connects here; after that, reconnecting happens in Flush, once per
    // batch.
    connected_ = transport_.Connect();
  }
  const bool ends = EndsPicture(port, value);
  AppendRecord(message_, port, value);
  ++writes_;
  // Flush runs with mutex_ already held and takes no lock of its own.
  if (ends || writes_ == kBatchWrites) Flush();
  return connected_;
}

bool Forwarder::EndsPicture(uint32_t port, uint8_t value) const {
  // A latch ends a picture only if port - 2 was written in this batch: 0x04 to 890 counts only
  // after a write to 888. The port < 2 test keeps port - 2 from wrapping around.
  if ((value & kLatchBit) == 0 || port < 2) return false;
  for (size_t i = kHeaderSize; i < message_.size(); i += kRecordSize) {
    const uint32_t written = static_cast<uint32_t>(message_[i]) | static_cast<uint32_t>(message_[i + 1]) << 8 |
                             static_cast<uint32_t>(message_[i + 2]) << 16 |
                             static_cast<uint32_t>(message_[i + 3]) << 24;
    if (written == port - 2) return true;
  }
  return false;
}

void Forwarder::Flush() {
  using SendResult = EmulatorTransport::SendResult;
  // While disconnected, each flush tries to connect once, so an emulator started later receives
  // this batch whole.
  if (!connected_) connected_ = transport_.Connect();
  // kFull needs no handling: the batch is dropped and the connection kept.
  if (connected_ && transport_.Send(message_.data(), message_.size()) == SendResult::kGone) {
    // The emulator has gone; a new one may already listen at the same path.
    transport_.Disconnect();
    connected_ = transport_.Connect();
    // One retry only, so a vanished emulator costs at most two connects and two sends per batch.
    if (connected_ && transport_.Send(message_.data(), message_.size()) == SendResult::kGone) {
      transport_.Disconnect();
      connected_ = false;
    }
  }
  // Reset whether or not the send worked, so a dropped batch never merges into the next one.
  StartMessage(message_);
  writes_ = 0;
}

}  // namespace dlportio
