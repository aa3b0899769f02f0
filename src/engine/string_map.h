// A hash map keyed by text that is searched with string views, so a look-up per word never
// allocates.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vexilo {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};

template <typename Value>
using StringMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace vexilo
