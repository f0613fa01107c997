/*
 * Evaluates the bounce as four equally steep parabolas, picked by progress.
 */
#include "text/Bounce.h"

namespace {

// This is 2.75 squared, so the first arc reaches 1 at 1/2.75.
constexpr float SCALE = 7.5625f;

float Arc(float progress, float centre, float floor) {
  const float p = progress - centre;
  return SCALE * p * p + floor;
}

}  // namespace

float BounceEaseOut(float p) {
  if (p < 1.0f / 2.75f) return SCALE * p * p;
  if (p < 2.0f / 2.75f) return Arc(p, 1.5f / 2.75f, 0.75f);
  if (p < 2.5f / 2.75f) return Arc(p, 2.25f / 2.75f, 0.9375f);
  return Arc(p, 2.625f / 2.75f, 0.984375f);
}
