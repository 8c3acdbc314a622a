// The candidate lists (TCandidateList) and pair lists (TPairLists): adding, finding and clearing entries.
#include "workbench/core/workspace/candidates.h"

#include "common/text.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex {

namespace {
bool SameNoCase(const QString& a, const QString& b) {
  // The length test runs first, so only equal-length strings reach the case-insensitive
  // comparison.
  return a.size() == b.size() && common::CompareNoCase(ToU16(a), ToU16(b)) == 0;
}
}  // namespace

QString SemeUnit::FormsText() const {
  // Each form, the last included, is followed by CR LF. {"a","b"} gives "a\r\nb\r\n"; no forms
  // give an empty text.
  QString text;
  for (const QString& form : Forms) {
    text += form;
    text += QStringLiteral("\r\n");
  }
  return text;
}

int TCandidateList::Add(const QString& term, SemeUnit unit) {
  // terms_ and units_ grow together, so one index names both. Duplicates are not checked; the new
  // index is returned.
  terms_.push_back(term);
  units_.push_back(std::move(unit));
  return Count() - 1;
}

int TCandidateList::IndexOf(const QString& term) const {
  // A linear scan that answers the earliest match.
  for (size_t i = 0; i < terms_.size(); ++i)
    if (SameNoCase(terms_[i], term)) return static_cast<int>(i);
  return -1;
}

void TCandidateList::Clear() {
  terms_.clear();
  units_.clear();
}

void TCandidateList::Reserve(int n) {
  terms_.reserve(static_cast<size_t>(n));
  units_.reserve(static_cast<size_t>(n));
}

int TPairLists::IndexOfTarget(const QString& term) const {
  for (size_t k = 0; k < byTarget_.size(); ++k)
    if (SameNoCase(byTarget_[k], term)) return static_cast<int>(k);
  return -1;
}

int TPairLists::Add(const QString& sourceTerm, const QString& targetTerm, TransUnit unit) {
  // All three lists are appended together so that index k names the same pair in each.
  bySource_.push_back(sourceTerm);
  byTarget_.push_back(targetTerm);
  units_.push_back(unit);
  return Count() - 1;
}

void TPairLists::Clear() {
  bySource_.clear();
  byTarget_.clear();
  units_.clear();
}

}  // namespace twinlex
