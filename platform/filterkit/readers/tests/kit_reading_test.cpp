// The readers seen through the kit's calls, as the converter uses them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "platform/filterkit/filterkit.h"
#include "test_util.h"

namespace filterkit {
namespace {

// open is DAOpenDocument's status; last is the status of the final content call, kEndOfContent
// when every chunk was read. error holds the kit's text for whichever status ended the read, and
// end is the record as the final read left it.
struct KitRead {
  int open = kOk, last = kOk;
  std::string error;
  std::vector<readers::Chunk> chunks;
  ChunkRecord end;
};

// Each test starts the kit and gets a temporary folder named after the process id, so runs in
// different processes do not collide; TearDown shuts the kit down and deletes the folder.
class KitReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DAInit(), kOk);
    dir_ = std::filesystem::temp_directory_path() / ("fk_kit_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    DADeInit();
    std::filesystem::remove_all(dir_);
  }

  // Writes the bytes in binary mode under the given name and returns the path. The name matters
  // because the kit can choose a reader by extension.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  // The kit fills the buffer with the text for the code; 2048 bytes is the room this test gives
  // it.
  static std::string ErrorText(int code) {
    char buf[2048];
    DAGetErrorString(code, buf, sizeof buf);
    return buf;
  }

  // Opens the file, reads chunks with CAReadFirst and then CAReadNext until a status other than
  // kOk, and copies each chunk into a readers::Chunk, in the same form ReadChunks gives for the
  // other tests. The content is closed before the document.
  KitRead Read(const std::string& path) {
    KitRead r;
    DocumentHandle doc = 0;
    r.open = DAOpenDocument(&doc, kPathTypeNarrow, path.c_str(), 0);
    if (r.open != kOk) {
      r.error = ErrorText(r.open);
      return r;
    }
    ContentHandle content = 0;
    r.last = CAOpenContent(doc, &content);
    if (r.last == kOk) {
      // 1020 UTF-16 units, so maxDataSize is 2040 bytes.
      char16_t buf[1020];
      ChunkRecord rec;
      rec.maxDataSize = sizeof buf;
      rec.data = buf;
      r.last = CAReadFirst(content, &rec);
      while (r.last == kOk) {
        readers::Chunk c;
        c.type = rec.type;
        c.subtype = rec.subtype;
        c.data1 = rec.data1;
        // dataSize counts bytes, so it is halved to get UTF-16 units; text is kept only for text
        // chunks.
        if (rec.type == kChunkText) c.text.assign(buf, rec.dataSize / 2);
        r.chunks.push_back(std::move(c));
        rec.type = 7;  // the kit must overwrite it at the end
        // Filling type, subtype and dataSize with values the kit never sends lets
        // DocxThroughTheKit check that the end-of-content call sets all three to zero.
        rec.subtype = 0x30000;
        rec.dataSize = 0;
        r.last = CAReadNext(content, &rec);
      }
      r.end = rec;
      CACloseContent(content);
    }
    // An open failure has already returned with its error. After that, any final status other than
    // kEndOfContent is kept as text for the test's messages.
    if (r.last != kEndOfContent) r.error = ErrorText(r.last);
    DACloseDocument(doc);
    return r;
  }

  std::filesystem::path dir_;
};

// The file name has no known extension, so the reader must come from the contents; after the last
// chunk, type, subtype and dataSize must all be zero.
TEST_F(KitReadingTest, DocxThroughTheKit) {
  auto r = Read(Write(
      "any.name", readers::testing::MakeDocx({"<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Bold</w:t></w:r><w:hyperlink><w:r>"
                                              "<w:t>link</w:t></w:r></w:hyperlink></w:p>"})));
  ASSERT_EQ(r.open, kOk) << r.error;
  EXPECT_EQ(r.last, kEndOfContent) << r.error;
  EXPECT_EQ(readers::testing::Dump(r.chunks), "B 20000\nT 20001 Bold\nB 30000\nT 1 link\nE 30000\nT 1 \\r\nE 20000\n");
  EXPECT_EQ(r.end.type, 0u);
  EXPECT_EQ(r.end.subtype, 0u);
  EXPECT_EQ(r.end.dataSize, 0u);
}

