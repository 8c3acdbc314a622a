#pragma once
// Positions between a canonical text (line breaks as CR LF, as the engine, the segments and the project file
// count them) and the text a view shows (one '\n' per line break). A view never gives positions back by
// itself: every position crossing between the two goes through this map.
#include <QString>
#include <utility>
#include <vector>

namespace twinlex {

class TCrLfMap {
 public:
  TCrLfMap() = default;
  explicit TCrLfMap(const QString& canonical);

  // The text for the view: every CR LF becomes '\n' (a lone CR or LF also ends a line).
  const QString& ViewText() const { return view_; }
  // Hands the view text over (the map keeps only its positions): a large text is then not copied again.
  QString TakeViewText() { return std::move(view_); }
  // Index (from 0) in the view text of a canonical index; an index inside a CR LF maps to its line break.
  int ToView(int canonicalIndex) const;
  // Index in the canonical text of a view index.
  int ToCanonical(int viewIndex) const;
  int CanonicalLength() const { return canonicalLength_; }

 private:
  QString view_;
  // Canonical index of every CR LF pair (of its CR), in text order.
  std::vector<int> pairs_;
  int canonicalLength_ = 0;
};

}  // namespace twinlex
