#pragma once
// Writes a landscape picture as an 8-bit RGB PNG file, safely: through a temporary file
// beside it, renamed over it once complete, so that a failed write never loses the file that
// was there.

#include <string>

class CLandscapePicture;

enum SHOT_RESULT {
  SHOT_WRITTEN,
  SHOT_NOT_REGULAR_FILE,  // path, its links followed, names no regular file: left alone
  SHOT_FAILED,            // path is as it was
};

// The 5-6-5 pixels widened to 8 bits a channel by repeating their high bits.
SHOT_RESULT WritePngShot(const CLandscapePicture& picture, const std::string& path);
