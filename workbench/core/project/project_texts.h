#pragma once
// The converted texts of a project being loaded: each text named by the file is read from the warehouse, copied
// into it from elsewhere, or made again from its document when it is missing (and aligned again, as Extract
// aligned it, when the project has units); and the check that the saved segments still fall on the lines of a
// text made again.
//
// A text named outside this program's warehouse (a project made with another data folder, or by another user) is
// read only when it has the form of a converted text, and then copied into the warehouse once, however often the
// project names it and however often it is opened: an opening finds the copy an earlier one made (a file of the
// copy's name series holding the same bytes) and takes it again. The project refers to the copy from then on, so
// that a later save and reopen copy nothing and nothing outside the warehouse is ever written. Everything a load
// makes in the warehouse is removed again when the load fails (TProjectTexts::RemoveMade); a copy taken again is
// not the load's and stays.
//
// A missing text is made again from its document, converted once however often the side names the document (the
// same file by any path): every later mention of the side takes the text of that conversion again. The sides do
// not share a conversion, since aligning them stores each side's aligned text over its first text. A text
// converted enters the warehouse only once it is whole (StoreWarehouseText).
//
// The texts a project names are bounded together, every mention counted, inside the warehouse or not, converted
// again or read: each one is shown, and a project naming one large text many times would fill the memory as surely
// as many texts. A conversion counts its text as the warehouse holds it, told by the converter's output before
// that is read where its size shows it.
#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "workbench/core/documents/documents.h"
#include "workbench/core/workspace/alignment.h"
#include "workbench/core/workspace/value_limits.h"

namespace twinlex {

// Converted texts of documents whose text file is missing when a project is loaded. The window implements it
// with the document feature's ConvertDocumentText.
class IDocumentConverter {
 public:
  enum class TResult {
    Converted,  // text holds the document's text
    Skipped,    // the document does not exist (or its path cannot be used): it is skipped
    TooLarge,   // its text would take more than maxBytes in the warehouse
  };
  virtual ~IDocumentConverter() = default;
  // Converts the existing document into its canonical text (CR LF after every line), writing nothing into the
  // warehouse. TooLarge when the text would be held (UTF-16LE with byte-order mark) in more than maxBytes. Throws
  // std::runtime_error when the converter's output cannot be read; the load then fails and changes nothing.
  virtual TResult ConvertDocument(const QString& document, int64_t maxBytes, QString& text) = 0;
  // The kept pairs of the two joined texts as Extract aligns a document pair (AlignJoinedTexts); empty when no
  // pair survives or when this converter cannot align. Throws std::runtime_error when the aligner's output
  // cannot be read.
  virtual TBitextHalves AlignTexts(const QString& sourceText, const QString& targetText) {
    (void)sourceText;
    (void)targetText;
    return {};
  }
};

// True when path names an existing regular file whose real path (links resolved) lies inside the folder.
bool LiesInsideFolder(const QString& path, const QString& folder);

// What one load may read, in bytes (tests give small bounds).
struct TProjectLoadLimits {
  int64_t PerText = kMaxOutsideTextBytes;  // one converted text taken from outside the warehouse
  // All the texts named, inside the warehouse or not, read or converted again, every mention
  int64_t PerProject = kMaxProjectTextBytes;
};

// A message for the user: its number in Localize.ini and its arguments.
struct TLoadMessage {
  int Number = 0;
  QStringList Args;
};

// A load that cannot go on, with the message that says why (Error: the same in English, for logs and tests).
class TProjectLoadRefused : public std::runtime_error {
 public:
  TProjectLoadRefused(const QString& error, TLoadMessage message)
      : std::runtime_error(error.toStdString()), Message(std::move(message)) {}
  TLoadMessage Message;
};

// The texts of one side as loaded.
struct TSideTexts {
  QStringList Texts;      // the warehouse files, in order
  TPaneText Pane;         // their joined text
  bool Remade = false;    // a text was converted again or copied into the warehouse
  QStringList Converted;  // the documents converted again
};

// The converted texts of one project load, both sides.
class TProjectTexts {
 public:
  TProjectTexts(const QString& dataDir, IDocumentConverter& converter, TProjectLoadLimits limits);
  TProjectTexts(const TProjectTexts&) = delete;
  TProjectTexts& operator=(const TProjectTexts&) = delete;

