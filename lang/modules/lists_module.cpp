// The lists module: numbered lists (from 1) of numbers or of texts, held
// by a POINTER handle. Setting past the end grows a list; a handle that
// names no list of the right kind, or an item number out of range, is
// run-time error 213, growing past the most items a list holds 214.
#include <algorithm>
#include <string>

#include "lang/modules/module_arguments.h"
#include "lang/modules/module_tables.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

using namespace module_call;

// Finds the list whose handle is in slot 0, the first argument of the functions that work on an
// existing list. A handle missing from the map, such as 0, a freed list's or one issued by getmem,
// is error 213. The code relies on runtimeError not returning, since the next line dereferences
// the iterator. The reference stays valid until the list is erased.
ModuleList& listArgument(LibraryContext& context) {
  auto& lists = context.library.modules.lists;
  const auto found = lists.find(pointerArgument(context, 0));
  if (found == lists.end()) runtimeError(runtime_codes::collectionIndex);
  return found->second;
}

// Holds the caller to one kind, since a list fills only the vector its flag selects. Asking for
// numbers from a text list is therefore error 213 rather than a read of the empty vector.
ModuleList& listOfKind(LibraryContext& context, bool texts) {
  ModuleList& list = listArgument(context);
  if (list.holdsTexts != texts) runtimeError(runtime_codes::collectionIndex);
  return list;
}

// The index (from 0) of the item numbered by argument 2, which must lie in
// 1..size + extra.
std::size_t itemIndex(const LibraryContext& context, std::size_t size, std::size_t extra) {
  const std::int32_t number = longintArgument(context, 1);
  // Zero needs the test of its own: it would pass the size comparison and become index -1. With 3
  // items and extra 0 the numbers 1 to 3 pass; with extra 1 so does 4, giving index 3, the end of
  // the vector.
  if (number < 1 || static_cast<std::size_t>(number) > size + extra) runtimeError(runtime_codes::collectionIndex);
  return static_cast<std::size_t>(number - 1);
}

// The index of the item numbered by argument 2 for setting: the list
// grows to hold it.
template <class Item>
std::size_t settingIndex(const LibraryContext& context, std::vector<Item>& items) {
  const std::int32_t number = longintArgument(context, 1);
  if (number < 1) runtimeError(runtime_codes::collectionIndex);
  // Checked before the resize, so a number past the limit leaves the list as it was.
  if (static_cast<std::size_t>(number) > limits::listItems) runtimeError(runtime_codes::collectionOverflow);
  // The gap is filled with zeros or empty texts: setting item 5 of a list of 2 makes 5 items, with
  // 3 and 4 blank, and returns index 4. A smaller number never shrinks the list.
  if (static_cast<std::size_t>(number) > items.size()) items.resize(static_cast<std::size_t>(number));
  return static_cast<std::size_t>(number - 1);
}

