#pragma once
// Small builders for the Extract tests: segment tables from texts, units, and candidates placed in units.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "workbench/core/extraction/extraction.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex::testing {

// The segments of a canonical text (lines ended by CR LF): line k starts where the previous line's LF ended.
inline TSegmentTable SegmentsOf(const QString& text) {
  TSegmentTable segments;
  int start = 1;
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (const QString& line : lines) {
    TSegment s;
    s.StartPos = start;
    s.Length = static_cast<int>(line.size());
    s.EndPos = start + s.Length + 1;
    segments.push_back(s);
    start = s.EndPos + 1;
  }
  return segments;
}

// n units pairing segment k of both sides.
inline TUnitTable OneToOneUnits(int n) {
  TUnitTable units;
  for (int k = 0; k < n; ++k) units.push_back(TAlignedUnit{k, k, 0, 0, 1.0});
  return units;
}

// n segments of 9 characters on each side, one unit each: unit u covers positions 10u+1 to 10u+10.
inline void GridAlignment(TWorkspace& ws, int n) {
  TSegmentTable segments;
  for (int k = 0; k < n; ++k) segments.push_back(TSegment{10 * k + 1, 10 * k + 10, 8, 1, 0});
  ws.alignment.SetAlignment(segments, segments, OneToOneUnits(n));
}

// A position inside unit u of GridAlignment.
inline int InUnit(int u) { return 10 * u + 3; }

inline SemeUnit Candidate(const std::vector<int>& units, int forms, bool merged = false, int state = 0) {
  SemeUnit c;
  c.Occurrences = static_cast<int>(units.size());
  for (int u : units) c.Positions.push_back(InUnit(u));
  for (int f = 0; f < forms; ++f) c.Forms.append(QStringLiteral("form%1").arg(f));
  c.Merged = merged;
  c.TermState = state;
  return c;
}

// A window that does nothing but keep the source rows it is shown and the largest progress maximum.
struct TQuietUi : IExtractionUi {
  void ExtractionStarting() override {}
  bool AlignDocuments() override { return true; }
  void ShowScanWait(TSide, bool) override {}
  void ScanProgress(TSide, int, int max) override { maxSeen = std::max(maxSeen, max); }
  void AppendToDocLabel(TSide, const QString&) override {}
  void ClearCandidateViews() override {}
  void ShowSourceRows(std::vector<int> r) override { rows = std::move(r); }
  void ShowExtractionPage() override {}
  void ExtractionFinished() override {}
  void ExtractionFailed() override {}
  std::vector<int> rows;
  int maxSeen = 0;
};

}  // namespace twinlex::testing
