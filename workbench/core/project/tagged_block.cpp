// The tagged record block of project files: term records written as tagged lines and read back from them, the
// Import Twinlex of another project's entries, and the Terminology menu's state.
#include "workbench/core/project/tagged_block.h"

#include <optional>
#include <stdexcept>

#include "common/textfile.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

namespace {
// The fields with an "[ATT] " key, in the order of the field table.
std::array<TTaggedAttribute, kTaggedAttributeCount> TaggedAttributes() {
  std::array<TTaggedAttribute, kTaggedAttributeCount> attributes{};
  size_t n = 0;
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.TagKey != nullptr) attributes[n++] = {f.TagKey, f.Text};
  return attributes;
}
}  // namespace

const std::array<TTaggedAttribute, kTaggedAttributeCount> kTaggedAttributes = TaggedAttributes();

namespace {

QString IntText(int v) {
  std::u16string s;
  AppendProjectInt(s, v);
  return QString::fromStdU16String(s);
}

// "[SRP] path" with " [CSP] converted" when there is a converted path.
QString PathLine(const char16_t* tag, const QString& path, const char16_t* coTag, const QString& coPath) {
  QString line = QString::fromUtf16(tag) + SingleLineValue(path);
  if (!coPath.isEmpty()) line += QString::fromUtf16(coTag) + SingleLineValue(coPath);
  return line;
}

// "path [CSP] converted" split at the first separator; without it all is the path.
void SplitPathValue(const QString& value, const QString& separator, QString& path, QString& coPath) {
  const qsizetype at = value.indexOf(separator);
  if (at < 0) {
    path = value;
    return;
  }
  path = value.left(at);
  coPath = value.mid(at + separator.size());
}

void ApplyTaggedLine(TTermRecord& entry, const QString& line, int64_t lineNumber) {
  const QStringView tag = QStringView(line).left(5);
  const QString value = line.mid(6);
  if (tag == u"[SOU]") {
    entry.SrceTerm = value;
  } else if (tag == u"[TAR]") {
    entry.TrgtTerm = value;
  } else if (tag == u"[LSO]") {
    entry.SrceLang = ProjectInt(value, lineNumber);
  } else if (tag == u"[LTA]") {
    entry.TrgtLang = ProjectInt(value, lineNumber);
  } else if (tag == u"[ATT]") {
    const QStringView key = QStringView(line).mid(6, 3);
    for (const TTaggedAttribute& a : kTaggedAttributes) {
      if (key == QStringView(a.Key)) {
        entry.*a.Field = line.mid(11);
        break;
      }
    }
  } else if (tag == u"[SRC]") {
    if (entry.SrceCtx.isEmpty()) entry.SrceCtx = value;
  } else if (tag == u"[TRC]") {
    if (entry.TrgtCtx.isEmpty()) entry.TrgtCtx = value;
  } else if (tag == u"[SRP]") {
    SplitPathValue(value, QStringLiteral(" [CSP] "), entry.SrcePath, entry.CoSrcePath);
  } else if (tag == u"[TRP]") {
    SplitPathValue(value, QStringLiteral(" [CTP] "), entry.TrgtPath, entry.CoTrgtPath);
  }
}

}  // namespace

QStringList AttributeLines(const TTermRecord& r) {
  QStringList lines;
  for (const TTaggedAttribute& a : kTaggedAttributes) {
    const QString& value = r.*a.Field;
    if (!value.isEmpty()) lines << QString::fromUtf16(a.Key) + QStringLiteral(": ") + value;
  }
  return lines;
}

QStringList ToTaggedLines(const TTermRecord& r) {
  QStringList lines;
  if (!r.SrceTerm.isEmpty()) lines << QStringLiteral("[SOU] ") + SingleLineValue(r.SrceTerm);
  lines << QStringLiteral("[LSO] ") + IntText(r.SrceLang);
  if (!r.TrgtTerm.isEmpty()) lines << QStringLiteral("[TAR] ") + SingleLineValue(r.TrgtTerm);
  lines << QStringLiteral("[LTA] ") + IntText(r.TrgtLang);
  // A key holds no line break, so that the attribute line is single-line where its value is.
  const QStringList attributes = AttributeLines(r);
  if (!attributes.isEmpty()) lines << QStringLiteral("****ATT****");
  for (const QString& line : attributes) lines << QStringLiteral("[ATT] ") + SingleLineValue(line);
  lines << QStringLiteral("[SRC] ") + SingleLineValue(r.SrceCtx);
  lines << QStringLiteral("[TRC] ") + SingleLineValue(r.TrgtCtx);
  if (!r.SrcePath.isEmpty()) lines << PathLine(u"[SRP] ", r.SrcePath, u" [CSP] ", r.CoSrcePath);
  if (!r.TrgtPath.isEmpty()) lines << PathLine(u"[TRP] ", r.TrgtPath, u" [CTP] ", r.CoTrgtPath);
  return lines;
}

