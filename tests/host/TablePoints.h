#pragma once
// Points of the landscape picture (480 x 320) where the game's things lie.

struct POINT {
  int x, y;
};

constexpr POINT CARD[5] = {{415, 138}, {330, 138}, {240, 138}, {150, 138}, {65, 138}};
constexpr POINT BET_MAX = {190, 256};
constexpr POINT DEAL = {280, 256};
constexpr POINT FELT = {240, 200};  // between the cards and the buttons
