// The table rules: which place a score earns and how an entry goes in.
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Config.h"

namespace {

// QualifyRank returns a 1-based place, or 0 for no place, by taking the first entry the score
// strictly beats. The factory table runs from 1800 down to 900, so 900 only ties the tenth (0),
// 901 beats it (10), and 1800 ties the first and lands behind it (2). In the unordered table 1000
// already beats the 500 at the top (1), so the scan never assumes the table is sorted. INT32_MIN
// can beat nothing (0).
TEST(Highscore, QualifyTakesTheFirstStrictlyLowerScore) {
  using Table = int32_t[10];
  const ConfigRecord factory = FactoryConfig();
  const Table tie = {5000, 4000, 3000, 2000, 1000, 900, 800, 700, 600, 500};
  const Table unordered = {500, 2000, 1500, 1400, 1300, 1200, 1100, 1000, 900, 800};
  const Table negative = {100, 50, -5, -10, -20, -30, -40, -50, -60, -70};
  const Table lowest = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN,
                        INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  struct Case {
    // A reference to the array, so one case can point at the factory record's scores or at a local
    // table without copying; each table outlives the cases.
    const int32_t (&table)[10];
    int32_t score;
    int rank;
  };
  const Case cases[] = {
      {factory.anScores, 900, 0},   {factory.anScores, 901, 10}, {factory.anScores, 1750, 2},
      {factory.anScores, 1800, 2},  {factory.anScores, 1801, 1}, {factory.anScores, -1, 0},
      {tie, 3000, 4},               {tie, 500, 0},               {unordered, 1000, 1},
      {unordered, 400, 0},          {negative, 0, 3},            {negative, -70, 0},
      {lowest, INT32_MIN, 0},       {lowest, INT32_MIN + 1, 1},  {lowest, INT32_MAX, 1},
  };
  for (const Case& c : cases) {
    // The score and the table's first entry are enough to tell which case failed.
    EXPECT_EQ(QualifyRank(c.table, c.score), c.rank) << "score " << c.score << ", table starting " << c.table[0];
  }
}

// Reads each slot back through NameFromSlot, the same way the game reads it.
std::vector<std::string> Names(const ConfigRecord& r) {
  std::vector<std::string> names;
  for (const auto& slot : r.aszNames) names.push_back(NameFromSlot(slot));
  return names;
}

std::vector<int32_t> Scores(const ConfigRecord& r) { return std::vector<int32_t>(r.anScores, r.anScores + 10); }

// InsertHighscore puts the entry at the given rank, shifts the ones below down one slot, and drops
// the old tenth entry (P10 and 900 here).
TEST(Highscore, InsertShiftsDownAndDropsTheTenth) {
  ConfigRecord record = FactoryConfig();
  // A size of 10 fits even "P10" with its NUL.
  for (int i = 0; i < 10; ++i) std::snprintf(record.aszNames[i], 10, "P%d", i + 1);

  ConfigRecord first = record;
  InsertHighscore(first, 1, 1801, "Neu");
  EXPECT_EQ(Names(first), (std::vector<std::string>{"Neu", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
  EXPECT_EQ(Scores(first),
            (std::vector<int32_t>{1801, 1800, 1700, 1600, 1500, 1400, 1300, 1200, 1100, 1000}));

  ConfigRecord last = record;
  InsertHighscore(last, 10, 901, "Neu");
  EXPECT_EQ(Names(last), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "Neu"}));
  EXPECT_EQ(Scores(last), (std::vector<int32_t>{1800, 1700, 1600, 1500, 1400, 1300, 1200, 1100, 1000, 901}));

  ConfigRecord middle = record;
  // Rank 4 with 1600 goes in ahead of the existing 1600, so the insert takes the rank it is given
  // and does not check it against the score.
  InsertHighscore(middle, 4, 1600, "Neu");
  EXPECT_EQ(Names(middle), (std::vector<std::string>{"P1", "P2", "P3", "Neu", "P4", "P5", "P6", "P7", "P8", "P9"}));
  EXPECT_EQ(Scores(middle), (std::vector<int32_t>{1800, 1700, 1600, 1600, 1500, 1400, 1300, 1200, 1100, 1000}));

  // Nothing but the table changes.
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&middle) + 152, reinterpret_cast<const char*>(&record) + 152, 20),
            0);
  // The first 12 bytes lie in front of the name slots; with the 20 bytes from offset 152 above,
  // everything outside the names and scores is checked unchanged.
  EXPECT_EQ(std::memcmp(&middle, &record, 12), 0);
}

TEST(Highscore, InsertKeepsTheSlotBytesBehindTheName) {
  ConfigRecord record = FactoryConfig();
  // The literal's NUL is the tenth byte, filling the slot exactly.
  std::memcpy(record.aszNames[2], "ABCDEFGHI", 10);
  std::memcpy(record.aszNames[3], "abcdefghij", 10);  // no NUL at all
  InsertHighscore(record, 3, 1650, "Xy");
  // Only the name and one NUL are written into slot index 2; the old "DEFGHI" behind them is left
  // there.
  EXPECT_EQ(std::memcmp(record.aszNames[2], "Xy\0DEFGHI", 10), 0);
  EXPECT_EQ(std::memcmp(record.aszNames[3], "ABCDEFGHI", 10), 0) << "moved with the whole slot";
  EXPECT_EQ(std::memcmp(record.aszNames[4], "abcdefghij", 10), 0);
  // A slot with no NUL reads back as its first nine characters.
  EXPECT_EQ(NameFromSlot(record.aszNames[4]), "abcdefghi");
}

TEST(Highscore, InsertCopiesAtMostNineCharactersAndRefusesOtherRanks) {
  ConfigRecord record = FactoryConfig();
  // A twelve-character name keeps nine characters and a NUL.
  InsertHighscore(record, 1, 2000, "0123456789AB");
  EXPECT_EQ(std::memcmp(record.aszNames[0], "012345678", 10), 0);
  // The view holds five bytes with a NUL inside; the slot reads back only up to that NUL.
  InsertHighscore(record, 1, 2001, std::string_view("Al\0ex", 5));
  EXPECT_EQ(NameFromSlot(record.aszNames[0]), "Al");

  const ConfigRecord before = record;
  // Only ranks 1 to 10 are valid; anything else throws out_of_range and leaves the record the same
  // byte for byte.
  for (int rank : {0, 11, -1}) {
    EXPECT_THROW(InsertHighscore(record, rank, 5000, "X"), std::out_of_range) << rank;
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  }
}

TEST(Highscore, NameFromSlotReadsUpToTheNulAndAtMostNine) {
  struct Case {
    const char slot[10];
    size_t length;
  };
  // Reading stops at the first NUL or after nine bytes, so a leading NUL gives an empty name
  // whatever follows, and ten non-NUL bytes still give nine.
  const Case cases[] = {
      {{'W', 'e', 'n', 'd', 'o', 'r', 0, 0, 0, 0}, 6},
      {{0, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'}, 0},
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9', 0}, 9},
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'}, 9},
  };
  for (const Case& c : cases) {
    const std::string name = NameFromSlot(c.slot);
    EXPECT_EQ(name, std::string(c.slot, c.length));
  }
}

}  // namespace
