// The process's signals: the ones that ask the program to end, and the file size limit.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

std::atomic<const char*> theEndRequest{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "set from a signal handler");

const char* signalReason(int signal) {
  switch (signal) {
    case SIGHUP: return "the terminal was closed (SIGHUP)";
    case SIGTERM: return "the program was asked to end (SIGTERM)";
    default: return "the program was interrupted (SIGINT)";
  }
}

// Only async-signal-safe work: the main loop sees the flag within a frame, saves and closes.
// A second request finds the loop stuck (a message box, a slow disk) and ends the process the
// way the signal would have.
void onEndSignal(int signal) {
  const char* expected = nullptr;
  if (theEndRequest.compare_exchange_strong(expected, signalReason(signal))) return;
  ::signal(signal, SIG_DFL);
  ::raise(signal);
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
  ::signal(SIGXFSZ, SIG_IGN);
}

void requestEnd(const char* why) {
  const char* expected = nullptr;
  theEndRequest.compare_exchange_strong(expected, why ? why : "the program was asked to end");
}

const char* endRequested() { return theEndRequest.load(); }

}  // namespace platform
