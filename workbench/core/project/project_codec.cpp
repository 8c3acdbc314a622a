// The project file's codec: the bytes of a project file written from a workspace (EncodeProject) and read back
// into a TProjectData (DecodeProject), line by line and value by value, with the checks of its structure. What
// a loaded file does to the working state is the session's part (project_file.cpp).
#include "workbench/core/project/project_codec.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <unordered_set>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/project/project_lines.h"
#include "workbench/core/project/tagged_block.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

namespace {

// Turns a workspace into the bytes of a project file and parses those bytes back into a
// TProjectData. Writing goes through TProjectText, which gathers UTF-16LE code units with CR LF
// line ends. EncodeProject writes the mark, the two document lines, the tagged term-record block,
// the unit table, the two candidate tables and the two segment tables, in that order.
// DecodeProject reads them back in the same order, with each table announced by a count line, and
// throws format errors that carry the line number. Unit indexes are checked against the segment
// counts only once every table has been read, and CheckAgainstTexts checks offsets later, once the
// text lengths are known.
const QString kCoSource = QStringLiteral("CoSource=");

// ---- writing ----

// The bytes of the file being written: UTF-16LE code units, each line followed by CR LF.
class TProjectText {
 public:
  // Takes a count of code units; each unit becomes two bytes.
  void Reserve(size_t units) { bytes_.reserve(2 * units); }
  // FF FE is the byte-order mark that DecodeProject requires; EncodeProject writes it once, before
  // the first line.
  void Mark() { bytes_ += "\xFF\xFE"; }
  // Low byte first (little endian): 'A' (U+0041) gives the bytes 0x41 0x00.
  void Append(char16_t u) {
    bytes_ += static_cast<char>(u & 0xFF);
    bytes_ += static_cast<char>(u >> 8);
  }
  void Append(std::u16string_view text) {
    for (char16_t u : text) Append(u);
  }
  void Append(const QString& text) {
    // The size is in UTF-16 code units, so a surrogate pair goes out as two units, unchanged.
    Append(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
  }
  // Plain byte concatenation; the block buffer is built without Mark, so appending it adds no
  // second mark.
  void Append(const TProjectText& other) { bytes_ += other.bytes_; }
  // The digits are formed in scratch_, which is reused from value to value, and then widened into
  // bytes.
  void Int(int64_t v) {
    scratch_.clear();
    AppendProjectInt(scratch_, v);
    Append(scratch_);
  }
  void Number(double v) {
    scratch_.clear();
    AppendProjectNumber(scratch_, v);
    Append(scratch_);
  }
  void EndLine() { Append(u"\r\n"); }
  void Line(const QString& text) {
    Append(text);
    EndLine();
  }
  // Writes a "KEY=n" line; ReadCount finds the key and parses what follows it.
  void CountLine(std::u16string_view key, int64_t n) {
    Append(key);
    Int(n);
    EndLine();
  }
  size_t Size() const { return bytes_.size(); }
  // Moves the buffer out, so it is called once, at the end.
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
  std::u16string scratch_;
};

// Roughly the code units the tables will take, so that the buffer is allocated once.
size_t EstimatedUnits(const TWorkspace& ws) {
  // The 4096 units of slack cover the key lines and the short document lines.
  size_t n = 4096;
  for (const QStringList* list : {&ws.documents.FSourceDocs, &ws.documents.FTargetDocs, &ws.documents.FSourceTexts,
                                  &ws.documents.FTargetTexts, &ws.documents.FBitexts, &ws.documents.FMemories})
    for (const QString& s : *list) n += 2 * static_cast<size_t>(s.size()) + 2;
  for (const TCandidateList* list : {&ws.candidates.FSourceCandidates, &ws.candidates.FTargetCandidates})
    for (int i = 0; i < list->Count(); ++i) {
      const SemeUnit& u = list->Unit(i);
      // The term plus 16 units for the quotes, score and counts, and 8 per position.
      n += static_cast<size_t>(list->Term(i).size()) + 16 + 8 * u.Positions.size();
      for (const QString& f : u.Forms) n += static_cast<size_t>(f.size()) + 1;
    }
  // An estimate of 24 units per unit or segment line; a low estimate only costs a reallocation.
  n += 24 *
       (ws.alignment.FUnits().size() + ws.alignment.FSourceSegments().size() + ws.alignment.FTargetSegments().size());
  return n;
}

void CheckStorable(const QString& path) {
  if (!IsStorableProjectPath(path))
    throw std::runtime_error("The path \"" + SingleLineValue(path).toStdString() +
                             "\" cannot be stored in a project file (it holds a control character, \"*\" or "
                             "\"CoSource=\").");
}

// "Source=d1*d2*b1*m1CoSource=t1*t2"
void DocumentLine(TProjectText& out, const char16_t* key, const QStringList& docs, const TWorkspace& ws,
                  const QStringList& texts) {
  // The docs of this side, then the bitexts and memories, which both document lines carry.
  QStringList entries = docs;
  entries += ws.documents.FBitexts;
  // Only the part of a memory entry before its first '|' is stored (the whole entry when it has
  // none).
  for (const QString& memory : ws.documents.FMemories) entries << memory.section(u'|', 0, 0);
  // Every path is checked before any byte of this line is appended; the exception leaves
  // EncodeProject unfinished.
  for (const QString& p : entries) CheckStorable(p);
  for (const QString& p : texts) CheckStorable(p);
  out.Append(std::u16string_view(key));
  // An empty list joins to an empty string, which ParseDocumentLine reads back as one empty piece.
  out.Append(entries.join(u'*'));
  // The key is written even when there are no texts, so the reader always finds where the entries
  // end.
  out.Append(kCoSource);
  out.Append(texts.join(u'*'));
  out.EndLine();
}

void AppendCandidates(TProjectText& out, const char16_t* key, const TCandidateList& list) {
  // The count includes removed candidates; each of them still gets a line.
  out.CountLine(key, list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    const SemeUnit& u = list.Unit(i);
    out.Append(u'"');
    out.Append(SingleLineValue(list.Term(i)));
    out.Append(u"\",");
    out.Number(u.Score);
    out.Append(u',');
    // Removed candidates (Occurrences 0) are written without positions.
    const size_t n = std::min(static_cast<size_t>(std::max(u.Occurrences, 0)), u.Positions.size());
    out.Int(static_cast<int64_t>(n));
    for (size_t k = 0; k < n; ++k) {
      out.Append(u',');
      out.Int(u.Positions[k]);
    }
    out.Append(u',');
    out.Int(u.Forms.size());
    for (const QString& form : u.Forms) {
      out.Append(u',');
      out.Append(SingleLineValue(form));
    }
    out.EndLine();
  }
}

void AppendSegments(TProjectText& out, const char16_t* key, const TSegmentTable& table) {
  out.CountLine(key, static_cast<int64_t>(table.size()));
  for (const TSegment& s : table) {
    // Four values and then a constant 0, which the reader neither requires nor reads.
    for (int v : {s.StartPos, s.EndPos, s.Length, s.LineCount}) {
      out.Int(v);
      out.Append(u',');
    }
    out.Append(u'0');
    out.EndLine();
  }
}

// ---- reading ----

// The next line of a table; the end of the file there means the file was cut short.
QString TableLine(TProjectLineReader& reader, const char16_t* table) {
  // PastEnd is tested after the read, because the end only shows once a read has run past it.
  QString line = reader.ReadProjectLine();
  if (reader.PastEnd())
    ThrowProjectFormat(reader.LineNumber(),
                       QStringLiteral("the file ends inside the %1 table").arg(QString::fromUtf16(table)));
  return line;
}

// The count of a "KEY=n" line.
int ReadCount(TProjectLineReader& reader, const char16_t* key) {
  const QString line = reader.ReadProjectLine();
  const QString k = QString::fromUtf16(key);
  if (reader.PastEnd())
    ThrowProjectFormat(reader.LineNumber(), QStringLiteral("the file ends before the %1 line").arg(k));
  // The key is searched for anywhere in the line, and the count is taken from the text after it:
  // "DS=12" gives "12".
  const qsizetype at = line.indexOf(k);
  if (at < 0) ThrowProjectFormat(reader.LineNumber(), QStringLiteral("the %1 line is missing").arg(k));
  return ProjectCount(QStringView(line).mid(at + k.size()), reader.LineNumber());
}

// The values between commas; v is reused from line to line.
void SplitCommas(QStringView line, std::vector<QStringView>& v) {
  // Clearing keeps the vector's capacity; the views point into line, which must outlive their use.
  v.clear();
  qsizetype from = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == u',') {
      v.push_back(line.mid(from, i - from));
      from = i + 1;
    }
  }
  // The piece after the last comma: a line without commas gives one value, and "a," gives "a" and
  // an empty one.
  v.push_back(line.mid(from));
}

