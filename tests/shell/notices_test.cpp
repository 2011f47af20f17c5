// SPDX-License-Identifier: GPL-3.0-or-later
// The notices of a running game: shown in the game's frame over what is in front, answered by
// the keyboard, the pointer or the gamepad, queued, copying an address, and never in the way of
// a window close or a signal, which end the program with the game saved.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "dialogs/notice_dialog.h"
#include "game/game_board.h"
#include "play/game_screen.h"
#include "shell/navigation.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"
#include "toolkit/widgets/label.h"

namespace {

constexpr unsigned kReturnKey = 13;

const CNotice kLongNotice{
    "Mealgrid could not save its records (no space left on device). What was stored before is "
    "kept.",
    "/home/somebody/.config/Quillfox Studios/Mealgrid/Records Info.value", false};

// The processes this one started that still run or wait to be collected.
int childProcesses() {
  int count = 0;
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return -1;
  while (const dirent* task = ::readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    const std::string file = std::string("/proc/self/task/") + task->d_name + "/children";
    if (FILE* f = std::fopen(file.c_str(), "r")) {
      int pid = 0;
      while (std::fscanf(f, "%d", &pid) == 1) ++count;
      std::fclose(f);
    }
  }
  ::closedir(tasks);
  return count;
}

// The middle of a button of the notice in front, in frame pixels.
void buttonMiddle(const CButton* button, CScreenId notice, int& x, int& y) {
  std::int32_t bx = 0, by = 0, w = 0, h = 0;
  button->label()->getValue(VXR_REL_X, &bx);
  button->label()->getValue(VXR_REL_Y, &by);
  button->label()->getValue(VXR_WIDTH, &w);
  button->label()->getValue(VXR_HEIGHT, &h);
  const CDialogRect r = dialogRect(notice);
  x = r.x + bx + w / 2;
  y = r.y + by + h / 2;
}

TEST_F(ShellTest, ANoticeIsAnsweredByReturnAClickOrTheGamepadAndTheNextComesUp) {
  const struct {
    const char* name;
    std::function<void(Player&, platform::HeadlessPlatform&)> answer;
  } cases[] = {
      {"Return", [](Player& p, platform::HeadlessPlatform&) { p.press(kReturnKey); }},
      {"a click on OK",
       [](Player& p, platform::HeadlessPlatform&) {
         int x = 0, y = 0;
         buttonMiddle(screenSwitch()->shownNotice()->defaultButton(), CScreenId::Notice, x, y);
         p.click(x, y);
       }},
      {"the gamepad's A",
       [](Player&, platform::HeadlessPlatform& h) {
         h.pushPadButton(platform::PadButton::A, true);
         h.pushPadButton(platform::PadButton::A, false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    headless = platform::createHeadlessPlatform();
    headless->setAudioAvailable(false);
    told.clear();
    Player player(*headless);
    bool shown = false;
    std::size_t lines = 0;
    std::string detail;
    int children = -1;
    bool menuBehind = false, menuAfter = false;
    run({
        {2,
         [&] {
           tellPlayer(kLongNotice);
           tellPlayer({"A second notice.", "", false});
         }},
        {4,
         [&] {
           const CNoticeDialog* notice = screenSwitch()->shownNotice();
           ASSERT_NE(notice, nullptr);
           shown = true;
           lines = notice->textLines().size();
           detail = notice->detailLines().front();
           if (std::string(c.name) == "Return") shoot("notice");
           children = childProcesses();
           menuBehind = screenSwitch()->currentScreen() == CScreenId::MainMenu;
           c.answer(player, *headless);
         }},
        {6,
         [&] {
           EXPECT_EQ(told.size(), 2u) << "the second notice came up after the first";
           c.answer(player, *headless);
         }},
        {8,
         [&] {
           EXPECT_EQ(screenSwitch()->shownNotice(), nullptr);
           menuAfter =
               screenSwitch()->currentDialog() == screenSwitch()->dialog(CScreenId::MainMenu);
         }},
    });
    ASSERT_TRUE(shown);
    EXPECT_GT(lines, 1u) << "the text is broken to the box";
    EXPECT_EQ(detail.rfind("/home/somebody/", 0), 0u) << "the file on a line of its own";
    EXPECT_EQ(children, 0) << "no process is started to show a notice";
    EXPECT_TRUE(menuBehind);
    EXPECT_TRUE(menuAfter) << "the menu has the input again";
    EXPECT_TRUE(headless->messageBoxes().empty());
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], kLongNotice.text + "\n" + kLongNotice.detail);
  }
}

TEST_F(ShellTest, CopyAddressPutsTheAddressOnTheClipboardAndPutsTheNoticeAway) {
  headless->setAudioAvailable(false);
  Player player(*headless);
  const std::string address = "https://mealgrid.example/support.html";
  bool copyOffered = false;
  run({
      {2,
       [&] {
         tellPlayer(
             {"This page could not be opened. Please open it in your web browser:", address, true});
       }},
      {4,
       [&] {
         CNoticeDialog* notice = screenSwitch()->shownNotice();
         ASSERT_NE(notice, nullptr);
         copyOffered = notice == screenSwitch()->dialog(CScreenId::AddressNotice)->dialogBox();
         shoot("notice-address");
         CButton* copy = nullptr;
         for (CControl* control : notice->controls())
           if (control != notice->defaultButton()) copy = dynamic_cast<CButton*>(control);
         ASSERT_NE(copy, nullptr);
         int x = 0, y = 0;
         buttonMiddle(copy, CScreenId::AddressNotice, x, y);
         player.click(x, y);
       }},
      {8, [&] { EXPECT_EQ(screenSwitch()->shownNotice(), nullptr); }},
  });
  EXPECT_TRUE(copyOffered);
  EXPECT_EQ(headless->clipboardText(), address);
}

// A notice over a game in progress stops its clock as any dialog does, and nothing more: once
// answered the game goes on unpaused, with the play screen taking the input.
TEST_F(ShellTest, ANoticeOverTheGamePausesNothingThatADialogWouldNot) {
  headless->setAudioAvailable(false);
  Player player(*headless);
  float before = -1, under = -2;
  bool pausedAfter = true, playAfter = false;
  run({
      {1,
       [&] {
         screenSwitch()->showScreen(CScreenId::Play);
         session().restoreGame(stuckGame(kClassic, 1234, true));
       }},
      {3, [&] { tellPlayer(kLongNotice); }},
      {4, [&] { before = session().sinceSaveMs(); }},
      {5,
       [&] {
         shoot("notice-over-the-game");
         under = session().sinceSaveMs();
         player.press(kReturnKey);
       }},
      {7,
       [&] {
         pausedAfter = runningObjects()->gameScreen->isPaused();
         playAfter = screenSwitch()->currentDialog() == nullptr &&
                     screenSwitch()->currentScreen() == CScreenId::Play;
       }},
  });
  EXPECT_EQ(under, before) << "the game's time stands still under the notice";
  EXPECT_FALSE(pausedAfter);
  EXPECT_TRUE(playAfter);
}

// A close request or an ending signal while a notice is up ends the program as at any other
// time: the game in progress is saved and the loop ends within a second of frames. Each case
// runs in a child, since a signal's request stays for the rest of the process.
TEST_F(ShellTest, ACloseOrASignalWhileANoticeIsUpEndsTheProgramWithTheGameSaved) {
  constexpr int kFramesInASecond = 60;
  const struct {
    const char* name;
    int signal;  // 0: the window is closed
  } cases[] = {{"a window close", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(30);  // a program that never ends is killed, and the parent sees it
      platform::prepareProcess();
      headless = platform::createHeadlessPlatform();
      headless->setAudioAvailable(false);
      int endAt = 0, lastFrame = 0;
      bool noticeUp = false;
      CRunHooks hooks;
      watch(hooks);
      hooks.afterFrame = [&](int frame) {
        headless->advanceClock(16.0);
        lastFrame = frame;
        if (frame == 1) {
          screenSwitch()->showScreen(CScreenId::Play);
          session().restoreGame(stuckGame(kClassic, 1234, true));
        }
        if (frame == 3) tellPlayer(kLongNotice);
        if (frame == 4) {
          noticeUp = screenSwitch()->shownNotice() != nullptr;
          endAt = frame;
          if (c.signal == 0) {
            headless->pushClose();
          } else {
            ::kill(::getpid(), c.signal);
          }
        }
        if (endAt && frame > endAt + kFramesInASecond) objects->application.quit();
      };
      const int status = runGame(*headless, &hooks);
      platform::setCurrent(headless.get());
      const bool saved = storedValues::peek(store::Value::SavedGame).has_value();
      platform::setCurrent(nullptr);
      const bool inTime = endAt > 0 && lastFrame <= endAt + kFramesInASecond;
      _exit(status == 0 && noticeUp && inTime && saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the program did not end (killed by its watchdog)";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "the program did not end in time with the game saved and status 0";
  }
}

}  // namespace
