// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/sound/music_player.h"

#include <unistd.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "shell/sound/effects.h"
#include "store/settings.h"
#include "toolkit/core/regular_file.h"
#include "toolkit/sound/engine.h"

namespace {

CMusicPlayer* thePlayer = nullptr;

// ov_read is asked for this many bytes at a time.
constexpr int kReadBytes = 256;
// A stream that keeps failing is taken as ended rather than read for ever.
constexpr int kMaxReadErrors = 64;

void logMusicProblem(const std::string& text) { std::fprintf(stderr, "music: %s\n", text.c_str()); }

}  // namespace

struct CMusicPlayer::Decoder {
  OggVorbis_File file;
};

CMusicPlayer::CMusicPlayer(VX_dsEngineI* engine, int sampleRate)
    : decoder_(std::make_unique<Decoder>()), engine_(engine), sampleRate_(sampleRate) {
  thePlayer = this;
  for (auto& buffer : staging_) buffer.assign(kHalfBytes, 0);
  if (VX_Mixer* mixer = engineMixer(engine_)) {
    const std::int32_t result =
        mixer->createBuffer(kStreamBytes, pcmFormat(2, sampleRate_, 16), streamBuffer_);
    if (result != VX_SOUND_OK)
      logMusicProblem(std::string("no stream buffer: ") + errorName(result));
  }
}

CMusicPlayer::~CMusicPlayer() {
  std::deque<std::thread> threads;
  {
    std::lock_guard<std::recursive_mutex> hold(handover_);
    stopRequested_ = true;
    nextTrack_ = nullptr;
    closing_ = true;
    if (streamBuffer_) streamBuffer_->stop();
    threads.swap(threads_);
  }
  // The stop wakes the playing thread at once; it starts nothing more and ends.
  for (std::thread& thread : threads) {
    if (!thread.joinable()) continue;
    if (thread.get_id() == std::this_thread::get_id())
      thread.detach();
    else
      thread.join();
  }
  closeTrack();
  if (thePlayer == this) thePlayer = nullptr;
}

CMusicPlayer* CMusicPlayer::instance() { return thePlayer; }

void CMusicPlayer::closeTrack() {
  if (!file_) return;
  ov_clear(&decoder_->file);  // closes the file too
  file_ = nullptr;
}

bool CMusicPlayer::openTrack(const char* path, TrackStarter next) {
  std::lock_guard<std::recursive_mutex> hold(handover_);
  currentStaging_ = stagedBytes_ = 0;
  stopRequested_ = false;
  return openFile(path, next);
}

bool CMusicPlayer::openFile(const char* path, TrackStarter next) {
  nextTrack_ = next;
  section_ = 0;
  trackBytes_ = 0;
  endOfStream_ = false;
  closeTrack();
  if (!path) return false;
  // A track that cannot be read is skipped: a pipe or a device in its place would stop the
  // music thread for ever.
  std::string why;
  const int fd = VX_OpenRegularFile(path, &why, VX_Bound::kMusic);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (!file) {
    if (fd >= 0) ::close(fd);
    logMusicProblem(std::string("cannot open ") + path + (why.empty() ? "" : ": " + why));
    return false;
  }
  if (ov_open(file, &decoder_->file, nullptr, 0) < 0) {
    std::fclose(file);  // a failed open has not taken the file
    logMusicProblem(std::string("not an Ogg Vorbis file: ") + path);
    return false;
  }
  file_ = file;
  // The stream is 16-bit stereo at the engine's rate; anything else would play at the wrong
  // speed or pitch.
  const vorbis_info* info = ov_info(&decoder_->file, -1);
  if (!info || info->channels != 2 || info->rate != sampleRate_) {
    logMusicProblem(std::string("not stereo at ") + std::to_string(sampleRate_) + " Hz: " + path);
    closeTrack();
    return false;
  }
  return true;
}

