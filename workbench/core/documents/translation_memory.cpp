// Importing translation memories as a document pair: TMX files parsed with libxml2 (no network, no DTD, no entity
// expansion) and text exports rewritten as two RTF halves, with one-to-one units over their lines.
#include "workbench/core/documents/translation_memory.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "common/text.h"
#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/aligned_text.h"

namespace twinlex {

namespace fs = std::filesystem;

TMemoryEntry SplitMemoryEntry(const QString& entry) {
  const qsizetype bar = entry.indexOf(u'|');
  if (bar < 0) return {entry, QString()};
  return {entry.left(bar), entry.mid(bar + 1)};
}

QString JoinMemoryEntry(const QString& path, const QString& type) { return path + u'|' + type; }

std::u16string OneLineSegment(std::u16string_view text) {
  // Trimmed first (a break is a code unit below U+0020), then every break inside becomes one blank.
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  // Copied whole, then the breaks are replaced in place (a CR LF pair gives one blank).
  std::u16string out(text.substr(begin, end - begin));
  size_t kept = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const char16_t c = out[i];
    if (c == u'\r' && i + 1 < out.size() && out[i + 1] == u'\n') ++i;
    out[kept++] = (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') ? u' ' : c;
  }
  out.resize(kept);
  // U+2028 and U+2029 are not trimmed as blanks are; a break at either end leaves a blank there.
  return out.empty() || (out.front() > u' ' && out.back() > u' ') ? out : common::Trim(out);
}

namespace {

bool IsElement(const xmlNode* n, const char* name) {
  return n != nullptr && n->type == XML_ELEMENT_NODE && n->ns == nullptr &&
         xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(name));
}

// The text of a node and its descendants. An entity reference is not expanded: its literal text is kept.
std::u16string NodeText(const xmlNode* node) {
  std::string utf8;
  const xmlNode* n = node->children;
  while (n != nullptr) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (n->content != nullptr) utf8 += reinterpret_cast<const char*>(n->content);
    } else if (n->type == XML_ENTITY_REF_NODE) {
      utf8 += '&';
      utf8 += reinterpret_cast<const char*>(n->name);
      utf8 += ';';
    } else if (n->type == XML_ELEMENT_NODE && n->children != nullptr) {
      n = n->children;
      continue;
    }
    while (n != nullptr && n != node && n->next == nullptr) n = n->parent;
    if (n == nullptr || n == node) break;
    n = n->next;
  }
  return common::Utf8ToUtf16(utf8);
}

const xmlNode* FirstChildElement(const xmlNode* parent, const char* name) {
  for (const xmlNode* c = parent->children; c != nullptr; c = c->next)
    if (IsElement(c, name)) return c;
  return nullptr;
}

void ReadUnit(const xmlNode* tu, TMemoryHalves& halves) {
  const xmlNode* tuv[2] = {nullptr, nullptr};
  int found = 0;
  for (const xmlNode* c = tu->children; c != nullptr && found < 2; c = c->next)
    if (IsElement(c, "tuv")) tuv[found++] = c;
  if (found < 2) return;
  const xmlNode* seg0 = FirstChildElement(tuv[0], "seg");
  const xmlNode* seg1 = FirstChildElement(tuv[1], "seg");
  if (seg0 == nullptr || seg1 == nullptr) return;
  halves.source.push_back(OneLineSegment(NodeText(seg0)));
  halves.target.push_back(OneLineSegment(NodeText(seg1)));
}

QString LineOf(std::string_view bytes, int line) {
  if (line <= 0) return {};
  const std::vector<std::u16string> lines = common::SplitLines(common::DecodeTextBytes(bytes));
  if (static_cast<size_t>(line) > lines.size()) return {};
  return FromU16(lines[static_cast<size_t>(line) - 1]);
}

// The first error of a parse: the parser may go on after an error, and its later errors are often only
// consequences of the first.
struct FirstError {
  bool set = false;
  int line = 0;
  QString message;
};

