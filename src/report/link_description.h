// What the hypertext view says about the link under the pointer: the kind and name of a
// procedure, or the declaration of a variable or constant, and the file it lives in when
// that is another one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/query/hypertext_segments.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

struct LinkDescription {
  std::string description;  // "Private Function Name", "Global Const NAME = 1", ...
  std::string file;         // "File: NAME.BAS", or empty
};

// The texts for a link of the hypertext of a procedure of file currentFile; empty texts
// for a marked word or a target that names nothing.
LinkDescription DescribeLink(const Analysis& analysis, const query::LinkSegment& segment,
                             int32_t currentFile);

}  // namespace vexilo::report
