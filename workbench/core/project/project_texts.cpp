// The converted texts of a project being loaded: read from the warehouse, copied into it once from elsewhere, or
// made again from their documents (and aligned again); and the check of saved segments against a text made again.
#include "workbench/core/project/project_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/project/project_lines.h"
#include "workbench/core/settings/localize.h"

namespace twinlex {

namespace fs = std::filesystem;

namespace {

// The device and inode of the regular file at path (links followed).
bool IdentifyFile(const QString& path, dev_t& dev, ino_t& ino) {
  struct stat named {};
  if (path.isEmpty() || ::stat(path.toStdString().c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  dev = named.st_dev;
  ino = named.st_ino;
  return true;
}

enum class TReadResult { Read, TooLarge, Failed };

// Reads the file named at path when it is still the file identified (a link followed to a regular file only;
// devices, pipes and folders are never opened), of at most maxBytes; nothing read otherwise.
TReadResult ReadIdentifiedFile(const QString& path, dev_t dev, ino_t ino, int64_t maxBytes, std::string& bytes) {
  bytes.clear();
  const std::string name = path.toStdString();
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return TReadResult::Failed;
  struct stat opened {};
  TReadResult result =
      ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == dev && opened.st_ino == ino
          ? TReadResult::Read
          : TReadResult::Failed;
  char block[1 << 16];
  while (result == TReadResult::Read) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) result = TReadResult::Failed;
      break;
    }
    bytes.append(block, static_cast<size_t>(n));
    if (static_cast<int64_t>(bytes.size()) > maxBytes) result = TReadResult::TooLarge;
  }
  ::close(fd);
  if (result != TReadResult::Read) bytes.clear();
  return result;
}

// The form of every converted text the workbench writes: UTF-16LE with byte-order mark, without U+0000.
bool HasConvertedTextForm(const std::string& bytes) {
  bool ok = bytes.size() % 2 == 0 && HasUtf16LeMark(bytes);
  for (size_t i = 2; ok && i < bytes.size(); i += 2) ok = bytes[i] != 0 || bytes[i + 1] != 0;
  return ok;
}

QString Mebibytes(int64_t bytes) { return QString::number(static_cast<double>(bytes) / (1 << 20), 'g', 6); }

}  // namespace

bool LiesInsideFolder(const QString& path, const QString& folder) {
  if (path.isEmpty() || folder.isEmpty()) return false;
  std::error_code ec;
  const fs::path file = fs::canonical(FsPath(path), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  const fs::path root = fs::canonical(FsPath(folder), ec);
  if (ec) return false;
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f)
    if (f == file.end() || *f != *r) return false;
  return f != file.end();
}

TProjectTexts::TProjectTexts(const QString& dataDir, IDocumentConverter& converter, TProjectLoadLimits limits)
    : dataDir_(dataDir), warehouse_(WarehouseFolder(dataDir)), converter_(converter), limits_(limits) {}

TProjectTexts::TKind TProjectTexts::Classify(const QString& path, TFileId& id, int64_t& size) const {
  if (!path.startsWith(u'/')) return TKind::Missing;  // only an absolute path names a file for certain
  const std::string name = path.toStdString();
  struct stat named {};
  if (::stat(name.c_str(), &named) != 0) return errno == ENOENT || errno == ENOTDIR ? TKind::Missing : TKind::Refused;
  if (!S_ISREG(named.st_mode)) return TKind::Refused;
  id = {named.st_dev, named.st_ino};
  size = named.st_size;
  return LiesInsideFolder(path, warehouse_) ? TKind::Inside : TKind::Outside;
}

void TProjectTexts::OverBound(const QString& path) const {
  const QString bound = Mebibytes(limits_.PerProject);
  throw TProjectLoadRefused(
      QStringLiteral("The converted texts this project names exceed %1 MiB at %2").arg(bound, path),
      {msgProjectTextsTooLarge, {bound, path}});
}

void TProjectTexts::Charge(const QString& path, int64_t bytes) {
  if (bytes > Room()) OverBound(path);
  namedBytes_ += bytes;
}

void TProjectTexts::TakeInside(const QString& path, const TFileId& id, int64_t size, TSideTexts& side) {
  if (size > Room()) OverBound(path);  // before anything is read
  std::string bytes;
  switch (ReadIdentifiedFile(path, id.dev, id.ino, Room(), bytes)) {
    case TReadResult::Read: break;
    case TReadResult::TooLarge: OverBound(path);  // it grew since
    case TReadResult::Failed: throw std::runtime_error("Cannot open file " + path.toStdString());
  }
  Charge(path, static_cast<int64_t>(bytes.size()));
  AppendPane(side.Pane, WarehousePane(FromU16(common::DecodeTextBytes(bytes))));
  side.Texts << path;
}

