// The companion library's scanner: finds identifiers in a line of Basic text, skipping
// string literals, numbers and comments. Every reader of a source uses it, so all see the
// same words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexilo {

// True when text, after its leading blanks and tabs, begins with prefix, ASCII case
// ignored; a blank in the prefix also matches a tab.
bool StartsWithIgnoreCase(std::string_view prefix, std::string_view text);

// Finds the next identifier: start = 0-based offset of its first character, end = offset
// just after its last; start = -1 when none is left.
void FindNextIdentifier(std::string_view text, int32_t* start, int32_t* end);

// The next identifier of text; text becomes everything after it (both empty when none).
std::string NextIdent(std::string& text);
// The same on a view that is advanced past the identifier; no allocation.
std::string_view NextIdentView(std::string_view* text);
// The same, the identifier also lower-cased (ASCII letters only) into lowered, whose room
// is kept from call to call: phase 2 finds and folds each word in one call. Returns the
// lower-cased word, valid until lowered changes; empty when none is left.
std::string_view NextIdentFolded(std::string_view* text, std::string* lowered);
// The n-th identifier of text (empty when there are fewer).
std::string NthIdent(std::string_view text, int n);

}  // namespace vexilo
