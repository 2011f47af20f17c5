// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/file_settings.h"
#include "shell/navigation.h"
#include "shell/sound/music_player.h"
#include "shell/startup.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"

namespace {

// Starts the shell on the headless platform and checks what start-up leaves behind: the window,
// the shared objects, the message boxes and the exit status. Most tests give run a list of frame
// numbers with callbacks; a callback looks at the live objects in that frame and copies what it
// sees into locals, which are checked once run has returned and the objects are gone. Tests in
// which start-up must fail call runGame themselves, with a hook that records whether a frame ever
// ran. Conditions such as missing sound, stored options or another data folder have to be set up
// before either call.
TEST_F(ShellTest, StartsWithTheMenuShownAndEveryPictureLoaded) {
  headless->setAudioAvailable(false);
  // Starts at a value the check below cannot accept, so a callback that never ran fails the test
  // instead of passing unseen.
  int current = -2;
  bool fontsMade = false, mascotMade = false;
  const int status = run({{1, [&] {
                             CShellObjects* o = objects;
                             // A failed ASSERT inside the lambda leaves only the lambda. The run
                             // goes on, and the locals keep their failing start values for the
                             // checks after it.
                             ASSERT_NE(o, nullptr);
                             current = slotOf(screenSwitch()->currentScreen());
                             fontsMade = o->fonts[0] && o->fonts[1] && o->fonts[2];
                             mascotMade = o->mascotAnimation != nullptr;
                             // EXPECT does not stop on failure, so the pointer is tested by hand
                             // before it is followed; the same goes for the fonts below.
                             if (mascotMade) {
                               EXPECT_EQ(o->mascotAnimation->getFrameCount(), 4);
                             }
                             if (fontsMade) {
                               EXPECT_EQ(o->fonts[0]->getSpacing(), -4);
                             }
                           }}});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(current, 0);
  EXPECT_TRUE(fontsMade);
  EXPECT_TRUE(mascotMade);
  EXPECT_EQ(headless->windowTitle(), "Mealgrid v1.03");
  EXPECT_TRUE(headless->messageBoxes().empty());
  EXPECT_GT(headless->presentCount(), 0);
  // The screen switch lives no longer than the run. A pointer left behind here would leak into the
  // next test.
  EXPECT_EQ(screenSwitch(), nullptr);
}

TEST_F(ShellTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
  headless->setAudioAvailable(false);
  // The only step does nothing at frame 3, so the run has to end by itself soon after: the bound
  // of 5 leaves two more frames at most.
  EXPECT_EQ(run({{3, [] {}}}), 0);
  EXPECT_LE(frames, 5);
}

struct ModeCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  int storedFullScreen;  // -1 nothing stored
  bool expectFullScreen;
};

// ShellTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class StartUpDisplayMode : public ShellTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartUpDisplayMode, FollowsTheStoredOptions) {
  headless->setAudioAvailable(false);
  if (GetParam().storedFullScreen >= 0) {
    // The storedValues helpers write through platform::current(), so the headless platform is made
    // current just for this write and taken off again before run starts the program on it.
    platform::setCurrent(headless.get());
    COptions stored;
    stored.fullScreen = static_cast<std::uint8_t>(GetParam().storedFullScreen);
    EXPECT_TRUE(storedValues::writeOptions(stored));
    platform::setCurrent(nullptr);
  }
  // Begins as the opposite of what is expected. With nothing stored true is expected, so seen
  // starts false and only the callback can turn it.
  bool seen = !GetParam().expectFullScreen;
  run({{1, [&] { seen = headless->windowFullScreen(); }}});
  EXPECT_EQ(seen, GetParam().expectFullScreen);
}

