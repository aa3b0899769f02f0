// The statement tokenizer of local declarations and parameter lists.
#pragma once

#include <string_view>

namespace vexilo {

// The next token of text, which moves past it: a word, a string literal with its quotes, or
// one of "=", "(", ")", ",". Empty at the end of the text or at a comment. A type suffix
// ends a word and is skipped, so "a$, b$" yields "a", ",", "b".
std::string_view NextToken(std::string_view* text);

}  // namespace vexilo
