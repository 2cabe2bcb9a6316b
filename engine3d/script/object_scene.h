// The 3D state of one run: the objects the script has loaded, by name, the
// colour setColor chose last and the projection they are drawn in.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine3d/projection.h"
#include "tables/tables.h"

namespace kvn {

class wireObject3d;

class ObjectScene {
 public:
  // The parallel projection onto the graphics device's screen.
  ObjectScene();
  ObjectScene(const ObjectScene&) = delete;
  ObjectScene& operator=(const ObjectScene&) = delete;
  // Destroys every loaded object.
  ~ObjectScene();

  // The object loaded under `name` (letter case counts; the first 30
  // characters count), or none.
  wireObject3d* find(std::string_view name);
  // Makes `object` the one loaded under `name`; an object the name
  // referred to before is destroyed.
  void store(std::string_view name, std::unique_ptr<wireObject3d> object);

  // The colour last set by setColor (the device's start colour before).
  std::uint8_t drawColour = 15;
  Projection projection;

 private:
  // The loaded objects by name; each record's objectRef is owned here.
  ObjTable objects_{"OBJ"};
};

}  // namespace kvn