// Puts the item before the one now at that number and moves the rest up by one; the number size +
// 1 appends, so an empty list accepts only 1. The position is checked before the limit, so on a
// full list a number beyond size + 1 gives 213 and a valid one 214.
template <class Item>
void insertItem(const LibraryContext& context, std::vector<Item>& items, Item item) {
  const std::size_t at = itemIndex(context, items.size(), 1);
  if (items.size() >= limits::listItems) runtimeError(runtime_codes::collectionOverflow);
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

// List handles come from the same issuer as getmem's, so the two never share a live number.
// Indexing the map creates the empty list, and its kind stays fixed from here on.
void makeList(LibraryContext& context, bool texts) {
  const std::uint32_t handle = context.library.pointers.issue();
  context.library.modules.lists[handle].holdsTexts = texts;
  context.callArea.pointerResult = handle;
}

void numberList(LibraryContext& context) { makeList(context, false); }
void textList(LibraryContext& context) { makeList(context, true); }

void listSize(LibraryContext& context) {
  context.callArea.longResult = static_cast<std::int32_t>(listArgument(context).size());
}

void getNumber(LibraryContext& context) {
  // The kind and handle are checked before the item number is looked at.
  const ModuleList& list = listOfKind(context, false);
  context.callArea.realResult = list.numbers[itemIndex(context, list.numbers.size(), 0)];
}

void setNumber(LibraryContext& context) {
  ModuleList& list = listOfKind(context, false);
  // The subscript may grow the vector, but settingIndex finishes before the element is looked up,
  // so the resize cannot leave a stale reference.
  list.numbers[settingIndex(context, list.numbers)] = realArgument(context, 2);
}

void insertNumber(LibraryContext& context) {
  insertItem(context, listOfKind(context, false).numbers, realArgument(context, 2));
}

void getText(LibraryContext& context) {
  const ModuleList& list = listOfKind(context, true);
  // The result is a STRING, so an item longer than 255 characters arrives cut while the list keeps
  // it whole.
  giveString(context, list.texts[itemIndex(context, list.texts.size(), 0)]);
}

void getLongText(LibraryContext& context) {
  const ModuleList& list = listOfKind(context, true);
  // Hands over a copy of the whole text, so later changes to the list don't reach the result. An
  // empty item gives a present but empty PCHAR.
  givePchar(context, list.texts[itemIndex(context, list.texts.size(), 0)]);
}

void setText(LibraryContext& context) {
  ModuleList& list = listOfKind(context, true);
  // The argument is a view into the call area, so the list stores a copy of its own.
  list.texts[settingIndex(context, list.texts)] = std::string(stringArgument(context, 2));
}

void setLongText(LibraryContext& context) {
  ModuleList& list = listOfKind(context, true);
  // A PCHAR holding no string is stored as an empty text.
  list.texts[settingIndex(context, list.texts)] = std::string(pcharArgument(context, 2));
}

void insertText(LibraryContext& context) {
  insertItem(context, listOfKind(context, true).texts, std::string(stringArgument(context, 2)));
}

void insertLongText(LibraryContext& context) {
  insertItem(context, listOfKind(context, true).texts, std::string(pcharArgument(context, 2)));
}

// The number of the first item equal to the text, 0 when none is.
void findText(LibraryContext& context) {
  const ModuleList& list = listOfKind(context, true);
  // The match is exact, case included, and covers the whole item. A match at index 1 gives 2,
  // which leaves 0 free to mean not found.
  const auto found = std::find(list.texts.begin(), list.texts.end(), stringArgument(context, 1));
  context.callArea.longResult =
      found == list.texts.end() ? 0 : static_cast<std::int32_t>(found - list.texts.begin() + 1);
}

void deleteItem(LibraryContext& context) {
  ModuleList& list = listArgument(context);
  // An extra of 0 makes every number an error on an empty list. The items after the deleted one
  // move down, so their numbers drop by one.
  const auto at = static_cast<std::ptrdiff_t>(itemIndex(context, list.size(), 0));
  if (list.holdsTexts) {
    list.texts.erase(list.texts.begin() + at);
  } else {
    list.numbers.erase(list.numbers.begin() + at);
  }
}

// Numbers from the smallest; texts by their character codes.
void sortList(LibraryContext& context) {
  // Either kind is accepted: the vector the list doesn't use is empty, so sorting both needs no
  // test. In texts "Zebra" comes before "apple", because capitals have the lower codes.
  ModuleList& list = listArgument(context);
  std::stable_sort(list.numbers.begin(), list.numbers.end());
  std::stable_sort(list.texts.begin(), list.texts.end());
}

void freeList(LibraryContext& context) {
  const std::uint32_t handle = pointerArgument(context, 0);
  // Called only for its check: a handle that names no list stops here with 213, before release
  // could give up a getmem block's handle.
  listArgument(context);
  context.library.modules.lists.erase(handle);
  // The handle becomes free for reissue only after its list has left the map.
  context.library.pointers.release(handle);
}

using namespace parameter;

// The order of the parameter types is the order of the slots the callbacks read, and a script's
// declaration must match the types and result exactly, so changing a row breaks scripts that
// declare the old form. The names at the end serve only the declaration text.
constexpr ModuleFunction kFunctions[] = {
    {{"NUMBERLIST", ValueType::pointer, {}, numberList}, {}},
    {{"TEXTLIST", ValueType::pointer, {}, textList}, {}},
    {{"LISTSIZE", ValueType::longint, {pointer}, listSize}, {"list"}},
    {{"GETNUMBER", ValueType::real, {pointer, longint}, getNumber}, {"list", "i"}},
    {{"SETNUMBER", ValueType::none, {pointer, longint, real}, setNumber}, {"list", "i", "x"}},
    {{"INSERTNUMBER", ValueType::none, {pointer, longint, real}, insertNumber}, {"list", "i", "x"}},
    {{"GETTEXT", ValueType::string, {pointer, longint}, getText}, {"list", "i"}},
    {{"SETTEXT", ValueType::none, {pointer, longint, string}, setText}, {"list", "i", "s"}},
    {{"INSERTTEXT", ValueType::none, {pointer, longint, string}, insertText}, {"list", "i", "s"}},
    {{"GETLONGTEXT", ValueType::pchar, {pointer, longint}, getLongText}, {"list", "i"}},
    {{"SETLONGTEXT", ValueType::none, {pointer, longint, pchar}, setLongText}, {"list", "i", "p"}},
    {{"INSERTLONGTEXT", ValueType::none, {pointer, longint, pchar}, insertLongText}, {"list", "i", "p"}},
    {{"FINDTEXT", ValueType::longint, {pointer, string}, findText}, {"list", "s"}},
    {{"DELETEITEM", ValueType::none, {pointer, longint}, deleteItem}, {"list", "i"}},
    {{"SORTLIST", ValueType::none, {pointer}, sortList}, {"list"}},
    {{"FREELIST", ValueType::none, {pointer}, freeList}, {"list"}},
};

// The module refers to the table through a span, so the table must have static lifetime.
constexpr Module kLists{"lists", kFunctions};

}  // namespace

const Module& listsModule() { return kLists; }

}  // namespace kvn
