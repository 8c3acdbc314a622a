#pragma once
// The document scan: cuts a text into words, builds the candidate terms and writes them to a new result database.
//
// Invariants a maintainer must keep:
// - Positions are 1-based UTF-16 indexes into the text as given: characters a statement cannot carry (NUL, a
//   lone surrogate) are replaced one for one, never removed, so every stored position still points into the
//   caller's text.
// - Candidate ids are given in the order candidates are first met; terms rows are written at the end with their
//   final frequency, positions and forms rows while the walk goes on, and the three indexes are made after the
//   rows (before the commit). A term's positions are in text order.
// - A candidate is a run of 1..ScanMaxSize words inside one run (no run break between them) that neither starts
//   with a word that may not start one nor ends with a word that may not end one; its forms are the stems of
//   its content words, in order.
// - Everything is committed before ScanDocument returns, and only then are nested candidates marked: the caller
//   may read the file at once. The gathered rows point into the text and into the stem table, which must
//   outlive the writer (declaration order in ScanDocument).
// - The statement-per-occurrence path (statementPerOccurrence) must give the same database, row for row.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/sqlite_binding.h"
#include "engine/sql_term.h"
#include "engine/stop_list.h"

namespace cullaro {

// One word of the scanned text; positions are 1-based UTF-16 indexes, end inclusive.
struct TScannerWord {
  int32_t start = 0;
  int32_t end = 0;
  bool StopStart = false;
  bool StopEnd = false;
};

// The phase of a scan.
inline constexpr std::u16string_view kScanPhase = u"Scanning document";

// What a scan reads. The engine object fills it from its fields.
struct TScanContext {
  std::u16string_view text;  // the text to scan; positions index exactly this text
  int32_t scanMinSize = 2;
  int32_t scanMaxSize = 7;
  const TStopList* stopList = nullptr;  // the loaded stop list; null means every word is absent
  int32_t language = 0;
  std::u16string ruleFolder;  // folder of the stop-list path, ending with '/'
  // Makes the name of the new result database (the engine's MakeDBName).
  std::function<std::u16string()> makeDBName;
  // The object's FirePhase and FireProgress (see TScanEvents); either may be empty.
  std::function<void(const std::u16string& description, int32_t max, int32_t step)> firePhase;
  std::function<void(int32_t meter)> fireProgress;
  // The SQLite library to load.
  std::string sqliteLibrary = common::kSqliteLibrary;
  // Write every occurrence through its own statements (AddOccurrence / AddTerm) instead of gathering the rows in
  // memory and writing them at the end. Both give the same file; this form is much slower.
  bool statementPerOccurrence = false;
};

// What a scan leaves. ScanDocument fills it as it goes, so after a failure it holds what was made until then
// (the database name, the database when it was created, no words when the stemmer failed).
struct TScanResult {
  std::vector<TScannerWord> words;
  std::unique_ptr<TSQLTerm> database;
  std::u16string dbName;
};

// Scans ctx.text into result (replacing its contents). A U+0000 in the text is read as a blank and a lone surrogate
// (one that is not half of a pair) as U+FFFD, so that neither reaches a statement (one for one: positions do not
// move). Throws std::runtime_error with the message of the failing
// step: the result database cannot be created, its tables cannot be created ("Cannot create tables in <name>: ..."),
// the stemmer cannot be created, or the final commit fails ("Cannot commit <name>: ...").
void ScanDocument(const TScanContext& ctx, TScanResult& result);

// True for the word separators of the scan.
bool IsWordSeparator(char16_t c);

// The event state of an engine object: the connected sink, the progress maximum and step.
class TScanEvents {
 public:
  class ISink {
   public:
    virtual ~ISink() = default;
    virtual void PhaseEvent(const std::u16string& description) = 0;
    virtual void ProgressEvent(int32_t meter, int32_t max) = 0;
  };

  void SetSink(ISink* sink) { sink_ = sink; }
  ISink* Sink() const { return sink_; }

  // With a sink: sends PhaseEvent and takes max and step as the progress maximum and step. Without: nothing.
  void FirePhase(const std::u16string& description, int32_t max, int32_t step);
  // With a sink: sends ProgressEvent(meter, max) when meter equals the maximum or is a multiple of the step
  // (a step of 0 or less sends every meter).
  void FireProgress(int32_t meter);

  int32_t ProgressMax() const { return max_; }
  int32_t ProgressStep() const { return step_; }

  // Points the context's two callbacks at this object.
  void Attach(TScanContext& ctx);

 private:
  ISink* sink_ = nullptr;
  int32_t max_ = 0;
  int32_t step_ = 0;
};

}  // namespace cullaro
