#pragma once
// Documents coming into the workspace: converting the listed documents (LoadDocuments), the listed two-column
// bitexts (ImportBitexts) and aligning a converted pair with the outside aligner (AlignDocuments); and the
// order in which a confirmed import-files dialog runs them with the memory import (ImportChosenFiles).
//
// The operations change the workspace (text lists, canonical texts, segment and unit tables) and tell the window
// what to show through IDocumentsUi. Errors that stop an operation (a converter or aligner output that cannot
// be read, a command file that cannot be written) are thrown as std::runtime_error after the window has been
// told to end its wait; the window shows them in its error box.
//
// Work files (the converted bitexts, the joined texts for the aligner, the aligner's page and its converted text)
// live in the private temporary folder, never beside the user's files, and each expected output is deleted before
// the program that writes it starts.
#include <QString>
#include <cstdint>
#include <vector>

#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/alignment.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

// A run of a pane's text, in UTF-16 code units from 0.
struct TTextRun {
  int start = 0;
  int length = 0;
};

// What a document pane shows: the side's canonical text, the runs shown bold (the pair lines of a memory's RTF
// halves) and whether the whole text takes the memory colours (source maroon, target navy).
struct TPaneText {
  QString text;
  std::vector<TTextRun> boldRuns;
  bool memoryColours = false;
};

// The window's part in the operations. Every call comes from the GUI thread while the operation runs.
class IDocumentsUi {
 public:
  virtual ~IDocumentsUi() = default;
  // Brings the Documents page to the front.
  virtual void ShowDocumentsPage() = 0;
  // Sets the hourglass cursor and, when text is not empty, shows it in the wait label (Label10); repaints.
  virtual void BeginWait(const QString& text) = 0;
  // Hides the wait label and sets the default cursor. Called once for every BeginWait, also when the operation
  // stops with an error.
  virtual void EndWait() = 0;
  // A pane shows a new text, set in one go (never line by line).
  virtual void ShowPane(TSide side, const TPaneText& pane) = 0;
  // The caption of a document label (lblSrceDoc, lblTrgtDoc); plain text.
  virtual void SetDocumentLabel(TSide side, const QString& caption) = 0;
  // Shows text in the wait label (Label10) while a step of an operation runs (a document is converted, the
  // documents are aligned); an empty text hides the label. The cursor stays as it is.
  virtual void ShowWaitText(const QString& text) = 0;
  // Pumps the window messages once.
  virtual void ProcessMessages() = 0;
  // A plain message box (application title, OK) with that text.
  virtual void ShowMessage(const QString& text) = 0;
};

struct TDocumentsContext {
  IDocumentsUi& ui;
  const TLocalizeClass& localizer;
  TRunProgram runProgram = RunProgramAndWait;
  // The private temporary folder, with a trailing '/'; empty: common::PrivateTempFolder().
  QString tempFolder;
};

// Converts every document of FSourceDocs into a new warehouse text (UTF-16LE with byte-order mark), FSourceTexts
// holding those texts in order, and SourceText their joined canonical text; then the same for the target side.
// A missing document is skipped (its name stays in the label); a path the command file cannot carry is skipped
// with message 81. Labels: message 6 or 7 with "- ", then the file names separated by "; ". The segment and unit
// tables are not touched.
void LoadDocuments(TWorkspace& ws, const TDocumentsContext& ctx);

// Converts every bitext of FBitexts, splits each converted text into pairs (SplitBitextText), joins the pairs in
// list order, stores the two halves in the warehouse (appended to FSourceTexts and FTargetTexts), shows them and sets
// the one-to-one units. When no pair survives, nothing changes and message 80 is shown.
void ImportBitexts(TWorkspace& ws, const TDocumentsContext& ctx);

// The fixed arguments of the aligner: the option string and the language pair.
inline constexpr const char* kAlignerOptions = "00000000000000000000";
inline constexpr const char* kAlignerLanguagePair = "ENG-FRA";