// Nothing stored means full screen, the same as a stored 1; only a stored 0 gives a window.
INSTANTIATE_TEST_SUITE_P(Options, StartUpDisplayMode,
                         ::testing::Values(ModeCase{"NothingStored", -1, true},
                                           ModeCase{"Windowed", 0, false},
                                           ModeCase{"FullScreen", 1, true}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(ShellTest, ApplyFullScreenSwitchesTheWindowBothWays) {
  headless->setAudioAvailable(false);
  std::vector<bool> seen;
  run({{1, [&] {
          // With nothing stored the program starts full screen, so going to a window first makes
          // both calls a true change.
          applyFullScreen(*objects, false);
          seen.push_back(headless->windowFullScreen());
          // The objects keep a copy of the window's handle. It must still match after the switch,
          // or users of the copy would work on another window than the one shown.
          EXPECT_EQ(objects->windowHandle, objects->window.getWindowHandle());
          applyFullScreen(*objects, true);
          seen.push_back(headless->windowFullScreen());
        }}});
  // The inner parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(ShellTest, MissingArchiveIsNamedWithWhereItWasLookedForAndExitsNonZero) {
  headless->setAudioAvailable(false);
  // The folder exists but holds nothing, so it is the archive that is missing and not the data
  // folder.
  const std::string empty = folder() + "/no-data";
  std::filesystem::create_directories(empty);
  // The last argument 1 replaces a value that is already set; with 0 the old data folder would
  // stay in use and start-up would succeed.
  setenv("MEALGRID_DATA_DIR", empty.c_str(), 1);
  bool ranFrames = false;
  CRunHooks hooks;
  hooks.afterFrame = [&](int) { ranFrames = true; };
  const int status = runGame(*headless, &hooks);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(ranFrames);
  // Must be an ASSERT, because the next line takes the first box without looking.
  ASSERT_EQ(headless->messageBoxes().size(), 1u);
  const std::string& text = headless->messageBoxes()[0];
  // The message needs both halves: which file is wanted, and the folder in which it was looked
  // for.
  EXPECT_NE(text.find("res/images.dat"), std::string::npos) << text;
  EXPECT_NE(text.find(empty), std::string::npos) << text;
  EXPECT_EQ(screenSwitch(), nullptr);
}

// An archive the game cannot use is said, with what is wrong, and the program ends with 1
// before any frame: a black or smeared window is never shown.
TEST_F(ShellTest, AnUnusableArchiveIsSaidAndEndsTheProgram) {
  headless->setAudioAvailable(false);
  // The good archive has to be read before the loop points MEALGRID_DATA_DIR at the made-up
  // folders.
  std::ifstream built(
      std::filesystem::path(std::getenv("MEALGRID_DATA_DIR")) / "res" / "images.dat",
      std::ios::binary);
  // The extra parentheses round the first iterator make this a variable; without them it would be
  // read as a function declaration.
  const std::vector<char> good((std::istreambuf_iterator<char>(built)),
                               std::istreambuf_iterator<char>());
  // A file that did not open leaves the vector empty. The check also makes sure that a third of
  // it, at least 333 bytes, is a piece worth cutting.
  ASSERT_GT(good.size(), 1000u);
  std::vector<char> random(5000);
  // Looks random but is the same on every run: byte 0 is 0 and byte 1 is 187, the low eight bits
  // of 2654435761 >> 13. A failure can therefore be repeated.
  for (std::size_t i = 0; i < random.size(); ++i)
    random[i] = static_cast<char>((i * 2654435761u) >> 13);
  struct Case {
    const char* name;
    std::vector<char> bytes;
    // When set, a folder is made under the archive's name and bytes is not used.
    bool folder;
    const char* said;
  } cases[] = {
      {"empty", {}, false, "it is not a picture archive"},
      {"random bytes", random, false, "picture 0 is missing"},
      {"cut short",
       std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 3)), false,
       "it is damaged or incomplete: picture"},
      {"a folder", {}, true, "it cannot be opened (it is a folder)"},
  };
  // Has to be a reference: the subtraction below finds the case's index from its address, which
  // gives each case a folder of its own, data-0 to data-3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = folder() + "/data-" + std::to_string(&c - cases);
    std::filesystem::create_directories(data + "/res");
    if (c.folder) {
      std::filesystem::create_directory(data + "/res/images.dat");
    } else {
      // The stream is a temporary, so the file is closed and complete at the end of this
      // statement. With no bytes it still creates an empty file.
      std::ofstream(data + "/res/images.dat", std::ios::binary)
          .write(c.bytes.data(), static_cast<long>(c.bytes.size()));
    }
    setenv("MEALGRID_DATA_DIR", data.c_str(), 1);
    // A new platform for each case starts with no message boxes, which lets the count of exactly
    // one hold in every round.
    auto platform = platform::createHeadlessPlatform();
    platform->setAudioAvailable(false);
    bool ranFrames = false;
    CRunHooks hooks;
    hooks.afterFrame = [&](int) { ranFrames = true; };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runGame(*platform, &hooks), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ranFrames);
    ASSERT_EQ(platform->messageBoxes().size(), 1u);
    const std::string& text = platform->messageBoxes()[0];
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    EXPECT_NE(text.find(data + "/res/images.dat"), std::string::npos) << text;
    // Both texts are compared whole, so the box and standard error cannot drift apart in wording.
    EXPECT_NE(said.find(text), std::string::npos) << "the same text on standard error";
    EXPECT_EQ(screenSwitch(), nullptr);
  }
}

