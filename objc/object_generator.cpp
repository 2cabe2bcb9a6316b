/*
 * Writes the collected definitions as object files. A definition is first rearranged into a
 * SimpleBlock and then written with an offset: zero in a simple object's own file, the child's
 * offset in a complex object's file. A complex file thus holds a full copy of each child's block
 * and does not refer to the simple object's file. The oldCode option decides the number encoding
 * throughout.
 */
#include "objc/object_generator.h"

#include <string>

#include "objc/qel_stop.h"
#include "platform/console.h"
#include "platform/replacing_file.h"

namespace kvn::qel {
namespace {

bool writeBlockIn(std::FILE* f, NumberEncoding enc, const simpleObjectParm& def, double Xofs,
                  double Yofs, double Zofs) {
  return writeSimpleBlock(f, enc, simpleBlockOf(def), point3d{Xofs, Yofs, Zofs});
}

}  // namespace

SimpleBlock simpleBlockOf(const simpleObjectParm& def) {
  SimpleBlock block;
  // Sized up front because points are placed by their number and not by their position in the
  // source.
  block.points.resize(def.pointList.size());
  for (const point3dParm& p : def.pointList) {
    // Point 3 goes to index 2. A number outside 1 to the point count is skipped, and of two points
    // with the same number the later one in the source stays.
    if (p.num >= 1 && p.num <= block.points.size()) block.points[p.num - 1] = point3d{p.x, p.y, p.z};
  }
  block.lines.reserve(def.lineList.size());
  // Lines given as 1, 2, 3 in the source are stored as 3, 2, 1.
  for (const line3dParm& l : inListOrder(def.lineList)) {
    block.lines.push_back(
        Line3d{static_cast<std::int16_t>(l.fromP), static_cast<std::int16_t>(l.toP)});
  }
  return block;
}

generate3dObject::generate3dObject(const SymbolTables& tables, const QelOptions& options)
    : generate3dCode("OBJECT"), tables_(tables), options_(options) {}

bool generate3dObject::writeSimpleObject(std::FILE* f, const simpleObjectParm& def, double Xofs,
                                         double Yofs, double Zofs) {
  return writeBlockIn(f, NumberEncoding::real6, def, Xofs, Yofs, Zofs);
}

bool generate3dObject::writeSimpleObject_D(std::FILE* f, const simpleObjectParm& def, double Xofs,
                                           double Yofs, double Zofs) {
  return writeBlockIn(f, NumberEncoding::double8, def, Xofs, Yofs, Zofs);
}

NumberEncoding generate3dObject::encoding() const {
  return options_.oldCode ? NumberEncoding::real6 : NumberEncoding::double8;
}

bool generate3dObject::writeBlock(std::FILE* f, const simpleObjectParm& def,
                                  const childParm* child) const {
  const double x = child ? child->Xofs : 0.0;
  const double y = child ? child->YOfs : 0.0;
  const double z = child ? child->Zofs : 0.0;
  // This choice must agree with encoding(), which supplies the file extension and the encoding of
  // the child count; otherwise one file would mix two number formats.
  return options_.oldCode ? writeSimpleObject(f, def, x, y, z)
                          : writeSimpleObject_D(f, def, x, y, z);
}

void generate3dObject::generateSimpleObjects() {
  if (options_.echoParse) consoleWriteLine("Generating simple objects");
  for (const simpleObjectParm& def : inListOrder(tables_.simpleObjectsList)) {
    if (!def.gen) continue;
    // Checked before the file is created, so a signal ends the run between two objects.
    stopOnSignal();
    // Written under a temporary name and renamed when complete: a failed
    // write leaves the earlier file of that name as it was.
    ReplacingFile file(def.name + simpleObjectExtension(encoding()));
    if (!file.create()) genError("simple object file could not be opened for " + def.name);
    const bool written = writeBlock(file.stream(), def, nullptr);
    if (!written || !file.commit()) {
      genError("simple object file could not be written for " + def.name);
    }
  }
}

void generate3dObject::generateComplexObjects() {
  if (options_.echoParse) consoleWriteLine("Generating complex objects");
  for (const complexObjectParm& def : inListOrder(tables_.complexObjectList)) {
    if (!def.gen) continue;
    stopOnSignal();
    ReplacingFile file(def.name + kComplexObjectExtension);
    // The child count leads the file, ahead of the blocks, in the same encoding as the
    // coordinates.
    if (!file.create() || !writeNumber(file.stream(), encoding(), def.childCnt)) {
      genError("complex object file could not be opened for " + def.name);
    }
    bool written = true;
    for (const childParm& child : inListOrder(def.childList)) {
      // Only simple objects are searched, so a complex object cannot be a child. One marked NOGEN
      // still can, since the mark merely suppresses its own file.
      const simpleObjectParm* simple = tables_.findSimpleObject(child.childName);
      if (!simple) genError("Child " + child.childName + " not found for " + def.name);
      // Checked before the child's block is written, because the offset is added to the points and
      // the sums must still fit the number range.
      if (!blockFitsOffset(simpleBlockOf(*simple), point3d{child.Xofs, child.YOfs, child.Zofs})) {
        genError("Child " + child.childName + " at its offset leaves the number range in " +
                 def.name);
      }
      // After a failed write the remaining children are still looked up and checked, but not
      // written.
      written = written && writeBlock(file.stream(), *simple, &child);
    }
    if (!written || !file.commit()) {
      genError("complex object file could not be written for " + def.name);
    }
  }
}

}  // namespace kvn::qel
