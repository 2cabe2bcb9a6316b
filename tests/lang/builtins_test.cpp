// The built-in and calendar callbacks, called directly through the
// registry with hand-made argument storage.
#include "lang/builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interp/interpreter.h"
#include "platform/real6.h"

namespace kvn {
namespace {

// A string as the callbacks see it: byte 0 holds the length and the characters follow, with no
// terminating zero. The text given must have at most 255 characters, since that is all the array
// and the length byte can hold.
struct StringStorage {
  std::uint8_t bytes[256] = {};
  explicit StringStorage(std::string_view text) {
    bytes[0] = static_cast<std::uint8_t>(text.size());
    std::memcpy(bytes + 1, text.data(), text.size());
  }
  // Only as many bytes as the length byte says are taken, so leftovers beyond the end have to be
  // read from bytes directly.
  std::string text() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
};

// Calls a built-in without any script: the routine table supplies the callback, callArea carries
// the arguments in, and the success flag and result come back in it. GoogleTest builds the fixture
// anew for each test, so each starts with a fresh interpreter.
class Builtins : public ::testing::Test {
 protected:
  // Runs the registered function and returns its success flag.
  int call(std::string_view name, std::vector<void*> arguments) {
    // The lookup makes the routine's record current, and the next line reads the callback from
    // that record. Table names are in upper case, so the tests may write them in either case.
    EXPECT_TRUE(interp.prcTable->findByName(Interpreter::upperCase(name))) << name;
    const SystemCallback callback = interp.prcTable->current().callback;
    interp.callArea.arguments.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      // Each argument with its parameter's type, as a call binds it.
      const bool found = interp.prmTable->findByKey(Interpreter::upperCase(name), static_cast<std::uint8_t>(i + 1));
      EXPECT_TRUE(found) << name << " " << i;
      // Arguments are passed as addresses of the test's own variables, which must live through the
      // call. That is how insert, delete, val and str can change them.
      interp.callArea.arguments.emplace_back(interp.prmTable->current().valueType, arguments[i]);
    }
    interp.callArea.successFlag = 7;  // neither outcome
    callback(interp);
    return interp.callArea.successFlag;
  }
  int callReal(std::string_view name, double x) { return call(name, {&x}); }

