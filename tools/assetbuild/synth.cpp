// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/assetbuild/config.h"

namespace mealgrid::assets {

namespace {

// -60 dBFS: what is quieter is not heard under any sensible volume.
constexpr double kInaudible = 0.001;

// One named block of the score. `beats` is how far the song moves on after playing it, even when
// the voices in it are shorter; the notes are copied out once for each time the song names the
// pattern.
struct Pattern {
  double beats = 0;
  std::vector<NoteEvent> notes;  // start relative to the pattern
};

// "C4" = 60, "F#3", "Bb5"; false for anything else.
bool parsePitch(const std::string& word, double& pitch) {
  // Semitones above C of the same octave. Octave numbers change at C, which is why A and B hold
  // the largest values.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (word.size() < 2 || word[0] < 'A' || word[0] > 'G') return false;
  int semis = base[word[0] - 'A'];
  std::size_t i = 1;
  if (word[i] == '#')
    ++semis, ++i;
  else if (word[i] == 'b')
    --semis, ++i;
  char* end = nullptr;
  const long octave = std::strtol(word.c_str() + i, &end, 10);
  // strtol reads an empty rest as 0 and stops on the terminator, so without the size test "C#"
  // would pass as octave 0.
  if (i >= word.size() || !end || *end != 0) return false;
  // "F#3" gives 5 + 1 = 6 semitones and 12 * (3 + 1) + 6 = 54; "Cb4" gives 60 - 1 = 59, the same
  // pitch as "B3".
  pitch = 12.0 * double(octave + 1) + semis;
  return true;
}

// Accepts a word only when strtod consumes the whole of it, so "0.5s" fails. An empty word needs
// its own test because strtod then stops at once on the terminator. `v` is overwritten even when
// the result is false.
bool parseNumber(const std::string& word, double& v) {
  char* end = nullptr;
  v = std::strtod(word.c_str(), &end);
  return !word.empty() && end && *end == 0;
}

// One line of a pattern: INSTRUMENT then tokens NOTE[+NOTE...]/BEATS[@VELOCITY] or r/BEATS;
// a word xN plays the tokens since the previous xN (or the line's start) N times.
bool parseVoice(const std::vector<std::string>& line, Pattern& p, std::string& error) {
  // The instrument name stays at index 0 and groups start at 1, so a repeat cannot copy the name.
  std::vector<std::string> words = {line[0]};
  std::size_t group = 1;
  for (std::size_t k = 1; k < line.size(); ++k) {
    const std::string& w = line[k];
    if (w.size() > 1 && w[0] == 'x') {
      char* end = nullptr;
      const long times = std::strtol(w.c_str() + 1, &end, 10);
      if (!end || *end != 0 || times < 1 || times > 64) {
        error = "bad repeat " + w;
        return false;
      }
      // The group is copied first because a vector may not insert a range of itself. It already
      // stands in `words` once, hence times - 1 further copies: "C4/1 x3 D4/1 x2" becomes three C4
      // and two D4.
      const std::vector<std::string> once(words.begin() + std::ptrdiff_t(group), words.end());
      for (long t = 1; t < times; ++t) words.insert(words.end(), once.begin(), once.end());
      // The next xN starts counting here; one that follows directly finds an empty group and adds
      // nothing.
      group = words.size();
    } else {
      words.push_back(w);
    }
  }
  double at = 0;
  for (std::size_t k = 1; k < words.size(); ++k) {
    const std::string& t = words[k];
    const std::size_t slash = t.find('/');
    if (slash == std::string::npos) {
      error = "token without /BEATS: " + t;
      return false;
    }
    std::string durText = t.substr(slash + 1);
    double velocity = 1;
    const std::size_t atSign = durText.find('@');
    if (atSign != std::string::npos) {
      if (!parseNumber(durText.substr(atSign + 1), velocity)) {
        error = "bad velocity in " + t;
        return false;
      }
      durText = durText.substr(0, atSign);
    }
    double beats = 0;
    if (!parseNumber(durText, beats) || beats <= 0) {
      error = "bad length in " + t;
      return false;
    }
    const std::string notes = t.substr(0, slash);
    // A rest adds no note but still moves `at` on below.
    if (notes != "r") {
      std::stringstream parts(notes);
      std::string name;
      while (std::getline(parts, name, '+')) {
        NoteEvent e;
        if (!parsePitch(name, e.pitch)) {
          error = "bad note " + name;
          return false;
        }
        // All notes of a chord share this start, as `at` moves only once per token.
        e.start = at;
        e.length = beats;
        e.velocity = velocity;
        e.instrument = words[0];
        p.notes.push_back(e);
      }
    }
    at += beats;
  }
  // The tolerance absorbs binary rounding: 0.1 + 0.2 comes out slightly above 0.3 and must still
  // fit a pattern of 0.3 beats. A voice that ends early is accepted and is silent for the rest.
  if (at > p.beats + 1e-9) {
    error = "voice " + words[0] + " runs " + std::to_string(at) + " beats in a pattern of " +
            std::to_string(p.beats);
    return false;
  }
  return true;
}

// Applies one KEY=VALUE setting and returns false for an unknown key, an unknown wave or a
// malformed number. The wave names must match the table in waveOf, whose lookup throws on a name
// it lacks.
bool setParam(Instrument& ins, const std::string& key, const std::string& value) {
  if (key == "wave") {
    static const char* waves[] = {"sine",  "triangle", "square", "saw", "fm",
                                  "pluck", "pad",      "kick",   "hat", "snare"};
    for (const char* w : waves)
      if (value == w) {
        ins.wave = value;
        return true;
      }
    return false;
  }
  double v = 0;
  if (!parseNumber(value, v)) return false;
  // The pointers lead into this very instrument, so the map is built anew on each call and cannot
  // be made static.
  std::map<std::string, double*> fields = {
      {"attack", &ins.attack},         {"decay", &ins.decay},   {"sustain", &ins.sustain},
      {"release", &ins.release},       {"gain", &ins.gain},     {"pan", &ins.pan},
      {"glide", &ins.glide},           {"ratio", &ins.ratio},   {"index", &ins.index},
      {"indexdecay", &ins.indexDecay}, {"detune", &ins.detune}, {"cutoff", &ins.cutoff},
      {"vibrato", &ins.vibrato},       {"octave", &ins.octave}};
  const auto it = fields.find(key);
  if (it == fields.end()) return false;
  *it->second = v;
  return true;
}

// A fixed noise source per note, so every build sounds (and encodes) the same.
struct Noise {
  std::uint32_t state;
  // The arithmetic wraps at 32 bits and spreads neighbouring seeds far apart. The + 1 keeps seed 0
  // off state 0, which the shifts in next() could not leave.
  explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
  // Steps a 32-bit xorshift generator and scales its state to -1..1.
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state / 4294967295.0) * 2 - 1;
  }
};

