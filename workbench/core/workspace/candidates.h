#pragma once
// Candidate terms of one side (SemeUnit, in a TCandidateList) and the scored pairs of the selected source
// candidate (TransUnit, in TPairLists). Lists own their entries; rows of the list models refer to entries by
// index.
#include <QString>
#include <QStringList>
#include <vector>

namespace twinlex {

// One candidate term of one side.
struct SemeUnit {
  int Occurrences = 0;         // engine frequency, or its group's places after a merge; 0 marks a removed one
  double Score = 0.0;          // 0.0 from an extraction; kept through project files
  QStringList Forms;           // the stems of its content words, in the order read
  std::vector<int> Positions;  // one 1-based text position per occurrence
  std::vector<int> Units;      // aligned unit of each position; empty until the first pairing needs it
  bool Merged = false;         // gave its occurrences to a candidate with identical forms
  int TermState = 0;           // 0 not in the term base, 1 a current entry, 2 an imported entry

  // The forms as one text, each line ended by CR LF (the form compared by the merge and the variants rule).
  QString FormsText() const;
};

// The candidates of one side in reading order; lookups by term ignore letter case.
class TCandidateList {
 public:
  int Count() const { return static_cast<int>(terms_.size()); }
  bool IsEmpty() const { return terms_.empty(); }
  const QString& Term(int i) const { return terms_[static_cast<size_t>(i)]; }
  SemeUnit& Unit(int i) { return units_[static_cast<size_t>(i)]; }
  const SemeUnit& Unit(int i) const { return units_[static_cast<size_t>(i)]; }
  int Add(const QString& term, SemeUnit unit);
  // The first entry equal to term ignoring letter case, or -1.
  int IndexOf(const QString& term) const;
  void Clear();
  void Reserve(int n);

 private:
  std::vector<QString> terms_;
  std::vector<SemeUnit> units_;
};

// One scored pair of the selected source candidate with one target candidate.
struct TransUnit {
  double Score = 0.0;         // 0..1, lowered by 0.01 when exactly one side is a merged candidate
  int TargetOccurrences = 0;  // Occurrences of the target candidate
  int TargetState = 0;        // TermState of the target candidate; 1 once the pair is accepted
};

// The pairs of the selected source candidate, held twice: entry k of the source-keyed and of the target-keyed
// list carries the same TransUnit (index k into Units()).
class TPairLists {
 public:
  int Count() const { return static_cast<int>(units_.size()); }
  const QString& SourceTerm(int k) const { return bySource_[static_cast<size_t>(k)]; }
  const QString& TargetTerm(int k) const { return byTarget_[static_cast<size_t>(k)]; }
  TransUnit& Unit(int k) { return units_[static_cast<size_t>(k)]; }
  const TransUnit& Unit(int k) const { return units_[static_cast<size_t>(k)]; }
  // The first pair whose target term equals term ignoring letter case, or -1.
  int IndexOfTarget(const QString& term) const;
  int Add(const QString& sourceTerm, const QString& targetTerm, TransUnit unit);
  void Clear();

 private:
  std::vector<QString> bySource_, byTarget_;
  std::vector<TransUnit> units_;
};

}  // namespace twinlex
