// How the module functions read their arguments and give their results:
// small helpers over the call area (tables/call_area.h has the layouts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lang/library_context.h"
#include "platform/limits.h"
#include "tables/call_area.h"

namespace kvn::module_call {

inline std::string_view stringArgument(const LibraryContext& context, int slot) {
  return context.callArea.arguments[slot].stringText();
}

// A PCHAR argument's text (empty for a PCHAR holding no string).
inline std::string_view pcharArgument(const LibraryContext& context, int slot) {
  const PcharStorage& p = context.callArea.arguments[slot].pchar();
  return p.present ? std::string_view(p.text) : std::string_view();
}

inline std::int32_t longintArgument(const LibraryContext& context, int slot) {
  return context.callArea.arguments[slot].longint();
}

inline double realArgument(const LibraryContext& context, int slot) { return context.callArea.arguments[slot].real(); }

inline std::uint32_t pointerArgument(const LibraryContext& context, int slot) {
  return context.callArea.arguments[slot].pointer();
}

// A STRING result, cut to 255 characters as every STRING is.
inline void giveString(LibraryContext& context, std::string_view text) {
  context.callArea.stringResult.assign(text.substr(0, limits::stringLength));
}

inline void givePchar(LibraryContext& context, std::string text) {
  context.callArea.pcharResult.text = std::move(text);
  context.callArea.pcharResult.present = true;
}

}  // namespace kvn::module_call
