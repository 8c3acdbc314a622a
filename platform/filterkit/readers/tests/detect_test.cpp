#include <gtest/gtest.h>

#include "platform/filterkit/readers/readers.h"
#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::MakeZip;
using testing::ReadFailure;

Format FormatOf(const std::string& bytes) { return Recognise(std::make_shared<const std::string>(bytes)); }

TEST(RecogniseTest, FormatsFromTheirContent) {
  EXPECT_EQ(FormatOf(""), Format::kNone);
  EXPECT_EQ(FormatOf("plain text"), Format::kNone);
  EXPECT_EQ(FormatOf("{\\rtf1\\ansi x}"), Format::kRtf);
  EXPECT_EQ(FormatOf("\xEF\xBB\xBF  {\\rtf1 x}"), Format::kRtf);
  EXPECT_EQ(FormatOf("junk\n%PDF-1.7\n"), Format::kPdf);
  EXPECT_EQ(FormatOf("  <!DOCTYPE HTML PUBLIC>"), Format::kHtml);
  EXPECT_EQ(FormatOf("<!-- c --><table><tr><td>x"), Format::kHtml);
  EXPECT_EQ(FormatOf("<?xml version=\"1.0\"?><html xmlns=\"x\">"), Format::kHtml);
  EXPECT_EQ(FormatOf("<tablet>"), Format::kNone);
  EXPECT_EQ(FormatOf("<note>xml</note>"), Format::kNone);
  EXPECT_EQ(FormatOf(MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<a/>"}})),
            Format::kOdt);
  EXPECT_EQ(FormatOf(MakeZip({{"mimetype", "application/vnd.oasis.opendocument.presentation"}})), Format::kOdp);
}

// The PDF header where PDF readers look for it, and texts that only mention it.
struct PdfHeaderCase {
  const char* name;
  std::string bytes;
  Format format;
};

class PdfHeaderTest : public ::testing::TestWithParam<PdfHeaderCase> {};

TEST_P(PdfHeaderTest, Recognised) { EXPECT_EQ(FormatOf(GetParam().bytes), GetParam().format); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfHeaderTest,
    ::testing::Values(
        PdfHeaderCase{"AtTheStart", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj", Format::kPdf},
        PdfHeaderCase{"AfterLinesOfGarbage", "junk\r\nmore junk\n%PDF-1.4\n", Format::kPdf},
        PdfHeaderCase{"AfterABinaryWrapper", std::string("\0\x05wrap\x01\x02", 8) + "%PDF-1.3\n", Format::kPdf},
        PdfHeaderCase{"MentionedInASentence", "Every PDF starts with %PDF-1.7 and ends with %%EOF.\n", Format::kNone},
        PdfHeaderCase{"WithoutAVersion", "%PDF-x\n", Format::kNone},
        PdfHeaderCase{"PastTheWindow", std::string(1100, 'a') + "\n%PDF-1.7\n", Format::kNone}),
    [](const ::testing::TestParamInfo<PdfHeaderCase>& i) { return std::string(i.param.name); });

struct Refusal {
  const char* name;
  std::string bytes;
  std::string failure;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, GivesAClearError) { EXPECT_EQ(ReadFailure(GetParam().bytes), GetParam().failure); }

// A compound file with one directory sector holding the root and the given stream names; the first stream
// (4096 bytes, "WordDocument" when named) starts like a FIB with this nFib and flags.
std::string CompoundFile(const std::vector<std::u16string>& names, uint16_t nfib = 0x00C1, uint16_t flags = 0) {
  std::string b(512 * 11, '\0');
  auto put16 = [&](size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, static_cast<uint16_t>(v & 0xFFFF));
    put16(at + 2, static_cast<uint16_t>(v >> 16));
  };
  b.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  put16(0x1A, 0x3E);
  put16(0x1C, 0xFFFE);
  put16(0x1E, 9);
  put16(0x20, 6);
  put32(0x2C, 1);  // one FAT sector: sector 0
  put32(0x30, 1);  // directory at sector 1
  put32(0x38, 4096);
  put32(0x3C, 0xFFFFFFFE);
  put32(0x44, 0xFFFFFFFE);
  put32(0x4C, 0);
  for (size_t i = 1; i < 109; ++i) put32(0x4C + 4 * i, 0xFFFFFFFF);
  // FAT (sector 0 at offset 512): sector 0 FAT, 1 directory (end), 2-9 the stream.
  put32(512, 0xFFFFFFFD);
  put32(516, 0xFFFFFFFE);
  for (uint32_t s = 2; s < 9; ++s) put32(512 + 4 * s, s + 1);
  put32(512 + 4 * 9, 0xFFFFFFFE);
  for (size_t i = 10; i < 128; ++i) put32(512 + 4 * i, 0xFFFFFFFF);
  std::vector<std::u16string> all = {u"Root Entry"};
  all.insert(all.end(), names.begin(), names.end());
  for (size_t e = 0; e < all.size() && e < 4; ++e) {
    size_t base = 1024 + 128 * e;
    for (size_t i = 0; i < all[e].size(); ++i) put16(base + 2 * i, all[e][i]);
    put16(base + 0x40, static_cast<uint16_t>(2 * all[e].size() + 2));
    b[base + 0x42] = e == 0 ? 5 : 2;
    put32(base + 0x74, e == 1 ? 2 : 0xFFFFFFFE);
    put32(base + 0x78, e == 1 ? 4096 : 0);
  }
  put16(1536, 0xA5EC);
  put16(1536 + 2, nfib);
  put16(1536 + 0x0A, flags);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(Refusal{"Png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "4 image (no text)"},
                      Refusal{"Jpeg", "\xFF\xD8\xFF\xE0\x00\x10JFIF", "4 image (no text)"},
                      Refusal{"Gif", "GIF89a\x01\x00", "4 image (no text)"},
                      Refusal{"Tiff", std::string("II*\0\x08\0\0\0", 8), "4 image (no text)"},
                      Refusal{"Bmp", std::string("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18), "4 image (no text)"},
                      Refusal{"ZipArchive", MakeZip({{"readme.txt", "hello"}}), "4 ZIP archive"},
                      Refusal{"OoxmlWithUnknownMainPart",
                              MakeZip({{"[Content_Types].xml", "<Types/>"}, {"_rels/.rels", "<Relationships/>"}}),
                              "4 ZIP archive"},
                      Refusal{"Word97WithoutItsTableStream", CompoundFile({u"WordDocument"}), "6 table stream"},
                      Refusal{"Word95", CompoundFile({u"WordDocument"}, 104), "4 Word 6/95 document; save it as .docx"},
                      Refusal{"Word2", "\xDB\xA5\x2D\x00\x00\x00", "4 Word 6/95 document; save it as .docx"},
                      Refusal{"EncryptedWord97", CompoundFile({u"WordDocument"}, 0x00C1, 0x0100), "5 "},
                      Refusal{"EncryptedOoxml", CompoundFile({u"EncryptionInfo", u"EncryptedPackage"}), "5 "},
                      Refusal{"Excel95", CompoundFile({u"Book"}), "4 Excel 5.0/95 workbook; save it as .xlsx"},
                      Refusal{"OtherCompoundFile", CompoundFile({u"Contents"}), "4 OLE2 compound file"},
                      Refusal{"TruncatedCompoundFile", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "4 OLE2 compound file"},
                      Refusal{"WordPerfect", "\xFFWPC\x10\0\0\0", "4 WordPerfect document; save it as .docx or .rtf"},
                      Refusal{"DamagedZip", "PK\x03\x04garbage", "6 zip archive: Not a zip archive"},
                      Refusal{"PlainText", "just text", "none"}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

TEST(ZipSafetyTest, PartsOverTheCapAreRefusedAsTooLarge) {
  std::string big(2 << 20, 'a');
  std::string docx = testing::MakeDocx({"<w:p><w:r><w:t>" + big + "</w:t></w:r></w:p>"});
  auto bytes = std::make_shared<const std::string>(docx);
  ReadLimits limits;
  limits.part_bytes = 1 << 20;
  try {
    auto r = OpenReader(bytes, limits);
    ASSERT_TRUE(r);
    ReadAll(*r);
    FAIL() << "no error";
  } catch (const ReaderError& e) {
    EXPECT_EQ(e.failure(), ReaderFailure::kTooLarge);
  }
  limits.part_bytes = 4 << 20;
  limits.total_bytes = 1 << 20;
  try {
    auto r = OpenReader(bytes, limits);
    ReadAll(*r);
    FAIL() << "no error";
  } catch (const ReaderError& e) {
    EXPECT_EQ(e.failure(), ReaderFailure::kTooLarge);
  }
}

TEST(ZipSafetyTest, PasswordEncryptedPackageIsRefused) {
  std::string odt =
      testing::MakeEncryptedZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<a/>"}});
  if (odt.empty()) GTEST_SKIP() << "libzip without encryption";
  EXPECT_EQ(ReadFailure(odt), "5 ");
}

TEST(ZipSafetyTest, DamagedPartIsReported) {
  std::string docx = testing::MakeDocx({"<w:p><w:r><w:t>text</w:t></w:r></w:p>"});
  // Corrupt the compressed data of the document part (it follows its local header name).
  size_t at = docx.find("word/document.xml");
  ASSERT_NE(at, std::string::npos);
  for (size_t i = at + 20; i < at + 60; ++i) docx[i] = static_cast<char>(docx[i] ^ 0x5A);
  std::string r = ReadFailure(docx);
  EXPECT_EQ(r.substr(0, 2), "6 ") << r;
}

TEST(ZipSafetyTest, ExternalEntitiesAndDtdsAreNotLoaded) {
  std::string body = "<w:p><w:r><w:t>a&ext;b&int;</w:t></w:r></w:p>";
  std::string docx = testing::MakeDocx({body});
  // Put a DOCTYPE with an external and an internal entity into the document part.
  std::string marker = "<w:document ";
  std::string doctype = "<!DOCTYPE w:document [<!ENTITY ext SYSTEM \"file:///etc/passwd\"><!ENTITY int \"I\">]>";
  testing::Parts parts;
  // Rebuild with the doctype: simplest through MakeZip of the same parts.
  std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
      "PartName=\"/word/document.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
  std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"r\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>";
  std::string doc = "<?xml version=\"1.0\"?>" + doctype +
                    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                    body + "</w:body></w:document>";
  auto chunks =
      testing::ReadChunks(MakeZip({{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"word/document.xml", doc}}));
  std::string text = testing::VisibleText(chunks);
  EXPECT_EQ(text.find("root:"), std::string::npos);
  EXPECT_EQ(text, "ab\n");
}

}  // namespace
}  // namespace filterkit::readers
