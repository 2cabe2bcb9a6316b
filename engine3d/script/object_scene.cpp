/*
 * Owns the loaded objects through raw pointers in table records, so store and the destructor must
 * delete them. A pointer from find lasts until its name is stored again or the scene ends.
 */
#include "engine3d/script/object_scene.h"

#include "engine3d/wire_object3d.h"
#include "platform/graphics.h"

namespace kvn {

ObjectScene::ObjectScene() : projection(graphics().largestX(), graphics().largestY()) {}

ObjectScene::~ObjectScene() {
  for (std::size_t i = 0; i < objects_.size(); ++i) delete objects_.at(i).objectRef;
  objects_.clear();
}

wireObject3d* ObjectScene::find(std::string_view name) {
  return objects_.findByName(name) ? objects_.current().objectRef : nullptr;
}

void ObjectScene::store(std::string_view name, std::unique_ptr<wireObject3d> object) {
  // Keeps the old object alive until the record holds the new one.
  std::unique_ptr<wireObject3d> replaced;
  if (objects_.findByName(name)) replaced.reset(objects_.current().objectRef);
  objects_.current().objectRef = object.release();
  objects_.put();
}

}  // namespace kvn
