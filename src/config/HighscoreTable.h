// The rules of the ten-entry highscore table inside ConfigRecord. The table is
// never sorted or checked: it is used in the order in which it is stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ConfigRecord.h"

// The place a final score earns: the first position (1..10) whose score is
// strictly lower, compared as signed numbers; 0 when there is none.
int QualifyRank(const int32_t (&scores)[kHighscoreEntries], int32_t score);

// Puts score and name at position rank (1..10): the entries from rank to 9
// move down one place and the tenth is dropped. The name (Windows-1252 bytes,
// up to its first NUL and at most 9 characters) is copied with its NUL; the
// bytes of the slot behind the NUL stay as they were. Only the table changes;
// the caller saves the record. Throws std::out_of_range for any other rank.
void InsertHighscore(ConfigRecord& record, int rank, int32_t score, std::string_view nameCp1252);

// The name held in a slot: the bytes up to the first NUL, never more than 9.
std::string NameFromSlot(const char (&slot)[kNameSlotSize]);
