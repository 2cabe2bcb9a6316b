/*
 * Collects the points and lines of one simple object into a new definition, then checks it as a
 * whole. handleSimpleObject loops over nextObjectParameter until it returns 0, reading the values
 * of each keyword in between. The checks wait for the end because a LINE may come before the POINT
 * it names; a failure stops the run through scanner.error.
 */
#include "objc/simple_object.h"

#include <vector>

#include "objc/echo_format.h"
#include "objc/param_table.h"
#include "objc/parameter_values.h"
#include "platform/console.h"

namespace kvn::qel {
namespace {

// The values are table indexes from 1, so they must follow the order of the addPrmEntry calls in
// handleSimpleObject.
enum SimpleParameter { kPoint = 1, kLine = 2, kNogen = 3 };

constexpr int kMaxCount = 255;

// The point numbers must be exactly 1..pointCnt and every line end one of
// them, so that the generator can place every point by its number.
void checkPointNumbers(const SourceScanner& scanner, const simpleObjectParm& def) {
  if (def.pointCnt > kMaxCount || def.lineCnt > kMaxCount) {
    scanner.error(ExitCode::definitionError, "Too many points, lines or children in " + def.name + ", Aborting");
  }
  // One slot more than the points, so a point number indexes it directly; slot 0 stays unused.
  std::vector<bool> seen(static_cast<std::size_t>(def.pointCnt) + 1, false);
  for (const point3dParm& point : def.pointList) {
    // The range is tested before `seen` is indexed. As pointList holds pointCnt entries, no number
    // out of range and none twice means none is missing: with three points, 1, 2, 2 stops at the
    // second 2 and 1, 2, 4 at the 4.
    if (point.num < 1 || point.num > def.pointCnt || seen[point.num]) {
      scanner.error(ExitCode::definitionError, "Point numbers of " + def.name +
                             " must run from 1 to the point count, Aborting");
    }
    seen[point.num] = true;
  }
  for (const line3dParm& line : def.lineList) {
    for (std::uint16_t end : {line.fromP, line.toP}) {
      if (end < 1 || end > def.pointCnt) {
        scanner.error(ExitCode::definitionError, "Line end " + std::to_string(end) + " names no point of " + def.name +
                               ", Aborting");
      }
    }
  }
}

void echoSimpleObject(const simpleObjectParm& def) {
  // processCommand echoed the name without a line end, so NOGEN lands on the same line.
  std::string text = def.gen ? "\n" : " NOGEN\n";
  for (const point3dParm& p : inListOrder(def.pointList)) {
    text += " -> POINT " + std::to_string(p.num) + " X=" + formatFixed2(p.x) +
            " Y=" + formatFixed2(p.y) + " Z=" + formatFixed2(p.z) + "\n";
  }
  for (const line3dParm& l : inListOrder(def.lineList)) {
    text += " -> LINE " + formatOrdinal(l.num) + " FROM " + std::to_string(l.fromP) + " TO " +
            std::to_string(l.toP) + "\n";
  }
  consoleWrite(text);
}

}  // namespace

void handleSimpleObject(QelRun& run, const std::string& n) {
  SourceScanner& scanner = run.scanner;
  simpleObjectParm& def = run.tables.newSimpleObject(cutName(n));
  checkObjectName(scanner, def.name);
  paramTable prmTABLE;
  prmTABLE.initPrmTable();
  prmTABLE.addPrmEntry("POINT");
  prmTABLE.addPrmEntry("LINE");
  prmTABLE.addPrmEntry("NOGEN");
  for (;;) {
    const int index = nextObjectParameter(scanner, prmTABLE, "SIMPLEOBJECT");
    if (index == 0) break;
    switch (index) {
      case kPoint: {
        // The cleared mark lets POINT come again; NOGEN keeps its mark, so a second one stops the
        // run.
        prmTABLE.found(index) = false;
        ++def.pointCnt;
        point3dParm point;
        point.num = readPointNumber(scanner, "Array index expected, Aborting");
        point.x = readCoordinate(scanner, "3D point X value expected, Aborting");
        point.y = readCoordinate(scanner, "3D point Y value expected, Aborting");
        point.z = readCoordinate(scanner, "3D point Z value expected, Aborting");
        def.pointList.push_back(point);
        break;
      }
      case kLine: {
        prmTABLE.found(index) = false;
        ++def.lineCnt;
        line3dParm line;
        // Lines are numbered by their order in the source, the first being 1.
        line.num = def.lineCnt;
        line.fromP = readPointNumber(scanner, "3D point reference number expected, Aborting");
        line.toP = readPointNumber(scanner, "3D point reference number expected, Aborting");
        def.lineList.push_back(line);
        break;
      }
      default:
        def.gen = false;
        break;
    }
  }
  if (def.lineCnt == 0) scanner.error(ExitCode::definitionError, "0 lines in object, Aborting..");
  if (def.pointCnt == 0) scanner.error(ExitCode::definitionError, "0 points in object, Aborting..");
  checkPointNumbers(scanner, def);
  if (run.options.echoParse) echoSimpleObject(def);
}

}  // namespace kvn::qel
