// Rules of the list option dialogs kept apart from their widgets: the dead-code pair of the
// List Procedures options that never leaves both cleared, and the options a run holds fixed.
#pragma once

#include <optional>

namespace vexilo::dialogs {

// "List used procedures" and "List unused procedures".
struct DeadCodeSelection {
  bool used = true;
  bool unused = true;

  bool operator==(const DeadCodeSelection&) const = default;
};

enum class DeadCodeOption { Used, Unused };

// The pair after the user clicked `clicked` (whose new value is already in `selection`): when
// neither is ticked the other one is ticked again, so the list shows live or dead code or both.
DeadCodeSelection AfterDeadCodeClick(DeadCodeSelection selection, DeadCodeOption clicked);

// The List Procedures options that need phase 2 and are held during a run.
struct ProcedureRunValues {
  bool used = true;
  bool unused = true;
  bool callingProcs = true;
  bool calledProcs = true;

  bool operator==(const ProcedureRunValues&) const = default;
};

// What a run shows while it cannot yet tell live from dead code or callers from callees.
inline constexpr ProcedureRunValues kProcedureValuesDuringRun{true, true, false, false};
inline constexpr bool kFileDetailsDuringRun = false;

// The user's values of options a run overrides. A run stopped by the user keeps the hold, and
// a later run does not save the overridden values over the user's, so the values the user
// chose come back when a run finally completes.
template <typename Values>
class RunHold {
 public:
  void Start(const Values& current) {
    if (!saved_) saved_ = current;
  }

  // The saved values once a run completes (the hold ends); nothing after a stopped run or
  // without a hold.
  std::optional<Values> Finish(bool completed) {
    if (!completed) return std::nullopt;
    std::optional<Values> saved = saved_;
    saved_.reset();
    return saved;
  }

  bool held() const { return saved_.has_value(); }

 private:
  std::optional<Values> saved_;
};

}  // namespace vexilo::dialogs
