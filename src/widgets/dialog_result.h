// How a dialog that asks for confirmation ended.
#pragma once

namespace vexilo::widgets {

// Ok: confirmed with OK (or its equivalent). Cancel: Cancel, Esc or the close box.
enum class DialogResult { Ok, Cancel };

}  // namespace vexilo::widgets