  Interpreter interp;
};

// A flag of 1 means the function gave a result and 0 that it refused its argument. The values sit
// on both sides of each limit: ln refuses 0 but takes 1e-30, and arcsin takes 1 but refuses
// 1.0000001.
TEST_F(Builtins, RealFunctionsFailOnlyOutsideTheirDomain) {
  struct Case {
    const char* name;
    double x;
    int flag;
  } cases[] = {
      {"ln", 0, 0},          {"ln", -1, 0},           {"ln", 1e-30, 1},
      {"log10", -1, 0},      {"log10", 0.5, 1},       {"log2", 0, 0},
      {"log2", 1, 1},        {"cotan", 0, 0},         {"cotan", 1, 1},
      {"tan", 0, 1},         {"tan", real6Pi() / 2, 1},  // cos is tiny, not 0
      {"arcsin", 1, 1},      {"arcsin", -1, 1},       {"arcsin", 1.0000001, 0},
      {"arccos", 0, 1},      {"arccos", -1, 1},       {"arccos", -1.0000001, 0},
      {"arccos", 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(callReal(c.name, c.x), c.flag) << c.name << '(' << c.x << ')';
}

TEST_F(Builtins, ResultsOfTheRealFunctions) {
  struct Case {
    const char* name;
    double x;
    double result;
  } cases[] = {
      {"arccos", -0.5, std::acos(-0.5)}, {"arccos", 1, 0},       {"arcsin", 1, M_PI / 2},
      {"log10", 1000, std::log(1000.0) / std::log(10.0)},       {"log2", 8, std::log(8.0) / std::log(2.0)},
      {"abs", -2.5, 2.5},                {"sqr", -3, 9},         {"cotan", M_PI / 4, 1 / std::tan(M_PI / 4)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(callReal(c.name, c.x), 1) << c.name;
    double expected = 0;
    // The expected value goes through the same rounding, which allows an exact comparison; the
    // unrounded double could differ in its last bits.
    roundToReal6(c.result, expected);  // every result is a 6-byte real
    EXPECT_EQ(interp.callArea.realResult, expected) << c.name << '(' << c.x << ')';
  }
  ASSERT_EQ(call("PI", {}), 1);
  EXPECT_EQ(interp.callArea.realResult, real6Pi());
}

// Round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3, while trunc cuts towards
// zero. The last two rows reach the ends of the 32-bit range: -2147483648.9 lies below it but
// still fits once its fraction is cut off.
TEST_F(Builtins, RoundAndTrunc) {
  struct Case {
    const char* name;
    double x;
    std::int32_t result;
  } cases[] = {
      {"round", 2.7, 3},   {"round", -2.7, -3},  {"round", 2.5, 3},           {"round", -2.5, -3},
      {"round", 0.49, 0},  {"trunc", 2.7, 2},    {"trunc", -2.7, -2},         {"trunc", -0.5, 0},
      {"round", 2147483646.5, 2147483647},       {"trunc", -2147483648.9, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(callReal(c.name, c.x), 1) << c.name;
    EXPECT_EQ(interp.callArea.longResult, c.result) << c.name << '(' << c.x << ')';
  }
}

TEST_F(Builtins, StringResults) {
  StringStorage hello("hello");
  // Positions count from 1, so three characters from position 2 of "hello" are "ell". A count past
  // the end is cut to what is left, and a start past the end gives an empty string, which still
  // counts as success.
  std::uint8_t index = 2, count = 3;
  ASSERT_EQ(call("copy", {hello.bytes, &index, &count}), 1);
  EXPECT_EQ(interp.callArea.stringResult, "ell");
  index = 5;
  count = 255;
  ASSERT_EQ(call("copy", {hello.bytes, &index, &count}), 1);
  EXPECT_EQ(interp.callArea.stringResult, "o");
  index = 6;
  ASSERT_EQ(call("copy", {hello.bytes, &index, &count}), 1);
  EXPECT_EQ(interp.callArea.stringResult, "");

  StringStorage sub("lo");
  ASSERT_EQ(call("pos", {sub.bytes, hello.bytes}), 1);
  // The answer is the position, counted from 1, where the part begins: "lo" starts at the fourth
  // character of "hello".
  EXPECT_EQ(interp.callArea.byteResult, 4);
  ASSERT_EQ(call("length", {hello.bytes}), 1);
  EXPECT_EQ(interp.callArea.byteResult, 5);
}

TEST_F(Builtins, InsertCutsAtTheCapacityAndDeleteKeepsTheBytesBeyond) {
  StringStorage target(std::string(250, 'a'));
  StringStorage source("0123456789");
  // Inserting before character 250 would make 260 characters. The first 249 stay, which leaves
  // room for 6 of the 10 inserted ones up to the limit of 255; the target's last "a" falls off the
  // end.
  std::int16_t index = 250;
  ASSERT_EQ(call("insert", {source.bytes, target.bytes, &index}), 1);
  EXPECT_EQ(target.text(), std::string(249, 'a') + "012345");

  StringStorage s("abcdef");
  // Removing "bcd" moves "ef" down to bytes 2 and 3 and sets the length to 3. Bytes 4 to 6 are not
  // touched, so they still hold "def".
  std::int16_t at = 2, count = 3;
  ASSERT_EQ(call("delete", {s.bytes, &at, &count}), 1);
  EXPECT_EQ(s.text(), "aef");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.bytes + 4), 3), "def");  // old bytes stay
  at = 3;
  // Start plus count is beyond the 16-bit range here, and the call must still just remove
  // everything from position 3 on.
  count = 32767;
  ASSERT_EQ(call("delete", {s.bytes, &at, &count}), 1);
  EXPECT_EQ(s.text(), "ae");
}

TEST_F(Builtins, ValSetsTheVariableOnlyOnSuccess) {
  double x = 42;
  StringStorage good("-12.5e1"), bad("12a");
  // The success flag is 1 for both texts; whether the number was readable is told by
  // integerResult. It is 0 for a good text and otherwise the position of the offending character,
  // here 3 for the "a" in "12a".
  ASSERT_EQ(call("val", {good.bytes, &x}), 1);
  EXPECT_EQ(interp.callArea.integerResult, 0);
  EXPECT_EQ(x, -125);
  ASSERT_EQ(call("val", {bad.bytes, &x}), 1);
  EXPECT_EQ(interp.callArea.integerResult, 3);
  EXPECT_EQ(x, -125);
  // The variable starts out longer than the 17 characters of the result, so a length byte left
  // unset would show the old tail.
  StringStorage out("old text that is longer than seventeen");
  double pi = real6Pi();
  ASSERT_EQ(call("str", {&pi, out.bytes}), 1);
  EXPECT_EQ(out.text(), " 3.1415926536E+00");
}

TEST_F(Builtins, MemoryHandles) {
  // Even a request for 0 bytes gets a handle other than 0, which keeps it distinct from nil.
  std::int32_t size = 0;
  ASSERT_EQ(call("getmem", {&size}), 1);
  std::uint32_t p = interp.callArea.pointerResult;
  EXPECT_NE(p, 0u);
  // The size given on release need not match the one requested: 999 is accepted for a block of 0
  // bytes. Releasing the same handle twice or releasing nil fails with flag 0.
  std::int32_t anySize = 999;
  EXPECT_EQ(call("freemem", {&p, &anySize}), 1);
  EXPECT_EQ(call("freemem", {&p, &anySize}), 0);
  std::uint32_t nil = 0;
  EXPECT_EQ(call("freemem", {&nil, &anySize}), 0);
}

TEST_F(Builtins, RandomUsesTheLow16BitsOfItsArgument) {
  // 65536 + 100 has 100 in its low 16 bits, so that is the bound used. The values 0 and 3 hold
  // only for the first two draws, so another draw placed before them would change what is
  // expected.
  std::int32_t n = 65536 + 100;
  ASSERT_EQ(call("random", {&n}), 1);
  EXPECT_EQ(interp.callArea.longResult, 0);  // first draw of the fixed sequence
  ASSERT_EQ(call("random", {&n}), 1);
  EXPECT_EQ(interp.callArea.longResult, 3);
  // A bound of 0 is no failure: the call succeeds and gives 0.
  n = -65536;  // low 16 bits 0
  ASSERT_EQ(call("random", {&n}), 1);
  EXPECT_EQ(interp.callArea.longResult, 0);
}

// The parameter lists scripts rely on: count and by-reference flags.
TEST_F(Builtins, RegistersEveryFunctionWithItsParameters) {
  struct Signature {
    const char* name;
    const char* parameters;  // one letter per parameter: v by value, r by reference
  } signatures[] = {
      {"PI", ""},        {"EXP", "v"},      {"SIN", "v"},        {"RANDOM", "v"}, {"COS", "v"},
      {"LN", "v"},       {"LOG10", "v"},    {"LOG2", "v"},       {"ABS", "v"},    {"ARCTAN", "v"},
      {"SQR", "v"},      {"SQRT", "v"},     {"TAN", "v"},        {"COTAN", "v"},  {"ARCSIN", "v"},
      {"ARCCOS", "v"},   {"CHR", "v"},      {"ORD", "v"},        {"TRUNC", "v"},  {"ROUND", "v"},
      {"COPY", "vvv"},   {"LENGTH", "v"},   {"INSERT", "vrv"},   {"DELETE", "rvv"},
      {"POS", "vv"},     {"VAL", "vr"},     {"STR", "vr"},       {"GETMEM", "v"}, {"FREEMEM", "vv"},
  };
  for (const auto& s : signatures) {
    ASSERT_TRUE(interp.prcTable->findByName(s.name)) << s.name;
    const std::size_t count = std::strlen(s.parameters);
    // The number of letters is the expected parameter count, so an empty text, as for PI, means a
    // routine without parameters, and the loop below does nothing.
    EXPECT_EQ(interp.prcTable->current().paramCount, static_cast<std::int16_t>(count)) << s.name;
    EXPECT_EQ(interp.prcTable->current().kind, RoutineKind::system) << s.name;
    for (std::size_t i = 0; i < count; ++i) {
      // Parameters are keyed by routine name and place, counted from 1, hence i + 1. For INSERT,
      // "vrv" means that only parameter 2, the target string, is by reference.
      ASSERT_TRUE(interp.prmTable->findByKey(s.name, static_cast<std::uint8_t>(i + 1))) << s.name;
      EXPECT_EQ(interp.prmTable->current().byReference, s.parameters[i] == 'r' ? 1 : 0) << s.name << i;
    }
  }
}

}  // namespace
}  // namespace kvn
