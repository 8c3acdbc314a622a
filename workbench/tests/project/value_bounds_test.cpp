// What the workbench writes, it opens again: every writer of a bounded value (Accept, the batch creation, the
// card's editors, the imports) at and past the value's bound, then the project saved and opened again.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "workbench/core/context/accept_entry.h"
#include "workbench/core/context/batch_creation.h"
#include "workbench/core/exchange/field_lists.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/termbase/card_edit.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/tests/support/extraction_page_fake.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex {
namespace {

using testing::AddCandidate;
using testing::SetAlignedPair;
using testing::TFakeExtractionPage;

// Fixed clock for every acceptor and card editor, so each stamp they add to a history has a known
// length: the expectations below count a stamp as the translator's name plus 11 characters, as
// 32767 giving 32778 shows.
const QDate kToday(2009, 3, 1);

// Every value of an entry, in one list.
QStringList Values(const TTermRecord& r) {
  // The order of this list fixes the indexes the checks use: 4 is SrceCtx, 12 Subject and 23 His.
  // The languages are turned into numbers so that a whole entry compares as strings.
  return {QString::number(r.SrceLang),
          QString::number(r.TrgtLang),
          r.SrceTerm,
          r.TrgtTerm,
          r.SrceCtx,
          r.TrgtCtx,
          r.SrcePath,
          r.CoSrcePath,
          r.TrgtPath,
          r.CoTrgtPath,
          r.SrceSyn,
          r.TrgtSyn,
          r.Subject,
          r.Domain,
          r.Desc,
          r.Source,
          r.User,
          r.Note,
          r.Client,
          r.POS,
          r.Gender,
          r.Project,
          r.Dpt,
          r.His};
}

// Reads the store's current entries ordered by SrceTerm descending, then id, so two reads of the
// same entries give equal vectors. A null store, where no writer ever made a term base, gives an
// empty vector.
std::vector<QStringList> Entries(TSQLTerm* store) {
  std::vector<QStringList> out;
  if (store != nullptr)
    store->ForEachCurrent(QStringLiteral("SrceTerm DESC, id"), [&](const TTermRecord& r) {
      out.push_back(Values(r));
      return true;
    });
  return out;
}

// Answers Skipped for every document. LoadProject takes a converter, and the project saved below
// names no documents to convert.
class TNoConverter : public IDocumentConverter {
 public:
  TResult ConvertDocument(const QString&, int64_t, QString&) override { return TResult::Skipped; }
};

// Flags both lines of every block of the pane, as the user does with "+" on each "[~]" line.
void FlagEveryBlock(TContextPane& pane, const QString& sourceTag, const QString& targetTag) {
  // Each search starts three characters past the last hit, the length of "[~]". The pane's text is
  // read afresh on each pass, so the loop follows the text as it stands after every Flag. It ends
  // when no marker is left.
  for (qsizetype at = pane.Text().indexOf(QStringLiteral("[~]")); at >= 0;
       at = pane.Text().indexOf(QStringLiteral("[~]"), at + 3)) {
    pane.SetSelection(static_cast<int>(at));
    pane.Flag(sourceTag, targetTag);
  }
}

// A pair of n aligned lines, each holding the candidate pair and filled to length characters.
void LongLines(TWorkspace& ws, int n, qsizetype length) {
  QStringList source, target;
  for (int i = 0; i < n; ++i) {
    // The four-digit, zero-padded number keeps every line distinct. The prefixes are 19 source and
    // 24 target characters, so length must be at least 24 for the fill counts not to go negative.
    QString s = QStringLiteral("The data base %1 ").arg(i, 4, 10, QChar(u'0'));
    QString t = QStringLiteral("La base de donnees %1 ").arg(i, 4, 10, QChar(u'0'));
    // Pads each line to exactly length characters: with 900, the source line is its 19-character
    // prefix and 881 's'.
    source << s + QString(length - s.size(), u's');
    target << t + QString(length - t.size(), u't');
  }
  SetAlignedPair(ws, source, target);
  // The candidates are added after the alignment so that they point into the texts SetAlignedPair
  // has just set.
  AddCandidate(ws.candidates.FSourceCandidates, ws.documents.SourceText, "data base");
  AddCandidate(ws.candidates.FTargetCandidates, ws.documents.TargetText, "base de donnees");
}

// The Extraction page over a workspace, with the options of an Accept.
struct TAcceptBench {
  TWorkspace& ws;
  TContextPane pane;
  TOptionControls options;
  // Declared after ws, pane and options because it is built from them, and members are initialized
  // in declaration order.
  TFakeExtractionPage page{ws, pane, options};
  TEntryAcceptor acceptor{[] { return kToday; }, u'/'};

