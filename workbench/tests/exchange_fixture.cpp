/*
 * Builds the shared fixtures of the exchange tests: a small term store filled from record helpers,
 * the definitions the writers use, the golden byte table of every format, raw-byte file helpers, a
 * launcher for the converter program and an office producer that records what it is handed.
 * GoldenTermBase starts from FixtureTermBase, and FormatRows spells its expected files with
 * Utf16LeFile, so a golden row matches a writer's output byte for byte, byte-order mark included.
 * RowOf reads FormatRows. The static tables are built once on first use, and the references handed
 * out stay valid for the whole run.
 */
#include "workbench/tests/exchange_fixture.h"

#include <QFile>
#include <cstdlib>
#include <stdexcept>

#include "common/process.h"

namespace twinlex::testing {

std::unique_ptr<TSQLTerm> FixtureTermBase() {
  auto store = std::make_unique<TSQLTerm>(":memory:", true);
  // A nonzero result is taken as failure; throwing makes the calling test fail at once instead of
  // running on a half-built store.
  if (store->CreateTables() != 0) throw std::runtime_error("tables");
  // Insertion order is FileTransfer, then "abort", then "dog", whose third argument starts with
  // "[I] "; tests that check record order depend on this order.
  for (const TTermRecord& r : {FileTransfer(), Entry("abort", "abandon"), Entry("dog", "chien", "[I] 2009/05/01")})
    if (store->InsertTerm(r) != 0) throw std::runtime_error("insert");
  return store;
}

// Returns a fresh vector on each call, so a test may change its copy freely.
std::vector<ExportDefPair> DefinitionD() {
  return {{"Source Entry", "English", 0}, {"Subject", "Subject", 0}, {"Target Entry", "French", 0}};
}

// Built once on first call. The tags hold a quote, a semicolon and a tab so that every format's
// escaping is exercised, and "Remark" is a name that no fixture record fills.
const std::vector<ExportDefPair>& GoldenDefinition() {
  static const std::vector<ExportDefPair> definition = {
      {"Source Entry", "English", 0}, {"Source Context", "Ctx", 0}, {"Subject", "Sub", 0}, {"Remark", "Re\"m;", 0},
      {"Target Entry", "French", 0},  {"History", "His", 0},        {"Note", "N\tB", 0}};
  return definition;
}

// Each row's bytes are what its format writes for GoldenTermBase under GoldenDefinition. For
// example, the comma row doubles the quote of the tag Re"m; inside quotes, and the Excel row
// writes the tab of "N\tB" as a space.
const std::vector<TFormatRow>& FormatRows() {
  // The word-processor export's field lines: an entry's (tag and value bold), any other field's.
  auto word = [](std::u16string_view tag, std::u16string_view value, bool entry) {
    // Entry lines close the font right after the tag and the bold after the value; other lines
    // close both after the tag. For example, word(u"Sub", u"IT", false) gives the purple
    // "[Sub]</b></font>", then the black font, "&#32&#09IT<p>" and CR LF.
    return u"<b><font size=\"12.0pts\" face=\"Courier New\" color=\"purple\">[" + std::u16string(tag) +
           (entry ? u"]</font>" : u"]</b></font>") +
           u"<font size=\"12.0pts\" face=\"Times New Roman\" color=\"black\">&#32&#09" + std::u16string(value) +
           (entry ? u"</b><p>\r\n" : u"<p>\r\n");
  };
  // The "[~]" line closes each entry's block in the word-processor file.
  const std::u16string wordEnd =
      u"<b><font size=\"12.0pts\" face=\"Courier New\" color=\"purple\">[~]</b></font><p><br></p>\r\n";
  // Gives the seven field lines in GoldenDefinition's order. The Remark line always has an empty
  // value because no record fills it, and the entry ends with wordEnd.
  auto wordEntry = [&](std::u16string_view source, std::u16string_view context, std::u16string_view subject,
                       std::u16string_view target, std::u16string_view history, std::u16string_view note) {
    return word(u"English", source, true) + word(u"Ctx", context, false) + word(u"Sub", subject, false) +
           word(u"Re\"m;", u"", false) + word(u"French", target, true) + word(u"His", history, false) +
           word(u"N\tB", note, false) + wordEnd;
  };
  // The numbers run 0 to 7, and RowOf looks rows up by them. Rows marked NoReader have no reader
  // for the round trip, and a non-empty pinned name means the bytes come from the producer's
  // scratch file rather than from the target.
  static const std::vector<TFormatRow> rows = {
      {0, "HTML", "Export as HTML", "HTML files|*.htm;*.html|All files|*", "",
       Utf16LeFile(u"<p>\r\n<B>English</B> abort<BR>\r\n<B>French</B> abandon<BR>\r\n<HR>\r\n"
                   u"<p>\r\n<B>English</B> file transfer<BR>\r\n<B>Ctx</B>  * Start the file transfer.<BR>\r\n"
                   u"<B>Sub</B> IT<BR>\r\n<B>French</B> transfert de fichier<BR>\r\n<B>His</B> Ann 2009/05/01<BR>\r\n"
                   u"<HR>\r\n"
                   u"<p>\r\n<B>English</B> R&amp;D \"x\"; y&lt;z&gt;\tw<BR>\r\n<B>Ctx</B> a=b<BR>\r\n"
                   u"<B>French</B> \u00E9\U0001D11E\r\nq<BR>\r\n<B>N\tB</B> n\u00AB1\u00BB<BR>\r\n<HR>\r\n"),
       TBack::Nothing, ""},
      {1, "Trados MultiTerm 5.5", "Export as MultiTerm 5.5 Text", "Text files|*.txt|All files|*", "",
       Utf16LeFile(u"**\r\n<English>abort\r\n<Sub>\r\n<French>abandon\r\n<His>\r\n<N\tB>\r\n"
                   u"**\r\n<English>file transfer\r\n<Ctx> * Start the file transfer.\r\n<Sub>IT\r\n"
                   u"<French>transfert de fichier\r\n<His>Ann 2009/05/01\r\n<N\tB>\r\n"
                   u"**\r\n<English>R&D \"x\"; y<z>\tw\r\n<Ctx>a=b\r\n<Sub>\r\n<French>\u00E9\U0001D11E  q\r\n"
                   u"<His>\r\n<N\tB>n\u00AB1\u00BB\r\n"),
       TBack::Records, ""},
      {2, "Veltrane Vornex", "Export as Word Document", "Word documents|*.docx|All files|*", "terms.htm",
       Utf16LeFile(u"<HTML>\r\n" + wordEntry(u"abort", u"", u"", u"abandon", u"", u"") +
                   wordEntry(u"file transfer", u" * Start the file transfer.", u"IT", u"transfert de fichier",
                             u"Ann 2009/05/01", u"") +
                   wordEntry(u"R&D \"x\"; y<z>\tw", u"a=b", u"", u"\u00E9\U0001D11E  q", u"", u"n\u00AB1\u00BB") +
                   u"</HTML>\r\n"),
       TBack::Records, "[I] "},
      {3, "Comma Delimited", "Export as Comma-Delimited Text", "Comma-delimited files|*.csv;*.txt|All files|*", "",
       Utf16LeFile(u"\"English\";\"Ctx\";\"Sub\";\"Re\"\"m;\";\"French\";\"His\";\"N\tB\"\r\n"
                   u"\"abort\";\"\";\"\";\"\";\"abandon\";\"\";\"\"\r\n"
                   u"\"file transfer\";\" * Start the file transfer.\";\"IT\";\"\";\"transfert de fichier\";"
                   u"\"Ann 2009/05/01\";\"\"\r\n"
                   u"\"R&D \"\"x\"\"; y<z>\tw\";\"a=b\";\"\";\"\";\"\u00E9\U0001D11E  q\";\"\";\"n\u00AB1\u00BB\"\r\n"),
       TBack::Records, "[I] "},
      {4, "Trados MultiTerm iX", "Export as MultiTerm iX XML", "XML files|*.xml|All files|*", "",
       Utf16LeFile(u"<?xml version='1.0' encoding='UTF-16' ?><mtf>\r\n"
                   u"<conceptGrp>\r\n"
                   u"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp><term>abort</term>\r\n"
                   u"</termGrp></languageGrp><languageGrp><language type=\"French\" lang=\"FR\"/><termGrp>"
                   u"<term>abandon</term>\r\n"
                   u"</termGrp></languageGrp></conceptGrp>\r\n"
                   u"<conceptGrp>\r\n"
                   u"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp><term>file transfer</term>\r\n"
                   u"<descripGrp><descrip type=\"Ctx\"> * Start the file transfer.</descrip></descripGrp>\r\n"
                   u"<descripGrp><descrip type=\"Sub\">IT</descrip></descripGrp>\r\n"
                   u"</termGrp></languageGrp><languageGrp><language type=\"French\" lang=\"FR\"/><termGrp>"
                   u"<term>transfert de fichier</term>\r\n"
                   u"<descripGrp><descrip type=\"His\">Ann 2009/05/01</descrip></descripGrp>\r\n"
                   u"</termGrp></languageGrp></conceptGrp>\r\n"
                   u"<conceptGrp>\r\n"
                   u"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp>"
                   u"<term>R&amp;D \"x\"; y&lt;z&gt;\tw</term>\r\n"
                   u"<descripGrp><descrip type=\"Ctx\">a=b</descrip></descripGrp>\r\n"
                   u"</termGrp></languageGrp><languageGrp><language type=\"French\" lang=\"FR\"/><termGrp>"
                   u"<term>\u00E9\U0001D11E\r\nq</term>\r\n"
                   u"<descripGrp><descrip type=\"N\tB\">n\u00AB1\u00BB</descrip></descripGrp>\r\n"
                   u"</termGrp></languageGrp></conceptGrp>\r\n"
                   u"</mtf>\r\n"),
       TBack::NoReader, ""},
      {5, "Microsoft Excel", "Export as Excel Workbook", "Excel workbooks|*.xlsx|All files|*", "Twinex.txt",
       Utf16LeFile(u"English\tCtx\tSub\tRe\"m;\tFrench\tHis\tN B\r\n"
                   u"abort\t\t\t\tabandon\t\t\r\n"
                   u"file transfer\t * Start the file transfer.\tIT\t\ttransfert de fichier\tAnn 2009/05/01\t\r\n"
                   u"R&D \"x\"; y<z> w\ta=b\t\t\t\u00E9\U0001D11E  q\t\tn\u00AB1\u00BB\r\n"),
       TBack::NoReader, ""},
      {6, "Trados WinAlign", "Export for WinAlign", "Text files|*.txt|All files|*", "", Utf16LeFile(u""),
       TBack::NoReader, ""},
      {7, "PROMT", "Export for PROMT", "Text files|*.txt|All files|*", "",
       Utf16LeFile(u"#format=1.0\r\nKey\tTranslation\tPartOfSpeech\tOutProp\tOutComment\r\n"), TBack::NoReader, ""},
  };
  return rows;
}

// A linear search over the static table; the pointer it returns stays valid because the table is
// never rebuilt. An unknown number gives nullptr.
const TFormatRow* RowOf(int number) {
  for (const TFormatRow& row : FormatRows())
    if (row.number == number) return &row;
  return nullptr;
}

std::unique_ptr<TSQLTerm> GoldenTermBase() {
  auto store = FixtureTermBase();
  // The source term holds markup, quotes, a semicolon and a tab, and the target holds a CR LF line
  // break. Each golden row shows how its format renders these.
  TTermRecord r = Entry(QString::fromUtf8("R&D \"x\"; y<z>\tw"), QString::fromUtf8("é\xF0\x9D\x84\x9E\r\nq"));
  r.Note = QString::fromUtf8("n«1»");
  r.SrceCtx = "a=b";
  if (store->InsertTerm(r) != 0) throw std::runtime_error("insert");
  return store;
}

// TWINLEX_SOURCE_DIR, when it is set, overrides the source root that was built in. The path is
// joined with a single '/', so it must not begin with one.
QString SourceFile(const QString& path) {
  const char* src = std::getenv("TWINLEX_SOURCE_DIR");
  return QString::fromUtf8(src != nullptr ? src : TWINLEX_WORKBENCH_SOURCE_DIR) + u'/' + path;
}

QString DataFolder() { return SourceFile(QStringLiteral("data/")); }

// Writes the byte-order mark FF FE, then each UTF-16 code unit low byte first. For example, 'A'
// (0x0041) gives 41 00, and a character outside the basic plane arrives as two char16_t units, so
// it gives four bytes.
std::string Utf16LeFile(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

std::string FileBytes(const QString& path) {
  QFile f(path);
  // Returns a marker instead of throwing, so comparing a missing file against golden bytes fails
  // as an ordinary mismatch.
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  // The write is truncating, so leftovers from an earlier, longer file never remain.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

int RunConverterProgram(const std::string& program, const QString& document, const QString& textFile,
                        const QString& work) {
  const QString cmd = work + "plainort.cmd";
  // The command file holds the ENTREE, SORTIE, ERR and MONVORN lines, each ended by CR LF. The
  // error file and MONVORN both point into work, so work needs its trailing '/'.
  WriteBytes(cmd, ("ENTREE=" + document + "\r\nSORTIE=" + textFile + "\r\nERR=" + work +
                   "plainort.err\r\nMONVORN=" + work + "\r\n")
                      .toStdString());
  return common::RunProgram(program, {"plainoru", cmd.toStdString()});
}

// Keys the bytes by the name after the last '/', so a second file with the same name replaces the
// first. The bytes are read at call time, and a missing file is kept as "<missing>".
void TRecordingOffice::Keep(const QString& path) { scratch[path.mid(path.lastIndexOf(u'/') + 1)] = FileBytes(path); }

// The call and the bytes are recorded before the failure is thrown, so a test of a failing export
// can still check what the producer was handed.
void TRecordingOffice::ProduceVornexDocument(const QString& htmlFile, const QString& target) {
  calls.append("doc " + htmlFile + " -> " + target);
  Keep(htmlFile);
  if (fail) throw std::runtime_error("the producer failed");
}

// Keeps both scratch files from the folder, which is expected to end in '/', before any failure,
// in the same order as the document producer.
void TRecordingOffice::ProduceWorkbook(const QString& tempFolder) {
  calls.append("book " + tempFolder);
  Keep(tempFolder + "TwinexPath.BT");
  Keep(tempFolder + "Twinex.txt");
  if (fail) throw std::runtime_error("the producer failed");
}

}  // namespace twinlex::testing
