// Documents that expand far beyond their size: what the readers hold stays bounded, long documents come out in
// batches, and what cannot be read within the bounds is refused with a kit error.
#include <gtest/gtest.h>

#include <functional>

#include "platform/filterkit/readers/grammar.h"
#include "platform/filterkit/readers/readers.h"
#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::Dump;
using testing::MakeDocx;
using testing::MakeOdf;
using testing::MakeWord97;
using testing::MakeXlsx;
using testing::VisibleText;

std::string Repeat(const std::string& piece, size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

struct Outcome {
  std::vector<Chunk> chunks;
  int batches = 0;
  std::string failure;  // "code detail" of a ReaderError
};

Outcome Read(const std::string& bytes, const ReadLimits& limits = {}) {
  Outcome o;
  try {
    auto reader = OpenReader(std::make_shared<const std::string>(bytes), limits);
    if (!reader) {
      o.failure = "not recognised";
      return o;
    }
    bool more = true;
    while (more) {
      size_t before = o.chunks.size();
      more = reader->ReadBatch(o.chunks);
      if (o.chunks.size() > before) ++o.batches;
    }
    EXPECT_EQ(CheckGrammar(o.chunks), "");
  } catch (const ReaderError& e) {
    o.failure = std::to_string(e.code()) + " " + e.detail();
  }
  return o;
}

// A limit of 1 MB on the XML held at once, far below what these parts would take as whole trees.
ReadLimits SmallXmlLimit() {
  ReadLimits limits;
  limits.xml_bytes = 1u << 20;
  return limits;
}

struct StreamedCase {
  const char* name;
  std::function<std::string()> make;
  std::string text;
};

class StreamedPartTest : public ::testing::TestWithParam<StreamedCase> {};

// Hundreds of thousands of empty paragraphs or rows before the text: read one at a time, the part never holds
// more than one of them.
TEST_P(StreamedPartTest, PartFarLargerThanTheXmlLimitIsRead) {
  Outcome o = Read(GetParam().make(), SmallXmlLimit());
  EXPECT_EQ(o.failure, "");
  EXPECT_EQ(VisibleText(o.chunks), GetParam().text);
}

const std::string kOdtEnd = "<text:p>end</text:p>";

INSTANTIATE_TEST_SUITE_P(
    Formats, StreamedPartTest,
    ::testing::Values(
        StreamedCase{"Docx",
                     [] { return MakeDocx({Repeat("<w:p/>", 300000) + "<w:p><w:r><w:t>end</w:t></w:r></w:p>"}); },
                     "end\n"},
        StreamedCase{"DocxTableRows",
                     [] {
                       return MakeDocx({"<w:tbl>" + Repeat("<w:tr><w:tc><w:p/></w:tc></w:tr>", 100000) +
                                        "<w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"});
                     },
                     "cell\n"},
        StreamedCase{"Xlsx",
                     [] {
                       return MakeXlsx(
                           Repeat("<row><c t=\"n\"><v>1</v></c></row>", 100000) + "<row><c t=\"s\"><v>0</v></c></row>",
                           "<si><t>shared</t></si>");
                     },
                     "shared\n"},
        StreamedCase{"Odt",
                     [] {
                       return MakeOdf("text", "",
                                      "<office:text>" + Repeat("<text:p/>", 300000) + kOdtEnd + "</office:text>");
                     },
                     "end\n"},
        StreamedCase{"Ods",
                     [] {
                       return MakeOdf("spreadsheet", "",
                                      "<office:spreadsheet><table:table>" +
                                          Repeat("<table:table-row><table:table-cell/></table:table-row>", 100000) +
                                          "<table:table-row><table:table-cell>" + kOdtEnd +
                                          "</table:table-cell></table:table-row></table:table></office:spreadsheet>");
                     },
                     "end\n"}),
    [](const ::testing::TestParamInfo<StreamedCase>& i) { return std::string(i.param.name); });

TEST(StreamedPartTest, OneParagraphOverTheXmlLimitIsRefused) {
  Outcome o =
      Read(MakeDocx({"<w:p><w:r><w:t>start</w:t></w:r>" + Repeat("<w:r/>", 100000) + "</w:p>"}), SmallXmlLimit());
  EXPECT_EQ(o.failure.substr(0, 2), "7 ") << o.failure;
  EXPECT_NE(o.failure.find("word/document.xml"), std::string::npos) << o.failure;
}

TEST(StreamedPartTest, LongDocumentComesInBatches) {
  Outcome o = Read(MakeDocx({Repeat("<w:p><w:r><w:t>A line of text.</w:t></w:r></w:p>", 20000)}));
  EXPECT_EQ(o.failure, "");
  EXPECT_GT(o.batches, 2);
  EXPECT_EQ(VisibleText(o.chunks), Repeat("A line of text.\n", 20000));
}

// Content controls nested deeper than the XML parser's default limit of 256 levels: the text is kept, around
// blocks (walked into one level at a time) and inside a paragraph (read as plain text past the walk's depth).
struct DeepCase {
  const char* name;
  std::string body;
  std::string text;
};

class DeepContentControlTest : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepContentControlTest, TextKept) {
  Outcome o = Read(MakeDocx({GetParam().body}));
  EXPECT_EQ(o.failure, "");
  EXPECT_EQ(VisibleText(o.chunks), GetParam().text);
}

