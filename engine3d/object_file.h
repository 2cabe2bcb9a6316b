// 3D object files: the simple-object block shared by qel (which writes
// ".3d2", ".3d3" and ".3ds" files) and kavrin (which reads ".3d2" files).
//
// A file is a plain sequence of numbers of one size, no header: 6-byte
// reals in a ".3d2" file, 8-byte little-endian IEEE doubles in a ".3d3"
// file; a ".3ds" file uses the encoding of the run. A simple-object block
// is: point count n, n points (x, y, z), line count m, m lines (FromP, ToP).
// Counts and point numbers are stored as integral numbers. A complex-object
// file is a child count followed by one simple-object block per child.
#pragma once

#include <cstdio>
#include <vector>

#include "engine3d/hdr3d.h"

namespace kvn {

// ".3d2" files are a fileOfReal (6-byte reals), ".3d3" files a
// fileOfDouble (8-byte IEEE doubles, little-endian).
enum class NumberEncoding { real6, double8 };

// One simple object: points[0] is point number 1.
struct SimpleBlock {
  std::vector<point3d> points;
  std::vector<Line3d> lines;
};

// Result codes of readSimpleBlock (the I/O numbering of the system).
inline constexpr int kObjectFileOk = 0;
inline constexpr int kObjectFileReadPastEnd = 100;  // premature end of file
inline constexpr int kObjectFileInvalid = 106;      // a block that breaks its invariants

// Largest point and line counts a block may hold.
inline constexpr int kMaxBlockPoints = 255;
inline constexpr int kMaxBlockLines = 255;
// Largest child count of a complex-object file.
inline constexpr int kMaxChildBlocks = 255;
// Largest point count of the one object a complex-object file is read as:
// its line ends are 16-bit numbers.
inline constexpr int kMaxGroupPoints = 32767;

// Size in bytes of one number of the encoding (6 or 8).
int numberSize(NumberEncoding enc);

// Extension of a simple-object file of the encoding: ".3d2" or ".3d3".
const char* simpleObjectExtension(NumberEncoding enc);
// Extension of a complex-object file, the same in both encodings.
inline constexpr const char* kComplexObjectExtension = ".3ds";

// Appends one number. A value beyond the 6-byte real's range is written as
// the largest magnitude of its sign (real6 encoding). Returns false on a
// write failure.
bool writeNumber(std::FILE* f, NumberEncoding enc, double value);

// A point moved by an offset: each sum computed in extended precision and
// rounded to the nearest 6-byte real (halves away from zero). False when a
// sum is beyond the 6-byte range; `out` then holds the largest magnitude
// of its sign there.
bool offsetPoint(const point3d& p, const point3d& offset, point3d& out);

// True when every point of the block moved by the offset stays within the
// 6-byte range.
bool blockFitsOffset(const SimpleBlock& block, const point3d& offset);

// Appends one simple-object block: point count, points (each moved by the
// offset as offsetPoint does, in both encodings),
// line count, lines (FromP, ToP) in vector order. Returns false on a write
// failure.
bool writeSimpleBlock(std::FILE* f, NumberEncoding enc, const SimpleBlock& block,
                      point3d offset = {});

// Reads one number. Returns kObjectFileOk, or kObjectFileReadPastEnd when
// the file ends before the number is complete.
int readNumber(std::FILE* f, NumberEncoding enc, double& value);

// Reads one simple-object block and validates it. Counts and point numbers
// are truncated toward zero. A valid block has 1..255 points, 0..255 lines
// and every line end within 1..points, checked on the number as read
// before it is cut to 16 bits. Data after the block is left unread (the
// next child of a complex-object file).
// Returns kObjectFileOk, kObjectFileReadPastEnd (the file ended inside the
// block) or kObjectFileInvalid (a block breaking these rules, also a count
// or point number that is not a finite number). On failure `out` is empty.
int readSimpleBlock(std::FILE* f, NumberEncoding enc, SimpleBlock& out);

// Reads a simple-object file: one valid block that ends exactly at the end
// of the file. Anything after the block makes it kObjectFileInvalid, which
// refuses a complex-object file and a file in another encoding. Results as
// readSimpleBlock.
int readSimpleObjectFile(std::FILE* f, NumberEncoding enc, SimpleBlock& out);

// Reads a complex-object file as one block: a child count of 1..255,
// then that many valid blocks (as readSimpleBlock checks them), the file
// ending right after the last. The children's points follow each other
// in file order (qel wrote them at their offsets); each child's lines
// are renumbered to its own points. More than kMaxGroupPoints points in
// all, or anything after the last block, is kObjectFileInvalid. Results
// as readSimpleBlock; on failure `out` is empty.
int readComplexObjectFile(std::FILE* f, NumberEncoding enc, SimpleBlock& out);

}  // namespace kvn
