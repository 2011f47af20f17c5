// SPDX-License-Identifier: GPL-3.0-or-later
// Bursts of small squares: an emitter spreads its particles evenly over its lifetime, each
// particle moves and fades until its life runs out.
#pragma once

#include <cstdint>
#include <vector>

class CGameRandom;

struct CEmitter {
  float x = 0, y = 0;  // centre of the burst
  float count = 0;     // particles still to emit
  float duration = 0;  // seconds the emitter still lives
  std::int32_t red = 0, green = 0, blue = 0;
  std::int32_t colourSpread = 0;
  float life = 0;                      // starting intensity of each particle, 1.0 = full
  float size = 0;                      // side of the square in pixels
  float velocityX = 0, velocityY = 0;  // px/s; positive velocityY moves upwards
  float fade = 0;                      // life lost per second
  float spreadX = 0, spreadY = 0;
  float spreadVelocityX = 0, spreadVelocityY = 0;
  float elapsed = 0;  // milliseconds accumulated towards the next particle
  float gravity = 0;  // added to velocityY per second
};

struct CParticle {
  float x = 0, y = 0;
  float velocityX = 0, velocityY = 0;
  float life = 0;
  float size = 0;
  float fade = 0;
  std::uint32_t colour = 0;  // red + 256 * green + 65536 * blue
  float gravity = 0;
};

class CParticleSystem {
 public:
  // Appends a copy of the emitter, its elapsed time reset.
  void emit(const CEmitter& emitter);
  // Moves and spawns; new particles draw from the generator. Unless keep, a new particle is
  // dropped once drawn: the generator's sequence stays as it is with particles shown.
  void step(float dt, CGameRandom& random, bool keep = true);
  void clear();

  std::vector<CEmitter> emitters;
  std::vector<CParticle> particles;

 private:
  static CParticle spawn(const CEmitter& emitter, CGameRandom& random);
};

// The two presets the board emits copies of.
CEmitter landingPreset();
CEmitter eatingPreset();
