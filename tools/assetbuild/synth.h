// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small synthesiser that plays a score: instruments with envelopes, patterns of notes, a song.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mealgrid::assets {

constexpr int kSampleRate = 44100;

struct Instrument {
  std::string wave = "sine";  // sine triangle square saw fm pluck pad kick hat snare
  double attack = 0.005, decay = 0.2, sustain = 0.6, release = 0.15;  // seconds, level 0..1
  double gain = 0.5;
  double pan = 0;         // -1 left .. 1 right
  double glide = 0;       // semitones the pitch moves over the note
  double ratio = 2;       // fm: modulator frequency / carrier frequency
  double index = 1.5;     // fm: modulation depth at the note's start
  double indexDecay = 3;  // fm: how fast the depth falls, per second
  double detune = 8;      // pad: cents between the three voices
  double cutoff = 4000;   // low-pass corner in Hz (pad, saw, square: two poles; pluck brightness)
  double vibrato = 0;     // cents of vibrato at 5 Hz
  double octave = 0;      // shifts every note by whole octaves
};

struct NoteEvent {
  double start = 0;   // beats
  double length = 0;  // beats
  double pitch = 0;   // MIDI note number
  double velocity = 1;
  std::string instrument;
};

struct Score {
  double tempo = 120;  // beats per minute
  double lengthBeats = 0;
  int channels = 2;
  bool loop = false;   // tails past the end wrap to the start, so the file loops without a seam
  double peakDb = -3;  // the loudest sample after normalising
  double rmsDb = 0;    // when not 0, aim for this loudness (the peak still wins)
  double echoBeats = 0, echoFeedback = 0, echoMix = 0;
  std::map<std::string, Instrument> instruments;
  std::vector<NoteEvent> notes;
};

// Reads a score file. Returns false and sets `error` ("file:line: what") on a mistake.
bool readScore(const std::string& path, Score& score, std::string& error);
// Plays the score: interleaved samples in -1..1, score.channels per frame.
std::vector<float> render(const Score& score);
// Interleaved floats to 16-bit PCM, rounding to nearest and clamping.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);

bool writeWav(const std::string& path, const std::vector<std::int16_t>& pcm, int channels);
bool writeOgg(const std::string& path, const std::vector<std::int16_t>& pcm, int channels,
              float quality, int serial);

}  // namespace mealgrid::assets
