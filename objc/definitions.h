// The object definitions of a source and the symbol tables that hold them.
//
// Each list is held in source order; its list order, the order the
// generator and the echo follow, is the reverse: the newest element first
// (every new definition, point, line and child goes to the front).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvn::qel {

// Object and child names: read in capitals, cut to 8 characters.
std::string cutName(std::string_view name);

struct point3dParm {
  std::uint16_t num = 0;  // the point number given in the source
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct line3dParm {
  double num = 0.0;  // the line's ordinal within its object, 1 for the first
  std::uint16_t fromP = 0;
  std::uint16_t toP = 0;
};

struct simpleObjectParm {
  std::string name;
  std::vector<point3dParm> pointList;
  std::vector<line3dParm> lineList;
  int pointCnt = 0;
  int lineCnt = 0;
  bool gen = true;  // write a file for this object
};

struct childParm {
  std::string childName;
  double Xofs = 0.0;
  double YOfs = 0.0;
  double Zofs = 0.0;
};

struct complexObjectParm {
  std::string name;
  int childCnt = 0;
  std::vector<childParm> childList;
  bool gen = true;
};

// A list in list order: newest first. (A plain pair of reverse iterators:
// every compiler the project builds with takes it.)
template <typename T>
struct ListOrder {
  const std::vector<T>& list;
  auto begin() const { return list.rbegin(); }
  auto end() const { return list.rend(); }
};

template <typename T>
ListOrder<T> inListOrder(const std::vector<T>& list) {
  return {list};
}

class SymbolTables {
 public:
  // Puts a new, empty definition at the front of its list.
  simpleObjectParm& newSimpleObject(std::string name);
  complexObjectParm& newComplexObject(std::string name);

  // The first definition of that name in list order (the last one in the
  // source), or null.
  const simpleObjectParm* findSimpleObject(const std::string& n) const;

  std::vector<simpleObjectParm> simpleObjectsList;
  std::vector<complexObjectParm> complexObjectList;

 private:
  std::unordered_map<std::string, std::size_t> lastSimpleByName_;
};

}  // namespace kvn::qel
