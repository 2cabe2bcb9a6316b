// Fuzzes the object loader: each input is an object file, loaded as
// load3dObject loads a ".3d2" file and, when it loads, turned, moved,
// scaled, projected both ways and drawn; the same bytes are also read as a
// file of doubles.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine3d/graphics_output.h"
#include "engine3d/hdr3d.h"
#include "engine3d/object_file.h"
#include "engine3d/projection.h"
#include "engine3d/wire_object3d.h"
#include "harness_support.h"
#include "platform/graphics.h"

namespace {

void placeAndDraw(kvn::wireObject3d& object) {
  kvn::Projection projection(kvn::graphics().largestX(), kvn::graphics().largestY());
  object.paint(projection);
  object.rotate(kvn::axisType::x, 30);
  object.scaleAxis(kvn::axisType::y, 2);
  object.moveAxis(kvn::axisType::z, -100);
  projection.setPerspective(true);
  object.paint(projection);
  object.moveTo(10.5, -20, 3);
  object.computeCentre();
  object.normalize();
  object.erase(projection);
}

void readDoubles() {
  std::FILE* f = std::fopen("input.3d2", "rb");
  if (f == nullptr) return;
  kvn::SimpleBlock block;
  kvn::readSimpleBlock(f, kvn::NumberEncoding::double8, block);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kvn::fuzz::prepareProcess(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvn::fuzz::untilProgramEnd([&] {
    kvn::fuzz::writeInputFile("input.3d2", data, size);
    kvn::startGraphics();
    {
      kvn::wireObject3d object("input.3d2", 15);
      if (object.load() == 0) placeAndDraw(object);
    }
    readDoubles();
  });
  return 0;
}