QString TProjectTexts::EarlierCopy(const QString& path, const std::string& bytes) const {
  std::string held;
  for (const QString& name : WarehouseNamesOf(FileNameOf(path), dataDir_)) {
    struct stat entry {};
    // A link is never taken: the copy is a file of the warehouse itself.
    if (::lstat(name.toStdString().c_str(), &entry) != 0 || !S_ISREG(entry.st_mode) ||
        entry.st_size != static_cast<off_t>(bytes.size()))
      continue;
    if (ReadIdentifiedFile(name, entry.st_dev, entry.st_ino, static_cast<int64_t>(bytes.size()), held) ==
            TReadResult::Read &&
        held == bytes)
      return name;
  }
  return {};
}

bool TProjectTexts::TakeOutside(const QString& path, const TFileId& id, int64_t size, TSideTexts& side) {
  if (const auto known = copies_.find(id); known != copies_.end()) {
    Charge(path, size);
    AppendPane(side.Pane, known->second.pane);
    side.Texts << known->second.path;
    side.Remade = true;
    return true;
  }
  if (size > limits_.PerText) return false;
  if (size > Room()) OverBound(path);  // before anything is read
  std::string bytes;
  if (ReadIdentifiedFile(path, id.dev, id.ino, limits_.PerText, bytes) != TReadResult::Read ||
      !HasConvertedTextForm(bytes))
    return false;
  Charge(path, static_cast<int64_t>(bytes.size()));
  TCopy copy;
  // A copy that an earlier opening made (the project was not saved since) is taken again: however often the
  // project is opened, its text is copied once.
  copy.path = EarlierCopy(path, bytes);
  if (copy.path.isEmpty()) {
    copy.path = StoreWarehouseText(FileNameOf(path), bytes, dataDir_);
    made_ << copy.path;  // removed again when the load fails from here on
  }
  copy.pane = WarehousePane(FromU16(common::DecodeTextBytes(bytes)));
  AppendPane(side.Pane, copy.pane);
  side.Texts << copy.path;
  side.Remade = true;
  copies_.emplace(id, std::move(copy));
  return true;
}

void TProjectTexts::Convert(const QString& document, TSideTexts& side) {
  TFileId id;
  if (!IdentifyFile(document, id.dev, id.ino)) return;  // gone since
  if (const auto known = conversions_.find(id); known != conversions_.end()) {
    const TConversion& conversion = known->second;
    if (conversion.path.isEmpty()) return;
    if (conversion.size > Room()) OverBound(document);
    TakeInside(conversion.path, conversion.text, conversion.size, side);
  } else {
    QString text;
    switch (converter_.ConvertDocument(document, Room(), text)) {
      case IDocumentConverter::TResult::Converted: break;
      case IDocumentConverter::TResult::Skipped: conversions_.emplace(id, TConversion{}); return;
      case IDocumentConverter::TResult::TooLarge: OverBound(document);
    }
    const std::string bytes = CanonicalTextFileBytes(text);
    Charge(document, static_cast<int64_t>(bytes.size()));
    TConversion conversion;
    conversion.path = StoreWarehouseText(FileNameOf(document), bytes, dataDir_);
    made_ << conversion.path;
    if (!IdentifyFile(conversion.path, conversion.text.dev, conversion.text.ino))
      throw std::runtime_error("Cannot open file " + conversion.path.toStdString());
    conversion.size = static_cast<int64_t>(bytes.size());
    AppendPane(side.Pane, WarehousePane(text));
    side.Texts << conversion.path;
    conversions_.emplace(id, std::move(conversion));
  }
  side.Converted << document;
  side.Remade = true;
}

void TProjectTexts::Refuse(const QString& path, bool replaceable) {
  if (replaceable) {
    notices_.push_back({msgOutsideTextRemade, {path}});
    return;
  }
  throw TProjectLoadRefused(QStringLiteral("The converted text %1 is no text the workbench wrote").arg(path),
                            {msgOutsideTextRefused, {path}});
}

TSideTexts TProjectTexts::Resolve(const QStringList& docs, const QStringList& texts) {
  TSideTexts side;
  conversions_.clear();  // a side's texts are its own
  const bool perDocument = texts.size() == docs.size();
  for (qsizetype i = 0; i < texts.size(); ++i) {
    TFileId id;
    int64_t size = 0;
    TKind kind = Classify(texts[i], id, size);
    if (kind == TKind::Inside) {
      TakeInside(texts[i], id, size, side);
      continue;
    }
    if (kind == TKind::Outside && TakeOutside(texts[i], id, size, side)) continue;
    if (kind == TKind::Outside) kind = TKind::Refused;
    // Missing or refused: made again from the document it came from.
    if (perDocument) {
      const bool reachable = IsRegularFile(docs[i]);
      if (kind == TKind::Refused) Refuse(texts[i], reachable);
      if (reachable) Convert(docs[i], side);
      continue;
    }
    const qsizetype from = std::min(i, docs.size());
    const bool reachable = std::any_of(docs.begin() + from, docs.end(), IsRegularFile);
    if (kind == TKind::Refused) Refuse(texts[i], reachable);
    if (!reachable) continue;
    for (qsizetype d = from; d < docs.size(); ++d)
      if (IsRegularFile(docs[d])) Convert(docs[d], side);
    break;
  }
  return side;
}

