#pragma once

namespace quayline {

// The end of the dock row at which an edge piece sits: a piece at the leading end moves back by the leading
// growth of the magnified icons, one at the trailing end forward by the trailing growth.
enum class NudgeEdge { leading, trailing };

} // namespace quayline