// Smooths the jump of a naive wave within one sample either side of the wrap; `t` is the phase in
// 0..1 and `dt` its step per sample. A saw falls from 1 to -1 there: just before the wrap the
// correction is 1, at phase 0 it is -1, and subtracting it gives 0 both times. This tames the
// aliasing a bare step would cause.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Low-pass filter that moves `y` by the fraction `a` towards each input. A cutoff of 4000 Hz gives
// a = 1 - exp(-0.57), about 0.43; cutoffs above 20000 Hz count as 20000. Until set() is called, a
// = 1 passes the input through unchanged.
struct OnePole {
  double a = 1, y = 0;
  void set(double cutoff) { a = 1 - std::exp(-2 * M_PI * std::min(cutoff, 20000.0) / kSampleRate); }
  double step(double x) { return y += a * (x - y); }
};

// Sine of a phase in cycles from a table with linear interpolation: the synthesiser spends most
// of its time here, and the table is exact enough (error below 1e-6) for 16-bit output.
double sine(double cycles) {
  constexpr int kSize = 4096;
  static const std::vector<double> table = [] {
    // The extra last entry gives the interpolation a right-hand neighbour when k is 4095.
    std::vector<double> t(kSize + 1);
    for (int k = 0; k <= kSize; ++k) t[k] = std::sin(2 * M_PI * k / kSize);
    return t;
  }();
  // Only the fraction of the cycle counts, so phases may run past 1 or below 0, as the fm
  // modulation makes them: -0.25 becomes 0.75 and x 3072.
  const double x = (cycles - std::floor(cycles)) * kSize;
  const int k = int(x);
  return table[k] + (table[k + 1] - table[k]) * (x - k);
}

