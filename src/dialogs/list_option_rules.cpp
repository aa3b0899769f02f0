// The dead-code pair rule of the List Procedures options.
#include "dialogs/list_option_rules.h"

namespace vexilo::dialogs {

DeadCodeSelection AfterDeadCodeClick(DeadCodeSelection selection, DeadCodeOption clicked) {
  if (!selection.used && !selection.unused) {
    if (clicked == DeadCodeOption::Used) {
      selection.unused = true;
    } else {
      selection.used = true;
    }
  }
  return selection;
}

}  // namespace vexilo::dialogs