int DumpTaggedLines(TSQLTerm& store, const std::function<void(const QString& line)>& onLine) {
  int count = 0;
  // The id breaks ties between equal source terms, so that a load and a save keep the order of the file.
  store.ForEachCurrent(QStringLiteral("SrceTerm DESC, id"), [&](const TTermRecord& r) {
    onLine(kTaggedMarker);
    const QStringList lines = ToTaggedLines(r);
    for (const QString& line : lines) onLine(line);
    count += 1 + static_cast<int>(lines.size());
    return true;
  });
  return count;
}

int DumpTaggedLines(TSQLTerm& store, QStringList& lines) {
  return DumpTaggedLines(store, [&](const QString& line) { lines << line; });
}

void ReadTaggedBlock(TProjectLineReader& reader, QString& current, int64_t blockLines, int defaultSourceLang,
                     int defaultTargetLang, const std::function<void(const TTermRecord&)>& store) {
  if (blockLines < 0)
    ThrowProjectFormat(reader.LineNumber() - 1, QStringLiteral("the block count %1 is negative").arg(blockLines));
  const int64_t last = reader.LineNumber() + blockLines - 1;  // number of the block's last line
  std::optional<TTermRecord> entry;
  auto storeEntry = [&] {
    if (entry) {
      MakeStoreSafe(*entry);  // before the test: a source term of U+0000 alone is none
      // A value of absurd length is a damaged file, not an entry.
      if (const QString what = OverlongField(*entry); !what.isEmpty()) ThrowProjectFormat(reader.LineNumber(), what);
      if (!entry->SrceTerm.isEmpty()) store(*entry);
    }
    entry.reset();
  };
  for (;;) {
    // Between entries: the block ends, or the marker starts the next entry. Lines before a marker are skipped.
    bool ended = false;
    while (current != kTaggedMarker) {
      if (reader.LineNumber() >= last || current.startsWith(u"MT") || reader.PastEnd()) {
        ended = true;
        break;
      }
      current = reader.ReadProjectLine();
    }
    if (ended || reader.LineNumber() >= last) break;
    storeEntry();
    entry.emplace(defaultSourceLang, defaultTargetLang);
    current = reader.ReadProjectLine();
    // Within an entry: every line up to the block's last one that is not the marker.
    while (reader.LineNumber() <= last && !reader.PastEnd() && current != kTaggedMarker) {
      ApplyTaggedLine(*entry, current, reader.LineNumber());
      current = reader.ReadProjectLine();
    }
  }
  storeEntry();
}

TImportProjectResult ImportProjectTerms(const QString& path, TWorkspace& ws, int* entriesAdded) {
  if (entriesAdded != nullptr) *entriesAdded = 0;
  std::string bytes;
  if (!common::ReadFileBytes(path.toStdString(), bytes))
    throw std::runtime_error("Cannot open file " + path.toStdString());
  if (!HasUtf16LeMark(bytes)) return TImportProjectResult::NoMark;
  ws.project.FTermListStale = true;
  TProjectLineReader reader = TProjectLineReader::OverFileBytes(bytes);
  if (reader.ReadProjectLine().left(7).toLower() != QStringLiteral("source=")) return TImportProjectResult::NotProject;
  reader.ReadProjectLine();
  const QString count = reader.ReadKeyValue(u"Fiches=");
  const int blockLines = ProjectCount(count, reader.LineNumber());
  TSQLTerm& store = ws.project.EnsureTermBase();
  QString current = reader.ReadProjectLine();
  ReadTaggedBlock(reader, current, blockLines, ws.documents.FSourceLang, ws.documents.FTargetLang,
                  [&](const TTermRecord& r) {
                    if (store.InsertTerm(r) != 0) return;
                    ws.project.MarkChanged();
                    if (entriesAdded != nullptr) ++*entriesAdded;
                  });
  return TImportProjectResult::Imported;
}

TTerminologyMenuState TerminologyMenuState(bool projectOpen, bool termBaseExists) {
  return {projectOpen, termBaseExists, termBaseExists};
}

}  // namespace twinlex
