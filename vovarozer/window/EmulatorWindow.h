// The emulator's window (wxWidgets).
#pragma once

#include "Options.h"

namespace vovarozer {

// Runs the window until it is closed or a stop signal arrives; returns the
// process's exit code.
int RunWindow(const Options& options, int argc, char** argv);

}  // namespace vovarozer
