// Forwards the port writes to the Vovarozer LED matrix emulator, when one is
// running, without ever holding up the writer.
//
// Writes are collected into a batch, and a batch goes out as one message
// when it ends a picture (a control byte that raises nInit, written to the
// register two above an address written in the same batch) or when it is
// full: one send per picture. Sending never waits: a batch is dropped while
// no emulator listens or while its queue is full. The very first write tries
// to connect, so that the caller knows at once whether an emulator shows the
// writes; after that, while nobody listens, each batch tries once more, so an
// emulator started later gets the next whole picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace dlportio {

// The seam to the socket. Tests put a fake here; the library uses
// MakeUnixEmulatorTransport().
class EmulatorTransport {
 public:
  enum class SendResult {
    kSent,  // the emulator has the message
    kFull,  // its queue is full; the message is dropped
    kGone,  // nobody listens any more
  };
  virtual ~EmulatorTransport() = default;
  // Connects to the emulator: true when one listens. Must not block.
  virtual bool Connect() = 0;
  // Sends one message without blocking.
  virtual SendResult Send(const uint8_t* bytes, size_t size) = 0;
  virtual void Disconnect() = 0;
};

// A Unix datagram socket to the emulator's socket path (EmulatorLink.h),
// looked up afresh on every Connect.
std::unique_ptr<EmulatorTransport> MakeUnixEmulatorTransport();

class Forwarder {
 public:
  static constexpr size_t kBatchWrites = 256;
  static constexpr uint8_t kLatchBit = 0x04;  // nInit in the control register

  explicit Forwarder(EmulatorTransport& transport);
  Forwarder(const Forwarder&) = delete;
  Forwarder& operator=(const Forwarder&) = delete;

  // Queues one write. True while an emulator is connected, i.e. the write
  // will be shown by it unless its queue overflows.
  bool Write(uint32_t port, uint8_t value);

  bool Connected() const;

 private:
  bool EndsPicture(uint32_t port, uint8_t value) const;
  void Flush();

  EmulatorTransport& transport_;
  mutable std::mutex mutex_;
  std::vector<uint8_t> message_;
  size_t writes_ = 0;
  bool connected_ = false;
  bool triedOnce_ = false;
};

}  // namespace dlportio