QString TProjectTexts::ConvertForAligner(const QStringList& docs) {
  std::map<TFileId, QString> texts;  // each document's, converted once
  QString joined;
  for (const QString& doc : docs) {
    TFileId id;
    if (!IdentifyFile(doc, id.dev, id.ino)) continue;
    auto known = texts.find(id);
    if (known == texts.end()) {
      QString text;
      const IDocumentConverter::TResult result =
          converter_.ConvertDocument(doc, limits_.PerProject - 2 * static_cast<int64_t>(joined.size()), text);
      if (result == IDocumentConverter::TResult::TooLarge) OverBound(doc);
      known = texts.emplace(id, result == IDocumentConverter::TResult::Converted ? WarehousePane(text).text : QString())
                  .first;
    }
    if (2 + 2 * static_cast<int64_t>(joined.size() + known->second.size()) > limits_.PerProject) OverBound(doc);
    joined += known->second;
  }
  return joined;
}

void TProjectTexts::AlignAgain(const QStringList& sourceDocs, const QStringList& targetDocs,
                               const TSegmentTable& sourceSegments, const TSegmentTable& targetSegments,
                               TSideTexts& source, TSideTexts& target) {
  struct TAlignedSide {
    const QStringList& docs;
    const TSegmentTable& segments;
    TSideTexts& texts;
    bool made;  // every text of the side was converted again
  };
  TAlignedSide sides[2] = {{sourceDocs, sourceSegments, source, false}, {targetDocs, targetSegments, target, false}};
  for (TAlignedSide& side : sides) {
    const qsizetype converted = side.texts.Converted.size();
    // A side of texts read and texts converted again was never aligned as a whole: nothing to align again.
    if (converted != 0 && converted != side.texts.Texts.size()) return;
    side.made = converted != 0;
  }
  if (!sides[0].made && !sides[1].made) return;
  TBitextHalves halves;
  try {
    QString joined[2];
    for (int i = 0; i < 2; ++i) joined[i] = sides[i].made ? sides[i].texts.Pane.text : ConvertForAligner(sides[i].docs);
    halves = converter_.AlignTexts(joined[0], joined[1]);
  } catch (const std::exception&) {
    return;  // the texts stay as converted; the saved segments decide whether they serve
  }
  if (halves.source.empty()) return;
  const std::vector<std::u16string>* lines[2] = {&halves.source, &halves.target};
  TPaneText panes[2] = {HalfPane(halves.source), HalfPane(halves.target)};
  for (int i = 0; i < 2; ++i) {
    const bool serves = sides[i].made ? FirstSegmentOffLines(sides[i].segments, panes[i].text) < 0
                                      : panes[i].text == sides[i].texts.Pane.text;
    if (!serves) return;
  }
  for (int i = 0; i < 2; ++i) {
    TSideTexts& side = sides[i].texts;
    if (!sides[i].made) continue;
    // As Extract left it: the first text holds the aligned lines and is the side's only text.
    const QString first = side.Texts.front();
    StoreAlignedHalf(first, *lines[i]);
    std::error_code ec;
    for (qsizetype k = 1; k < side.Texts.size(); ++k) {
      if (side.Texts[k] == first) continue;  // the first document named again
      fs::remove(FsPath(side.Texts[k]), ec);
      made_.removeAll(side.Texts[k]);
    }
    side.Texts = QStringList{first};
    side.Pane = std::move(panes[i]);
  }
}

void TProjectTexts::RemoveMade() {
  std::error_code ec;
  for (const QString& path : made_) fs::remove(FsPath(path), ec);
  made_.clear();
  copies_.clear();
  conversions_.clear();
}

int FirstSegmentOffLines(const TSegmentTable& segments, const QString& text) {
  const qsizetype length = text.size();
  for (size_t i = 0; i < segments.size(); ++i) {
    const TSegment& s = segments[i];
    const qsizetype start = qsizetype{s.StartPos} - 1;  // from 0
    const qsizetype end = start + s.Length;             // the CR that ends the segment's last line
    const bool fits = start >= 0 && s.Length >= 0 && end + 2 <= length && (start == 0 || text[start - 1] == u'\n') &&
                      text[end] == u'\r' && text[end + 1] == u'\n';
    if (!fits) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace twinlex
