// The rules the problem findings are exported under: a stable id per section of the problem
// report, with the texts an editor or a code-scanning page shows for it.
#pragma once

#include <span>

#include "exports/problem_findings.h"

namespace vexilo::exports {

struct ProblemRuleText {
  ProblemRule rule;
  const char* id;     // "VB3001"...
  const char* name;   // one word, upper camel case
  const char* title;  // the short description
  const char* full;   // the full description
  const char* help;   // what to do about it
  const char* level;  // "warning" or "note"
};

// In the report's order; entry k is rule k.
std::span<const ProblemRuleText> ProblemRules();
const ProblemRuleText& RuleText(ProblemRule rule);

}  // namespace vexilo::exports
