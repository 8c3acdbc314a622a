#pragma once
// Test helpers for the documents, bitexts and memories that come into the workbench: a program folder of the
// test's own (warehouse, int/, a small Localize.ini, fake converter and aligner scripts), a window stand-in
// that records what it is told, and byte helpers.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "workbench/core/documents/documents.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex::testing {

// Bytes of a file ("" when missing) and writing them.
std::string ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);
bool Exists(const QString& path);
// A shell script, made executable.
void WriteScript(const QString& path, const std::string& body);
// The bytes of lines as UTF-16LE with byte-order mark and CR LF after each (lines given as UTF-8).
std::string Utf16File(const std::vector<std::string>& lines);
// Lines as UTF-8 with CR LF after each.
std::string Utf8Lines(const std::vector<std::string>& lines);

// The window's part, recorded.
class TRecordingUi : public IDocumentsUi {
 public:
  void ShowDocumentsPage() override { ++pageShown; }
  void BeginWait(const QString& text) override {
    ++waits;
    waitTexts.append(text);
  }
  void EndWait() override { ++waitsEnded; }
  void ShowPane(TSide side, const TPaneText& pane) override {
    (side == TSide::Source ? sourcePanes : targetPanes).push_back(pane);
  }
  void SetDocumentLabel(TSide side, const QString& caption) override {
    (side == TSide::Source ? sourceLabel : targetLabel) = caption;
  }
  void ShowWaitText(const QString& text) override { stepTexts.append(text); }
  void ProcessMessages() override { ++processed; }
  void ShowMessage(const QString& text) override { messages.append(text); }

  int pageShown = 0, waits = 0, waitsEnded = 0, processed = 0;
  QStringList waitTexts, messages;
  QStringList stepTexts;  // ShowWaitText, in order
  std::vector<TPaneText> sourcePanes, targetPanes;
  QString sourceLabel, targetLabel;
};

// The fake converter: copies the input named by ENTREE= to the output named by SORTIE= (as the real one turns a
// document into its text), and appends its arguments, one per line, to plainoru.argv in its folder.
extern const char* const kFakeConverter;
// The fake aligner: records its arguments in vornUC7.argv, copies its input files to srce.seen / trgt.seen and
// copies page.txt of its folder (a converted page, prepared by the test) to its output.
extern const char* const kFakeAligner;

// A workbench of the test's own: appDir (with Documents_Warehouse/ and int/, Localize.ini whose English
// messages 6 and 7 are "Doc %s" and "Target %s"), bin/ with the fake programs, "temp dir/" as the private
// temporary folder (its name holds a blank, as paths may).
class TWorkbenchFolder {
 public:
  TWorkbenchFolder();
  QString Root() const { return dir_.path() + u'/'; }
  QString AppDir() const { return Root() + QStringLiteral("app/"); }
  QString Bin() const { return Root() + QStringLiteral("bin"); }
  QString Temp() const { return Root() + QStringLiteral("temp dir/"); }
  QString Docs() const { return Root() + QStringLiteral("docs/"); }
  QString Warehouse() const { return AppDir() + QStringLiteral("Documents_Warehouse/"); }
  // The workspace's folders set to these ones.
  void Prepare(TWorkspace& ws) const;
  TDocumentsContext Context(IDocumentsUi& ui) const;
  const TLocalizeClass& Localizer() const { return localizer_; }
  // Files in a folder, sorted.
  static QStringList Files(const QString& folder);

 private:
  QTemporaryDir dir_;
  TLocalizeClass localizer_;
};

}  // namespace twinlex::testing
