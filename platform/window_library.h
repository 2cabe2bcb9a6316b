// The functions of the window library (SDL2) the window driver uses,
// loaded at the first need, so that a run without a window never loads
// the library and the many it pulls in.
#pragma once

#include <SDL.h>

#include <string>

namespace kvn {

struct WindowLibrary {
  // Empty when the library and all its functions were found, else why not.
  std::string failure;
  decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
  decltype(&::SDL_GetHint) SDL_GetHint = nullptr;
  decltype(&::SDL_ResetHint) SDL_ResetHint = nullptr;
  decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
  decltype(&::SDL_GetTicks64) SDL_GetTicks64 = nullptr;
  decltype(&::SDL_Delay) SDL_Delay = nullptr;
  decltype(&::SDL_PollEvent) SDL_PollEvent = nullptr;
  decltype(&::SDL_WaitEventTimeout) SDL_WaitEventTimeout = nullptr;
  decltype(&::SDL_CreateWindow) SDL_CreateWindow = nullptr;
  decltype(&::SDL_DestroyWindow) SDL_DestroyWindow = nullptr;
  decltype(&::SDL_CreateRenderer) SDL_CreateRenderer = nullptr;
  decltype(&::SDL_DestroyRenderer) SDL_DestroyRenderer = nullptr;
  decltype(&::SDL_RenderSetLogicalSize) SDL_RenderSetLogicalSize = nullptr;
  decltype(&::SDL_SetRenderDrawColor) SDL_SetRenderDrawColor = nullptr;
  decltype(&::SDL_RenderClear) SDL_RenderClear = nullptr;
  decltype(&::SDL_RenderCopy) SDL_RenderCopy = nullptr;
  decltype(&::SDL_RenderPresent) SDL_RenderPresent = nullptr;
  decltype(&::SDL_CreateTexture) SDL_CreateTexture = nullptr;
  decltype(&::SDL_DestroyTexture) SDL_DestroyTexture = nullptr;
  decltype(&::SDL_UpdateTexture) SDL_UpdateTexture = nullptr;
};

// Loads the library at the first call; the same table for the whole run.
const WindowLibrary& windowLibrary();

}  // namespace kvn
