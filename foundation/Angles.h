#pragma once
// The circle's constants in single precision, for angles in radians.

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = PI / 2.0f;
constexpr float TWO_PI = 2.0f * PI;
