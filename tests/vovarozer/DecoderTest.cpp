// The emulator's input: port writes from Output, batched by the port
// library's forwarder, decoded into pictures by the matrix model. Whole
// pictures, malformed streams, garbage, and the text the headless mode prints.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "EmulatorLink.h"
#include "FrameSource.h"
#include "Forwarder.h"
#include "LedMatrix.h"
#include "Options.h"
#include "PortRecorder.h"
#include "Receiver.h"

namespace {

using dlportio::ForwardedWrite;
using testsupport::PictureFromText;
using vovarozer::Frame;
using vovarozer::FrameSource;
using vovarozer::Picture;

// The forwarder's messages go straight into a frame source.
class IntoFrameSource : public dlportio::EmulatorTransport {
 public:
  explicit IntoFrameSource(uint32_t base) : source(base) {}
  FrameSource source;
  std::vector<Picture> frames;
  bool Connect() override { return true; }
  SendResult Send(const uint8_t* bytes, size_t size) override {
    const auto writes = dlportio::DecodeMessage(bytes, size);
    EXPECT_TRUE(writes);
    source.Feed(*writes, [this](const Frame& f) { frames.push_back(f.picture); });
    return SendResult::kSent;
  }
  void Disconnect() override {}
};

using testsupport::Cells;
using testsupport::Grid;

dlportio::Forwarder* forwarder = nullptr;
void ForwardWrite(uint32_t port, uint8_t value) { forwarder->Write(port, value); }

// Sends pictures through CLedMatrix::Output and the forwarder; returns what
// the emulator latched.
std::vector<Picture> ThroughTheEmulator(const std::vector<Grid>& pictures, int32_t base = 888) {
  IntoFrameSource transport(static_cast<uint32_t>(base));
  dlportio::Forwarder f(transport);
  forwarder = &f;
  CLedMatrix led;
  SetPortLibraryNameForTesting("/nonexistent/libdlportio.so");
  led.Open(base);
  led.BindWriter(ForwardWrite);
  for (const Grid& grid : pictures) led.Output(grid.cells);
  forwarder = nullptr;
  return transport.frames;
}

using testsupport::kGame;
using testsupport::kOver;

TEST(Decoder, ShowsExactlyWhatOutputSends) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> lit;  // (column, row)
    int32_t fill;
    const char* picture;  // null: only the lit cells
  };
  const Case cases[] = {
      {"all dark", {}, 0, nullptr},
      {"all lit", {}, 1, nullptr},
      {"(2,8): first bit of the first half", {{2, 8}}, 0, nullptr},
      {"(18,8): ninth bit of the first half", {{18, 8}}, 0, nullptr},
      {"(1,1): last bit of the second half", {{1, 1}}, 0, nullptr},
      {"(17,1): last ninth bit", {{17, 1}}, 0, nullptr},
      {"four corners", {{1, 1}, {18, 1}, {1, 8}, {18, 8}}, 0, nullptr},
      {"cells holding 2 are dark", {}, 2, nullptr},
      {"GAME", {}, 0, kGame},
      {"OVER", {}, 0, kOver},
  };
  for (const Case& c : cases) {
    Picture expected{};
    Grid grid;
    CellArray& cells = grid.cells;
    for (auto& cell : cells) cell = c.fill;
    if (c.picture != nullptr) {
      expected = PictureFromText(c.picture);
      grid = Cells(expected);
    } else {
      for (size_t i = 0; i < expected.size(); ++i) expected[i] = c.fill == 1 ? 1 : 0;
      for (const auto& [column, row] : c.lit) {
        cells[CellIndex(column, row)] = 1;
        expected[static_cast<size_t>((row - 1) * 18 + column - 1)] = 1;
      }
    }
    for (int32_t base : {888, 632}) {
      const auto frames = ThroughTheEmulator({grid}, base);
      ASSERT_EQ(frames.size(), 1u) << c.name;
      EXPECT_EQ(frames[0], expected) << c.name << " at " << base << ":\n" << vovarozer::PictureToText(frames[0]);
    }
  }
}