// The wave name is turned into this once per note, so the sample loop switches on a number instead
// of comparing strings.
enum class Wave { Sine, Triangle, Square, Saw, Fm, Pluck, Pad, Kick, Hat, Snare };

Wave waveOf(const std::string& name) {
  static const std::map<std::string, Wave> table = {
      {"sine", Wave::Sine},     {"triangle", Wave::Triangle},
      {"square", Wave::Square}, {"saw", Wave::Saw},
      {"fm", Wave::Fm},         {"pluck", Wave::Pluck},
      {"pad", Wave::Pad},       {"kick", Wave::Kick},
      {"hat", Wave::Hat},       {"snare", Wave::Snare}};
  return table.at(name);
}

// Attack rises in a line, decay falls by a constant factor a sample towards the sustain level,
// release falls in a curve to silence. Stepped per sample rather than computed afresh.
struct Envelope {
  double attackStep, decayFactor, sustain, releaseSamples;
  // `level` climbs during the attack, `fall` shrinks from 1 during the decay, and `releaseFrom`
  // keeps the last level reached while the note was held.
  double level = 0, fall = 1, releaseFrom = 0;
  std::size_t heldSamples, i = 0;
  // The -3 makes the gap to the sustain level shrink to exp(-3), about 5 %, within `decay`
  // seconds: with sustain 0.6 and decay 0.2 the level is near 0.62 after 0.2 s. A decay of 0 is
  // raised to 1e-4, but attack and release are divided by as they come, so both must be above 0;
  // readScore enforces that.
  Envelope(const Instrument& ins, double held)
      : attackStep(1.0 / (ins.attack * kSampleRate)),
        decayFactor(std::exp(-3.0 / (std::max(ins.decay, 1e-4) * kSampleRate))),
        sustain(ins.sustain),
        releaseSamples(ins.release * kSampleRate),
        heldSamples(std::size_t(held * kSampleRate)) {}
  double next() {
    double out;
    if (i < heldSamples) {
      // An attack of 0.005 s is 220.5 samples, so the 221st call reaches 1 and the following one
      // starts the decay.
      if (level < 1 && fall == 1) {
        level = std::min(1.0, level + attackStep);
        out = level;
      } else {
        fall *= decayFactor;
        out = sustain + (1 - sustain) * fall;
      }
      // Stored on every held sample, so a note that ends during its attack is released from the
      // level it had got to, without a jump.
      releaseFrom = out;
    } else {
      // r runs from 0 to 1 over the release, and the square leaves a quarter of the level at its
      // halfway point.
      const double r = double(i - heldSamples) / releaseSamples;
      out = r >= 1 ? 0 : releaseFrom * (1 - r) * (1 - r);
    }
    ++i;
    return out;
  }
};

