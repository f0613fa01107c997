// The bare start as a program of its own, run as the game's program is: the package and the
// recorded first frame in the data folder $BRIVANTA_DATA_DIR; it writes its frame as the
// headless runner's shot to the file it is given, then ends EGL and exits.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BareStart.h"
#include "bench/LandscapeShot.h"

int main(int argc, char** argv) {
  const char* const folder = getenv("BRIVANTA_DATA_DIR");
  if (argc != 2 || !folder) {
    fprintf(stderr, "usage: BRIVANTA_DATA_DIR=FOLDER bare_start SHOT.png\n");
    return 2;
  }
  const std::string data = std::string(folder) + "/";
  RECORDED_FRAME frame;
  if (!eReadRecordedFrame((data + RECORDED_FRAME_FILE_NAME).c_str(), &frame)) {
    fprintf(stderr, "bare_start: no recorded frame in %s\n", folder);
    return 1;
  }
  CBareStart start;
  BARE_START_TIMES times{};
  if (!start.Run((data + PACKAGE_FILE_NAME).c_str(), frame, &times)) {
    fprintf(stderr, "bare_start: %s\n", start.GetError().c_str());
    return 1;
  }
  if (!eWriteLandscapeShot(start.GetFrame().data(), SCREEN_WIDTH, SCREEN_HEIGHT, argv[1])) {
    fprintf(stderr, "bare_start: cannot write %s\n", argv[1]);
    return 1;
  }
  start.Release();
  return 0;
}