TEST(Decoder, RandomPicturesRoundTrip) {
  std::mt19937 rng(61215);
  std::vector<Grid> sent;
  std::vector<Picture> expected;
  for (int n = 0; n < 300; ++n) {
    Picture picture{};
    const unsigned density = rng() % 101;
    for (auto& led : picture) led = rng() % 100 < density ? 1 : 0;
    expected.push_back(picture);
    sent.push_back(Cells(picture));
  }
  EXPECT_EQ(ThroughTheEmulator(sent), expected);
}

TEST(Decoder, AnotherPortIsNotShown) {
  IntoFrameSource transport(888);
  dlportio::Forwarder f(transport);
  forwarder = &f;
  CLedMatrix led;
  SetPortLibraryNameForTesting("/nonexistent/libdlportio.so");
  led.Open(632);
  led.BindWriter(ForwardWrite);
  CellArray cells;
  for (auto& cell : cells) cell = 1;
  led.Output(cells);
  forwarder = nullptr;
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(transport.source.ForeignPort(), 634u);  // a picture starts with a control write
}

// The writes of one picture, as recorded from Output.
std::vector<ForwardedWrite> WritesOf(const Picture& picture) {
  CLedMatrix led;
  led.BindWriter(testsupport::RecordWrite);
  testsupport::ClearRecordedWrites();
  led.Output(Cells(picture).cells);
  std::vector<ForwardedWrite> writes;
  for (const auto& w : testsupport::RecordedWrites()) writes.push_back({w.port, w.value});
  return writes;
}

Picture Lit(std::initializer_list<std::pair<int, int>> cells) {
  Picture picture{};
  for (const auto& [column, row] : cells) picture[static_cast<size_t>((row - 1) * 18 + column - 1)] = 1;
  return picture;
}

// Writes are numbered from 0: a row step is data, set, clock, idle; the
// last step of the second half is writes 64..67, the latch is write 68.
TEST(Decoder, AMalformedStreamShowsWhatTheHardwareWould) {
  struct Case {
    const char* name;
    Picture sent;
    std::function<void(std::vector<ForwardedWrite>&)> damage;
    std::vector<Picture> shown;
  };
  const auto at = [](std::vector<ForwardedWrite>& w, size_t i) { return w.begin() + static_cast<long>(i); };
  const Case cases[] = {
      // 15 clocks: every bit sits one place short of where it belongs, so
      // the first bit (2,8) shows one row up.
      {"missing last clock", Lit({{2, 8}}), [&](auto& w) { w.erase(at(w, 66)); }, {Lit({{2, 7}})}},
      // 17 clocks: D0 still carries (1,1)'s 1 and is clocked once more, so
      // (1,1) moves to (1,2) and a second 1 enters at (1,1).
      {"extra clock after the last row", Lit({{1, 1}}),
       [&](auto& w) { w.insert(at(w, 68), {{890, 0x09}, {890, 0x03}}); }, {Lit({{1, 1}, {1, 2}})}},
      // A data byte changed before the clock is what gets clocked.
      {"extra data write before the first clock", Lit({}),
       [&](auto& w) { w.insert(at(w, 4), ForwardedWrite{888, 0xFF}); },
       {Lit({{2, 8}, {4, 8}, {6, 8}, {8, 8}, {10, 8}, {12, 8}, {14, 8}, {16, 8}})}},
      {"no latch pulse", Lit({{5, 5}}), [&](auto& w) { w.erase(at(w, 68)); }, {}},
      {"latch held high does not latch twice", Lit({{5, 5}}),
       [&](auto& w) { w.insert(at(w, 69), {{890, 0x0F}, {890, 0x0F}}); }, {Lit({{5, 5}})}},
      {"status register and other ports are ignored", Lit({{9, 4}}),
       [&](auto& w) { w.insert(at(w, 10), {{889, 0xFF}, {891, 0x00}, {632, 0xFF}, {634, 0x0F}}); },
       {Lit({{9, 4}})}},
      {"bits 4 to 7 of the control byte change no line", Lit({{3, 3}}),
       [&](auto& w) {
         for (auto& x : w) {
           if (x.port == 890) x.value |= 0xD0;
         }
       },
       {Lit({{3, 3}})}},
  };
  for (const Case& c : cases) {
    auto writes = WritesOf(c.sent);
    c.damage(writes);
    FrameSource source(888);
    std::vector<Picture> shown;
    source.Feed(writes, [&](const Frame& f) { shown.push_back(f.picture); });
    ASSERT_EQ(shown.size(), c.shown.size()) << c.name;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i], c.shown[i]) << c.name << ":\n" << vovarozer::PictureToText(shown[i]);
    }
  }
}

