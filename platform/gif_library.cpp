#ifdef KAVRIN_HAVE_GIF

#include "platform/gif_library.h"

#include "platform/shared_library.h"

namespace kvn {
namespace {

GifLibrary load(SharedLibrary& library) {
  GifLibrary f;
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
  f.failure = library.failure();
  return f;
}

}  // namespace

const GifLibrary& gifLibrary() {
  static SharedLibrary library(KAVRIN_GIF_LIBRARY);
  static const GifLibrary functions = load(library);
  return functions;
}

}  // namespace kvn

#endif