// Renders one note into a mono scratch buffer (the note's own samples from its start).
void renderNote(const Instrument& ins, const NoteEvent& e, double secondsPerBeat,
                std::uint32_t seed, std::vector<float>& out) {
  const double held = e.length * secondsPerBeat;
  const double total = held + ins.release;
  const std::size_t n = std::size_t(total * kSampleRate) + 1;
  out.assign(n, 0.f);
  const Wave wave = waveOf(ins.wave);
  const double pitch = e.pitch + 12 * ins.octave;
  // MIDI note 69 is A at 440 Hz and each 12 semitones double the frequency: pitch 60 gives about
  // 261.6 Hz.
  const double f0 = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
  Noise noise(seed);
  OnePole lp, lp2;
  lp.set(ins.cutoff);
  lp2.set(ins.cutoff);
  Envelope env(ins, held);
  double phase = 0, phase2 = 0, phase3 = 0, modPhase = 0, prevNoise = 0, index = ins.index;
  // Multiplying by this each sample lets the depth fall by exp(-indexDecay) a second; at the
  // defaults 1.5 drops to about 0.075.
  const double indexFactor = std::exp(-ins.indexDecay / kSampleRate);
  // Cents to a frequency ratio: 8 cents is about 1.0046, so a pad at 440 Hz has its outer voices
  // near 442 and 438 Hz.
  const double padRatio = std::pow(2.0, ins.detune / 1200.0);
  std::vector<double> ks;  // pluck delay line
  std::size_t ksPos = 0;
  if (wave == Wave::Pluck) {
    // A plucked string in the Karplus-Strong manner: the line holds one period of low-passed
    // noise, 100 samples at 440 Hz, and its length sets the pitch. Glide and vibrato therefore do
    // not bend a pluck. At least two samples are needed to average neighbours.
    ks.resize(std::max<std::size_t>(2, std::size_t(kSampleRate / f0)));
    OnePole shape;
    shape.set(ins.cutoff);
    for (double& v : ks) v = shape.step(noise.next());
  }
  const double gain = ins.gain * e.velocity;
  for (std::size_t i = 0; i < n; ++i) {
    const double level = env.next();
    const double t = double(i) / kSampleRate;
    // Ends the work once the note has died away; the rest of `out` is already 0. The first samples
    // are exempt because a slow attack starts just as quietly, and a held note may stop early only
    // if it has no sustain to hold.
    if (level < 1e-5 && i > 64) {
      if (t > held || ins.sustain == 0) break;
    }
    double f = f0;
    // The glide is spread over the held time and stays at its end value through the release: 12
    // semitones reach half an octave midway. The 1e-3 avoids dividing by a held time of 0.
    if (ins.glide != 0) f *= std::exp2(ins.glide * std::min(t / std::max(held, 1e-3), 1.0) / 12.0);
    // Vibrato deepens gradually and has its full width after half a second.
    if (ins.vibrato > 0) f *= std::exp2(ins.vibrato / 1200.0 * sine(5 * t) * std::min(t * 2, 1.0));
    const double dt = f / kSampleRate;
    double s = 0;
    switch (wave) {
      case Wave::Sine: s = sine(phase); break;
      case Wave::Triangle: s = 1 - 4 * std::abs(phase - 0.5); break;
      case Wave::Saw: s = lp2.step(lp.step(2 * phase - 1 - polyBlep(phase, dt))); break;
      case Wave::Square: {
        double sq = phase < 0.5 ? 1 : -1;
        sq += polyBlep(phase, dt);
        // A square jumps twice a cycle. The upward jump at phase 0 is corrected above; this
        // handles the downward one at 0.5 by shifting the phase half a cycle and reversing the
        // sign.
        sq -= polyBlep(phase < 0.5 ? phase + 0.5 : phase - 0.5, dt);
        s = lp2.step(lp.step(sq * 0.7));
        break;
      }
      case Wave::Fm:
        // The index is in radians while sine() takes cycles, hence the division by 2 * pi.
        s = sine(phase + index * sine(modPhase) / (2 * M_PI));
        index *= indexFactor;
        modPhase += dt * ins.ratio;
        modPhase -= std::floor(modPhase);
        break;
      case Wave::Pad: {
        auto saw = [](double ph, double d) { return 2 * ph - 1 - polyBlep(ph, d); };
        s = lp2.step(lp.step(
            (saw(phase, dt) + saw(phase2, dt * padRatio) + saw(phase3, dt / padRatio)) / 3));
        phase2 += dt * padRatio;
        phase2 -= std::floor(phase2);
        phase3 += dt / padRatio;
        phase3 -= std::floor(phase3);
        break;
      }
      case Wave::Pluck: {
        const std::size_t next = ksPos + 1 == ks.size() ? 0 : ksPos + 1;
        s = ks[ksPos];
        // Averaging with the next sample dulls the sound a little on each trip round the line, and
        // 0.996 makes it fade, so high partials die first as on a real string.
        ks[ksPos] = 0.5 * (ks[ksPos] + ks[next]) * 0.996;
        ksPos = next;
        break;
      }
      case Wave::Kick:
        // The frequency drops quickly to 45 Hz: for f0 = 55 it starts at 182.5 Hz and is near 49
        // Hz after 0.1 s. Adding up the phase keeps the sweep free of jumps.
        phase2 += (45 + (f0 * 2.5) * std::exp(-t * 35)) / kSampleRate;
        s = sine(phase2);
        break;
      case Wave::Hat: {
        const double w = noise.next();
        s = (w - prevNoise) * 0.5;  // a crude high-pass keeps only the hiss
        prevNoise = w;
        break;
      }
      case Wave::Snare:
        // Filtered noise over a 185 Hz tone that falls to 5 % within 0.1 s. The note's pitch has
        // no effect here, nor on the hat.
        s = lp.step(noise.next()) * 0.8 + 0.35 * sine(phase2) * std::exp(-t * 30);
        phase2 += 185.0 / kSampleRate;
        break;
    }
    phase += dt;
    // Triangle, saw and square read the phase directly and need it within 0..1.
    phase -= std::floor(phase);
    out[i] = float(s * level * gain);
  }
}

}  // namespace

