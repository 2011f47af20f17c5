// SPDX-License-Identifier: GPL-3.0-or-later
// The program: start-up in a fixed order, the main loop, shutdown in a fixed order, and the
// objects of the run, handed to what needs them.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/notice_dialog.h"
#include "shell/settings_notices.h"
#include "store/settings.h"
#include "toolkit/display/application.h"
#include "toolkit/display/display_device.h"
#include "ui/game_resources.h"

namespace platform {
class Platform;
class Window;
}  // namespace platform

class CGameScreen;
struct CGameResources;
class CMusicPlayer;
class CScreenSwitch;
class VX_AnimatedBitmap;
class VX_AnimatedImage;
class VX_Animation;
class VX_BitmapFont;
class VX_BitmapTable;
class VX_BufferManager;
class VX_ImageTable;
class VX_Screen;
class VX_dsEngine;

// The letter spacing of each font, by CFontRole (their strips are kFontStrips).
inline constexpr int kFontSpacing[3] = {-4, -2, -1};

// Exit statuses when the display device or its window cannot be made, and when the picture
// archive cannot be opened.
inline constexpr int kStartupFailureStatus = 1;
inline constexpr int kMissingArchiveStatus = 1;
// A second copy on the same settings folder has nothing to do: it says so and ends.
inline constexpr int kAlreadyRunningStatus = 0;

struct CShellObjects {
  // The stored values over the platform's settings store, and what the player was told about
  // them in this run; first, so that everything that reads or writes them goes before them.
  explicit CShellObjects(platform::Platform& system);
  store::CSettings settings;
  CSettingsNotices notices;
  // Notices given before the screen switch was made, for it to show first.
  std::vector<CNotice> earlyNotices;
  VX_Application application;
  VX_DisplayDevice device;
  VX_Window window;
  platform::Window* windowHandle = nullptr;
  std::unique_ptr<VX_dsEngine> soundEngine;         // none when sound cannot start
  std::unique_ptr<VX_BufferManager> bufferManager;  // none without a sound engine
  std::unique_ptr<CMusicPlayer> musicPlayer;        // none without a sound engine
  std::unique_ptr<VX_ImageTable> images;
  std::unique_ptr<VX_BitmapTable> bitmaps;
  std::unique_ptr<VX_AnimatedImage> mascotImage;
  std::unique_ptr<VX_AnimatedBitmap> mascotBitmap;
  std::unique_ptr<VX_Animation> mascotAnimation;
  std::array<std::unique_ptr<VX_BitmapFont>, 3> fonts;
  std::unique_ptr<CGameResources> resources;
  std::unique_ptr<CGameScreen> gameScreen;
  std::unique_ptr<CScreenSwitch> screens;  // holds the dialog table
  std::unique_ptr<VX_Callback> loop, prLoop, closeLoop;
  COptions options;
  CDisplayOptions display;  // as stored, or smooth edges on
};

// Lets a test take part in the main loop: started runs once start-up is done, before the first
// frame, with the program's objects (they last until runGame returns); afterFrame runs once per
// frame with the frame's number from 1, after the frame's callbacks and before it is presented.
// noticeShown runs for every notice as it comes to the front.
struct CRunHooks {
  std::function<void(CShellObjects& objects)> started;
  std::function<void(int frame)> afterFrame;
  std::function<void(const CNotice& notice)> noticeShown;
};

// What the command line chose for this run only; nothing of it is stored.
struct CRunChoices {
  std::optional<bool> fullScreen;  // none: as the stored option says
};

// The whole program on the given platform; returns the process's exit status. An exception
// that leaves it has saved the game in progress and shut everything down on its way.
int runGame(platform::Platform& platform, const CRunHooks* hooks = nullptr,
            const CRunChoices& choices = {});

// Runs a program's body so that nothing escapes main: an exception is logged on standard error
// and the status is 1.
int runCatchingEverything(const std::function<int()>& program);