TEST_F(ShellTest, WithoutSoundTheGameRunsSilentAndStartsNoMusic) {
  headless->setAudioAvailable(false);
  // Starts true so that only a look at the objects during the run can make it false.
  bool player = true;
  run({{1, [&] {
          player = objects->musicPlayer != nullptr;
          // Going to Play and back are the places where the music would be switched, so both have
          // to manage with no player there.
          showScreen(CScreenId::Play);
          showScreen(CScreenId::MainMenu);
        }}});
  EXPECT_FALSE(player);
  EXPECT_EQ(CMusicPlayer::instance(), nullptr);
}

TEST_F(ShellTest, WebPagesGoToTheDesktopAndAFailureGivesTheAddress) {
  headless->setAudioAvailable(false);
  const std::string support = std::string(webSiteAddress()) + "/support.html";
  const struct {
    const char* name;
    platform::HeadlessPlatform::Opener opener;
    // What openWebSite returns. An opener that starts and then fails still counts as handed on,
    // since its failure is known only later.
    bool handedOn;
  } cases[] = {
      {"the page opens", platform::HeadlessPlatform::Opener::Opens, true},
      {"the opener cannot start", platform::HeadlessPlatform::Opener::CannotStart, false},
      {"the opener reports failure", platform::HeadlessPlatform::Opener::Fails, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the fixture's platform, so the addresses opened in one case are not counted in the
    // next. The Player below refers to this one and must be made after it.
    headless = platform::createHeadlessPlatform();
    headless->setAudioAvailable(false);
    headless->setOpener(c.opener);
    // The notices told so far belong to the fixture and would otherwise add up over the cases.
    told.clear();
    Player player(*headless);
    bool site = !c.handedOn;
    std::size_t toldAfterFirst = 0;
    bool optionsBehind = false;
    // Presses Return only while a notice is up. In the case where the page opens, a stray Return
    // would reach the screen itself.
    auto answer = [&] {
      if (screenSwitch()->shownNotice()) player.press(13);  // Return answers OK
    };
    // Each action is followed by a free frame or more, so that its notice can come up before the
    // next step: open at 1, answer at 3, count at 4, options at 5, Support at 7, answer at 9, and
    // nothing left by 11.
    run({
        {1, [&] { site = openWebSite(); }},
        {3, answer},
        {4, [&] { toldAfterFirst = told.size(); }},
        {5, [&] { player.options(); }},
        {7, [&] { player.clickButton(CScreenId::Options, 208, 298, 61); }},  // Support
        {9,
         [&] {
           // Looked at before the answer, while the second notice is still up, to show that the
           // notice did not replace the options screen.
           optionsBehind = screenSwitch()->currentScreen() == CScreenId::Options;
           answer();
         }},
        {11, [&] { EXPECT_EQ(screenSwitch()->shownNotice(), nullptr); }},
    });
    EXPECT_EQ(site, c.handedOn);
    // Both addresses are tried in all three cases; a failure of the first does not stop the
    // second.
    EXPECT_EQ(headless->openedUrls(), (std::vector<std::string>{webSiteAddress(), support}));
    EXPECT_TRUE(headless->messageBoxes().empty()) << "nothing in a box of the desktop";
    if (c.opener == platform::HeadlessPlatform::Opener::Opens) {
      EXPECT_TRUE(told.empty());
      continue;
    }
    // Each page is named in a notice of its own, the second over the options, which stay.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(toldAfterFirst, 1u);
    EXPECT_TRUE(optionsBehind);
    // The line break before the address shows that it starts a line of its own.
    EXPECT_NE(told[0].find("\n" + std::string(webSiteAddress())), std::string::npos) << told[0];
    EXPECT_NE(told[1].find("\n" + support), std::string::npos) << told[1];
  }
  // rfind with position 0 can match only at the very start, so this checks the prefix.
  EXPECT_EQ(std::string(webSiteAddress()).rfind("https://", 0), 0u);
}

}  // namespace