// Works in two states: inside a pattern each line is a voice until "end", outside it each line is
// a setting. Instruments must come before the voices that use them, while patterns may follow the
// song line, which is resolved only after the whole file is read. `score` is filled as lines are
// read, so after a failure it holds part of the file.
bool readScore(const std::string& path, Score& score, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::map<std::string, Pattern> patterns;
  Pattern* open = nullptr;
  std::vector<std::string> song;
  double explicitLength = 0;
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    bool ok = true;
    const std::vector<std::string> w = splitWords(line, ok);
    if (!ok) return fail("unterminated quote");
    if (w.empty()) continue;
    if (open) {
      if (w[0] == "end") {
        open = nullptr;
        continue;
      }
      // render() and renderNote look instruments up by name without a fallback, so an unknown one
      // must be stopped here.
      if (!score.instruments.count(w[0])) return fail("unknown instrument " + w[0]);
      std::string e;
      if (!parseVoice(w, *open, e)) return fail(e);
      continue;
    }
    double v = 0;
    // Range tests are part of each condition, so a value out of range, such as tempo 0, ends in
    // the "cannot read" branch.
    if (w[0] == "tempo" && w.size() == 2 && parseNumber(w[1], v) && v > 0) {
      score.tempo = v;
    } else if (w[0] == "length" && w.size() == 2 && parseNumber(w[1], v) && v > 0) {
      explicitLength = v;
    } else if (w[0] == "channels" && w.size() == 2 && (w[1] == "1" || w[1] == "2")) {
      score.channels = std::atoi(w[1].c_str());
    } else if (w[0] == "loop" && w.size() == 2 && (w[1] == "yes" || w[1] == "no")) {
      score.loop = w[1] == "yes";
    } else if (w[0] == "peak" && w.size() == 2 && parseNumber(w[1], v) && v < 0) {
      score.peakDb = v;
    } else if (w[0] == "rms" && w.size() == 2 && parseNumber(w[1], v) && v < 0) {
      score.rmsDb = v;
    } else if (w[0] == "echo" && w.size() == 4 && parseNumber(w[1], score.echoBeats) &&
               parseNumber(w[2], score.echoFeedback) && parseNumber(w[3], score.echoMix)) {
      // render() divides by the logarithm of the feedback, which is 0 at 1, and echoes fed back at
      // 1 or more would not die away.
      if (score.echoFeedback < 0 || score.echoFeedback >= 1)
        return fail("echo feedback must be below 1");
    } else if (w[0] == "instrument" && w.size() >= 2) {
      Instrument ins;
      for (std::size_t k = 2; k < w.size(); ++k) {
        const std::size_t eq = w[k].find('=');
        if (eq == std::string::npos || !setParam(ins, w[k].substr(0, eq), w[k].substr(eq + 1)))
          return fail("bad instrument setting " + w[k]);
      }
      if (ins.attack <= 0 || ins.release <= 0) return fail("attack and release must be above 0");
      // `ins` began from the defaults, so defining a name again replaces the earlier instrument
      // entirely.
      score.instruments[w[1]] = ins;
    } else if (w[0] == "pattern" && w.size() == 3 && parseNumber(w[2], v) && v > 0) {
      open = &patterns[w[1]];
      *open = Pattern{};
      open->beats = v;
    } else if (w[0] == "song") {
      // Several song lines join into one sequence.
      song.insert(song.end(), w.begin() + 1, w.end());
    } else {
      return fail("cannot read: " + line);
    }
  }
  if (open) return fail("pattern without end");
  if (song.empty()) return fail("no song line");
  double at = 0;
  for (const std::string& name : song) {
    const auto it = patterns.find(name);
    if (it == patterns.end()) return fail("song names unknown pattern " + name);
    // Each event is copied so the pattern keeps its relative starts and can be played again. For
    // patterns of 4 and 8 beats, the song "A B A" places them at beats 0, 4 and 12 and ends at 16.
    for (NoteEvent e : it->second.notes) {
      e.start += at;
      score.notes.push_back(e);
    }
    at += it->second.beats;
  }
  score.lengthBeats = explicitLength > 0 ? explicitLength : at;
  return true;
}

