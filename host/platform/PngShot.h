#pragma once
// Writes a landscape picture as an 8-bit RGB PNG file.

#include <string>

class CLandscapePicture;

// The 5-6-5 pixels widened to 8 bits a channel by repeating their high bits; false when the
// file cannot be written.
bool WritePngShot(const CLandscapePicture& picture, const std::string& path);