void ParseUnitLine(const QString& line, int64_t lineNumber, TUnitTable& units, std::vector<QStringView>& v) {
  SplitCommas(line, v);
  if (v.size() < 5) ThrowProjectFormat(lineNumber, QStringLiteral("a unit line needs five values"));
  TAlignedUnit u;
  u.FirstSource = ProjectInt(v[0], lineNumber);
  u.FirstTarget = ProjectInt(v[1], lineNumber);
  u.ExtraSource = ProjectInt(v[2], lineNumber);
  u.ExtraTarget = ProjectInt(v[3], lineNumber);
  // The score is everything after the fourth comma.
  const qsizetype fourth = v[0].size() + v[1].size() + v[2].size() + v[3].size() + 4;
  u.UnitScore = ProjectNumber(QStringView(line).mid(fourth), lineNumber);
  units.push_back(u);
}

void ParseCandidateLine(const QString& line, int64_t lineNumber, TCandidateList& list, std::vector<QStringView>& v) {
  // The term lies between the first '"' and the first quote-and-comma after it.
  const qsizetype open = line.indexOf(u'"');
  const qsizetype close = open < 0 ? -1 : line.indexOf(QStringLiteral("\","), open + 1);
  if (close < 0)
    ThrowProjectFormat(lineNumber, QStringLiteral("a candidate line needs its term in double quotes, then a comma"));
  // The length is checked before the term is copied.
  if (close - open - 1 > kMaxTermLength)
    ThrowProjectFormat(lineNumber, QStringLiteral("the candidate's term holds %1 characters (at most %2)")
                                       .arg(close - open - 1)
                                       .arg(kMaxTermLength));
  const QString term = line.mid(open + 1, close - open - 1);
  // After the term come the score, N, N positions, F and F forms.
  SplitCommas(QStringView(line).mid(close + 2), v);
  const auto present = static_cast<int64_t>(v.size());
  if (present < 3) ThrowProjectFormat(lineNumber, QStringLiteral("a candidate line needs a score and two counts"));
  SemeUnit u;
  u.Score = ProjectNumber(v[0], lineNumber);
  const int n = ProjectCount(v[1], lineNumber);
  // Widened to 64 bits so that a count near INT_MAX cannot overflow. With n = 2, at least 5 values
  // are needed: score, N, p1, p2 and F.
  if (int64_t{n} + 3 > present)
    ThrowProjectFormat(lineNumber, QStringLiteral("%1 positions announced, fewer present").arg(n));
  // Each position once, in the order written: merged variants of earlier versions hold some positions many
  // times over, and the occurrences counted them all.
  u.Positions.reserve(static_cast<size_t>(n));
  // The first occurrence of each position wins: "3,7,3" gives Positions {3,7} and Occurrences 2.
  std::unordered_set<int> seen;
  for (int k = 0; k < n; ++k) {
    const int p = ProjectInt(v[2 + k], lineNumber);
    if (seen.insert(p).second) u.Positions.push_back(p);
  }
  u.Occurrences = static_cast<int>(u.Positions.size());
  // v[2 + n] exists, since n + 3 <= present was checked above.
  const int f = ProjectCount(v[2 + n], lineNumber);
  if (int64_t{n} + 3 + f > present)
    ThrowProjectFormat(lineNumber, QStringLiteral("%1 forms announced, fewer present").arg(f));
  for (int k = 0; k < f; ++k) {
    if (v[3 + n + k].size() > kMaxTermLength)
      ThrowProjectFormat(
          lineNumber,
          QStringLiteral("a form holds %1 characters (at most %2)").arg(v[3 + n + k].size()).arg(kMaxTermLength));
    u.Forms << v[3 + n + k].toString();
  }
  list.Add(term, std::move(u));
}