void CMusicPlayer::decodeAhead() {
  stagedBytes_ = 0;
  char* out = reinterpret_cast<char*>(staging_[static_cast<std::size_t>(currentStaging_)].data());
  int errors = 0;
  // The half is filled to its last byte: any room left would be heard as a dropout. ov_read
  // gives whole stereo frames, so the room left is always a multiple of one.
  while (stagedBytes_ < static_cast<int>(kHalfBytes)) {
    if (endOfStream_ || !file_) {
      endOfStream_ = true;
      if (!openNextAhead()) return;
      continue;
    }
    const int wanted = std::min(kReadBytes, static_cast<int>(kHalfBytes) - stagedBytes_);
    const long got = ov_read(&decoder_->file, out + stagedBytes_, wanted, 0, 2, 1, &section_);
    if (got == 0) {
      endOfStream_ = true;
    } else if (got > 0) {
      stagedBytes_ += static_cast<int>(got);
      trackBytes_ += got;
      errors = 0;
    } else if (++errors >= kMaxReadErrors) {
      logMusicProblem("the track is damaged; it ends here");
      endOfStream_ = true;
    }
  }
}

bool CMusicPlayer::openNextAhead() {
  std::lock_guard<std::recursive_mutex> hold(handover_);
  if (closing_ || stopRequested_ || !nextTrack_ || !file_) return false;
  // A track without a single sample that follows itself would be opened here for ever.
  if (trackBytes_ == 0) {
    logMusicProblem("the track holds no sound; the music stops");
    return false;
  }
  const TrackStarter next = nextTrack_;
  openingAhead_ = true;
  openedAhead_ = false;
  next();  // the starter comes back through start(), which opens its file into the decoder
  openingAhead_ = false;
  return openedAhead_;
}

void CMusicPlayer::switchTrack(TrackStarter next) {
  std::lock_guard<std::recursive_mutex> hold(handover_);
  stopRequested_ = true;
  nextTrack_ = next;
  if (streamBuffer_) streamBuffer_->stop();
}

void CMusicPlayer::setMusicVolume(std::int32_t attenuation) {
  volume_ = std::clamp(attenuation, kSilentAttenuation, 0);
}

bool CMusicPlayer::musicStarted() const {
  std::lock_guard<std::recursive_mutex> hold(handover_);
  return lastStarted_ != std::thread::id();
}

bool CMusicPlayer::isIdle() const {
  const int live = liveThreads_.load();
  return live == 0 || (live == 1 && event_.hasIdleWaiter());
}

void CMusicPlayer::start(const char* path, TrackStarter next) {
  std::lock_guard<std::recursive_mutex> hold(handover_);
  if (closing_ || !streamBuffer_) return;
  // The track that ends is still being heard: its successor is decoded on from its last
  // sample by the same thread and the same stream, so nothing is heard between the two.
  if (openingAhead_ && playing_ == std::this_thread::get_id()) {
    openedAhead_ = openFile(path, next);
    return;
  }
  // Only the thread that plays may start its successor; a second thread would share the
  // decoder with it.
  if (playing_ != std::thread::id() && playing_ != std::this_thread::get_id()) {
    logMusicProblem("a track is playing; use switchTrack");
    return;
  }
  // A track started by the ending thread keeps the volume in use: the options record
  // belongs to the main thread, which passes every change on through setMusicVolume.
  const bool handingOver = playing_ == std::this_thread::get_id();
  if (!openTrack(path, next)) return;
  if (!handingOver) setMusicVolume(percentToAttenuation(soundOptions().musicVolume));
  ++liveThreads_;
  try {
    threads_.emplace_back(musicThreadMain);
  } catch (const std::system_error&) {
    --liveThreads_;
    closeTrack();
    logMusicProblem("cannot start the music thread");
    return;
  }
  ++threadsStarted_;
  lastStarted_ = playing_ = threads_.back().get_id();
  while (threads_.size() > kKeptThreads) {
    std::thread oldest = std::move(threads_.front());
    threads_.pop_front();
    // It started its successor long ago and touches nothing after that, so this is short.
    if (oldest.get_id() == std::this_thread::get_id())
      oldest.detach();
    else if (oldest.joinable())
      oldest.join();
  }
}

