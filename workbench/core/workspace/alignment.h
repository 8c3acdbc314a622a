#pragma once
// The segment tables and the aligned units of a document pair. A segment is one line of a document text; a unit
// pairs a run of source segments with a run of target segments. Positions count UTF-16 code units from 1, a line
// break counting as two (CR LF), in the canonical text of the side.
#include <cstdint>
#include <vector>

namespace twinlex {

// The two sides of a document pair.
enum class TSide { Source, Target };

struct TSegment {
  int StartPos = 0;   // first character of the line
  int EndPos = 0;     // StartPos + Length + 1: the LF of the line's break; the next line starts at EndPos + 1
  int Length = 0;     // characters of the line, break excluded
  int LineCount = 1;  // 1 in every segment we build; kept through project files
  uint8_t Flag = 0;   // always 0
};

struct TAlignedUnit {
  int FirstSource = 0;  // index of the unit's first segment in the source table
  int FirstTarget = 0;
  int ExtraSource = 0;  // further source segments after FirstSource
  int ExtraTarget = 0;
  double UnitScore = 1.0;
};

using TSegmentTable = std::vector<TSegment>;
using TUnitTable = std::vector<TAlignedUnit>;

}  // namespace twinlex
