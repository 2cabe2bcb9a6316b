/*
 * Parses one complex object definition into the symbol tables. The definition is entered first and
 * then filled parameter by parameter until the table reports the end; the child count is checked
 * after that, and the echo shows the finished result.
 */
#include "objc/complex_object.h"

#include "objc/echo_format.h"
#include "objc/param_table.h"
#include "objc/parameter_values.h"
#include "platform/console.h"

namespace kvn::qel {
namespace {

// The values are the positions at which the names are added to prmTABLE below, so both must change
// together; 0 is left for the end of the parameters.
enum ComplexParameter { kChild = 1, kNogen = 2 };

constexpr int kMaxChildren = 255;

void echoComplexObject(const complexObjectParm& def) {
  std::string text = def.gen ? "\n" : " NOGEN\n";
  for (const childParm& c : inListOrder(def.childList)) {
    text += " -> CHILD " + c.childName + " AT " + formatFixed2(c.Xofs) + " " +
            formatFixed2(c.YOfs) + " " + formatFixed2(c.Zofs) + "\n";
  }
  consoleWrite(text);
}

}  // namespace

void handleComplexObject(QelRun& run, const std::string& n) {
  SourceScanner& scanner = run.scanner;
  // The reference points into the table's vector and holds only until another complex object is
  // added.
  complexObjectParm& def = run.tables.newComplexObject(cutName(n));
  checkObjectName(scanner, def.name);
  paramTable prmTABLE;
  prmTABLE.initPrmTable();
  prmTABLE.addPrmEntry("CHILD");
  prmTABLE.addPrmEntry("NOGEN");
  for (;;) {
    const int index = nextObjectParameter(scanner, prmTABLE, "COMPLEXOBJECT");
    if (index == 0) break;
    if (index == kChild) {
      // CHILD may be given many times, so its mark is cleared after each use; NOGEN's is left
      // alone.
      prmTABLE.found(index) = false;
      ++def.childCnt;
      childParm child;
      child.childName = cutName(scanner.nextCommandWord(true));
      checkObjectName(scanner, child.childName);
      // Without AT the child keeps the offsets 0, 0, 0.
      if (scanner.lookAhead(true) == "AT") {
        scanner.nextCommandWord(true);
        child.Xofs = readCoordinate(scanner, "Child Translation X-Offset expected, Aborting..");
        child.YOfs = readCoordinate(scanner, "Child Translation Y-Offset expected, Aborting..");
        child.Zofs = readCoordinate(scanner, "Child Translation Z-Offset expected, Aborting..");
      }
      def.childList.push_back(std::move(child));
    } else {
      def.gen = false;
    }
  }
  if (def.childCnt == 0) scanner.error(ExitCode::definitionError, "0 childs in object, .. Aborting ..");
  if (def.childCnt > kMaxChildren) {
    scanner.error(ExitCode::definitionError, "Too many points, lines or children in " + def.name + ", Aborting");
  }
  if (run.options.echoParse) echoComplexObject(def);
}

}  // namespace kvn::qel
