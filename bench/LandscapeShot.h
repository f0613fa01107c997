#pragma once
// The picture the player sees, as the headless runner's shot writes it: the portrait RGB 5-6-5
// screen turned to a landscape 8-bit RGB PNG (landscape pixel (x, y) shows screen pixel
// (y, height - 1 - x)), and back.

#include <cstdint>
#include <vector>

// Writes the portrait screen of width x height pixels, top row first, as the landscape PNG.
bool eWriteLandscapeShot(const uint16_t* screen, uint16_t width, uint16_t height, const char* path);

// Reads a landscape PNG back into the portrait screen it shows, RGB 5-6-5, top row first: its
// width becomes the screen's height. False when it is no 8-bit RGB PNG of that size.
bool eReadLandscapeShot(const char* path, uint16_t width, uint16_t height,
                        std::vector<uint16_t>* screen);
