/*
 * Fills the table of libpng functions by looking each one up by name in the library loaded at run
 * time.
 */
#ifdef KAVRIN_HAVE_PNG

#include "platform/png_library.h"

#include "platform/shared_library.h"

namespace kvn {
namespace {

// A function added to PngLibrary needs its line here too, or its pointer stays null when the
// driver calls it.
void findFunctions(SharedLibrary& library, PngLibrary& f) {
  library.find(f.png_create_write_struct, "png_create_write_struct");
  library.find(f.png_create_info_struct, "png_create_info_struct");
  library.find(f.png_destroy_write_struct, "png_destroy_write_struct");
  library.find(f.png_set_longjmp_fn, "png_set_longjmp_fn");
  library.find(f.png_init_io, "png_init_io");
  library.find(f.png_set_IHDR, "png_set_IHDR");
  library.find(f.png_set_PLTE, "png_set_PLTE");
  library.find(f.png_write_info, "png_write_info");
  library.find(f.png_write_image, "png_write_image");
  library.find(f.png_write_end, "png_write_end");
}

}  // namespace

const PngLibrary& pngLibrary() { return loadedLibrary<PngLibrary, findFunctions>(KAVRIN_PNG_LIBRARY); }

}  // namespace kvn

#endif
