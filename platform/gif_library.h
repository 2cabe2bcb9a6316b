// The functions of the GIF library (giflib) the GIF driver uses, loaded
// at the first need, so that a run without a GIF never loads the library.
#pragma once

#include <gif_lib.h>

#include <string>

namespace kvn {

struct GifLibrary {
  // Empty when the library and all its functions were found, else why not.
  std::string failure;
  decltype(&::EGifOpen) EGifOpen = nullptr;
  decltype(&::EGifCloseFile) EGifCloseFile = nullptr;
  decltype(&::EGifSetGifVersion) EGifSetGifVersion = nullptr;
  decltype(&::GifMakeMapObject) GifMakeMapObject = nullptr;
  decltype(&::GifFreeMapObject) GifFreeMapObject = nullptr;
  decltype(&::EGifPutScreenDesc) EGifPutScreenDesc = nullptr;
  decltype(&::EGifPutExtensionLeader) EGifPutExtensionLeader = nullptr;
  decltype(&::EGifPutExtensionBlock) EGifPutExtensionBlock = nullptr;
  decltype(&::EGifPutExtensionTrailer) EGifPutExtensionTrailer = nullptr;
  decltype(&::EGifPutExtension) EGifPutExtension = nullptr;
  decltype(&::EGifPutImageDesc) EGifPutImageDesc = nullptr;
  decltype(&::EGifPutLine) EGifPutLine = nullptr;
};

// Loads the library at the first call; the same table for the whole run.
const GifLibrary& gifLibrary();

}  // namespace kvn
