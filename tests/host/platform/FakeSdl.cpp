// A library under SDL2's name that has only the first of the functions the window presenter
// binds.

extern "C" int SDL_SetHint(const char*, const char*) { return 0; }
