// The 172-byte settings-and-highscore record, identical in memory and in
// glowens.cfg. Integers are 32-bit two's complement, little-endian in the file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kHighscoreEntries = 10;
constexpr int kNameSlotSize = 10;  // at most 9 characters and a NUL
constexpr int kNameMaxChars = 9;
constexpr int32_t kConfigRecordSize = 172;

struct ConfigRecord {
  char szMagic[6];                                   // "GWCFG" and a NUL, set on every write
  uint8_t abReserved[2];                             // kept as read, written back unchanged
  int32_t nLength;                                   // 172, set on every write
  char aszNames[kHighscoreEntries][kNameSlotSize];   // Windows-1252, NUL-terminated
  int32_t anScores[kHighscoreEntries];               // best first, signed
  int32_t nSpeed;                                    // slider position 0..99
  int32_t nPortListSel;                              // hidden port list selection, -1 none
  int32_t bWalls;                                    // 1 = field boundary on
  int32_t bScreenOff;                                // 1 = no drawing on screen
  int32_t nPortAddress;                              // parallel-port base address
};

static_assert(sizeof(ConfigRecord) == 172);
static_assert(offsetof(ConfigRecord, szMagic) == 0);
static_assert(offsetof(ConfigRecord, abReserved) == 6);
static_assert(offsetof(ConfigRecord, nLength) == 8);
static_assert(offsetof(ConfigRecord, aszNames) == 12);
static_assert(offsetof(ConfigRecord, anScores) == 112);
static_assert(offsetof(ConfigRecord, nSpeed) == 152);
static_assert(offsetof(ConfigRecord, nPortListSel) == 156);
static_assert(offsetof(ConfigRecord, bWalls) == 160);
static_assert(offsetof(ConfigRecord, bScreenOff) == 164);
static_assert(offsetof(ConfigRecord, nPortAddress) == 168);
