// The port library against a fake kernel: which addresses reach which port
// register, discovery, claiming, and the one report.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <linux/ppdev.h>

#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>

#include "PortIo.h"

namespace dlportio {
namespace {

// One recorded ioctl. The defaulted == lets whole vectors of calls be compared.
struct IoctlCall {
  int fd;
  unsigned long request;
  int value;  // the byte for PPWDATA/PPWCONTROL, else -1
  friend bool operator==(const IoctlCall&, const IoctlCall&) = default;
};

// Ports exist as base-addr files plus a per-device open result, and every ioctl is recorded.
// blockClaims holds PPCLAIM back, as ppdev does for a port another driver holds. mutex guards
// opened, ioctls and blockClaims, because a background claim thread calls Open and Ioctl alongside
// the test.
class FakeKernel : public Kernel {
 public:
  std::map<std::string, std::string> files;  // path -> content
  std::map<std::string, int> openResult;     // device -> fd or -errno
  int claimResult = 0;
  bool blockClaims = false;
  std::vector<IoctlCall> ioctls;
  std::vector<std::string> opened;
  std::mutex mutex;
  std::condition_variable release;

  void AddPort(int number, const std::string& baseAddr, int fd) {
    const std::string name = "parport" + std::to_string(number);
    files["/proc/sys/dev/parport/" + name + "/base-addr"] = baseAddr;
    openResult["/dev/" + name] = fd;
  }

  std::vector<std::string> ListParportEntries() override {
    // "default" is always listed and has no base-addr file, so a passing discovery test shows that
    // such an entry yields no port.
    std::vector<std::string> names{"default"};
    for (const auto& [path, content] : files) {
      const auto start = std::string("/proc/sys/dev/parport/").size();
      // Takes the part between the prefix and the next slash, for example parport0.
      names.push_back(path.substr(start, path.find('/', start) - start));
    }
    return names;
  }
  std::optional<std::string> ReadFile(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  int Open(const std::string& path) override {
    std::lock_guard<std::mutex> lock(mutex);
    opened.push_back(path);
    auto it = openResult.find(path);
    return it == openResult.end() ? -ENOENT : it->second;
  }
  int Ioctl(int fd, unsigned long request, void* argument) override {
    if (request == PPCLAIM) {
      std::unique_lock<std::mutex> lock(mutex);
      // Waits with the mutex released until Unblock clears blockClaims. The unique_lock ends at
      // the closing brace, before the lock_guard below takes the mutex again.
      release.wait(lock, [this] { return !blockClaims; });
    }
    std::lock_guard<std::mutex> lock(mutex);
    int value = -1;
    if (request == PPWDATA || request == PPWCONTROL) value = *static_cast<unsigned char*>(argument);
    ioctls.push_back({fd, request, value});
    // Only PPCLAIM can fail; every other request succeeds.
    return request == PPCLAIM ? claimResult : 0;
  }
  void Close(int) override {}

  // Copies under the lock, because a claim thread may be appending at the same time.
  std::vector<IoctlCall> Writes() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<IoctlCall> writes;
    for (const IoctlCall& i : ioctls) {
      if (i.request == PPWDATA || i.request == PPWCONTROL) writes.push_back(i);
    }
    return writes;
  }
  // The flag is cleared under the mutex before notifying, so a waiter checking its predicate
  // cannot miss the change.
  void Unblock() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      blockClaims = false;
    }
    release.notify_all();
  }
};

struct Fixture : ::testing::Test {
  FakeKernel kernel;
  std::vector<std::string> reports;
  // Claims run on the caller's thread, and reports are collected in reports.
  PortIo::Options Inline() {
    PortIo::Options o;
    o.claimInBackground = false;
    o.report = [this](const std::string& m) { reports.push_back(m); };
    return o;
  }
};

TEST(BaseAddr, Parsing) {
  struct Case {
    const char* content;
    std::optional<uint32_t> base;
  };
  // Leading blanks and an ECP field of -1 are accepted. Junk before or inside the number is
  // rejected, and so is 99999999999, which exceeds uint32.
  const Case cases[] = {
      {"888\t1912\n", 888u}, {"632\t-1\n", 632u}, {"956\n", 956u},  {"  888 1912", 888u},
      {"", std::nullopt},    {"x88", std::nullopt}, {"88x8", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseBaseAddr(c.content), c.base) << "'" << c.content << "'";
}

TEST_F(Fixture, DiscoversPortsInNumberOrder) {
  kernel.AddPort(10, "956\t-1\n", 7);
  kernel.AddPort(1, "632\t-1\n", 6);
  kernel.AddPort(0, "888\t1912\n", 5);
  // Unparsable content drops parport2 from the result.
  kernel.files["/proc/sys/dev/parport/parport2/base-addr"] = "garbage";
  const auto ports = DiscoverPorts(kernel);
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].device, "/dev/parport0");
  EXPECT_EQ(ports[0].base, 888u);
  EXPECT_EQ(ports[1].base, 632u);
  EXPECT_EQ(ports[2].device, "/dev/parport10");
}

