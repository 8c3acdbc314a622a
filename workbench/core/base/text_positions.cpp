// TCrLfMap: carries positions between a canonical text (CR LF line breaks) and the text a view shows ('\n').
#include "workbench/core/base/text_positions.h"

#include <algorithm>

namespace twinlex {

TCrLfMap::TCrLfMap(const QString& canonical) : canonicalLength_(static_cast<int>(canonical.size())) {
  // Copied once, then compacted in place.
  view_ = QString(canonical.constData(), canonical.size());
  QChar* out = view_.data();
  const QChar* in = canonical.constData();
  const qsizetype n = canonical.size();
  qsizetype kept = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = in[i];
    if (c == u'\r') {
      if (i + 1 < n && in[i + 1] == u'\n') {
        pairs_.push_back(static_cast<int>(i));
        ++i;
      }
      out[kept++] = u'\n';
    } else {
      out[kept++] = c;
    }
  }
  view_.truncate(kept);
}

int TCrLfMap::ToView(int canonicalIndex) const {
  // Each pair whose CR stands before the index takes one character out (an index on the LF of a pair thus
  // lands on the pair's line break).
  const auto before = std::lower_bound(pairs_.begin(), pairs_.end(), canonicalIndex) - pairs_.begin();
  return canonicalIndex - static_cast<int>(before);
}

int TCrLfMap::ToCanonical(int viewIndex) const {
  // The k-th pair sits at view index pairs_[k] - k; every pair before viewIndex adds one character back.
  int lo = 0, hi = static_cast<int>(pairs_.size());
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (pairs_[static_cast<size_t>(mid)] - mid < viewIndex)
      lo = mid + 1;
    else
      hi = mid;
  }
  return viewIndex + lo;
}

}  // namespace twinlex