TEST_F(KitReadingTest, SurrogatePairAtThe660Boundary) {
  // 659 ASCII bytes and then a 4-byte UTF-8 character that becomes a surrogate pair: through the
  // kit, too, the first run stops at 659 rather than splitting the pair.
  std::string text = std::string(659, 'a') + "\xF0\x9F\x98\x80" + "b";
  auto r = Read(Write("pair.htm", "<html><body><p>" + text + "</p></body></html>"));
  ASSERT_EQ(r.last, kEndOfContent) << r.error;
  ASSERT_EQ(r.chunks.size(), 2u);
  EXPECT_EQ(r.chunks[0].text.size(), 659u);
  EXPECT_EQ(r.chunks[0].data1, 659u);
  EXPECT_EQ(r.chunks[1].text, u"\U0001F600b\r");
}

TEST_F(KitReadingTest, HtmlByItsExtensionWhenTheStartSaysNothing) {
  // These bytes have no html or head tag, so only the .html extension makes the kit read them as
  // HTML.
  auto r = Read(Write("page.html", "<p>para</p><div>x</div>"));
  ASSERT_EQ(r.last, kEndOfContent) << r.error;
  EXPECT_EQ(readers::testing::VisibleText(r.chunks), "para\nx\n");
  // Without the extension the same bytes are plain text.
  auto t = Read(Write("page.txt", "<p>para</p>"));
  EXPECT_EQ(readers::testing::VisibleText(t.chunks), "<p>para</p>");
}

TEST_F(KitReadingTest, RefusalsCarryTheirTexts) {
  // Each refusal is checked on the text the kit gives for its code: a ZIP that is no office
  // package, a Word 6/95 header, and a PDF header followed by nothing readable.
  struct Case {
    std::string name, bytes, text;
  } cases[] = {
      {"a.zip", readers::testing::MakeZip({{"readme.txt", "x"}}), "Unsupported format: ZIP archive"},
      {"a.doc", std::string("\xDB\xA5\x2D\x00", 4), "Unsupported format: Word 6/95 document; save it as .docx"},
      {"a.pdf", "%PDF-1.4 garbage", "Document is damaged or truncated: PDF cannot be opened"},
  };
  for (const auto& c : cases) {
    auto r = Read(Write(c.name, c.bytes));
    EXPECT_EQ(r.error, c.text) << c.name;
  }
}

// A text that mentions the PDF header in a sentence is text, not a damaged PDF.
TEST_F(KitReadingTest, TextMentioningThePdfHeaderIsText) {
  // The ".txt" file has "%PDF-1.7" in its first line, but not at the start, and must open as plain
  // text with both lines kept.
  auto r = Read(Write("notes.txt", "Every PDF starts with %PDF-1.7 and ends with %%EOF.\nSecond line.\n"));
  ASSERT_EQ(r.open, kOk) << r.error;
  EXPECT_EQ(r.last, kEndOfContent) << r.error;
  EXPECT_EQ(readers::testing::VisibleText(r.chunks),
            "Every PDF starts with %PDF-1.7 and ends with %%EOF.\nSecond line.\n");
}

// The converter's byte limit is twice the content size: it must cover the text the reader produces, also when
// that is far more than the package holds unpacked.
TEST_F(KitReadingTest, ContentSizeCoversTheTextOfSharedStrings) {
  // 1000 rows of 10 cells each point at shared string 0, which holds 120 'x'. Each cell gives a
  // run of 120 units plus \r, and the loop below counts that \r twice: 122 per cell, 1,220,000 in
  // all. The hint must be at least that much.
  std::string rows;
  for (int r = 1; r <= 1000; ++r) {
    rows += "<row>";
    for (int c = 0; c < 10; ++c) rows += "<c t=\"s\"><v>0</v></c>";
    rows += "</row>";
  }
  std::string path =
      Write("cells.xlsx", readers::testing::MakeXlsx(rows, "<si><t>" + std::string(120, 'x') + "</t></si>"));
  auto r = Read(path);
  ASSERT_EQ(r.last, kEndOfContent) << r.error;
  std::uint64_t text = 0;
  for (const auto& c : r.chunks)
    if (c.type == kChunkText) text += c.text.size() + (c.text.back() == u'\r' ? 1 : 0);
  EXPECT_EQ(text, 10000u * 122);
  EXPECT_GE(KitContentSizeHint(path), text);
}

TEST_F(KitReadingTest, PdfPagesComeInBatches) {
  // Three one-line pages; in the visible text each page is followed by a paragraph that holds only
  // a form feed.
  auto r = Read(Write("doc.pdf", readers::testing::MakePdf({{"One"}, {"Two"}, {"Three"}})));
  ASSERT_EQ(r.last, kEndOfContent) << r.error;
  EXPECT_EQ(readers::testing::VisibleText(r.chunks), "One\n\f\nTwo\n\f\nThree\n\f\n");
}

}  // namespace
}  // namespace filterkit
