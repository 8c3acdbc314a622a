// The bitext contract: the HTML that vornUC7 writes, converted to text by plainoru, split by the workbench's rule
// (heading row skipped; every line loses six leading characters, every target line three more at its end; both
// trimmed), gives back the rows that were written.
#include <gtest/gtest.h>

#include "common/text.h"
#include "common/textfile.h"
#include "outside/vornUC7/align_texts.h"
#include "test_support.h"

namespace fs = std::filesystem;
using common::U16;

namespace {

std::vector<vornuc7::BitextRow> SplitBitextLines(const std::vector<std::u16string>& lines) {
  std::vector<vornuc7::BitextRow> rows;
  for (size_t i = 2; i + 1 < lines.size(); i += 2) {
    const std::u16string& s = lines[i];
    const std::u16string& t = lines[i + 1];
    std::u16string source = s.size() > 6 ? s.substr(6) : u"";
    std::u16string target = t.size() > 9 ? t.substr(6, t.size() - 9) : u"";
    rows.push_back({common::Trim(source), common::Trim(target)});
  }
  return rows;
}

std::vector<vornuc7::BitextRow> Trimmed(std::vector<vornuc7::BitextRow> rows) {
  for (auto& row : rows) {
    row.source = common::Trim(row.source);
    row.target = common::Trim(row.target);
  }
  return rows;
}

}  // namespace

TEST(BitextRoundTrip, ConverterAndSplitGiveBackTheWrittenRows) {
  const fs::path dir = tandal_test::MakeTempDir("vornuc7-roundtrip");
  const std::vector<std::u16string> source = {
      U16("The annual report was published in Montreal in 2009. It was short. It was clear."),
      U16("If x < y && z > w, the test fails. Tom & Jerry &amp; friends met at <b>noon</b>."),
      U16("Prices: 5 € or £4 — see \"Annex B\" ('draft'). The city of Москва and 東京 agreed."),
      U16("Draft. Internal use. Do not copy. Page 1."),
  };
  const std::vector<std::u16string> target = {
      U16("Le rapport annuel a été publié à Montréal en 2009. Il était court et clair."),
      U16("Si x < y && z > w, le test échoue. Tom & Jerry &amp; leurs amis se sont vus à <b>midi</b>."),
      U16("Prix : 5 € ou 4 £ — voir « Annexe B » (« brouillon »). Les villes de Москва et 東京 ont accepté."),
  };
  common::WriteUtf16LeLines(dir / "srce.txt", source);
  common::WriteUtf16LeLines(dir / "trgt.txt", target);
  fs::create_directories(dir / "int");
  const std::string d = dir.string();

  tandal_test::RunResult aligner = tandal_test::RunProgram(
      tandal_test::ProgramFolder() / "vornUC7",
      {"00000000000000000000", "ENG-FRA", d, d, d + "/srce.txt", d + "/trgt.txt", d + "/bitext.htm"}, dir);
  ASSERT_EQ(aligner.status, 0) << aligner.err;

  // The converter as the workbench starts it: a command file of four keys.
  tandal_test::WriteFile(dir / "int" / "plainort.cmd", "ENTREE=" + d + "/bitext.htm\r\nSORTIE=" + d +
                                                           "/bitext.txt\r\nERR=" + d +
                                                           "/int/plainort.err\r\nMONVORN=" + d + "\r\n");
  tandal_test::RunResult converter =
      tandal_test::RunProgram(tandal_test::ProgramFolder() / "plainoru", {d + "/int/plainort.cmd"}, dir);
  std::string text;
  ASSERT_TRUE(common::ReadFileBytes(dir / "bitext.txt", text)) << converter.err << converter.out;
  const std::vector<std::u16string> lines = common::SplitLines(common::DecodeTextBytes(text));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(common::Trim(lines[0].substr(std::min<size_t>(6, lines[0].size()))), u"Source");

  tandal::Settings settings;
  const std::vector<vornuc7::BitextRow> written = Trimmed(vornuc7::AlignTexts(source, target, settings));
  const std::vector<vornuc7::BitextRow> split = SplitBitextLines(lines);
  ASSERT_EQ(lines.size(), 2 + 2 * written.size());
  ASSERT_EQ(split.size(), written.size());
  for (size_t k = 0; k < written.size(); ++k) {
    EXPECT_EQ(common::Utf16ToUtf8(split[k].source), common::Utf16ToUtf8(written[k].source)) << k;
    EXPECT_EQ(common::Utf16ToUtf8(split[k].target), common::Utf16ToUtf8(written[k].target)) << k;
  }
  // The four sentences of the untranslated paragraph each face a gap; every row has text on both sides, so the
  // workbench's reading keeps them all.
  size_t gaps = 0;
  for (const auto& row : split) {
    EXPECT_FALSE(row.source.empty());
    EXPECT_FALSE(row.target.empty());
    gaps += vornuc7::IsGapText(row.target) ? 1 : 0;
  }
  EXPECT_EQ(gaps, 4u);
  // The rows hold the texts as they were, markup-like characters included.
  bool seen = false;
  for (const auto& row : split) seen = seen || row.source == U16("If x < y && z > w, the test fails.");
  EXPECT_TRUE(seen);
  fs::remove_all(dir);
}