void KeepFirstError(void* arg, xmlErrorPtr e) {
  auto* first = static_cast<FirstError*>(arg);
  if (first->set || e == nullptr || e->level < XML_ERR_ERROR) return;
  first->set = true;
  first->line = e->line;
  first->message = e->message != nullptr ? QString::fromUtf8(e->message).trimmed() : QString();
}

bool IsName(const xmlChar* name, const char* expected) {
  return name != nullptr && xmlStrEqual(name, reinterpret_cast<const xmlChar*>(expected));
}

std::u16string AfterFirstGt(const std::u16string& line) {
  const size_t gt = line.find(u'>');
  return gt == std::u16string::npos ? line : line.substr(gt + 1);
}

bool HasGt(const std::u16string& line) { return line.find(u'>') != std::u16string::npos; }

bool EqualsNoCase(const std::u16string& a, std::u16string_view b) { return common::CompareNoCase(a, b) == 0; }

// The file name without its last four characters (the extension of the usual names).
QString BaseNameOf(const QString& path) {
  const QString name = FileNameOf(path);
  return name.left(std::max<qsizetype>(0, name.size() - 4));
}

// The halves beside a memory are rewritten by every import of it. Their names are the workbench's own: a link
// standing at one (the memory may come from an archive with others' files) is refused, never written through.
void WriteLines(const QString& path, const std::vector<std::u16string>& lines) {
  common::WriteFileBytes(FsPath(path), common::EncodeUtf16LeLines(lines), common::TFileWriterNamed::ByProgram);
}

// Copies a half, whole, into the warehouse under a fresh name; never over an existing file.
QString CopyIntoWarehouse(const QString& from, const QString& appDir) {
  return StoreWarehouseText(FileNameOf(from), ReadFileOrThrow(from), appDir);
}

}  // namespace

bool ReadTmxBytes(std::string_view bytes, TMemoryHalves& halves, TTmxError& error) {
  static const bool initialised = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialised;
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = {0, QStringLiteral("The file is too large."), QString()};
    return false;
  }
  // No network, no DTD loading, no entity substitution; errors come to the handler, never to the console.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // A streaming reader: each tu is built as a small tree of its own and freed once it is read, so a large
  // memory never stands whole in memory as a document tree.
  std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
      xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options), xmlFreeTextReader);
  if (!reader) throw std::bad_alloc();
  FirstError first;
  xmlTextReaderSetStructuredErrorHandler(reader.get(), KeepFirstError, &first);
  TMemoryHalves read;
  std::vector<char> isBody;  // per depth: the open element there is a body element
  int status = 0;
  while ((status = xmlTextReaderRead(reader.get())) == 1) {
    if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
    const int depth = xmlTextReaderDepth(reader.get());
    if (depth < 0) continue;
    const bool plain = xmlTextReaderConstNamespaceUri(reader.get()) == nullptr;
    const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
    if (isBody.size() <= static_cast<size_t>(depth)) isBody.resize(static_cast<size_t>(depth) + 1);
    isBody[static_cast<size_t>(depth)] = plain && IsName(name, "body");
    if (plain && IsName(name, "tu") && depth > 0 && isBody[static_cast<size_t>(depth) - 1]) {
      const xmlNode* tu = xmlTextReaderExpand(reader.get());
      if (tu == nullptr) {
        status = -1;
        break;
      }
      ReadUnit(tu, read);
    }
  }
  if (status != 0 || first.set) {
    error.line = first.line;
    error.reason =
        first.set && !first.message.isEmpty() ? first.message : QStringLiteral("The document is not well-formed.");
    error.sourceText = LineOf(bytes, error.line);
    return false;
  }
  halves.source.insert(halves.source.end(), std::make_move_iterator(read.source.begin()),
                       std::make_move_iterator(read.source.end()));
  halves.target.insert(halves.target.end(), std::make_move_iterator(read.target.begin()),
                       std::make_move_iterator(read.target.end()));
  return true;
}

