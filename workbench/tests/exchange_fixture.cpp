#include "workbench/tests/exchange_fixture.h"

#include <QFile>
#include <cstdlib>
#include <stdexcept>

#include "common/process.h"

namespace twinlex::testing {

std::unique_ptr<TSQLTerm> FixtureTermBase() {
  auto store = std::make_unique<TSQLTerm>(":memory:", true);
  if (store->CreateTables() != 0) throw std::runtime_error("tables");
  for (const TTermRecord& r : {FileTransfer(), Entry("abort", "abandon"), Entry("dog", "chien", "[I] 2009/05/01")})
    if (store->InsertTerm(r) != 0) throw std::runtime_error("insert");
  return store;
}

std::vector<ExportDefPair> DefinitionD() {
  return {{"Source Entry", "English", 0}, {"Subject", "Subject", 0}, {"Target Entry", "French", 0}};
}

std::u16string_view FixtureExportText(int format) {
  switch (format) {
    case 0:
      return u"<p>\r\n<B>English</B> abort<BR>\r\n<B>French</B> abandon<BR>\r\n<HR>\r\n"
             u"<p>\r\n<B>English</B> file transfer<BR>\r\n<B>Subject</B> IT<BR>\r\n"
             u"<B>French</B> transfert de fichier<BR>\r\n<HR>\r\n";
    case 1:
      return u"**\r\n<English>abort\r\n<Subject>\r\n<French>abandon\r\n"
             u"**\r\n<English>file transfer\r\n<Subject>IT\r\n<French>transfert de fichier\r\n";
    case 3:
      return u"\"English\";\"Subject\";\"French\"\r\n\"abort\";\"\";\"abandon\"\r\n"
             u"\"file transfer\";\"IT\";\"transfert de fichier\"\r\n";
    case 4:
      return u"<?xml version='1.0' encoding='UTF-16' ?><mtf>\r\n"
             u"<conceptGrp>\r\n"
             u"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp><term>abort</term>\r\n"
             u"</termGrp></languageGrp><languageGrp><language type=\"French\" lang=\"FR\"/><termGrp>"
             u"<term>abandon</term>\r\n"
             u"</termGrp></languageGrp></conceptGrp>\r\n"
             u"<conceptGrp>\r\n"
             u"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp><term>file transfer</term>\r\n"
             u"<descripGrp><descrip type=\"Subject\">IT</descrip></descripGrp>\r\n"
             u"</termGrp></languageGrp><languageGrp><language type=\"French\" lang=\"FR\"/><termGrp>"
             u"<term>transfert de fichier</term>\r\n"
             u"</termGrp></languageGrp></conceptGrp>\r\n"
             u"</mtf>\r\n";
    case 7: return u"#format=1.0\r\nKey\tTranslation\tPartOfSpeech\tOutProp\tOutComment\r\n";
    default: return u"";  // 6: the byte-order mark alone
  }
}

QString DataFolder() {
  const char* src = std::getenv("TWINLEX_SOURCE_DIR");
  return QString::fromUtf8(src != nullptr ? src : TWINLEX_WORKBENCH_SOURCE_DIR) + QStringLiteral("/data/");
}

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
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

int RunConverterProgram(const std::string& program, const QString& document, const QString& textFile,
                        const QString& work) {
  const QString cmd = work + "plainort.cmd";
  WriteBytes(cmd, ("ENTREE=" + document + "\r\nSORTIE=" + textFile + "\r\nERR=" + work +
                   "plainort.err\r\nMONVORN=" + work + "\r\n")
                      .toStdString());
  return common::RunProgram(program, {"plainoru", cmd.toStdString()});
}

}  // namespace twinlex::testing