std::string Controls(int depth, const std::string& inner) {
  return Repeat("<w:sdt><w:sdtPr><w:alias w:val=\"x\"/></w:sdtPr><w:sdtContent>", static_cast<size_t>(depth)) + inner +
         Repeat("</w:sdtContent></w:sdt>", static_cast<size_t>(depth));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeepContentControlTest,
    ::testing::Values(
        DeepCase{"AroundParagraphs",
                 "<w:p><w:r><w:t>before</w:t></w:r></w:p>" + Controls(300, "<w:p><w:r><w:t>deep</w:t></w:r></w:p>") +
                     "<w:p><w:r><w:t>after</w:t></w:r></w:p>",
                 "before\ndeep\nafter\n"},
        DeepCase{"AroundATable",
                 Controls(300, "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"),
                 "cell\n"},
        DeepCase{"InsideAParagraph",
                 "<w:p><w:r><w:t>a </w:t></w:r>" + Controls(300, "<w:r><w:t>deep</w:t></w:r>") +
                     "<w:r><w:t> b</w:t></w:r></w:p>",
                 "a deep b\n"}),
    [](const ::testing::TestParamInfo<DeepCase>& i) { return std::string(i.param.name); });

// Word 97 piece tables: the text is read in the pieces' order; pieces that point at the same characters over and
// over (a small file claiming a huge text) are refused.
struct PieceCase {
  const char* name;
  std::string text;
  std::vector<std::pair<uint32_t, uint32_t>> pieces;
  std::string result;  // the visible text, or "!" and the failure
};

class Word97PieceTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(Word97PieceTest, TextOrFailure) {
  const PieceCase& c = GetParam();
  Outcome o = Read(MakeWord97(c.text, c.pieces));
  if (c.result[0] == '!') {
    EXPECT_EQ(o.failure, c.result.substr(1));
  } else {
    EXPECT_EQ(o.failure, "");
    EXPECT_EQ(VisibleText(o.chunks), c.result);
  }
}

std::vector<std::pair<uint32_t, uint32_t>> SamePiece(size_t times, uint32_t length) {
  return std::vector<std::pair<uint32_t, uint32_t>>(times, {0u, length});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Word97PieceTest,
    ::testing::Values(PieceCase{"OnePiece", "Hello piece table.\r", {{0, 19}}, "Hello piece table.\n"},
                      PieceCase{
                          "PiecesInTheirOwnOrder", "second first \r", {{7, 6}, {0, 7}, {13, 1}}, "first second \n"},
                      PieceCase{"SameTextRepeatedByPieces", Repeat("Some words. ", 1000), SamePiece(2000, 12000),
                                "!6 text pieces overlap"}),
    [](const ::testing::TestParamInfo<PieceCase>& i) { return std::string(i.param.name); });

TEST(Word97PieceTest, LongTextComesInBatches) {
  std::string text = Repeat("A paragraph.\r", 25000);
  Outcome o = Read(MakeWord97(text, {{0, static_cast<uint32_t>(text.size())}}));
  EXPECT_EQ(o.failure, "");
  EXPECT_GT(o.batches, 2);
  EXPECT_EQ(VisibleText(o.chunks), Repeat("A paragraph.\n", 25000));
}

}  // namespace
}  // namespace filterkit::readers
