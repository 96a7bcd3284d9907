// A copy of the program that is killed while it saves must leave glowens.cfg
// holding either the old or the new record, never an empty or torn file.
// A child process saves two records in turn; it is killed with SIGKILL at a
// random moment, again and again, and the file is checked after every kill.
//   config_kill_test [--iterations=N]   (default 500)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Config.h"
#include "TempDir.h"

namespace {

int g_nIterations = 500;

using configtest::Bytes;
using configtest::ReadBytes;
using configtest::TempDir;
using Clock = std::chrono::steady_clock;

ConfigRecord Record(const char* name, int32_t score, int32_t speed) {
  ConfigRecord record = FactoryConfig();
  for (int i = 0; i < 10; ++i) InsertHighscore(record, 1, score + i, name);
  record.nSpeed = speed;
  record.abReserved[0] = static_cast<uint8_t>(speed);
  return record;
}

TEST(ConfigCrash, KilledSaveLeavesTheOldOrTheNewRecord) {
  TempDir dir;
  const ConfigRecord a = Record("Alpha", 1000, 11);
  const ConfigRecord b = Record("Beta", 7000, 22);
  SaveConfig(b);
  const Bytes bytesB = ReadBytes(dir.File());
  SaveConfig(a);
  const Bytes bytesA = ReadBytes(dir.File());
  ASSERT_NE(bytesA, bytesB);

  // How long one save takes here; kills land anywhere in the first few saves.
  const auto start = Clock::now();
  for (int i = 0; i < 20; ++i) SaveConfig(i % 2 ? a : b);
  SaveConfig(a);
  const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / 21;
  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delay(0, std::max<long>(3 * perSave.count(), 50));

  int unchanged = 0, changed = 0, leftovers = 0;
  Bytes onDisk = bytesA;
  for (int iteration = 0; iteration < g_nIterations; ++iteration) {
    // The child first saves the record that is not on disk, then the other
    // one, and so on.
    const bool aOnDisk = onDisk == bytesA;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      (void)!::write(ready[1], "r", 1);
      for (bool nextB = aOnDisk;; nextB = !nextB) SaveConfig(nextB ? b : a);
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

    const Bytes now = ReadBytes(dir.File());
    ASSERT_TRUE(now == bytesA || now == bytesB)
        << "kill " << iteration << " left a file of " << now.size() << " bytes that is neither record";
    (now == onDisk ? unchanged : changed) += 1;
    onDisk = now;
    leftovers += static_cast<int>(dir.Entries().size()) - 1;

    // The dead copy's lock is gone: the file loads as it is, and the load
    // clears away a temporary file that the kill left.
    const ConfigBytes loaded = ConfigToFileBytes(LoadConfig());
    ASSERT_EQ(Bytes(loaded.begin(), loaded.end()), now) << "kill " << iteration;
    ASSERT_EQ(dir.Entries(), std::vector<std::string>{"glowens.cfg"}) << "kill " << iteration;
  }
  std::printf("%d kills (one save %lld us): file unchanged %d, changed %d, temporary files left by the kill %d\n",
              g_nIterations, static_cast<long long>(perSave.count()), unchanged, changed, leftovers);
  if (g_nIterations >= 100) {
    // Kills must land both before and after a finished save, and inside one,
    // or the test has not exercised anything.
    EXPECT_GT(unchanged, 0);
    EXPECT_GT(changed, 0);
    EXPECT_GT(leftovers, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--iterations=", 13) == 0) g_nIterations = std::atoi(argv[i] + 13);
  }
  return RUN_ALL_TESTS();
}
