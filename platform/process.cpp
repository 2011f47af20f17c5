// SPDX-License-Identifier: GPL-3.0-or-later
// The process's signals: the ones that ask the program to end, and the file size limit.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

// How long a second stop signal leaves the program to finish its save and end by itself, and
// how much longer a write still under way then gets.
constexpr unsigned kForcedEndSeconds = 3;
constexpr unsigned kWriteGraceSeconds = 3;

std::atomic<const char*> theEndRequest{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "set from a signal handler");
// The stop signal that forces the end; 0 until a second one came.
std::atomic<int> theForcingSignal{0};
// Writes under way that a forced end waits for, and whether the forced end is waiting.
std::atomic<int> theWritesUnderWay{0};
std::atomic<bool> theEndWaits{false};
std::atomic<bool> theGraceGiven{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

const char* signalReason(int signal) {
  switch (signal) {
    case SIGHUP: return "the terminal was closed (SIGHUP)";
    case SIGTERM: return "the program was asked to end (SIGTERM)";
    default: return "the program was interrupted (SIGINT)";
  }
}

// Ends the process the way the signal does by default.
void endBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Only async-signal-safe work: the main loop sees the flag within a frame, saves and closes.
// A second request may come while that save runs (a session manager sends SIGHUP right after
// SIGTERM) or find the loop stuck (a message box, a slow disk): it leaves the program a few
// seconds to end by itself, then ends it the way the signal would have.
void onEndSignal(int signal) {
  const char* expected = nullptr;
  if (theEndRequest.compare_exchange_strong(expected, signalReason(signal))) return;
  int none = 0;
  if (theForcingSignal.compare_exchange_strong(none, signal)) ::alarm(kForcedEndSeconds);
}

// The forced end: after the write under way, which gets a few seconds more to finish.
void onDeadline(int signal) {
  const int forcing = theForcingSignal.load();
  if (forcing == 0) {
    endBySignal(signal);  // an alarm of someone else's, with its usual effect
    return;
  }
  if (theWritesUnderWay.load() > 0 && !theGraceGiven.exchange(true)) {
    theEndWaits = true;
    ::alarm(kWriteGraceSeconds);
    return;
  }
  endBySignal(forcing);
}

}  // namespace

void prepareProcess() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = &onEndSignal;
  sigemptyset(&action.sa_mask);
  // Restarted: a read or write that the signal interrupts carries on, the loop ends later.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) ::sigaction(signal, &action, nullptr);
  action.sa_handler = &onDeadline;
  ::sigaction(SIGALRM, &action, nullptr);
  ::signal(SIGXFSZ, SIG_IGN);
}

void requestEnd(const char* why) {
  const char* expected = nullptr;
  theEndRequest.compare_exchange_strong(expected, why ? why : "the program was asked to end");
}

const char* endRequested() { return theEndRequest.load(); }

WriteUnderWay::WriteUnderWay() { ++theWritesUnderWay; }

WriteUnderWay::~WriteUnderWay() {
  if (--theWritesUnderWay == 0 && theEndWaits.load()) endBySignal(theForcingSignal.load());
}

}  // namespace platform