// Aligns the converted texts: joins each side's texts (AlignJoinedTexts). The first converted text of each side
// (which must lie in the warehouse; otherwise the text is stored under a new warehouse name) is overwritten with the
// kept lines (StoreAlignedHalf), the text lists are reduced to it, and the one-to-one units are set. When no pair
// survives, the texts, lists, tables and panes stay as they were and message 80 is shown. Returns true when units were
// built.
bool AlignDocuments(TWorkspace& ws, const TDocumentsContext& ctx);

// The kept pairs of two joined texts, as AlignDocuments aligns them: the texts written to srce.txt / trgt.txt in a
// run folder of tempFolder (with a trailing '/'), setup.vornexPath/vornUC7 run with its seven arguments, its page
// converted through RunConverter and split (SplitBitextText). The same texts give the same pairs. Throws
// std::runtime_error when the aligner's converted page cannot be read.
TBitextHalves AlignJoinedTexts(const QString& sourceText, const QString& targetText, const TConverterSetup& setup,
                               const QString& tempFolder);

// The lines of an aligned half or a bitext's half as the pane shows them once stored in the warehouse.
TPaneText HalfPane(const std::vector<std::u16string>& lines);
// Writes an aligned half over the warehouse file at path (UTF-16LE with byte-order mark, CR LF after every line,
// replaced atomically, no link followed); HalfPane gives it as the pane shows it, read back from there.
void StoreAlignedHalf(const QString& path, const std::vector<std::u16string>& lines);

// After the import-files dialog was confirmed: LoadDocuments when FSourceDocs is not empty, ImportBitexts when
// FBitexts is not empty, ImportTranslationMemory(0) when FMemories is not empty, in this order.
void ImportChosenFiles(TWorkspace& ws, const TDocumentsContext& ctx);

// Label caption: message 6 (source) or 7 (target) formatted with "- ", followed by the names joined by
// separator.
QString DocumentLabel(const TLocalizeClass& localizer, TSide side, const QStringList& names, const QString& separator);

// Converts the document through the converter (RunConverterWith) into its canonical text, read from the converter's
// output in the run's folder: nothing is written outside that folder. False, with text empty, when the text would
// take more than maxBytes held as a warehouse text (UTF-16LE with byte-order mark, two bytes a code unit): told by
// the output's size before it is read where that alone shows it. Throws std::runtime_error "Cannot open file
// <path>" when the converter wrote no output; an empty output is the empty text.
bool ConvertDocumentText(const QString& document, const TConverterSetup& setup, int64_t maxBytes, QString& text);

// Reads a converted text or a work file, throwing std::runtime_error "Cannot open file <path>" when it cannot.
std::string ReadFileOrThrow(const QString& path);

// A text of the warehouse as the panes show it and every position counts it: its canonical CR LF form; a text
// that starts with "{\rtf" (the halves of a Trados memory) is read as RTF: its plain lines with their bold runs.
// Every reading of a warehouse text goes through here, so that a text reads back as it was shown.
TPaneText WarehousePane(const QString& decoded);
// Appends a pane's text and its bold runs (moved by the text already there) to another.
void AppendPane(TPaneText& to, const TPaneText& from);
// WarehousePane of a file's decoded bytes (byte-order mark honoured, else UTF-8); throws "Cannot open file <path>".
TPaneText ReadWarehouseText(const QString& path);

// The temporary folder of the context (tempFolder, or the private one).
QString TempFolderOf(const TDocumentsContext& ctx);

// Calls ui.EndWait() when it goes out of scope.
class TWaitScope {
 public:
  TWaitScope(IDocumentsUi& ui, const QString& text) : ui_(ui) { ui_.BeginWait(text); }
  ~TWaitScope() { ui_.EndWait(); }
  TWaitScope(const TWaitScope&) = delete;
  TWaitScope& operator=(const TWaitScope&) = delete;

 private:
  IDocumentsUi& ui_;
};

}  // namespace twinlex
