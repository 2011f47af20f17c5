// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/native_box.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/platform.h"

namespace platform {
namespace {

// While a box is shown: the write end of the pipe its process reports its id through, and
// the process that shows it.
std::atomic<int> theBoxPipe{-1};
std::atomic<pid_t> theShowingProcess{0};

// Runs in every forked child, so only async-signal-safe calls. A child forked to show a box
// dies with the program (the kernel sends it SIGKILL) and says who it is.
void boxChildStarted() {
  const int pipe = theBoxPipe.load();
  if (pipe < 0) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program may have ended before the request took hold.
  if (::getppid() != theShowingProcess.load()) ::_exit(1);
  const pid_t self = ::getpid();
  [[maybe_unused]] const ssize_t written = ::write(pipe, &self, sizeof self);
}

// Reads the ids the box's processes report and ends them once the program is asked to end,
// until the box is closed (done becomes true).
void watchBox(int reports, const std::atomic<bool>& done) {
  pid_t children[4] = {};
  int count = 0;
  bool ended = false;
  while (!done.load()) {
    pollfd wait{reports, POLLIN, 0};
    if (::poll(&wait, 1, 50) > 0) {
      pid_t child = 0;
      if (::read(reports, &child, sizeof child) == sizeof child && count < 4)
        children[count++] = child;
    }
    if (!ended && endRequested()) ended = true;
    if (ended)
      for (int i = 0; i < count; ++i) ::kill(children[i], SIGKILL);
  }
}

}  // namespace

void showNativeBox(const std::string& title, const std::string& text, SDL_Window* parent) {
  static std::once_flag registered;
  std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, &boxChildStarted); });
  int reports[2] = {-1, -1};
  if (::pipe2(reports, O_CLOEXEC) != 0) return;  // a box that could not be ended is not shown
  theShowingProcess = ::getpid();
  theBoxPipe = reports[1];
  std::atomic<bool> done{false};
  std::thread watcher(watchBox, reports[0], std::cref(done));
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent) != 0)
    std::fprintf(stderr, "mealgrid: the desktop shows no box (%s)\n", SDL_GetError());
  theBoxPipe = -1;
  done = true;
  watcher.join();
  ::close(reports[0]);
  ::close(reports[1]);
}

}  // namespace platform
