// Forwarding of port writes to the LED matrix emulator: batching, dropping,
// reconnecting (against a fake socket), the socket folder's checks and the
// real socket.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "EmulatorLink.h"
#include "Forwarder.h"
#include "PortIo.h"

namespace dlportio {
namespace {

using SendResult = EmulatorTransport::SendResult;

// A scripted socket. Connect succeeds only while listening is true. Each Send decodes the message
// and files its writes under delivered or dropped, depending on nextResult, which it then returns
// as is. A test steers each outcome by changing these fields between pictures.
class FakeTransport : public EmulatorTransport {
 public:
  bool listening = true;
  SendResult nextResult = SendResult::kSent;
  int connects = 0;
  int disconnects = 0;
  std::vector<std::vector<ForwardedWrite>> delivered;
  std::vector<std::vector<ForwardedWrite>> dropped;

  bool Connect() override {
    ++connects;
    return listening;
  }
  SendResult Send(const uint8_t* bytes, size_t size) override {
    auto writes = DecodeMessage(bytes, size);
    // Every message the forwarder builds must decode, so a malformed one fails the test here.
    EXPECT_TRUE(writes.has_value());
    (nextResult == SendResult::kSent ? delivered : dropped).push_back(*writes);
    return nextResult;
  }
  void Disconnect() override { ++disconnects; }
};

// The 70 writes of one picture at base 888 with every LED dark.
std::vector<ForwardedWrite> Picture() {
  // Each half has 2 writes plus 8 rows of 4, which is 34. Two halves make 68, and the closing pair
  // brings the total to 70. The 0x0F at 890 is the latch write, and the final 0x03 is the idle
  // write after it.
  std::vector<ForwardedWrite> writes;
  for (int half = 0; half < 2; ++half) {
    writes.push_back({890, 0x0B});
    writes.push_back({890, 0x03});
    for (int row = 0; row < 8; ++row) {
      writes.insert(writes.end(), {{888, 0x00}, {890, 0x0B}, {890, 0x09}, {890, 0x03}});
    }
  }
  writes.push_back({890, 0x0F});
  writes.push_back({890, 0x03});
  return writes;
}

void Send(Forwarder& forwarder, const std::vector<ForwardedWrite>& writes) {
  for (const ForwardedWrite& w : writes) forwarder.Write(w.port, w.value);
}

TEST(Forwarder, SendsOneMessagePerPictureEndingAtTheLatch) {
  FakeTransport transport;
  Forwarder forwarder(transport);
  const auto picture = Picture();
  for (int i = 0; i < 3; ++i) Send(forwarder, picture);

  // Three pictures give three messages over one connection, so connects stays at 1.
  ASSERT_EQ(transport.delivered.size(), 3u);
  // The first message runs up to the latch; each later one starts with the
  // previous picture's closing idle write.
  EXPECT_EQ(transport.delivered[0], std::vector<ForwardedWrite>(picture.begin(), picture.end() - 1));
  // A later message is the previous picture's idle write (890, 0x03) followed by this picture's
  // first 69 writes, 70 in all.
  std::vector<ForwardedWrite> later{picture.back()};
  later.insert(later.end(), picture.begin(), picture.end() - 1);
  EXPECT_EQ(transport.delivered[1], later);
  EXPECT_EQ(transport.delivered[2], later);
  EXPECT_EQ(transport.connects, 1);
}

TEST(Forwarder, WhatEndsABatch) {
  struct Case {
    const char* name;
    std::vector<ForwardedWrite> writes;
    size_t messages;
  };
  // Each case lists writes and the number of messages they must produce. A data write at 632
  // followed by 0x0F at 634 closes one batch. No batch is closed by 0x0F at a data address, by
  // 0x0F at a control address whose data address was not written just before, or by the writes at
  // addresses 0 and 1.
  const Case cases[] = {
      {"data byte with bit 2 set", {{888, 0x04}, {888, 0x0F}}, 0},
      {"control 0x0F without a data write below it", {{890, 0x0F}, {634, 0x0F}}, 0},
      {"latch at another port", {{632, 0x00}, {634, 0x0F}}, 1},
      {"latch at address 1 and 0", {{0, 0x00}, {1, 0x04}, {0, 0x04}}, 0},
  };
  for (const Case& c : cases) {
    FakeTransport transport;
    Forwarder forwarder(transport);
    Send(forwarder, c.writes);
    EXPECT_EQ(transport.delivered.size(), c.messages) << c.name;
  }
}

TEST(Forwarder, AFullBatchGoesOutWithoutALatch) {
  FakeTransport transport;
  Forwarder forwarder(transport);
  // Each value is masked with 0xFB so that bit 2 stays clear, the case that WhatEndsABatch lists.
  // 2 × kBatchWrites + 5 writes fill two batches and leave 5 waiting, so exactly two messages go
  // out.
  for (size_t i = 0; i < Forwarder::kBatchWrites * 2 + 5; ++i) forwarder.Write(888, static_cast<uint8_t>(i & 0xFB));
  ASSERT_EQ(transport.delivered.size(), 2u);
  EXPECT_EQ(transport.delivered[0].size(), Forwarder::kBatchWrites);
  // The second batch begins with write number kBatchWrites, so the cut between batches neither
  // loses nor repeats a write.
  EXPECT_EQ(transport.delivered[1].front().value, static_cast<uint8_t>(Forwarder::kBatchWrites & 0xFB));
}

TEST(Forwarder, NobodyListeningCostsOneAttemptPerPictureAndPicksUpALateEmulator) {
  FakeTransport transport;
  transport.listening = false;
  Forwarder forwarder(transport);
  const auto picture = Picture();
  for (int i = 0; i < 5; ++i) Send(forwarder, picture);
  // One attempt at the very first write, then one per batch.
  EXPECT_EQ(transport.connects, 1 + 5);
  EXPECT_TRUE(transport.delivered.empty());
  EXPECT_FALSE(forwarder.Connected());

  transport.listening = true;
  Send(forwarder, picture);
  EXPECT_TRUE(forwarder.Connected());
  ASSERT_EQ(transport.delivered.size(), 1u);
  EXPECT_EQ(transport.delivered[0].size(), 70u);  // the whole picture
  EXPECT_EQ(transport.delivered[0].back(), (ForwardedWrite{890, 0x0F}));
  // The six failed attempts plus the one that now succeeds make 7. The picture arrives whole
  // because it carries the previous picture's idle write in front of its own first 69.
  EXPECT_EQ(transport.connects, 7);
}

TEST(Forwarder, AFullQueueDropsTheBatchAndKeepsTheConnection) {
  FakeTransport transport;
  Forwarder forwarder(transport);
  const auto picture = Picture();
  Send(forwarder, picture);
  // kFull drops the batches of the next two pictures, but the connection stays. No disconnect
  // happens, no new connect is made, and the fourth picture goes out on the first connection.
  transport.nextResult = SendResult::kFull;
  Send(forwarder, picture);
  Send(forwarder, picture);
  transport.nextResult = SendResult::kSent;
  Send(forwarder, picture);
  EXPECT_EQ(transport.delivered.size(), 2u);
  EXPECT_EQ(transport.dropped.size(), 2u);
  EXPECT_EQ(transport.connects, 1);
  EXPECT_EQ(transport.disconnects, 0);
}

TEST(Forwarder, AGoneEmulatorIsDroppedAndReconnected) {
  FakeTransport transport;
  Forwarder forwarder(transport);
  const auto picture = Picture();
  Send(forwarder, picture);
  // kGone with nobody listening disconnects once, and the retry straight after fails. The third
  // picture's attempt also fails, and the fourth connects. The first connect plus these three make
  // connects equal 4.
  transport.nextResult = SendResult::kGone;
  transport.listening = false;
  Send(forwarder, picture);
  EXPECT_FALSE(forwarder.Connected());
  EXPECT_EQ(transport.disconnects, 1);
  Send(forwarder, picture);  // still nobody
  transport.nextResult = SendResult::kSent;
  transport.listening = true;
  Send(forwarder, picture);
  EXPECT_TRUE(forwarder.Connected());
  EXPECT_EQ(transport.delivered.size(), 2u);
  EXPECT_EQ(transport.connects, 4);
}

// An emulator restarted at the same path gets the very batch that found the
// old one gone.
TEST(Forwarder, AReplacedEmulatorGetsTheBatchAtOnce) {
  // Resets nextResult to kSent after every send, so only one send reports kGone and the immediate
  // retry on the new connection succeeds.
  class Replaced : public FakeTransport {
   public:
    SendResult Send(const uint8_t* bytes, size_t size) override {
      const SendResult result = FakeTransport::Send(bytes, size);
      nextResult = SendResult::kSent;
      return result;
    }
  } transport;
  Forwarder forwarder(transport);
  const auto picture = Picture();
  Send(forwarder, picture);
  transport.nextResult = SendResult::kGone;
  Send(forwarder, picture);
  EXPECT_TRUE(forwarder.Connected());
  EXPECT_EQ(transport.dropped.size(), 1u);
  EXPECT_EQ(transport.delivered.size(), 2u);
  // The retried batch decodes to exactly the writes that were reported gone.
  EXPECT_EQ(transport.delivered[1], transport.dropped[0]);
}

TEST(Message, RoundTripAndRejects) {
  std::vector<uint8_t> message;
  StartMessage(message);
  // The full 32-bit address 0x12345678 survives the round trip.
  AppendRecord(message, 0x12345678u, 0xAB);
  AppendRecord(message, 890, 0x0F);
  const auto writes = DecodeMessage(message.data(), message.size());
  ASSERT_TRUE(writes);
  EXPECT_EQ(*writes, (std::vector<ForwardedWrite>{{0x12345678u, 0xAB}, {890, 0x0F}}));

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Dropping the last byte leaves a partial record.
  const std::vector<uint8_t> cut(message.begin(), message.begin() + static_cast<long>(message.size()) - 1);
  std::vector<uint8_t> wrongVersion = message;
  // Byte 2 holds the version. The header-only case below shows that 1 is accepted.
  wrongVersion[2] = 2;
  const Case rejected[] = {
      {"empty", {}}, {"short header", {'V', 'Z'}}, {"cut record", cut}, {"other version", wrongVersion},
  };
  for (const Case& c : rejected) EXPECT_FALSE(DecodeMessage(c.bytes.data(), c.bytes.size())) << c.name;
  const uint8_t headerOnly[] = {'V', 'Z', 1, 0};
  // A header without records decodes to an empty list rather than to a failure.
  EXPECT_EQ(DecodeMessage(headerOnly, sizeof headerOnly), std::vector<ForwardedWrite>{});
}

// mkdtemp creates a folder with a unique name and mode 0700. The destructor removes it together
// with everything inside.
struct TempFolder {
  std::string path;
  TempFolder() {
    char pattern[] = "/tmp/dlportio-test-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

TEST(SocketFolder, OnlyAPrivateFolderOfThisUserIsUsed) {
  TempFolder temp;
  const std::string good = temp.path + "/good";
  const std::string open = temp.path + "/open";
  const std::string link = temp.path + "/link";
  const std::string file = temp.path + "/file";
  mkdir(good.c_str(), 0700);
  mkdir(open.c_str(), 0700);
  // mkdir's mode is reduced by the umask, so chmod sets 0770 exactly. Group access is what makes
  // this folder open to other users.
  chmod(open.c_str(), 0770);
  symlink(good.c_str(), link.c_str());
  // creat and close leave an empty regular file where a folder is expected.
  close(creat(file.c_str(), 0600));
  struct Case {
    std::string folder;
    unsigned uid;
    const char* problem;  // part of the explanation, or null when accepted
  };
  const unsigned me = getuid();
  // Each case gives a folder, the uid it must belong to, and a phrase the explanation must
  // contain. me + 1 checks a folder of this user against another uid.
  const Case cases[] = {
      {good, me, nullptr},
      {open, me, "open to other users"},
      {link, me, "symbolic link"},
      {file, me, "not a folder"},
      {temp.path + "/missing", me, "cannot use"},
      {"relative/dir", me, "not an absolute path"},
      {good, me + 1, "another user"},
  };
  for (const Case& c : cases) {
    const auto problem = CheckPrivateFolder(c.folder, c.uid);
    if (c.problem == nullptr) {
      // gtest builds the streamed text only when the check fails, so *problem is read only when
      // problem holds a value.
      EXPECT_FALSE(problem) << c.folder << ": " << *problem;
    } else {
      ASSERT_TRUE(problem) << c.folder;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
  // EmulatorFolder uses the given runtime folder when it is set and non-empty, and otherwise falls
  // back to /tmp/vovarozer-<uid>. SocketPathIn adds no second slash after a trailing one.
  EXPECT_EQ(EmulatorFolder("/run/user/1000", 1000), "/run/user/1000");
  EXPECT_EQ(EmulatorFolder(nullptr, 1000), "/tmp/vovarozer-1000");
  EXPECT_EQ(EmulatorFolder("", 42), "/tmp/vovarozer-42");
  EXPECT_EQ(SocketPathIn("/run/user/7/"), "/run/user/7/vovarozer.sock");
}

// The real socket, with this test as the emulator.
struct RealSocket : ::testing::Test {
  TempFolder temp;
  std::string saved;
  bool hadSaved = false;
  int server = -1;

  // SetUp saves XDG_RUNTIME_DIR so that TearDown can restore or unset it. It makes the temp folder
  // private so the folder check passes, and points the variable at it, which is where the
  // transport then finds the socket that Listen binds.
  void SetUp() override {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
      saved = old;
      hadSaved = true;
    }
    chmod(temp.path.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", temp.path.c_str(), 1);
  }
  void TearDown() override {
    if (server >= 0) close(server);
    if (hadSaved) {
      setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  // Closes any earlier server and removes the old socket file, because bind fails on a path that
  // exists. It then binds a datagram socket, so each message arrives as one datagram.
  void Listen() {
    if (server >= 0) close(server);
    unlink(SocketPathIn(temp.path).c_str());
    server = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = SocketPathIn(temp.path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << strerror(errno);
  }
  std::optional<std::vector<ForwardedWrite>> Receive() {
    uint8_t buffer[4096];
    // MSG_DONTWAIT returns at once on an empty queue, giving nullopt, which ends the drain loop
    // below. A datagram that does not decode also gives nullopt.
    const ssize_t n = recv(server, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0) return std::nullopt;
    return DecodeMessage(buffer, static_cast<size_t>(n));
  }
};

TEST_F(RealSocket, ConnectsSendsDropsAndReconnects) {
  auto transport = MakeUnixEmulatorTransport();
  Forwarder forwarder(*transport);
  const auto picture = Picture();

  // This attempt fails, so this picture's batch is lost.
  Send(forwarder, picture);  // nobody listens yet
  EXPECT_FALSE(forwarder.Connected());

  Listen();
  Send(forwarder, picture);
  EXPECT_TRUE(forwarder.Connected());
  auto received = Receive();
  ASSERT_TRUE(received);
  EXPECT_EQ(received->back(), (ForwardedWrite{890, 0x0F}));
  // 70 writes: the lost picture's idle write plus this picture's first 69.
  EXPECT_EQ(received->size(), 70u);

  // Nobody reads: the queue fills up and batches are dropped, the writer
  // never waits.
  for (int i = 0; i < 2000; ++i) Send(forwarder, picture);
  EXPECT_TRUE(forwarder.Connected());
  int queued = 0;
  while (Receive()) ++queued;
  // Between 0 and 2000 datagrams left waiting shows that some batches were queued and the rest
  // dropped.
  EXPECT_GT(queued, 0);
  EXPECT_LT(queued, 2000);

  // A new emulator at the same path: the old connection is gone, and the
  // picture that finds it gone goes to the new one.
  Listen();
  Send(forwarder, picture);
  EXPECT_TRUE(forwarder.Connected());
  // The picture that found the old socket gone arrives whole at the new one.
  received = Receive();
  ASSERT_TRUE(received);
  EXPECT_EQ(received->size(), 70u);

  // The emulator ends: pictures are dropped without a word.
  close(server);
  server = -1;
  // Three pictures with nobody bound: each one is lost and Connected turns false.
  for (int i = 0; i < 3; ++i) Send(forwarder, picture);
  EXPECT_FALSE(forwarder.Connected());
}

TEST_F(RealSocket, AnOpenFolderIsRefused) {
  // A 0777 folder is open to everyone. Even with a listener bound there, Connect refuses, and
  // EmulatorSocketPath gives an empty path along with an error that says why.
  chmod(temp.path.c_str(), 0777);
  Listen();
  auto transport = MakeUnixEmulatorTransport();
  EXPECT_FALSE(transport->Connect());
  const SocketLocation location = EmulatorSocketPath();
  EXPECT_TRUE(location.path.empty());
  EXPECT_NE(location.error.find("open to other users"), std::string::npos) << location.error;
}

// A missing port is worth a report only while no emulator shows its writes.
TEST(MissingPort, QuietWhileEmulated) {
  // No parport entries, no readable files, and every open fails with ENOENT, so no address has a
  // port.
  class NoPorts : public Kernel {
   public:
    std::vector<std::string> ListParportEntries() override { return {}; }
    std::optional<std::string> ReadFile(const std::string&) override { return std::nullopt; }
    int Open(const std::string&) override { return -ENOENT; }
    int Ioctl(int, unsigned long, void*) override { return 0; }
    void Close(int) override {}
  } kernel;
  std::vector<std::string> reports;
  PortIo::Options options;
  options.claimInBackground = false;
  options.report = [&reports](const std::string& m) { reports.push_back(m); };
  PortIo io(kernel, options);
  // Seventy emulated writes at 888 find no port and stay quiet. The first write without the
  // emulator makes the single report.
  for (int i = 0; i < 70; ++i) io.Write(888, 0, true);
  EXPECT_TRUE(reports.empty());
  io.Write(888, 0, false);
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace dlportio