void ParseSegmentLine(const QString& line, int64_t lineNumber, TSegmentTable& table, std::vector<QStringView>& v) {
  SplitCommas(line, v);
  // The trailing fifth value that EncodeProject writes is not required.
  if (v.size() < 4) ThrowProjectFormat(lineNumber, QStringLiteral("a segment line needs four values"));
  TSegment s;
  s.StartPos = ProjectInt(v[0], lineNumber);
  s.EndPos = ProjectInt(v[1], lineNumber);
  s.Length = ProjectInt(v[2], lineNumber);
  s.LineCount = ProjectInt(v[3], lineNumber);
  table.push_back(s);
}

// A document or text name longer than the system takes is no path (and would be carried into labels and
// file tests at any length).
void CheckPaths(std::initializer_list<const QStringList*> lists, int64_t lineNumber) {
  // The line number reported is that of the side's document line (1 or 2).
  for (const QStringList* list : lists)
    for (const QString& path : *list)
      if (!IsWithinPathLimit(path))
        ThrowProjectFormat(lineNumber, QStringLiteral("a path of %1 characters is longer than the system's limit of "
                                                      "%2 bytes")
                                           .arg(path.size())
                                           .arg(PATH_MAX - 1));
}

void CheckUnits(const TUnitTable& units, size_t sourceSegments, size_t targetSegments) {
  auto inside = [](int first, int extra, size_t count) {
    // A unit covers segments first through first+extra, and the last of these must be below the
    // count. FirstSource 4 with ExtraSource 1 reaches segment 5, which passes with 6 source
    // segments and fails with 5.
    return first >= 0 && extra >= 0 && int64_t{first} + extra < static_cast<int64_t>(count);
  };
  for (size_t i = 0; i < units.size(); ++i) {
    const TAlignedUnit& u = units[i];
    if (!inside(u.FirstSource, u.ExtraSource, sourceSegments) || !inside(u.FirstTarget, u.ExtraTarget, targetSegments))
      ThrowProjectFormat(0, QStringLiteral("unit %1 names a segment beyond the segment tables").arg(i));
  }
}

}  // namespace