TTradosHalves TradosTmToRtf(const std::vector<std::u16string>& lines) {
  TTradosHalves out;
  const size_t n = lines.size();
  size_t open = n, close = n;
  for (size_t i = 0; i < n; ++i) {
    if (open == n && EqualsNoCase(lines[i], u"<RTF Preamble>"))
      open = i;
    else if (open != n && close == n && EqualsNoCase(lines[i], u"</RTF Preamble>"))
      close = i;
  }
  if (open == n) return out;
  out.found = true;
  std::u16string header =
      u"{\\rtf1 {\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue255;}";
  for (size_t i = open + 1; i < close; ++i)
    if (lines[i] != u"<FontTable>" && lines[i] != u"<StyleSheet>") header += lines[i];
  out.source.push_back(header);
  out.target.push_back(header);
  // Without a closing preamble line the preamble runs to the end and no pair follows it.
  size_t i = close == n ? n : close - 1;
  int k = 0;
  while (i < n) {
    if (lines[i].compare(0, 4, u"<Seg") != 0) {
      ++i;
      continue;
    }
    std::u16string source = common::Trim(AfterFirstGt(lines[i]));
    size_t j = i + 1;
    for (; j < n && !HasGt(lines[j]); ++j) source += u' ' + common::Trim(lines[j]);
    if (j >= n) break;  // the target line is missing: the pair is dropped
    std::u16string target = common::Trim(AfterFirstGt(lines[j]));
    size_t m = j + 1;
    for (; m < n && !HasGt(lines[m]); ++m) target += u' ' + common::Trim(lines[m]);
    i = m + 1;  // the unit's closing line is passed over
    if (source.empty() || target.empty()) continue;
    if (k % 2 == 0) {
      out.source.push_back(u"{{\\b " + source + u"}\\par}");
      out.target.push_back(u"{{\\b " + target + u"}\\par}");
    } else {
      out.source.push_back(u"{" + source + u"\\par}");
      out.target.push_back(u"{" + target + u"\\par}");
    }
    ++k;
  }
  out.source.push_back(u"}");
  out.target.push_back(u"}");
  return out;
}

bool ReadTmxFiles(const QStringList& memories, const QString& appDir, IDocumentsUi& ui, QString& sourcePath,
                  QString& targetPath, TMemoryHalves* read) {
  TMemoryHalves halves;
  const QString dtd = appDir + QStringLiteral("tmx14.dtd");
  for (const QString& entry : memories) {
    const QString path = SplitMemoryEntry(entry).path;
    std::error_code ec;
    const fs::path beside = FsPath(FolderOf(path) + QStringLiteral("tmx14.dtd"));
    if (fs::is_regular_file(FsPath(dtd), ec) && !fs::exists(fs::symlink_status(beside, ec)))
      fs::copy_file(FsPath(dtd), beside, fs::copy_options::none, ec);  // a failed copy is ignored
    std::string bytes;
    TTmxError error;
    bool ok = false;
    if (!common::ReadFileBytes(FsPath(path), bytes) || fs::is_directory(FsPath(path), ec)) {
      error = {0, QStringLiteral("Cannot open file ") + path, QString()};
    } else {
      ok = ReadTmxBytes(bytes, halves, error);
    }
    if (!ok) {
      ui.ShowMessage(QString::number(error.line) + QStringLiteral(": ") + error.reason);
      ui.ShowMessage(error.sourceText);
      return false;
    }
  }
  const QString first = SplitMemoryEntry(memories.value(0)).path;
  sourcePath = FolderOf(first) + BaseNameOf(first) + QStringLiteral("_Srce.txt");
  targetPath = FolderOf(first) + BaseNameOf(first) + QStringLiteral("_Trgt.txt");
  WriteLines(sourcePath, halves.source);
  WriteLines(targetPath, halves.target);
  if (read != nullptr) *read = std::move(halves);
  return true;
}

