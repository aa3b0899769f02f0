// The changes report as one JSON object for scripts. Its shape is fixed (keys in this
// order, every key always present, lists in report order):
//   project                          the project file's name
//   filesAdded, filesRemoved, filesChanged
//                                    file names without directory
//   proceduresAdded, proceduresRemoved, proceduresBecameDead, proceduresBecameAlive
//                                    {"name", "file"}; a DLL procedure's file is its declaring
//                                    file and library, "FORM.FRM (USER)"
//   variablesBecameDead, variablesBecameAlive
//                                    {"name", "file", "kind": "variable" or "constant"}
//   complexityUp, complexityDown     {"name", "file", "saved", "now"}
//   problemsNew, problemsGone        {"section", "text", "where"} as the problem report
//                                    writes the line ("where" empty for one column)
#pragma once

#include <nlohmann/json.hpp>

#include "report/changes_report.h"

namespace vexilo::report {

nlohmann::ordered_json ChangesJson(const ProjectChanges& changes);

}  // namespace vexilo::report
