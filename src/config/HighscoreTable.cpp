/*
 * QualifyRank finds the first score strictly below the new one, InsertHighscore shifts the later
 * entries down and writes at that place, and NameFromSlot reads a name back.
 */
#include "HighscoreTable.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

int QualifyRank(const int32_t (&scores)[kHighscoreEntries], int32_t score) {
  for (int p = 1; p <= kHighscoreEntries; ++p) {
    if (scores[p - 1] < score) return p;
  }
  return 0;
}

void InsertHighscore(ConfigRecord& record, int rank, int32_t score, std::string_view nameCp1252) {
  if (rank < 1 || rank > kHighscoreEntries) {
    throw std::out_of_range("highscore rank " + std::to_string(rank) + " is not 1..10");
  }
  // Moves bottom-up so each entry is copied before being overwritten; for rank 3, entry 9 goes to
  // 10 first, and the old entry 10 is lost.
  for (int p = kHighscoreEntries; p > rank; --p) {
    std::memcpy(record.aszNames[p - 1], record.aszNames[p - 2], kNameSlotSize);
    record.anScores[p - 1] = record.anScores[p - 2];
  }
  record.anScores[rank - 1] = score;
  const size_t length = std::min<size_t>(nameCp1252.substr(0, nameCp1252.find('\0')).size(), kNameMaxChars);
  char* slot = record.aszNames[rank - 1];
  std::memcpy(slot, nameCp1252.data(), length);
  slot[length] = '\0';
}

std::string NameFromSlot(const char (&slot)[kNameSlotSize]) {
  const char* end = std::find(slot, slot + kNameMaxChars, '\0');
  return std::string(slot, end);
}