// A picture broken off half-way leaves junk in the registers; the next whole
// picture shifts all of it out.
TEST(Decoder, AWholePictureRecoversFromABrokenOne) {
  auto writes = WritesOf(Lit({{1, 1}, {18, 8}}));
  writes.resize(23);
  const auto good = WritesOf(PictureFromText(kGame));
  writes.insert(writes.end(), good.begin(), good.end());
  FrameSource source(888);
  std::vector<Picture> shown;
  source.Feed(writes, [&](const Frame& f) { shown.push_back(f.picture); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], PictureFromText(kGame));
}

// Random bytes on the socket are refused as messages; random writes are
// taken as the hardware takes them: one frame per rising nInit edge.
TEST(Decoder, GarbageNeverCrashes) {
  std::mt19937 rng(4711);
  size_t accepted = 0;
  for (int n = 0; n < 2000; ++n) {
    std::vector<uint8_t> bytes(rng() % 64);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    if (n % 2 == 0 && bytes.size() >= 4) std::copy(dlportio::kMagic, dlportio::kMagic + 4, bytes.begin());
    if (dlportio::DecodeMessage(bytes.data(), bytes.size())) ++accepted;
  }
  EXPECT_GT(accepted, 0u);  // some random tails happen to be whole records

  std::vector<ForwardedWrite> writes;
  uint64_t risingEdges = 0;
  bool latchHigh = false;
  for (int n = 0; n < 100000; ++n) {
    const ForwardedWrite w{static_cast<uint32_t>(888 + rng() % 4), static_cast<uint8_t>(rng())};
    writes.push_back(w);
    if (w.port == 890) {
      const bool high = (w.value & 0x04) != 0;
      risingEdges += high && !latchHigh;
      latchHigh = high;
    }
  }
  FrameSource source(888);
  uint64_t frames = 0;
  source.Feed(writes, [&](const Frame&) { ++frames; });
  EXPECT_EQ(frames, risingEdges);
}

TEST(HeadlessText, HeaderAndPicture) {
  Frame frame;
  frame.picture = PictureFromText(kOver);
  frame.number = 42;
  frame.monotonic = std::chrono::steady_clock::time_point(std::chrono::microseconds(123456789));
  frame.wall = std::chrono::system_clock::now();
  const std::string text = vovarozer::FormatFrame(frame);
  const std::string header = text.substr(0, text.find('\n'));
  const auto parsed = vovarozer::ParseFrameHeader(header);
  ASSERT_TRUE(parsed) << header;
  EXPECT_EQ(parsed->number, 42u);
  EXPECT_DOUBLE_EQ(parsed->monotonicSeconds, 123.456789);
  EXPECT_EQ(text.substr(header.size() + 1), vovarozer::PictureToText(frame.picture));
  EXPECT_EQ(text.substr(header.size() + 1 + 4 * 19, 19), "..##..#.#.###.##..\n");
}

TEST(CommandLine, Options) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    bool headless;
    uint32_t port;
  };
  const Case cases[] = {
      {{}, true, false, 888},
      {{"--headless"}, true, true, 888},
      {{"--port", "632"}, true, false, 632},
      {{"--port=0x3BC", "--headless"}, true, true, 0x3BC},
      {{"--port", "65535"}, true, false, 65535},
      {{"--port", "65536"}, false, false, 0},
      {{"--port", "-1"}, false, false, 0},
      {{"--port", "88x"}, false, false, 0},
      {{"--port"}, false, false, 0},
      {{"--port="}, false, false, 0},
      {{"--frobnicate"}, false, false, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = vovarozer::ParseOptions(c.arguments, error);
    ASSERT_EQ(options.has_value(), c.ok) << (c.arguments.empty() ? "" : c.arguments[0]) << " " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(options->headless, c.headless);
    EXPECT_EQ(options->port, c.port);
  }
}

}  // namespace
