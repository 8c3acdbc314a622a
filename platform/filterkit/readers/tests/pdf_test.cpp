#include <gtest/gtest.h>

#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::Dump;
using testing::MakePdf;
using testing::ReadChunks;
using testing::ReadFailure;
using testing::VisibleText;

TEST(PdfReaderTest, LinesPagesAndProperties) {
  auto chunks = ReadChunks(MakePdf({{"First line", "Second line"}, {"Page two"}},
                                   "/Title (A title) /Author (Ann) /CreationDate (D:20240102030405Z)"));
  EXPECT_EQ(Dump(chunks),
            "B 10000 4\nT 1 Ann\nE 10000\nB 10000 6\nT 1 A title\nE 10000\nB 10000 21\nT 1 2\nE 10000\n"
            "B 10000 23\nT 1 2024-01-02T03:04:05Z\nE 10000\n"
            "T 1 First line\\r\nT 1 Second line\\r\nT 1 \\r\\f\\r\nT 1 Page two\\r\nT 1 \\r\\f\\r\n");
  EXPECT_EQ(VisibleText(chunks), "First line\nSecond line\n\f\nPage two\n\f\n");
}

TEST(PdfReaderTest, LigaturesAreDecomposed) {
  auto chunks = ReadChunks(MakePdf({{"\\200nance \\201ow"}}, "", "128 /fi 129 /fl"));
  EXPECT_EQ(VisibleText(chunks), "finance flow\n\f\n");
}

TEST(PdfReaderTest, EmptyPageGivesOnlyTheMarker) {
  auto chunks = ReadChunks(MakePdf({{}}));
  EXPECT_EQ(Dump(chunks), "B 10000 21\nT 1 1\nE 10000\nT 1 \\r\\f\\r\n");
}

// password.pdf: a line of our own text exported by an office suite with an open password.
TEST(PdfReaderTest, PasswordProtectedPdfIsRefused) {
  std::string pdf = testing::Fixture("password.pdf");
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(ReadFailure(pdf), "5 ");
}

TEST(PdfReaderTest, DamagedPdfIsReported) {
  EXPECT_EQ(ReadFailure("%PDF-1.4\n1 0 obj << garbage"), "6 PDF cannot be opened");
  std::string pdf = MakePdf({{"Some text"}});
  // Truncated in the middle of the page content: poppler repairs what it can; no crash, grammar holds.
  std::string cut = pdf.substr(0, pdf.size() / 2);
  std::string r = ReadFailure(cut);
  EXPECT_TRUE(r == "ok" || r.rfind("6 ", 0) == 0) << r;
}

}  // namespace
}  // namespace filterkit::readers
