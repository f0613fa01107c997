#pragma once
// The fixed layout of the table, in pixels of the portrait 320 x 480 screen (the player sees
// it turned into landscape), and the sizes the drawing and the hit tests share.

#include <cstdint>

#include "game/GameConstants.h"
#include "game/GameStrings.h"

struct GAME_POINT {
  float x, y;
};

constexpr GAME_POINT FLAG_CENTRE[LANGUAGE_COUNT] = {
    {308.0f, 300.0f}, {308.0f, 260.0f}, {308.0f, 220.0f}, {308.0f, 180.0f}, {308.0f, 140.0f}};
constexpr GAME_POINT BUTTON_CENTRE[BUTTON_COUNT] = {
    {246.0f, 380.0f}, {256.0f, 290.0f}, {256.0f, 200.0f}, {246.0f, 110.0f}, {241.0f, 40.0f}};
constexpr GAME_POINT CHIP_CENTRE[CHIP_COUNT] = {
    {62.0f, 440.0f}, {62.0f, 415.0f}, {62.0f, 390.0f}, {62.0f, 365.0f}, {62.0f, 340.0f}};
constexpr GAME_POINT CARD_CENTRE[HAND_SIZE] = {
    {138.0f, 65.0f}, {138.0f, 150.0f}, {138.0f, 240.0f}, {138.0f, 330.0f}, {138.0f, 415.0f}};
// Corner of the new-game area: right of its x and above its y.
constexpr GAME_POINT NEW_GAME_ZONE = {292.0f, 110.0f};

// Half-sizes of the drawn quads.
constexpr float BUTTON_HALF_SIZE = 28.0f;  // also the radius a press must fall within
constexpr float CARD_HALF_WIDTH = 42.0f;
constexpr float CARD_HALF_HEIGHT = 47.0f;
constexpr float FLAG_HALF_WIDTH = 7.0f;
constexpr float FLAG_HALF_HEIGHT = 14.0f;

// How far a held card is raised along x while the holds are chosen.
constexpr float CARD_HOLD_RAISE = 7.0f;

// The texts of the table: drawn white, centred across the landscape view (TEXT_FLAG_CENTER_X |
// TEXT_FLAG_ROTATE_90), from a layout position, with a size and a line height, in the font
// built at GAME_FONT_PIXEL_SIZE.
struct TEXT_PLACE {
  float m_fX, m_fY, m_fSize, m_fLineHeight;
};
constexpr TEXT_PLACE CREDITS_TEXT_PLACE = {-195.0f, 12.0f, 12.0f, 20.0f};
constexpr TEXT_PLACE BET_TEXT_PLACE = {193.0f, 12.0f, 12.0f, 20.0f};
constexpr TEXT_PLACE PROMPT_TEXT_PLACE = {0.0f, 5.0f, 10.0f, 10.0f};
constexpr TEXT_PLACE WIN_TEXT_PLACE = {75.0f, 50.0f, 12.0f, 12.0f};
constexpr uint8_t GAME_FONT_PIXEL_SIZE = 32;
