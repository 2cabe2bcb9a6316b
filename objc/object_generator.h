// The generator of the host language "OBJECT": one object file per simple
// and per complex object not marked NOGEN, in the current directory.
// Simple objects first, each list in list order; ".3d3" files of doubles
// by default, ".3d2" files of 6-byte reals with oldCode; complex objects in
// ".3ds" files of the same encoding. Every file is closed after its object.
#pragma once

#include <cstdio>

#include "engine3d/object_file.h"
#include "objc/code_generator.h"

namespace kvn::qel {

class generate3dObject : public generate3dCode {
 public:
  generate3dObject(const SymbolTables& tables, const QelOptions& options);  // init

  void generateSimpleObjects() override;
  void generateComplexObjects() override;

  // Append one simple-object block of `def` with every point moved by the
  // offsets: in 6-byte reals, and in doubles.
  static bool writeSimpleObject(std::FILE* f, const simpleObjectParm& def, double Xofs,
                                double Yofs, double Zofs);
  static bool writeSimpleObject_D(std::FILE* f, const simpleObjectParm& def, double Xofs,
                                  double Yofs, double Zofs);

 private:
  NumberEncoding encoding() const;
  bool writeBlock(std::FILE* f, const simpleObjectParm& def, const childParm* child) const;

  const SymbolTables& tables_;
  const QelOptions& options_;
};

// The block of a definition whose point numbers run from 1 to its point
// count: points by number, lines in list order.
SimpleBlock simpleBlockOf(const simpleObjectParm& def);

}  // namespace kvn::qel
