// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/particles.h"

#include <cstddef>

#include "game/game_random.h"

// Emitters release particles over time, and the particles then move, dim and disappear. A preset
// supplies the settings, emit queues a copy of them, and each step moves the existing particles,
// lets the emitters spawn new ones, then applies gravity to all of them. The random values come
// from the caller's generator, so the number and order of draws affect whatever else draws from
// it.
CEmitter landingPreset() {
  CEmitter e;
  e.count = 20;
  e.duration = 0.3f;
  e.red = 166;
  e.green = 214;
  e.blue = 230;
  e.colourSpread = 25;
  e.life = 0.9f;
  e.size = 2;
  e.velocityX = 0;
  e.velocityY = 100;
  e.fade = 1.0f;
  e.spreadX = 10;
  e.spreadY = 10;
  e.spreadVelocityX = 50;
  e.spreadVelocityY = 10;
  // Against a launch of about 100 px/s upwards, this turns the particles downwards after roughly a
  // third of a second.
  e.gravity = -300;
  return e;
}

CEmitter eatingPreset() {
  CEmitter e;
  e.count = 100;
  e.duration = 0.5f;
  e.red = 245;
  e.green = 226;
  e.blue = 50;
  e.colourSpread = 10;
  e.life = 0.9f;
  e.size = 2;
  e.velocityX = 0;
  e.velocityY = 10;
  // From 0.9 at 0.4 per second a particle lasts about 2.25 seconds, against 0.9 seconds for a
  // landing one.
  e.fade = 0.4f;
  e.spreadX = 40;
  e.spreadY = 40;
  e.spreadVelocityX = 40;
  e.spreadVelocityY = 40;
  e.gravity = 50;
  return e;
}

void CParticleSystem::emit(const CEmitter& emitter) {
  emitters.push_back(emitter);
  emitters.back().elapsed = 0;
}

void CParticleSystem::clear() {
  emitters.clear();
  particles.clear();
}

namespace {

// base + a * spread / 100 - b * spread / 100, a and b drawn in this order.
float spread(float base, float amount, CGameRandom& random) {
  const int a = random.next() % 100;
  const int b = random.next() % 100;
  return static_cast<float>(base + a * amount * 0.01 - b * amount * 0.01);
}

std::int32_t spreadChannel(std::int32_t base, std::int32_t amount, CGameRandom& random) {
  const int a = random.next() % 100;
  const int b = random.next() % 100;
  return base + (a * amount) / 100 - (b * amount) / 100;
}

}  // namespace

CParticle CParticleSystem::spawn(const CEmitter& e, CGameRandom& random) {
  CParticle p;
  p.x = spread(e.x, e.spreadX, random);
  p.y = spread(e.y, e.spreadY, random);
  const std::int32_t green = spreadChannel(e.green, e.colourSpread, random);
  const std::int32_t blue = spreadChannel(e.blue, e.colourSpread, random);
  const std::int32_t red = spreadChannel(e.red, e.colourSpread, random);
  // Nothing clamps the channels, so base and spread together must stay within 0 to 255 or a
  // channel spills into its neighbour. The presets fit: blue 230 with spread 25 reaches at most
  // 230 + 24 = 254.
  p.colour = static_cast<std::uint32_t>(red + 256 * green + 65536 * blue);
  p.life = e.life;
  p.size = e.size;
  p.fade = e.fade;
  p.gravity = e.gravity;
  p.velocityX = spread(e.velocityX, e.spreadVelocityX, random);
  p.velocityY = spread(e.velocityY, e.spreadVelocityY, random);
  return p;
}

void CParticleSystem::step(float dt, CGameRandom& random, bool keep) {
  // Both lists are compacted in place while they are walked, keeping their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles.size(); ++i) {
    CParticle& p = particles[i];
    p.x += static_cast<float>(dt * p.velocityX * 0.001);
    p.y -= static_cast<float>(dt * p.velocityY * 0.001);
    p.life -= static_cast<float>(dt * p.fade * 0.001);
    if (p.life < 0) continue;
    if (kept != i) particles[kept] = p;
    ++kept;
  }
  particles.resize(kept);

  kept = 0;
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    CEmitter& e = emitters[i];
    e.elapsed += dt;
    // elapsed counts milliseconds and duration seconds: the interval between two particles is
    // the time left over the particles left, in milliseconds, so they spread evenly over the
    // emitter's life.
    while (e.count > 0 && e.elapsed > e.duration * 1000 / e.count) {
      // With 20 particles over 0.3 s the interval starts at 15 ms: a 16 ms step emits one and
      // carries 1 ms over.
      e.elapsed -= e.duration * 1000 / e.count;
      const CParticle p = spawn(e, random);
      if (keep) particles.push_back(p);
      e.count -= 1;
    }
    e.duration -= static_cast<float>(dt * 0.001);
    if (e.duration < 0 || e.count < 0) continue;
    if (kept != i) emitters[kept] = e;
    ++kept;
  }
  emitters.resize(kept);

  // Gravity follows the move, so it first shows in the next step's position; particles spawned
  // just now get it too.
  for (CParticle& p : particles) p.velocityY += static_cast<float>(dt * p.gravity * 0.001);
}
