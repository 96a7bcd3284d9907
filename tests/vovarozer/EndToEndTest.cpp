// The whole road: CLedMatrix::Output through the real libdlportio.so (loaded
// by Open, as the game loads it), over the socket, into the emulator program
// running headless, which prints the pictures it latched. This test process
// plays the game.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <random>

#include "EmulatorProcess.h"
#include "LedMatrix.h"
#include "PortRecorder.h"

namespace {

using vovarozer::Picture;
using vovarozer_testing::EmulatorProcess;
using vovarozer_testing::RuntimeFolder;

constexpr int kWaitMs = 20000;  // only a hung emulator takes this long

using testsupport::Cells;
using testsupport::Grid;

Picture RandomPicture(std::mt19937& rng) {
  Picture picture{};
  const unsigned density = rng() % 101;
  for (auto& led : picture) led = rng() % 100 < density ? 1 : 0;
  return picture;
}

struct EndToEnd : ::testing::Test {
  RuntimeFolder folder;
  CLedMatrix led;
  std::mt19937 rng{20261215};

  void SetUp() override { folder.Use(); }

  void OpenPort(int32_t base) { ASSERT_EQ(led.Open(base), 0) << "libdlportio.so not found beside the test"; }

  std::unique_ptr<EmulatorProcess> StartEmulator(uint32_t port = 888) {
    auto emulator = std::make_unique<EmulatorProcess>(
        VOVAROZER_PROGRAM, std::vector<std::string>{"--headless", "--port", std::to_string(port)});
    EXPECT_TRUE(emulator->Listening()) << emulator->ErrorText();
    return emulator;
  }

  // Sends a picture and waits until the emulator shows it.
  void ExpectShown(EmulatorProcess& emulator, const Picture& picture) {
    led.Output(Cells(picture).cells);
    const auto frame = emulator.NextFrame(kWaitMs);
    ASSERT_TRUE(frame) << "no frame; emulator said: " << emulator.ErrorText();
    EXPECT_EQ(frame->picture, picture) << "shown:\n"
                                       << vovarozer::PictureToText(frame->picture) << "sent:\n"
                                       << vovarozer::PictureToText(picture);
  }
};

TEST_F(EndToEnd, EveryPictureArrivesExactly) {
  for (const int32_t base : {888, 632}) {
    ASSERT_NO_FATAL_FAILURE(OpenPort(base));
    auto emulator = StartEmulator(static_cast<uint32_t>(base));
    ASSERT_TRUE(emulator->Listening());
    for (int i = 0; i < 60; ++i) ASSERT_NO_FATAL_FAILURE(ExpectShown(*emulator, RandomPicture(rng)));
    ExpectShown(*emulator, testsupport::PictureFromText(
                               ".##...#..#...#.### #....#.#.##.##.##. #.##.###.#.#.#.#.. .##..#.#.#...#.###"
                               ".................. .................. .................. .................."));
    EXPECT_EQ(emulator->Stop(), 0);
  }
}

TEST_F(EndToEnd, TheGameRunsOnWithoutAnEmulator) {
  ASSERT_NO_FATAL_FAILURE(OpenPort(888));
  for (int i = 0; i < 300; ++i) led.Output(Cells(RandomPicture(rng)).cells);
  // The library only looks; it makes nothing in the runtime folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(EndToEnd, AnEmulatorStartedLateShowsTheNextPicture) {
  ASSERT_NO_FATAL_FAILURE(OpenPort(888));
  for (int i = 0; i < 50; ++i) led.Output(Cells(RandomPicture(rng)).cells);
  auto emulator = StartEmulator();
  ASSERT_TRUE(emulator->Listening());
  for (int i = 0; i < 20; ++i) ASSERT_NO_FATAL_FAILURE(ExpectShown(*emulator, RandomPicture(rng)));
}

// A frozen emulator (its queue fills) and a killed one (its socket is left
// behind) never hold up or end the game; whole pictures keep arriving in
// order, and a new emulator picks up the stream.
TEST_F(EndToEnd, AFrozenOrKilledEmulatorNeverStopsTheGame) {
  ASSERT_NO_FATAL_FAILURE(OpenPort(888));
  auto emulator = StartEmulator();
  ASSERT_TRUE(emulator->Listening());
  for (int i = 0; i < 5; ++i) ASSERT_NO_FATAL_FAILURE(ExpectShown(*emulator, RandomPicture(rng)));

  emulator->Signal(SIGSTOP);
  std::map<Picture, int> sentAt;
  for (int i = 0; i < 1000; ++i) {
    Picture picture = RandomPicture(rng);
    picture[0] = 1;  // none equals a later probe picture
    sentAt.emplace(picture, i);
    led.Output(Cells(picture).cells);
  }
  emulator->Signal(SIGCONT);
  int last = -1;
  int shown = 0;
  while (auto frame = emulator->NextFrame(1000)) {
    const auto found = sentAt.find(frame->picture);
    ASSERT_NE(found, sentAt.end()) << "a garbled picture:\n" << vovarozer::PictureToText(frame->picture);
    EXPECT_GT(found->second, last);
    last = found->second;
    ++shown;
  }
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 1000);  // the rest was dropped, not waited for
  Picture probe{};
  probe[1] = 1;
  ASSERT_NO_FATAL_FAILURE(ExpectShown(*emulator, probe));

  emulator->Kill();
  for (int i = 0; i < 200; ++i) led.Output(Cells(RandomPicture(rng)).cells);  // no SIGPIPE, no wait

  auto second = StartEmulator();
  ASSERT_TRUE(second->Listening());
  for (int i = 0; i < 10; ++i) ASSERT_NO_FATAL_FAILURE(ExpectShown(*second, RandomPicture(rng)));
}

}  // namespace
