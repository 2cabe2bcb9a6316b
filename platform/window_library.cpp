/*
 * Fills the table of SDL2 function pointers by looking each one up by name in a library opened at
 * run time; without KAVRIN_HAVE_SDL2 nothing here is compiled.
 */
#ifdef KAVRIN_HAVE_SDL2

#include "platform/window_library.h"

#include "platform/shared_library.h"

namespace kvn {
namespace {

// Each string must name the same function as the member beside it, whose type comes from SDL's
// header. A function added to WindowLibrary needs its own line here, or its pointer stays null.
void findFunctions(SharedLibrary& library, WindowLibrary& f) {
  library.find(f.SDL_SetHint, "SDL_SetHint");
  library.find(f.SDL_GetHint, "SDL_GetHint");
  library.find(f.SDL_ResetHint, "SDL_ResetHint");
  library.find(f.SDL_InitSubSystem, "SDL_InitSubSystem");
  library.find(f.SDL_GetTicks64, "SDL_GetTicks64");
  library.find(f.SDL_Delay, "SDL_Delay");
  library.find(f.SDL_PollEvent, "SDL_PollEvent");
  library.find(f.SDL_WaitEventTimeout, "SDL_WaitEventTimeout");
  library.find(f.SDL_CreateWindow, "SDL_CreateWindow");
  library.find(f.SDL_DestroyWindow, "SDL_DestroyWindow");
  library.find(f.SDL_CreateRenderer, "SDL_CreateRenderer");
  library.find(f.SDL_DestroyRenderer, "SDL_DestroyRenderer");
  library.find(f.SDL_RenderSetLogicalSize, "SDL_RenderSetLogicalSize");
  library.find(f.SDL_SetRenderDrawColor, "SDL_SetRenderDrawColor");
  library.find(f.SDL_RenderClear, "SDL_RenderClear");
  library.find(f.SDL_RenderCopy, "SDL_RenderCopy");
  library.find(f.SDL_RenderPresent, "SDL_RenderPresent");
  library.find(f.SDL_CreateTexture, "SDL_CreateTexture");
  library.find(f.SDL_DestroyTexture, "SDL_DestroyTexture");
  library.find(f.SDL_UpdateTexture, "SDL_UpdateTexture");
}

}  // namespace

// findFunctions is a template argument, so this table's lookup is fixed at compile time.
const WindowLibrary& windowLibrary() { return loadedLibrary<WindowLibrary, findFunctions>(KAVRIN_SDL2_LIBRARY); }

}  // namespace kvn

#endif