  explicit TAcceptBench(TWorkspace& w, int contexts, qsizetype lineLength) : ws(w) {
    // The order matters: the lines and candidates must exist before the source rows are filled,
    // and a row must be clicked before an Accept has a candidate to take.
    LongLines(ws, contexts, lineLength);
    page.scores = {{{"data base", "base de donnees"}, 1.0}};
    ws.candidates.FMinMatch = 25;
    // The maximum number of contexts equals the number of lines, so every flagged block can be
    // taken. For example, 40 lines of 900 give 40 × 903 = 36120 characters in the source context,
    // three more per line than its text.
    options.txtMaxContext = QString::number(contexts);
    options.chkAddContext = false;
    options.txtAttTranslator = "Ann";
    page.FillSourceRows();
    page.ClickSourceRow(0);
  }
  TAcceptResult Accept() {
    // Flagging happens here rather than in the constructor, so a case can still change the page's
    // boxes or the options before the Accept.
    FlagEveryBlock(pane, LanguageTag(ws.documents.FSourceLang), LanguageTag(ws.documents.FTargetLang));
    return acceptor.Accept(ws, pane, options, page);
  }
};

// The card over a term base of one entry, editing with a translator's name.
struct TCardBench {
  TWorkspace& ws;
  TRecordCardModel card{ws, [](int, const QStringList&) { return QString(); }};
  TCardEditModel edit{ws, card, [] { return kToday; }, u'/'};
  explicit TCardBench(TWorkspace& w, const TTermRecord& entry) : ws(w) {
    // Marking the term list stale before Rebuild makes the card take up the entry just inserted.
    ws.project.EnsureTermBase().InsertTerm(entry);
    ws.project.FTermListStale = true;
    card.Rebuild();
  }
};

// Builds the import field list from name and tag pairs. It points the context at the workspace's
// term base, created here if needed, so an import writes where Entries reads.
TImportContext ImportInto(TWorkspace& ws, std::initializer_list<std::pair<QString, QString>> defs) {
  TExchangeFieldLists lists;
  for (const auto& [name, tag] : defs) lists.AddImportField(name, tag);
  TImportContext context;
  context.Store = &ws.project.EnsureTermBase();
  context.Fields = lists.ImportFields;
  return context;
}

struct TWriterCase {
  const char* name;
  // Writes into the workspace; returns false when the writer refused the value (nothing may be stored then).
  std::function<bool(TWorkspace&)> write;
  // The result write is expected to give. When it is false, the loop only checks that no value
  // past kMaxValueLength was stored.
  bool stored;
  // What the stored entry holds, checked before the save (the values reopened are compared with all of them).
  std::function<void(const QStringList& values)> check = {};
};

TEST(ValueBounds, WhatEachWriterStoresAProjectOpensAgain) {
  // at is exactly the one-line bound and past is one character over it, for the attribute cases.
  const QString at(kMaxValueLength, u'v'), past(kMaxValueLength + 1, u'v');
  const TWriterCase cases[] = {
      // Forty flagged contexts of ordinary paragraphs pass the one-line bound.
      {"Accept of 40 flagged contexts",
       [](TWorkspace& ws) {
         TAcceptBench b(ws, 40, 900);
         return b.Accept().Outcome == TAcceptResult::TOutcome::Stored;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[4].size(), 36120); }},
      {"Accept of contexts joined to their bound",
       [](TWorkspace& ws) {
         // 256 lines of 4093 give 256 × 4096 = 1048576 characters, which the check expects to
         // equal kMaxJoinedLength exactly.
         TAcceptBench b(ws, 256, 4093);
         return b.Accept().Outcome == TAcceptResult::TOutcome::Stored;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[4].size(), kMaxJoinedLength); }},
      {"Accept of contexts joined past their bound",
       [](TWorkspace& ws) {
         // One more character per line gives 256 × 4097 = 1048832, one line's worth past the
         // bound, which is the count the refusal's text reports.
         TAcceptBench b(ws, 256, 4094);
         const TAcceptResult r = b.Accept();
         EXPECT_EQ(r.Outcome, TAcceptResult::TOutcome::TooLong);
         EXPECT_TRUE(r.Overlong.startsWith("the source context holds 1048832 characters")) << r.Overlong.toStdString();
         // A refused Accept makes no term base and leaves the candidate's TermState at 0.
         EXPECT_FALSE(ws.project.FTermBase);
         EXPECT_EQ(ws.candidates.FSourceCandidates.Unit(0).TermState, 0);
         return r.Outcome == TAcceptResult::TOutcome::Stored;
       },
       false},
      // The translator's box holds kMaxTranslatorLength; what the box held before still gives a history a
      // project opens.
      {"Accept with the longest translator's name",
       [](TWorkspace& ws) {
         TAcceptBench b(ws, 1, 100);
         // The defaults are changed through a copy of the options. For the check to hold,
         // kMaxTranslatorLength plus the 11-character stamp must equal kMaxValueLength.
         b.acceptor.AttributeDefaultsChanged([&] {
           TOptionControls o = b.options;
           o.txtAttTranslator = QString(kMaxTranslatorLength, u'n');
           return o;
         }());
         return b.Accept().Outcome == TAcceptResult::TOutcome::Stored;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[23].size(), kMaxValueLength); }},
      {"Accept with a translator's name of 32767",
       [](TWorkspace& ws) {
         TAcceptBench b(ws, 1, 100);
         TOptionControls o = b.options;
         // A name at the full one-line bound still gets its stamp: 32767 + 11 = 32778 characters,
         // past the one-line bound, must still be stored and reopen.
         o.txtAttTranslator = QString(kMaxValueLength, u'n');
         b.acceptor.AttributeDefaultsChanged(o);
         return b.Accept().Outcome == TAcceptResult::TOutcome::Stored;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[23].size(), 32778); }},
      {"Accept of a source term past its bound",
       [](TWorkspace& ws) {
         TAcceptBench b(ws, 1, 100);
         // A term one character past kMaxTermLength has to be refused, so nothing reaches the term
         // base.
         b.page.sourceBox = QString(kMaxTermLength + 1, u'x');
         return b.Accept().Outcome == TAcceptResult::TOutcome::Stored;
       },
       false},
      // The batch takes the top block of a unit longer than a one-line value.
      {"batch over a unit of 40000 characters",
       [](TWorkspace& ws) {
         TAcceptBench b(ws, 1, 40000);
         b.options.chkAddContext = true;
         // With one occurrence as the minimum, the single candidate qualifies. The 40000-character
         // line gives a context of 40003, the same three extra characters as in an Accept.
         b.options.txtMinOccBatch = "1";
         return OkBatch(ws, b.pane, b.acceptor, b.options, b.page) == 1;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[4].size(), 40003); }},
      {"batch over a unit past the contexts' bound",
       [](TWorkspace& ws) {
         // A line already at kMaxJoinedLength comes out three characters past it once taken as a
         // context. The acceptor counts one refusal and the batch adds nothing.
         TAcceptBench b(ws, 1, kMaxJoinedLength);
         b.options.chkAddContext = true;
         b.options.txtMinOccBatch = "1";
         const int added = OkBatch(ws, b.pane, b.acceptor, b.options, b.page);
         EXPECT_EQ(b.acceptor.Refused(), 1);
         return added == 1;
       },
       false},
      {"card edit of a context to 40000 characters",
       [](TWorkspace& ws) {
         TCardBench b(ws, testing::FileTransfer());
         return b.edit.Enter(TCardField::SrceCtx, QString(40000, u'c'), "Ann").Stored;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[4].size(), 40000); }},
      {"card edit of a context to its bound",
       [](TWorkspace& ws) {
         TCardBench b(ws, testing::FileTransfer());
         return b.edit.Enter(TCardField::TrgtCtx, QString(kMaxJoinedLength, u'c'), "Ann").Stored;
       },
       true},
      {"card edit of a context past its bound",
       [](TWorkspace& ws) {
         TCardBench b(ws, testing::FileTransfer());
         const TCardEditModel::TResult r =
             b.edit.Enter(TCardField::TrgtCtx, QString(kMaxJoinedLength + 1, u'c'), "Ann");
         EXPECT_FALSE(r.Refused.isEmpty());
         // A refused edit leaves the project marked as saved, so a refusal counts as no change.
         EXPECT_TRUE(ws.project.FProjectSaved);
         return r.Stored;
       },
       false},
      {"card edit of an attribute to its bound",
       [at](TWorkspace& ws) {
         TCardBench b(ws, testing::FileTransfer());
         return b.edit.Enter(TCardField::Note, at, "Ann").Stored;
       },
       true},
      {"card edit of an attribute past its bound",
       [past](TWorkspace& ws) {
         TCardBench b(ws, testing::FileTransfer());
         return b.edit.Enter(TCardField::Note, past, "Ann").Stored;
       },
       false},
      // Each day's stamp of the longest name: the history grows past a one-line value.
      {"card stamp of the longest translator's name",
       [](TWorkspace& ws) {
         TTermRecord entry = testing::FileTransfer();
         // The history already holds a stamp of the longest name from the day before, exactly
         // kMaxValueLength characters long.
         entry.His = QString(kMaxTranslatorLength, u'n') + " 2009/02/28";
         TCardBench b(ws, entry);
         // A second stamp of the same name on the next day is appended, giving kMaxValueLength + 1
         // + kMaxValueLength characters, with one separator character between the stamps.
         return b.edit.Enter(TCardField::Subject, "Law", QString(kMaxTranslatorLength, u'n')).StampAdded;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[23].size(), 2 * kMaxValueLength + 1); }},
      // A history without room for another stamp keeps its stamps, and the change is stored.
      {"card stamp on a full history",
       [](TWorkspace& ws) {
         TTermRecord entry = testing::FileTransfer();
         // Adding one separator and the 14-character "Ann 2009/03/01" would give
         // kMaxOwnHistoryLength + 1. The stamp is therefore left out, but the Subject change must
         // still be stored.
         entry.His = QString(kMaxOwnHistoryLength - 14, u'h');
         TCardBench b(ws, entry);
         const TCardEditModel::TResult r = b.edit.Enter(TCardField::Subject, "Law", "Ann");
         EXPECT_FALSE(r.StampAdded);
         return r.Stored;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[12], "Law"); }},
      {"semicolon import of a long context and history",
       [](TWorkspace& ws) {
         const TImportContext c = ImportInto(ws, {{"Source Entry", ""}, {"Source Context", ""}, {"History", ""}});
         // One line of three quoted fields separated by ';'. The check expects the 32778-character
         // history to come back four characters longer.
         return ImportCsv({"\"a\";\"" + QString(40000, u'c') + "\";\"" + QString(32778, u'h') + "\""}, c) == 1;
       },
       true, [](const QStringList& v) { EXPECT_EQ(v[23].size(), 32782); }},
      {"tagged text import at the bounds",
       [at](TWorkspace& ws) {
         const TImportContext c = ImportInto(ws, {{"Source Entry", "S"}, {"Target Context", "C"}, {"Note", "N"}});
         return ImportTaggedText(
                    {"**", "<S>" + QString(kMaxTermLength, u's'), "<C>" + QString(kMaxJoinedLength, u'c'), "<N>" + at},
                    c) == 1;
       },
       true},
      {"word-processor import at the bounds",
       [at](TWorkspace& ws) {
         const TImportContext c = ImportInto(ws, {{"Source Entry", "S"}, {"Source Context", "C"}, {"Client", "L"}});
         // Each line is a bracketed tag, a space, a tab and the value. "[~]" ends the record.
         return ImportWordDocLines({"[S] \ta", "[C] \t" + QString(kMaxJoinedLength, u'c'), "[L] \t" + at, "[~]"}, c) ==
                1;
       },
       true},
  };
  for (const TWriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own temporary folder and workspace. FAppDir ends in '/' because the
    // workspace's paths are built on it.
    QTemporaryDir dir;
    TWorkspace ws;
    ws.folders.FAppDir = dir.path() + '/';
    const bool stored = c.write(ws);
    EXPECT_EQ(stored, c.stored);
    const std::vector<QStringList> written = Entries(ws.project.FTermBase.get());
    if (!c.stored) {
      // Nothing of the refused value reached the term base.
      for (const QStringList& entry : written)
        for (const QString& value : entry) EXPECT_LE(value.size(), kMaxValueLength);
      continue;
    }
    // An accepted case must leave exactly one entry, the one the check and the reopened project
    // are compared against.
    if (written.size() != 1u) {
      ADD_FAILURE() << written.size() << " entries stored";
      continue;
    }
    if (c.check) c.check(written[0]);

    // The entries alone are saved: the stand-in page's texts are no documents a project could name.
    TWorkspace saved;
    saved.folders.FAppDir = ws.folders.FAppDir;
    saved.project.FTermBase = std::move(ws.project.FTermBase);
    const QString path = dir.path() + "/p.pst";
    SaveProject(saved, path);
    TWorkspace reopened;
    reopened.folders.FAppDir = saved.folders.FAppDir;
    TNoConverter converter;
    const TProjectLoadResult r = LoadProject(reopened, path, converter);
    if (r.Status != TProjectStatus::Loaded) {
      ADD_FAILURE() << "the project does not open: " << r.Error.toStdString();
      continue;
    }
    // The reopened entries must match the written ones value for value, in the same order.
    EXPECT_TRUE(Entries(reopened.project.FTermBase.get()) == written);
  }
}

}  // namespace
}  // namespace twinlex