void ImportTranslationMemory(TWorkspace& ws, const TDocumentsContext& ctx, int index) {
  if (index < 0 || index >= ws.documents.FMemories.size()) return;
  ctx.ui.ShowDocumentsPage();
  std::optional<TWaitScope> wait;
  wait.emplace(ctx.ui, ctx.localizer.LocalizedMessage(msgMemoryWait));
  const TMemoryEntry memory = SplitMemoryEntry(ws.documents.FMemories[index]);
  if (!ValidateStorablePath(memory.path)) {
    wait.reset();
    ctx.ui.ShowMessage(ctx.localizer.LocalizedMessage(msgRefusedPath, {memory.path}));
    return;
  }
  const bool trados = memory.type == QStringLiteral("Trados");
  QString sourcePath, targetPath;
  std::vector<std::u16string> sourceLines, targetLines;
  bool made = false;
  try {
    if (trados) {
      if (!IsRegularFile(memory.path)) throw std::runtime_error("Cannot open file " + memory.path.toStdString());
      // The converter's text is kept in the warehouse, and enters it only whole.
      std::string converted;
      RunConverterWith(memory.path, TConverterSetup{ws.folders.FVornexPath, ws.folders.FMonvornPath, ctx.runProgram},
                       [&converted](const QString& produced) { converted = ReadFileOrThrow(produced); });
      StoreWarehouseText(FileNameOf(memory.path), converted, ws.folders.DataDir());
      const TTradosHalves halves = TradosTmToRtf(common::SplitLines(common::DecodeTextBytes(converted)));
      sourcePath = FolderOf(memory.path) + BaseNameOf(memory.path) + QStringLiteral("_Srce.rtf");
      targetPath = FolderOf(memory.path) + BaseNameOf(memory.path) + QStringLiteral("_Trgt.rtf");
      if (halves.found) {
        WriteLines(sourcePath, halves.source);
        WriteLines(targetPath, halves.target);
        sourceLines = halves.source;
        targetLines = halves.target;
        made = true;
      }
    } else {
      TMemoryHalves halves;
      if (!ReadTmxFiles(ws.documents.FMemories, ws.folders.FAppDir, ctx.ui, sourcePath, targetPath, &halves)) return;
      sourceLines = std::move(halves.source);
      targetLines = std::move(halves.target);
      made = true;
    }
  } catch (const common::TLinkInTheWay& e) {
    // Nothing was written through the link; the panes, lists and labels keep their earlier state.
    wait.reset();
    ctx.ui.ShowMessage(ctx.localizer.LocalizedMessage(msgLinkInTheWay, {QString::fromStdString(e.Path().string())}));
    return;
  }
  // Halves left beside the memory by an earlier import are never taken for this one's.
  if (!made || !IsRegularFile(sourcePath)) {
    wait.reset();
    ctx.ui.ShowMessage(ctx.localizer.LocalizedMessage(msgMemoryNoSource));
    return;
  }
  // What a pane shows: the half as it reads back from the warehouse (an RTF half rendered, with its bold pair
  // lines).
  auto pane = [](const std::vector<std::u16string>& lines) {
    TPaneText p = WarehousePane(CanonicalText(lines));
    p.memoryColours = true;
    return p;
  };
  QStringList names;
  for (const QString& entry : ws.documents.FMemories) names.append(FileNameOf(SplitMemoryEntry(entry).path));
  const QString first = QStringLiteral("- ") + names.value(0);
  const QString more = names.size() > 1 ? QStringLiteral(", ") + names.mid(1).join(QStringLiteral(", ")) : QString();

  ws.documents.FSourceTexts.append(CopyIntoWarehouse(sourcePath, ws.folders.DataDir()));
  const TPaneText sourcePane = pane(sourceLines);
  ws.documents.SourceText = sourcePane.text;
  ctx.ui.SetDocumentLabel(TSide::Source, ctx.localizer.LocalizedMessage(msgSourceDocLabel, {first}) + more);

  ws.documents.FTargetTexts.append(CopyIntoWarehouse(targetPath, ws.folders.DataDir()));
  const TPaneText targetPane = pane(targetLines);
  ws.documents.TargetText = targetPane.text;
  ctx.ui.SetDocumentLabel(TSide::Target, ctx.localizer.LocalizedMessage(msgTargetDocLabel, {first}) + more);

  TOneToOne units = BuildOneToOneUnits(ws.documents.SourceText, ws.documents.TargetText);
  ws.alignment.SetAlignment(std::move(units.source), std::move(units.target), std::move(units.units));
  ctx.ui.ShowPane(TSide::Source, sourcePane);
  ctx.ui.ShowPane(TSide::Target, targetPane);
}

}  // namespace twinlex
