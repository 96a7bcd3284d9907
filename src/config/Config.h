// Everything of the settings-and-highscore subsystem.
#pragma once

#include "ConfigFile.h"
#include "ConfigRecord.h"
#include "Cp1252.h"
#include "HighscoreTable.h"