TEST_F(Fixture, OnlyDataAndControlOfADetectedPortAreWritten) {
  kernel.AddPort(0, "888\t1912\n", 5);
  kernel.AddPort(1, "632\t-1\n", 6);
  PortIo io(kernel, Inline());
  struct Case {
    uint32_t address;
    uint8_t value;
    std::optional<IoctlCall> expected;
  };
  const Case cases[] = {
      {888, 0x5A, IoctlCall{5, PPWDATA, 0x5A}},
      {890, 0x0B, IoctlCall{5, PPWCONTROL, 0x0B}},
      {889, 0x12, std::nullopt},  // the status register is read-only
      {891, 0x12, std::nullopt},
      {890, 0x2B, std::nullopt},  // bit 0x20 would turn the data lines around
      {632, 0xFF, IoctlCall{6, PPWDATA, 0xFF}},
      {634, 0x03, IoctlCall{6, PPWCONTROL, 0x03}},
      {0x60, 0xFE, std::nullopt},  // keyboard controller
      {0x20, 0x11, std::nullopt},  // interrupt controller
      {0x1F0, 0x00, std::nullopt},  // disk controller
      {0x3BC, 0x00, std::nullopt},  // a parallel-port address with no port behind it
  };
  for (const Case& c : cases) {
    const size_t before = kernel.Writes().size();
    io.Write(c.address, c.value);
    const auto writes = kernel.Writes();
    if (c.expected) {
      ASSERT_EQ(writes.size(), before + 1) << c.address;
      EXPECT_EQ(writes.back(), *c.expected) << c.address;
    } else {
      EXPECT_EQ(writes.size(), before) << c.address;
    }
  }
  // Each port is opened once, on its first accepted write, in the order of those writes.
  EXPECT_EQ(kernel.opened, (std::vector<std::string>{"/dev/parport0", "/dev/parport1"}));
}

TEST_F(Fixture, ClaimsOnceAndKeepsThePort) {
  kernel.AddPort(0, "888\t1912\n", 5);
  PortIo io(kernel, Inline());
  // 70 writes alternate between data and control with 0x03, which has bit 0x20 clear. Only the
  // first write opens and claims the port.
  for (int i = 0; i < 70; ++i) io.Write(i % 2 == 0 ? 888 : 890, 0x03);
  int claims = 0;
  for (const IoctlCall& i : kernel.ioctls) claims += i.request == PPCLAIM;
  EXPECT_EQ(claims, 1);
  EXPECT_EQ(kernel.opened.size(), 1u);
  EXPECT_EQ(kernel.Writes().size(), 70u);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Fixture, PermissionDeniedIsReportedOnceWithTheFix) {
  // Open fails with EACCES. The report must name the device and the lp group.
  kernel.AddPort(0, "888\t1912\n", -EACCES);
  PortIo io(kernel, Inline());
  for (int i = 0; i < 140; ++i) io.Write(888, 0x01);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("/dev/parport0"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("group lp"), std::string::npos) << reports[0];
  EXPECT_TRUE(kernel.Writes().empty());
  EXPECT_EQ(kernel.opened.size(), 1u);  // a failed port is not retried on every write
}

TEST_F(Fixture, FailedClaimIsReportedOnce) {
  kernel.AddPort(0, "888\t1912\n", 5);
  // Open succeeds but PPCLAIM returns EBUSY, so the port fails and its writes are dropped.
  kernel.claimResult = -EBUSY;
  PortIo io(kernel, Inline());
  io.Write(888, 1);
  io.Write(890, 3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("cannot claim"), std::string::npos) << reports[0];
  EXPECT_TRUE(kernel.Writes().empty());
}

TEST_F(Fixture, NoPortAtTheAddressIsReportedOnce) {
  // No ports at all. The report gives the address in decimal and hex and says none exist, and the
  // second write adds no further report.
  PortIo io(kernel, Inline());
  io.Write(888, 1);
  io.Write(890, 3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("888 (0x378)"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("ports: none"), std::string::npos) << reports[0];
}

// A picture starts with a control write: the report names the base it may
// belong to and the ports that do exist.
TEST_F(Fixture, ReportOfAControlAddressNamesTheBaseAndTheKnownPorts) {
  kernel.AddPort(0, "632\t-1\n", 5);
  PortIo io(kernel, Inline());
  io.Write(890, 0x0B);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("890 (0x37A)"), std::string::npos) << reports[0];
  // 890 could be a port's base or base + 2 of a port at 888, so the report names both.
  EXPECT_NE(reports[0].find("base 890 or 888"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("parport0 at 632 (0x278)"), std::string::npos) << reports[0];
}

// A port that another driver holds makes ppdev wait in PPCLAIM: the writer
// must not wait with it.
TEST_F(Fixture, BusyPortNeverBlocksTheWriter) {
  kernel.AddPort(0, "888\t1912\n", 5);
  kernel.blockClaims = true;
  PortIo::Options options = Inline();
  options.claimInBackground = true;
  // With busyAfter at 0, the pending claim counts as busy at once, and the report comes while the
  // claim is still waiting.
  options.busyAfter = std::chrono::milliseconds(0);
  PortIo io(kernel, options);
  for (int i = 0; i < 1000; ++i) io.Write(888, 0x10);  // returns although the claim waits
  EXPECT_TRUE(kernel.Writes().empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("held by another"), std::string::npos) << reports[0];

  kernel.Unblock();
  io.WaitForClaims();
  io.Write(888, 0x20);
  // Only the write made after the claim finished arrives. The thousand earlier writes were
  // dropped, not queued.
  EXPECT_EQ(kernel.Writes(), (std::vector<IoctlCall>{{5, PPWDATA, 0x20}}));
}

}  // namespace
}  // namespace dlportio