namespace {

// The headless platform without a display: no window can be made.
class NoDisplayPlatform : public platform::Platform {
 public:
  // Keeps only a reference, so the headless platform has to outlive this object. Everything but
  // the window and the box is passed on to it.
  explicit NoDisplayPlatform(platform::HeadlessPlatform& real) : real_(real) {}
  std::unique_ptr<platform::Window> createWindow(const std::string&, bool) override {
    return nullptr;
  }
  bool pollMessage(platform::Message& out) override { return real_.pollMessage(out); }
  bool waitMessage(platform::Message& out, int ms) override { return real_.waitMessage(out, ms); }
  void postMessage(const platform::Message& m) override { real_.postMessage(m); }
  std::int64_t counter() override { return real_.counter(); }
  std::int64_t counterFrequency() override { return real_.counterFrequency(); }
  std::uint32_t tickMilliseconds() override { return real_.tickMilliseconds(); }
  void sleepMilliseconds(int ms) override { real_.sleepMilliseconds(ms); }
  std::uint32_t modifierState() override { return real_.modifierState(); }
  // Whether another copy could take the settings folder while the box is up.
  void messageBox(const std::string& title, const std::string& text) override {
    // Title and text are joined as "title: text", the form the test compares against.
    boxes.push_back(title + ": " + text);
    // A second store plays the part of another copy of the program. It has to try here, inside the
    // call: once runGame has returned, a free lock says nothing about the time the box was up.
    platform::FileSettingsStore other;
    const std::vector<std::string> key{"Software", "Quillfox Studios", "Mealgrid"};
    lockFreeDuringBox = other.openKey(key, false) && other.lockKey(key) == platform::KeyLock::Taken;
  }
  bool openUrl(const std::string& url) override { return real_.openUrl(url); }
  std::unique_ptr<platform::AudioDevice> openAudio(platform::AudioCallback cb) override {
    return real_.openAudio(std::move(cb));
  }
  platform::SettingsStore& settings() override { return real_.settings(); }

  std::vector<std::string> boxes;
  bool lockFreeDuringBox = false;

 private:
  platform::HeadlessPlatform& real_;
};

TEST_F(ShellTest, WithoutADisplayTheSupportAddressIsShownAndTheProgramFails) {
  NoDisplayPlatform noDisplay(*headless);
  bool ranFrames = false;
  CRunHooks hooks;
  hooks.afterFrame = [&](int) { ranFrames = true; };
  EXPECT_EQ(runGame(noDisplay, &hooks), kStartupFailureStatus);
  // The status is compared by its constant above, so this makes sure the constant itself means
  // failure to whoever started the program.
  EXPECT_NE(kStartupFailureStatus, 0);
  EXPECT_FALSE(ranFrames);
  ASSERT_EQ(noDisplay.boxes.size(), 1u);
  EXPECT_EQ(noDisplay.boxes[0].rfind(
                "Error: Failed create to display device.\nSend e-mail to our support service:", 0),
            0u)
      << noDisplay.boxes[0];
  EXPECT_NE(noDisplay.boxes[0].find(supportEmailAddress()), std::string::npos);
  EXPECT_TRUE(noDisplay.lockFreeDuringBox) << "a box left up must not keep a later start out";
  EXPECT_EQ(screenSwitch(), nullptr);
  // Sound was not turned off in this test, so no player here means that the failed start left none
  // running.
  EXPECT_EQ(CMusicPlayer::instance(), nullptr);
}

}  // namespace