bool IsStorableProjectPath(const QString& path) {
  // Code units below U+0020 include CR, LF and tab.
  for (QChar c : path)
    if (c.unicode() < 0x20 || c == u'*') return false;
  return !path.contains(kCoSource);
}

void ParseDocumentLine(const QString& line, QStringList& entries, QStringList& texts) {
  const qsizetype eq = line.indexOf(u'=');
  // When there is no '=', indexOf gives -1 and from becomes 0.
  const qsizetype from = eq + 1;  // no "=": the whole line
  const qsizetype co = line.indexOf(kCoSource);
  if (co < 0) {
    entries += line.mid(from).split(u'*');
    return;
  }
  // For "CoSource=a" alone, the first '=' lies inside the key, so co - from is negative and is
  // clamped to 0: the entries get one empty piece and the texts get "a".
  entries += line.mid(from, std::max<qsizetype>(co - from, 0)).split(u'*');
  texts += line.mid(co + kCoSource.size()).split(u'*');
}

std::string EncodeProject(const TWorkspace& ws) {
  TProjectText block;
  // The block goes into its own buffer first, because its line count is written before it; without
  // a term base the count is 0 and no lines follow.
  const int blockLines =
      ws.project.FTermBase ? DumpTaggedLines(*ws.project.FTermBase, [&](const QString& l) { block.Line(l); }) : 0;
  TProjectText out;
  // block.Size() is in bytes; halving it gives code units.
  out.Reserve(EstimatedUnits(ws) + block.Size() / 2);
  out.Mark();
  DocumentLine(out, u"Source=", ws.documents.FSourceDocs, ws, ws.documents.FSourceTexts);
  DocumentLine(out, u"Target=", ws.documents.FTargetDocs, ws, ws.documents.FTargetTexts);
  out.CountLine(u"Fiches=", blockLines);
  out.Append(block);
  // Each unit line holds four integers and the score, with no trailing 0.
  out.CountLine(u"MT=", static_cast<int64_t>(ws.alignment.FUnits().size()));
  for (const TAlignedUnit& u : ws.alignment.FUnits()) {
    for (int v : {u.FirstSource, u.FirstTarget, u.ExtraSource, u.ExtraTarget}) {
      out.Int(v);
      out.Append(u',');
    }
    out.Number(u.UnitScore);
    out.EndLine();
  }
  AppendCandidates(out, u"DS=", ws.candidates.FSourceCandidates);
  AppendCandidates(out, u"DC=", ws.candidates.FTargetCandidates);
  AppendSegments(out, u"PS=", ws.alignment.FSourceSegments());
  AppendSegments(out, u"PC=", ws.alignment.FTargetSegments());
  return out.Take();
}

