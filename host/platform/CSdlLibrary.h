#pragma once
// SDL2, loaded when a window is first opened, so that a headless run never maps it nor the
// window system's libraries. Only the window presenter and its display watch include this
// header.

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

// The SDL functions the window presenter calls, F(name) for each SDL_name: the one list that
// makes both the table and its binding.
#define SDL_FUNCTION_LIST(F) \
  F(SetHint)                 \
  F(Init)                    \
  F(Quit)                    \
  F(GetError)                \
  F(GetCurrentVideoDriver)   \
  F(CreateWindow)            \
  F(DestroyWindow)           \
  F(GetWindowSize)           \
  F(SetWindowSize)           \
  F(SetWindowMaximumSize)    \
  F(GetWindowWMInfo)         \
  F(CreateRenderer)          \
  F(DestroyRenderer)         \
  F(SetRenderDrawColor)      \
  F(SetRenderTarget)         \
  F(RenderClear)             \
  F(RenderCopy)              \
  F(RenderPresent)           \
  F(CreateTexture)           \
  F(DestroyTexture)          \
  F(SetTextureScaleMode)     \
  F(UpdateTexture)           \
  F(WaitEventTimeout)        \
  F(PollEvent)               \
  F(ShowMessageBox)

struct SDL_FUNCTIONS {
#define SDL_FUNCTION_SLOT(name) decltype(&SDL_##name) name;
  SDL_FUNCTION_LIST(SDL_FUNCTION_SLOT)
#undef SDL_FUNCTION_SLOT
};

class CSdlLibrary {
 public:
  // Loads SDL2 the first time and answers its functions (the library stays loaded to the
  // end of the process); null with what failed in error, the library closed again.
  static const SDL_FUNCTIONS* Load(std::string* error);
  // The functions once loaded, else null.
  static const SDL_FUNCTIONS* Get();
};
