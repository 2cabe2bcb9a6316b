/*
 * Checks the interpreter's record tables: sorted storage by key, lookup, iteration, saved files
 * and fatal endings, and then the calendar conversions. The tables work through one current
 * record: a test fills it and calls put(), and a find loads the record it found back into it.
 * Since finds and iteration overwrite that record, the tests read its fields straight after the
 * call that set them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tables/tables.h"

namespace kvn {
namespace {

// Walks a table by the iteration contract, collecting the names.
std::vector<std::string> walk(PrcTable& t) {
  // The loop collects all names but the last, which shift() brings in. For three records that is
  // one next() to get going, two in the loop, and then the shift.
  std::vector<std::string> names;
  t.countRecords();
  // An empty table has to leave here, since next() on one ends the program, as FatalEndings
  // checks.
  if (t.recordCount() == 0) return names;
  t.first();
  t.next();
  while (!t.atEnd()) {
    t.next();
    names.push_back(t.current().name.str());
  }
  t.shift();
  names.push_back(t.current().name.str());
  return names;
}

void putRoutine(PrcTable& t, const std::string& name, std::int16_t paramCount) {
  // Starts from a fresh record, so no field of the last one found or stored slips into the new
  // one.
  t.current() = PrcRecord{};
  t.current().name.assign(name);
  t.current().paramCount = paramCount;
  t.put();
}

TEST(RecordTable, KeepsRecordsInKeyOrderAndOverwritesEqualKeys) {
  PrcTable t("PRC");
  for (const char* n : {"MAIN", "ALPHA", "Main", "ZED", "B"}) putRoutine(t, n, 1);
  putRoutine(t, "ALPHA", 7);  // same key: every field replaced, count unchanged
  // Upper and lower case are different keys, in byte order: 'A' (65) comes before 'a' (97), so
  // MAIN precedes Main.
  EXPECT_EQ(walk(t), (std::vector<std::string>{"ALPHA", "B", "MAIN", "Main", "ZED"}));
  ASSERT_TRUE(t.findByName("ALPHA"));
  EXPECT_EQ(t.current().paramCount, 7);
  EXPECT_EQ(t.current().tag, -1);
}

TEST(RecordTable, FindOfAnAbsentKeyLeavesTheSearchedKey) {
  PrcTable t("PRC");
  putRoutine(t, "A", 1);
  EXPECT_FALSE(t.findByName("MISSING"));
  // A failed find still changes the current record: it now holds the key that was looked for, not
  // the record A stored before.
  EXPECT_EQ(t.current().name.view(), "MISSING");
  EXPECT_EQ(t.current().tag, -1);
  t.current().name.assign("NOPE");
  // remove() takes its key from the current record. An absent key gives false and leaves the table
  // as it was.
  EXPECT_FALSE(t.remove());
  EXPECT_EQ(t.size(), 1u);
}

TEST(RecordTable, StringKeysAreCutToTheFieldCapacity) {
  PrcTable prc("PRC");
  const std::string long30 = std::string(30, 'X');
  putRoutine(prc, long30 + "ONE", 1);
  putRoutine(prc, long30 + "TWO", 2);
  // The two names differ only from character 31 on, so the second put replaces the first. The find
  // cuts its key the same way, and "THREE" reaches the record with count 2.
  EXPECT_EQ(prc.size(), 1u);
  ASSERT_TRUE(prc.findByName(long30 + "THREE"));
  EXPECT_EQ(prc.current().paramCount, 2);

  CmdTable cmd("CMD");
  cmd.current().code = 5;
  cmd.putByName(std::string(20, 'K') + "A");
  EXPECT_TRUE(cmd.findByName(std::string(20, 'K') + "B"));
}

TEST(RecordTable, IterationYieldsEachRecordOnce) {
  PrcTable t("PRC");
  EXPECT_TRUE(walk(t).empty());
  putRoutine(t, "ONLY", 0);
  EXPECT_EQ(walk(t), std::vector<std::string>{"ONLY"});
  putRoutine(t, "ANOTHER", 0);
  putRoutine(t, "THIRD", 0);
  EXPECT_EQ(walk(t).size(), 3u);
  t.first();
  // first() stands before the first record, not on it, which is why walk() calls next() before it
  // reads anything.
  EXPECT_EQ(t.currentIndex(), -1);
}

TEST(RecordTable, CompositeKeysOrderByLevelThenName) {
  VarTable v("VAR");
  for (auto [level, name] : std::vector<std::pair<int, const char*>>{{0, "B"}, {-1, "Z"}, {0, "A"}, {2, "A"}}) {
    v.current() = VarRecord{};
    // A value with no address refers to no storage, so these records have nothing to free.
    v.current().value = StoredValue(ValueType::integer, nullptr);
    v.current().level = static_cast<std::int16_t>(level);
    v.current().name.assign(name);
    v.put();
  }
  ASSERT_EQ(v.size(), 4u);
  // The level is compared first and as a signed number, so (-1, Z) leads despite its name; within
  // level 0, A comes before B.
  EXPECT_EQ(v.at(0).level, -1);
  EXPECT_EQ(v.at(1).name.view(), "A");
  EXPECT_EQ(v.at(2).name.view(), "B");
  EXPECT_TRUE(v.findByKey(2, "A"));
  v.removeByKey(2, "A");
  EXPECT_FALSE(v.findByKey(2, "A"));
  // Only the full key counts: removing A at level 2 leaves A at level 0.
  EXPECT_TRUE(v.findByKey(0, "A"));
}

// Keyed operations answer the same however the table finds its records:
// a long mixed run of puts, removes and finds against a plain ordered map,
// then records appended out of order, then the table cleared and reused.
TEST(RecordTable, KeyedOperationsAgreeWithAnOrderedMapThroughAMixedRun) {
  VarTable v("VAR");
  // A map keyed by pairs sorts by level, then by name, the same order the table has to keep, so
  // the two can be compared position by position.
  std::map<std::pair<int, std::string>, std::int32_t> expected;
  auto put = [&](int level, const std::string& name, std::int32_t mark) {
    v.current() = VarRecord{};
    v.current().level = static_cast<std::int16_t>(level);
    v.current().name.assign(name);
    // The mark is the round number, so a record that missed an overwrite shows an older round.
    v.current().reserved1 = mark;
    v.put();
    expected[{level, name}] = mark;
  };
  auto checkAll = [&](int round) {
    // A failed ASSERT leaves only this lambda; the test itself goes on to its next step.
    ASSERT_EQ(v.size(), expected.size()) << round;
    std::size_t i = 0;
    for (const auto& [key, mark] : expected) {
      EXPECT_EQ(v.at(i).level, key.first) << round;
      EXPECT_EQ(v.at(i).name.view(), key.second) << round;
      ASSERT_TRUE(v.findByKey(static_cast<std::int16_t>(key.first), key.second)) << round;
      EXPECT_EQ(v.current().reserved1, mark) << round;
      ++i;
    }
  };
  // The fixed seed gives the same run each time, so a reported round can be reached again.
  unsigned seed = 7;
  auto draw = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles; the upper ones are used instead.
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 3000; ++round) {
    // Four levels (-1 to 2) and 60 names make 240 keys for 3000 rounds, so keys come up again and
    // overwrites and removals meet existing records. The cast comes before the subtraction, so
    // that a draw of 0 gives -1 rather than a huge unsigned number.
    const int level = static_cast<int>(draw(4)) - 1;
    const std::string name = "v" + std::to_string(draw(60));
    switch (draw(3)) {
      case 0: put(level, name, round); break;
      case 1:
        // Often the key is absent; the removal must then change nothing, as erase() does.
        v.removeByKey(static_cast<std::int16_t>(level), name);
        expected.erase({level, name});
        break;
      default:
        EXPECT_EQ(v.findByKey(static_cast<std::int16_t>(level), name), expected.count({level, name}) == 1) << round;
    }
    if (round % 500 == 0) checkAll(round);
  }
  checkAll(-1);

  // Appended out of order: the keyed search runs on the table as it is.
  v.current() = VarRecord{};
  // The lowest level and a name below every "v..." sort this key ahead of all the others, so at
  // the end of the table it is out of order and the find misses it.
  v.current().level = -1;
  v.current().name.assign("a");
  v.scratch() = v.current();
  v.append();
  EXPECT_EQ(v.size(), expected.size() + 1);
  EXPECT_FALSE(v.findByKey(-1, "a"));

  v.clear();
  expected.clear();
  // Here too the order of insertion is not the key order: at level 0, "w3" is stored before "w12"
  // but sorts after it.
  for (int i = 0; i < 40; ++i) put(i % 3, "w" + std::to_string(i), i);
  checkAll(-2);
}

TEST(RecordTable, SavedTableFilesHaveTheRecordLayoutAndRoundTrip) {
  // The process number keeps test programs running at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("kvn-tables-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "loops.tbl").string();

  LoopTable loops("LOOP");
  // Stored with level 2 first, so level 1 at the start of the file shows that the key order was
  // saved.
  for (std::int16_t level : {2, 1}) {
    loops.current() = LoopRecord{};
    loops.current().kind = 25;
    loops.current().startLine = 7;
    loops.current().startPosition = 12;
    loops.current().limit = 10.0;
    loops.current().step = -0.5;
    loops.current().varName.assign("I");
    loops.current().varLevel = -1;
    loops.findByNumber(level);  // sets the key; not found
    loops.put();
  }
  loops.saveToFile(path);
  // Two records of 57 bytes and nothing else: the file has no header.
  EXPECT_EQ(std::filesystem::file_size(path), 2u * 57u);

  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char bytes[57];
  ASSERT_EQ(std::fread(bytes, 1, 57, f), 57u);
  std::fclose(f);
  EXPECT_EQ(bytes[0], 0xFF);  // tag -1
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 1);     // level 1 comes first
  EXPECT_EQ(bytes[4], 25);    // kind
  EXPECT_EQ(bytes[8], 12);    // start position, one byte
  // The exponent byte comes first: 0x84 is 132, less the bias of 129 gives 3. The top byte 0x20
  // has a clear sign bit and a fraction of 0.25, so the value is 1.25 * 2^3 = 10.
  EXPECT_EQ(bytes[12], 0x84); // limit 10.0 as a 6-byte real
  EXPECT_EQ(bytes[17], 0x20);
  // A string is saved as a length byte followed by its characters.
  EXPECT_EQ(bytes[24], 1);    // varName length
  EXPECT_EQ(bytes[25], 'I');

  LoopTable copy("LOOP");
  copy.loadFromFile(path);
  ASSERT_EQ(copy.size(), 2u);
  ASSERT_TRUE(copy.findByNumber(2));
  EXPECT_EQ(copy.current().limit, 10.0);
  EXPECT_EQ(copy.current().step, -0.5);
  EXPECT_EQ(copy.current().varName.view(), "I");
  EXPECT_EQ(copy.current().varLevel, -1);

  struct SizeCase {
    std::size_t recordSize;
    std::size_t expected;
  };
  for (const SizeCase& c : {SizeCase{CodeRecord::fileSize, 10}, {LookRecord::fileSize, 66},
                            {PrcRecord::fileSize, 79}, {PvtRecord::fileSize, 35},
                            {VarRecord::fileSize, 51}, {LclRecord::fileSize, 33},
                            {CmdRecord::fileSize, 25}, {PrmRecord::fileSize, 68},
                            {LoopRecord::fileSize, 57}, {ObjRecord::fileSize, 37}}) {
    // These are the declared sizes; the block below counts the bytes the writers really produce,
    // so a field added to only one of the two shows up.
    EXPECT_EQ(c.recordSize, c.expected);
  }
  // Every field written fills exactly the record size.
  std::uint8_t buffer[128];
  auto written = [&](const auto& record) {
    RecordWriter w(buffer);
    record.writeBytes(w);
    return w.written();
  };
  EXPECT_EQ(written(CodeRecord{}), 10u);
  EXPECT_EQ(written(LookRecord{}), 66u);
  EXPECT_EQ(written(PrcRecord{}), 79u);
  EXPECT_EQ(written(PvtRecord{}), 35u);
  EXPECT_EQ(written(VarRecord{}), 51u);
  EXPECT_EQ(written(LclRecord{}), 33u);
  EXPECT_EQ(written(CmdRecord{}), 25u);
  EXPECT_EQ(written(PrmRecord{}), 68u);
  EXPECT_EQ(written(LoopRecord{}), 57u);
  EXPECT_EQ(written(ObjRecord{}), 37u);
  std::filesystem::remove_all(dir);
}

TEST(RecordTableDeath, FatalEndings) {
  // This style runs the test program afresh for each death test instead of carrying on in a forked
  // copy.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        PrcTable t("PRC");
        t.first();
        t.next();  // empty table
      },
      testing::ExitedWithCode(213), "");
  // The walk already stood at the last record, A, when B was added, so going on brings it to a
  // last record again, and that ends the program with code 8.
  EXPECT_EXIT(
      {
        PrcTable t("PRC");
        putRoutine(t, "A", 0);
        t.first();
        t.next();
        putRoutine(t, "B", 0);
        t.next();
        t.shift();
        t.next();  // arrives at the last record a second time
      },
      testing::ExitedWithCode(8), "");
  // The numbers 0 to 16380 are all different names, so no put overwrites another; the table must
  // refuse by the 16381st record at the latest.
  EXPECT_EXIT(
      {
        LclTable t("LCL");
        for (int i = 0; i < 16381; ++i) t.putByName(std::to_string(i));
      },
      testing::ExitedWithCode(214), "");
}

TEST(Calendar, JulianDayNumbers) {
  struct Case {
    int month, day, year, julian;
  };
  // Each date is converted both ways. February 29, 2000 is 31 + 28 = 59 days after January 1, and
  // March 1 follows it by one; the last date falls on the largest 32-bit day number.
  for (const Case& c : {Case{1, 1, 2000, 2451545}, {10, 15, 1582, 2299161}, {2, 29, 2000, 2451604},
                        {3, 1, 2000, 2451605}, {1, 1, 1, 1721426}, {1, 1, 2000000, 732206060},
                        {6, 3, 5874898, 2147483647}}) {
    EXPECT_EQ(gregToJul(c.month, c.day, c.year), c.julian);
    std::int32_t m = 0, d = 0, y = 0;
    julToGreg(c.julian, m, d, y);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(y, c.year);
  }
  // A month past 12 carries over into the next year.
  EXPECT_EQ(gregToJul(13, 1, 1999), gregToJul(1, 1, 2000));
  // A day number beyond 32 bits keeps its low 32 bits: 2193176060 - 2^32.
  EXPECT_EQ(gregToJul(1, 1, 6000000), -2101791236);
  // Extreme inputs wrap instead of overflowing.
  std::int32_t m = 0, d = 0, y = 0;
  // The results are not compared; the two calls only have to return.
  julToGreg(2147483647, m, d, y);
  (void)gregToJul(2147483647, 2147483647, 2147483647);

  PrcTable t("PRC");
  std::int32_t day = 0;
  t.dateToDayNumber(1, 1, 2000, day);
  EXPECT_EQ(day, 2451545);
}

}  // namespace
}  // namespace kvn