TProjectStatus DecodeProject(std::string_view bytes, TProjectData& d) {
  // These statuses are returned before d is touched.
  if (!HasUtf16LeMark(bytes)) return TProjectStatus::NoMark;
  TProjectLineReader reader = TProjectLineReader::OverFileBytes(bytes);
  const QString first = reader.ReadProjectLine();
  if (!first.startsWith(QStringLiteral("Source="))) return TProjectStatus::NoSourceLine;
  ParseDocumentLine(first, d.SourceDocs, d.SourceTexts);
  CheckPaths({&d.SourceDocs, &d.SourceTexts}, 1);
  // The second line is split after its first '=' whatever its key.
  ParseDocumentLine(reader.ReadProjectLine(), d.TargetDocs, d.TargetTexts);
  CheckPaths({&d.TargetDocs, &d.TargetTexts}, 2);

  // Without a "Fiches=" value nothing further is read.
  const QString fiches = reader.ReadKeyValue(u"Fiches=");
  // HasTables stays false, and d holds only the document lists.
  if (fiches.isEmpty()) return TProjectStatus::Loaded;
  d.HasTables = true;
  const int blockLines = ProjectCount(fiches, reader.LineNumber());
  // The line after "Fiches=" is either the block's first line or, when the block is empty, the MT=
  // line; current has to end as the MT= line.
  QString current = reader.ReadProjectLine();
  if (blockLines > 0)
    ReadTaggedBlock(reader, current, blockLines, 0, 1, [&](const TTermRecord& r) { d.Records.push_back(r); });

  if (reader.PastEnd()) ThrowProjectFormat(reader.LineNumber(), QStringLiteral("the file ends before the MT= line"));
  // mid(3) skips the first three characters without comparing them with "MT=".
  const int units = ProjectCount(QStringView(current).mid(3), reader.LineNumber());
  // One vector of views, reused for every line of every table.
  std::vector<QStringView> values;
  for (int i = 0; i < units; ++i) ParseUnitLine(TableLine(reader, u"MT="), reader.LineNumber(), d.Units, values);
  for (auto [key, list] : {std::pair{u"DS=", &d.SourceCandidates}, std::pair{u"DC=", &d.TargetCandidates}}) {
    const int n = ReadCount(reader, key);
    // The reservation is capped by a bound taken from the input still unread, so a huge announced
    // count does not allocate beyond it.
    list->Reserve(static_cast<int>(std::min<size_t>(static_cast<size_t>(n), reader.Remaining() / 8)));
    for (int i = 0; i < n; ++i) ParseCandidateLine(TableLine(reader, key), reader.LineNumber(), *list, values);
  }
  for (auto [key, table] : {std::pair{u"PS=", &d.SourceSegments}, std::pair{u"PC=", &d.TargetSegments}}) {
    const int n = ReadCount(reader, key);
    for (int i = 0; i < n; ++i) ParseSegmentLine(TableLine(reader, key), reader.LineNumber(), *table, values);
  }
  // This runs only after both segment tables have been read, since units index into them.
  CheckUnits(d.Units, d.SourceSegments.size(), d.TargetSegments.size());
  return TProjectStatus::Loaded;
}

void CheckAgainstTexts(const TProjectData& d, qsizetype sourceLength, qsizetype targetLength) {
  auto segments = [](const TSegmentTable& table, qsizetype length, const char* side) {
    for (size_t i = 0; i < table.size(); ++i) {
      const TSegment& s = table[i];
      // Positions count from 1, and a segment ends at StartPos + Length - 1: StartPos 1 with
      // Length 10 fits a text of 10 characters, and Length 0 passes up to StartPos length + 1.
      if (s.StartPos < 1 || s.Length < 0 || int64_t{s.StartPos} + s.Length - 1 > length)
        ThrowProjectFormat(0, QStringLiteral("%1 segment %2 lies outside its text (%3 characters)")
                                  .arg(QLatin1StringView(side))
                                  .arg(i)
                                  .arg(length));
    }
  };
  auto positions = [](const TCandidateList& list, qsizetype length, const char* side) {
    for (int i = 0; i < list.Count(); ++i)
      for (int p : list.Unit(i).Positions)
        if (p < 1 || p > length)
          ThrowProjectFormat(
              0, QStringLiteral("%1 candidate \"%2\" has the position %3 outside its text "
                                "(%4 characters)")
                     .arg(QLatin1StringView(side), list.Term(i), QString::number(p), QString::number(length)));
  };
  segments(d.SourceSegments, sourceLength, "source");
  segments(d.TargetSegments, targetLength, "target");
  positions(d.SourceCandidates, sourceLength, "source");
  positions(d.TargetCandidates, targetLength, "target");
}

}  // namespace twinlex
