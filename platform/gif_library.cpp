/*
 * Fills the table of giflib functions by name from a library loaded at run time. Each name must
 * match the exported C symbol, so another function needs both a member in GifLibrary and a line in
 * findFunctions. Without KAVRIN_HAVE_GIF nothing here is compiled.
 */
#ifdef KAVRIN_HAVE_GIF

#include "platform/gif_library.h"

#include "platform/shared_library.h"

namespace kvn {
namespace {

void findFunctions(SharedLibrary& library, GifLibrary& f) {
  library.find(f.EGifOpen, "EGifOpen");
  library.find(f.EGifCloseFile, "EGifCloseFile");
  library.find(f.EGifSetGifVersion, "EGifSetGifVersion");
  library.find(f.GifMakeMapObject, "GifMakeMapObject");
  library.find(f.GifFreeMapObject, "GifFreeMapObject");
  library.find(f.EGifPutScreenDesc, "EGifPutScreenDesc");
  library.find(f.EGifPutExtensionLeader, "EGifPutExtensionLeader");
  library.find(f.EGifPutExtensionBlock, "EGifPutExtensionBlock");
  library.find(f.EGifPutExtensionTrailer, "EGifPutExtensionTrailer");
  library.find(f.EGifPutExtension, "EGifPutExtension");
  library.find(f.EGifPutImageDesc, "EGifPutImageDesc");
  library.find(f.EGifPutLine, "EGifPutLine");
}

}  // namespace

const GifLibrary& gifLibrary() { return loadedLibrary<GifLibrary, findFunctions>(KAVRIN_GIF_LIBRARY); }

}  // namespace kvn

#endif
