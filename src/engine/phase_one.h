// Phase 1 of an analysis run over the files the project file listed, followed by the
// completion step: library procedures appended, the procedure list filled, public
// procedures sorted, AnalysisPhase 1.
#pragma once

namespace vexilo {

class Analysis;

// False when the user stopped the run; the tables keep what was filled.
bool RunPhaseOne(Analysis& analysis);

// The procedure list rows: the file name on the first procedure of each file.
void FillProcList(Analysis& analysis);

}  // namespace vexilo
