// SPDX-License-Identifier: GPL-3.0-or-later
// The music: one Ogg Vorbis track at a time, streamed by a worker thread through a looping
// buffer of two halves. A track that ends runs on into its next track without a gap; a
// switch ends the thread, which starts the next track's thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/sound/mixer.h"

class VX_dsEngineI;

// A track starter: starts one track's thread (playMenuMusic and the others).
using TrackStarter = void (*)();

class CMusicPlayer {
 public:
  static constexpr std::uint32_t kHalfBytes = 65536;
  static constexpr std::uint32_t kStreamBytes = 2 * kHalfBytes;

  // Becomes the process-wide player; plays nothing without an engine.
  CMusicPlayer(VX_dsEngineI* engine, int sampleRate);
  CMusicPlayer(const CMusicPlayer&) = delete;
  CMusicPlayer& operator=(const CMusicPlayer&) = delete;
  // Stops the music and waits for the music thread to end before anything is freed.
  ~CMusicPlayer();

  static CMusicPlayer* instance();

  // Opens an Ogg file for the next thread to play; false when it cannot be played.
  bool openTrack(const char* path, TrackStarter next);
  // Decodes into the current staging buffer until it is full or the last track has ended; a
  // track that ends is followed by the start of its next track in the same buffer.
  void decodeAhead();
  // Stops the playing track; its thread then runs next (none: the music stops).
  void switchTrack(TrackStarter next);
  // The attenuation the thread applies at its next wake-up, within half a buffer.
  void setMusicVolume(std::int32_t attenuation);

  // True once a music thread has been started in this run.
  bool musicStarted() const;
  // Music threads started in this run.
  int threadsStarted() const { return threadsStarted_.load(); }
  // True when no music thread has work pending: none runs, or the one that runs waits for
  // the stream's next notification. Lets a test pull audio in step with the thread.
  bool isIdle() const;

 private:
  friend void startMusic(const char* path, TrackStarter next);
  friend void musicThreadMain();
  struct Decoder;

  void start(const char* path, TrackStarter next);
  void run();
  void closeTrack();
  bool openFile(const char* path, TrackStarter next);
  // At the end of the decoded track: opens its next track into the decoder; false when the
  // music ends with this track.
  bool openNextAhead();
  bool writeHalf(int half, bool& hasData);
  void handOver(bool startNext);

  std::array<std::vector<std::uint8_t>, 2> staging_;
  std::unique_ptr<VX_MixBuffer> streamBuffer_;
  int currentStaging_ = 0;
  int stagedBytes_ = 0;
  int section_ = 0;
  bool endOfStream_ = false;
  long trackBytes_ = 0;  // decoded from the open track so far
  std::atomic<std::int32_t> volume_{0};
  std::FILE* file_ = nullptr;
  std::unique_ptr<Decoder> decoder_;
  VX_dsEngineI* engine_;
  const int sampleRate_;
  // One event for the player's whole life, so no notification can point at a freed one.
  VX_SoundEvent event_;
  std::atomic<bool> stopRequested_{false};

  // Guards the track hand-over: nextTrack_, the thread handles and the start of a track.
  // Recursive because an ending thread starts the next track while it holds it.
  mutable std::recursive_mutex handover_;
  TrackStarter nextTrack_ = nullptr;
  // The handles of the last threads, oldest first; older ones are joined when dropped.
  // Four is plenty: a thread has ended soon after it started its successor.
  static constexpr std::size_t kKeptThreads = 4;
  std::deque<std::thread> threads_;
  std::thread::id lastStarted_;
  std::thread::id playing_;  // the thread that plays now, or none
  bool closing_ = false;
  bool openingAhead_ = false;  // the playing thread runs a starter to open the next track
  bool openedAhead_ = false;
  std::atomic<int> liveThreads_{0};
  std::atomic<int> threadsStarted_{0};
};

// Opens the track and starts a music thread for it; nothing without a player.
void startMusic(const char* path, TrackStarter next);
// The body of every music thread.
void musicThreadMain();

// "res/sound/menumusic.ogg", looping on itself.
void playMenuMusic();
// "res/sound/gamemusic1.ogg", then gamemusic2.
void playGameMusic1();
// "res/sound/gamemusic2.ogg", then gamemusic1.
void playGameMusic2();
