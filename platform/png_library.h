// The functions of the PNG library (libpng) the PNG driver uses, loaded
// at the first need, so that a run without a PNG never loads the library.
#pragma once

#include <png.h>

#include <string>

namespace kvn {

struct PngLibrary {
  // Empty when the library and all its functions were found, else why not.
  std::string failure;
  decltype(&::png_create_write_struct) png_create_write_struct = nullptr;
  decltype(&::png_create_info_struct) png_create_info_struct = nullptr;
  decltype(&::png_destroy_write_struct) png_destroy_write_struct = nullptr;
  decltype(&::png_set_longjmp_fn) png_set_longjmp_fn = nullptr;
  decltype(&::png_init_io) png_init_io = nullptr;
  decltype(&::png_set_IHDR) png_set_IHDR = nullptr;
  decltype(&::png_set_PLTE) png_set_PLTE = nullptr;
  decltype(&::png_write_info) png_write_info = nullptr;
  decltype(&::png_write_image) png_write_image = nullptr;
  decltype(&::png_write_end) png_write_end = nullptr;
};

// Loads the library at the first call; the same table for the whole run.
const PngLibrary& pngLibrary();

}  // namespace kvn