std::vector<float> render(const Score& score) {
  const double spb = 60.0 / score.tempo;
  std::size_t frames = std::size_t(std::llround(score.lengthBeats * spb * kSampleRate));
  if (!score.loop) {
    // A score that does not loop lasts until its last note and echo have died away.
    double end = score.lengthBeats * spb;
    for (const NoteEvent& e : score.notes)
      end = std::max(end, (e.start + e.length) * spb + score.instruments.at(e.instrument).release);
    // Allows for the echoes to fall to 1 %, at most 3 s: with a 0.25 s delay and feedback 0.5 that
    // takes 6.6 repeats, about 1.66 s.
    if (score.echoMix > 0 && score.echoFeedback > 0)
      end += std::min(3.0, score.echoBeats * spb * std::log(0.01) / std::log(score.echoFeedback));
    frames = std::max(frames, std::size_t(std::ceil(end * kSampleRate)));
  }
  const int ch = score.channels;
  std::vector<double> mix(frames * ch, 0.0);
  std::vector<float> note;
  std::uint32_t seed = 1;
  for (const NoteEvent& e : score.notes) {
    const Instrument& ins = score.instruments.at(e.instrument);
    // The seed follows the note's place in the list, so inserting a note changes the noise of
    // those after it.
    renderNote(ins, e, spb, seed++, note);
    const std::size_t start = std::size_t(std::llround(e.start * spb * kSampleRate));
    // Constant-power panning: pan 0 gives an angle of pi/4 and gain 1 on both sides, pan -1 gives
    // 1.41 on the left and 0 on the right.
    const double angle = (std::clamp(ins.pan, -1.0, 1.0) + 1) * M_PI / 4;
    const double gl = ch == 2 ? std::cos(angle) * M_SQRT2 : 1,
                 gr = ch == 2 ? std::sin(angle) * M_SQRT2 : 1;
    for (std::size_t i = 0; i < note.size(); ++i) {
      std::size_t at = start + i;
      if (at >= frames) {
        if (!score.loop) break;
        at %= frames;  // the tail rings on at the start of the loop
      }
      if (ch == 2) {
        mix[at * 2] += note[i] * gl;
        mix[at * 2 + 1] += note[i] * gr;
      } else {
        mix[at] += note[i];
      }
    }
  }
  if (score.echoMix > 0 && score.echoBeats > 0) {
    // A feedback echo, crossing sides in stereo; a looping score runs it twice around so the
    // echo of the end sounds at the start.
    const std::size_t delay = std::size_t(score.echoBeats * spb * kSampleRate);
    // Kept apart from the dry mix so that echoMix scales only the echoes, while the feedback reads
    // them at full strength.
    std::vector<double> wet(frames * ch, 0.0);
    // In the first pass the end of `wet` is still 0 when the first `delay` frames read it; the
    // second pass finds it filled.
    const int passes = score.loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
      for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < ch; ++c) {
          const int from = ch == 2 ? 1 - c : 0;
          double in = 0;
          if (i >= delay)
            in = mix[(i - delay) * ch + from] + score.echoFeedback * wet[(i - delay) * ch + from];
          else if (score.loop && delay <= frames)
            in = mix[(i + frames - delay) * ch + from] +
                 score.echoFeedback * wet[(i + frames - delay) * ch + from];
          wet[i * ch + c] = in;
        }
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += score.echoMix * wet[i];
  }
  double peak = 0, sum = 0;
  for (double v : mix) {
    peak = std::max(peak, std::abs(v));
    sum += v * v;
  }
  // A silent mix gets gain 0 instead of a division by 0. A peakDb of -3 means a peak of about
  // 0.708.
  double gain = peak > 0 ? std::pow(10.0, score.peakDb / 20) / peak : 0;
  if (score.rmsDb < 0 && sum > 0) {
    const double rms = std::sqrt(sum / double(mix.size()));
    // The smaller gain wins, so loudness cannot push the peak past its limit: with peak 2, rms 0.2
    // and rmsDb -20 the choice is between 0.354 and 0.5, and 0.354 is used.
    gain = std::min(gain, std::pow(10.0, score.rmsDb / 20) / rms);
  }
  std::vector<float> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) out[i] = float(mix[i] * gain);
  if (!score.loop) {
    // The echoes ring on far below hearing; a track that ends there is followed by the next
    // at once instead of by what sounds like a second of silence.
    const std::size_t fade = std::min<std::size_t>(frames, kSampleRate / 50);
    std::size_t heard = 0;
    for (std::size_t i = out.size(); i-- > 0;) {
      if (std::abs(out[i]) > kInaudible) {
        // From a sample index to a count of frames: in stereo, sample 2001 belongs to frame 1000,
        // so 1001 frames are kept.
        heard = i / std::size_t(ch) + 1;
        break;
      }
    }
    // `frames` stays at least `fade`, so the index in the fade loop cannot drop below 0. Looping
    // scores skip all this, as a cut or fade would break their seam.
    frames = std::min(frames, heard + fade);
    out.resize(frames * std::size_t(ch));
    // The last 20 ms fade to silence, so nothing stops on a step.
    for (std::size_t i = 0; i < fade; ++i)
      for (int c = 0; c < ch; ++c)
        out[(frames - 1 - i) * ch + c] *= float(double(i) / double(fade));
  }
  return out;
}

// Scaling by 32767 both ways keeps the range symmetric, so -32768 does not occur; 0.5 becomes
// 16384.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = std::int16_t(std::clamp(std::lround(double(samples[i]) * 32767.0), -32767L, 32767L));
  return pcm;
}

}  // namespace mealgrid::assets
