#pragma once
// SDL2, loaded when a window is first opened, so that a headless run never maps it nor the
// window system's libraries. Only the window presenter and its display watch include this
// header.

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

// The SDL functions the window presenter calls.
struct SDL_FUNCTIONS {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_Init) Init;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_GetWindowSize) GetWindowSize;
  decltype(&SDL_GetWindowWMInfo) GetWindowWMInfo;
  decltype(&SDL_CreateRenderer) CreateRenderer;
  decltype(&SDL_DestroyRenderer) DestroyRenderer;
  decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor;
  decltype(&SDL_SetRenderTarget) SetRenderTarget;
  decltype(&SDL_RenderClear) RenderClear;
  decltype(&SDL_RenderCopy) RenderCopy;
  decltype(&SDL_RenderPresent) RenderPresent;
  decltype(&SDL_CreateTexture) CreateTexture;
  decltype(&SDL_DestroyTexture) DestroyTexture;
  decltype(&SDL_SetTextureScaleMode) SetTextureScaleMode;
  decltype(&SDL_UpdateTexture) UpdateTexture;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_ShowMessageBox) ShowMessageBox;
};

class CSdlLibrary {
 public:
  // Loads SDL2 the first time and answers its functions (the library stays loaded to the
  // end of the process); null with what failed in error.
  static const SDL_FUNCTIONS* Load(std::string* error);
  // The functions once loaded, else null.
  static const SDL_FUNCTIONS* Get();
};