bool CMusicPlayer::writeHalf(int half, bool& hasData) {
  void* part1 = nullptr;
  std::uint32_t bytes1 = 0;
  void* part2 = nullptr;
  std::uint32_t bytes2 = 0;
  if (streamBuffer_->lock(static_cast<std::uint32_t>(half) * kHalfBytes, kHalfBytes, &part1,
                          &bytes1, &part2, &bytes2) != VX_SOUND_OK) {
    return false;
  }
  const auto staged = static_cast<std::uint32_t>(std::max(stagedBytes_, 0));
  std::memcpy(part1, staging_[static_cast<std::size_t>(currentStaging_)].data(), staged);
  std::memset(static_cast<std::uint8_t*>(part1) + staged, 0, bytes1 - staged);
  streamBuffer_->unlock(part1, bytes1, part2, bytes2);
  hasData = staged > 0;
  currentStaging_ = 1 - currentStaging_;
  decodeAhead();
  return true;
}

void CMusicPlayer::run() {
  bool heard = false;
  if (file_ && streamBuffer_) {
    VX_MixBuffer& stream = *streamBuffer_;
    stream.setVolume(volume_);
    stream.setPosition(0);
    event_.reset();
    stream.setNotifications({{kHalfBytes, &event_}, {0, &event_}, {kNotifyOnStop, &event_}});

    // Both halves are written before the stream starts, and each notification refills the
    // half that has just been heard: a half is never played before it is written. Tracks
    // that end by themselves run on into their successors inside the halves.
    bool hasData[2] = {false, false};
    decodeAhead();
    bool ok = writeHalf(0, hasData[0]) && writeHalf(1, hasData[1]);
    heard = ok && hasData[0];
    if (heard && !stopRequested_) stream.play(true);
    int playingHalf = 0;
    while (heard && ok && !stopRequested_) {
      event_.wait();
      if (stopRequested_) break;
      stream.setVolume(volume_);
      const int half = stream.position() < kHalfBytes ? 0 : 1;
      if (half == playingHalf) continue;  // nothing new has been heard
      playingHalf = half;
      if (!hasData[half]) break;  // the last track has been heard to its end
      ok = writeHalf(1 - half, hasData[1 - half]);
    }
    stream.stop();
    stream.setNotifications({});
  }
  // Only a switch starts another thread: a track that ended by itself has already run on into
  // its successor, or the music ends with it.
  handOver(stopRequested_);
}

void CMusicPlayer::handOver(bool startNext) {
  std::lock_guard<std::recursive_mutex> hold(handover_);
  const TrackStarter next = closing_ || !startNext ? nullptr : nextTrack_;
  if (next) next();  // normally starts the next track's thread, which becomes playing_
  if (playing_ == std::this_thread::get_id()) playing_ = std::thread::id();
  --liveThreads_;
  // Nothing of the player is touched after the lock is given back.
}

void startMusic(const char* path, TrackStarter next) {
  if (thePlayer) thePlayer->start(path, next);
}

void musicThreadMain() {
  // An exception leaving a thread ends the process; the music stops instead.
  try {
    if (thePlayer) thePlayer->run();
  } catch (const std::exception& error) {
    logMusicProblem(std::string("the music stops: ") + error.what());
  } catch (...) {
    logMusicProblem("the music stops after an unknown error");
  }
}

namespace {
void startTrack(const char* relative, TrackStarter next) {
  startMusic(platform::resolveDataPath(relative).c_str(), next);
}
}  // namespace

void playMenuMusic() { startTrack("res/sound/menumusic.ogg", playMenuMusic); }
void playGameMusic1() { startTrack("res/sound/gamemusic1.ogg", playGameMusic2); }
void playGameMusic2() { startTrack("res/sound/gamemusic2.ogg", playGameMusic1); }
