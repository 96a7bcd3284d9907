// The emulator's socket: where it is made, what is refused, what is cleaned
// up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "EmulatorProcess.h"
#include "Forwarder.h"
#include "Receiver.h"

namespace {

using vovarozer::Receiver;
using vovarozer_testing::RuntimeFolder;

struct ReceiverTest : ::testing::Test {
  RuntimeFolder folder;
  std::string socketPath;
  void SetUp() override {
    folder.Use();
    socketPath = folder.Path() + "/vovarozer.sock";
  }
  bool IsSocket() const {
    struct stat info {};
    return lstat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
  }
};

TEST_F(ReceiverTest, ReceivesForwardedWritesAndRemovesItsSocket) {
  {
    Receiver receiver;
    std::string error;
    ASSERT_TRUE(receiver.Open(error)) << error;
    EXPECT_EQ(receiver.Path(), socketPath);
    EXPECT_TRUE(IsSocket());

    auto transport = dlportio::MakeUnixEmulatorTransport();
    dlportio::Forwarder forwarder(*transport);
    forwarder.Write(888, 0x55);
    forwarder.Write(890, 0x0F);
    ASSERT_TRUE(receiver.Wait(5000));
    std::vector<vovarozer::ForwardedWrite> got;
    EXPECT_EQ(receiver.Drain([&](const auto& writes) { got = writes; }), 1u);
    EXPECT_EQ(got, (std::vector<vovarozer::ForwardedWrite>{{888, 0x55}, {890, 0x0F}}));
  }
  EXPECT_FALSE(IsSocket());
}

TEST_F(ReceiverTest, WhatIsRefusedAndWhatIsReplaced) {
  std::string error;
  {
    Receiver first;
    ASSERT_TRUE(first.Open(error)) << error;
    Receiver second;
    EXPECT_FALSE(second.Open(error));
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
  }

  // A socket left behind by a killed emulator is replaced.
  const int stale = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(stale);
  {
    Receiver receiver;
    EXPECT_TRUE(receiver.Open(error)) << error;
  }

  // Anything else at the path is left alone.
  std::ofstream(socketPath) << "mine";
  {
    Receiver receiver;
    EXPECT_FALSE(receiver.Open(error));
    EXPECT_NE(error.find("not a socket"), std::string::npos) << error;
  }
  std::ifstream in(socketPath);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "mine");
  unlink(socketPath.c_str());

  // A runtime folder that others may enter is not used.
  chmod(folder.Path().c_str(), 0755);
  {
    Receiver receiver;
    EXPECT_FALSE(receiver.Open(error));
    EXPECT_NE(error.find("open to other users"), std::string::npos) << error;
  }
  EXPECT_FALSE(IsSocket());
}

// A socket that has been replaced by a newer emulator's is not removed by
// the older one.
TEST_F(ReceiverTest, LeavesANewerSocketAlone) {
  std::string error;
  auto older = std::make_unique<Receiver>();
  ASSERT_TRUE(older->Open(error)) << error;
  unlink(socketPath.c_str());
  Receiver newer;
  ASSERT_TRUE(newer.Open(error)) << error;
  older.reset();
  EXPECT_TRUE(IsSocket());
}

}  // namespace
