// The emulator without a window: every latched frame goes to a stream as
// text, until a signal (SIGINT, SIGTERM) stops it.
#pragma once

#include <cstdio>

#include "Options.h"

namespace vovarozer {

class FrameSource;
class Receiver;

// Opens the emulator's socket and says on standard error which port it
// emulates and where it listens, or why it cannot; false on failure.
bool OpenAndAnnounce(Receiver& receiver, uint32_t port);

// Says once on standard error that writes arrive for another port than the
// emulated one.
void WarnOnceOfForeignPort(const FrameSource& source, bool& warned);

// Returns the process's exit code.
int RunHeadless(const Options& options, std::FILE* out);

// SIGINT and SIGTERM set the stop flag (and interrupt a wait) instead of
// ending the process, so that the socket is removed on the way out.
void InstallStopHandlers();
bool StopRequested();

}  // namespace vovarozer