  // The texts of one side. Every text that exists is read: from the warehouse as it is, from elsewhere copied in
  // (TakeOutside). A missing text, or one that is not a converted text (told in Notices), is made again from its
  // document: when the project names one text per document, the document of the same index; otherwise (an
  // alignment, a bitext or a memory gave the texts) every document from that text on, which replace the texts
  // after it. A document that does not exist is skipped; one named again is not converted again. Throws
  // TProjectLoadRefused when a text that is not a converted text cannot be made again, or when the texts named
  // (every mention, inside the warehouse or not, read or converted) exceed PerProject, before the text that would
  // exceed it is read or stored; the converter's errors pass through.
  TSideTexts Resolve(const QStringList& docs, const QStringList& texts);

  // Extract aligns a document pair once and stores each side's kept lines over its first converted text, so a
  // text that Extract aligned is made again by converting its documents and aligning them the same way. When the
  // project has units and one side or both were made again whole from their documents (Resolve), the documents'
  // texts are aligned again: a side read as it was has its documents converted once more for the aligner only.
  // Each side made again then takes its aligned text, stored over its first new text (the others it made are
  // removed), provided the saved segments fall on its lines and a side read gets back from the alignment the very
  // text read. Otherwise, also when the alignment fails or keeps no pair, the sides stay as converted.
  void AlignAgain(const QStringList& sourceDocs, const QStringList& targetDocs, const TSegmentTable& sourceSegments,
                  const TSegmentTable& targetSegments, TSideTexts& source, TSideTexts& target);

  // Files this load made in the warehouse (copies and conversions).
  const QStringList& Made() const { return made_; }
  // Deletes them: the load failed.
  void RemoveMade();
  // Texts refused on the way and made again from their documents (message number and the text's path).
  const std::vector<TLoadMessage>& Notices() const { return notices_; }

 private:
  enum class TKind { Inside, Outside, Missing, Refused };
  struct TFileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator<(const TFileId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
  };
  struct TCopy {
    QString path;
    TPaneText pane;
  };
  // A document of the side converted: its text in the warehouse (empty: skipped), that file and its size.
  struct TConversion {
    QString path;
    TFileId text;
    int64_t size = 0;
  };

  // Inside or Outside (with the file's identity and size), Missing when nothing is at the path (or the path is
  // not absolute), Refused when something is there that cannot be a converted text.
  TKind Classify(const QString& path, TFileId& id, int64_t& size) const;
  // What the texts named so far leave of PerProject; OverBound throws the refusal that names path; Charge counts
  // one mention of bytes, or throws that refusal.
  int64_t Room() const { return limits_.PerProject - namedBytes_; }
  [[noreturn]] void OverBound(const QString& path) const;
  void Charge(const QString& path, int64_t bytes);
  // Reads a warehouse text and appends it.
  void TakeInside(const QString& path, const TFileId& id, int64_t size, TSideTexts& side);
  // Copies an outside text into the warehouse (once per file, and not again when an earlier load copied the same
  // bytes) and appends it. false: not a converted text.
  bool TakeOutside(const QString& path, const TFileId& id, int64_t size, TSideTexts& side);
  // A file of the warehouse named as a copy of path would be (WarehouseNamesOf) that holds exactly bytes, not a
  // link: the copy an earlier opening of the project made. Empty when there is none.
  QString EarlierCopy(const QString& path, const std::string& bytes) const;
  // Appends the document's text to the side: converted and stored in the warehouse the first time the side names
  // it, read again from there every later time.
  void Convert(const QString& document, TSideTexts& side);
  // The joined text of a side's documents as they convert now, each document once, for the aligner only: nothing is
  // written to the warehouse. Throws std::runtime_error when the joined text would exceed PerProject.
  QString ConvertForAligner(const QStringList& docs);
  void Refuse(const QString& path, bool replaceable);

  QString dataDir_, warehouse_;
  IDocumentConverter& converter_;
  TProjectLoadLimits limits_;
  int64_t namedBytes_ = 0;  // the texts named so far, every mention counted
  std::map<TFileId, TCopy> copies_;
  std::map<TFileId, TConversion> conversions_;  // the documents of the side being resolved, by file
  QStringList made_;
  std::vector<TLoadMessage> notices_;
};

// The index of the first segment that does not cover whole lines of text (it starts at a line's start and ends
// just before a CR LF), or -1 when every one does. Segments are built from the lines of their text; a text that
// was made again and moved its lines makes them show pieces of other lines.
int FirstSegmentOffLines(const TSegmentTable& segments, const QString& text);

}  // namespace twinlex
