/*
 * Checks the chunk dump: the text of one dump line per chunk record, the names given to property
 * numbers, text attribute bits and chunk types, the cut applied to long escaped text, and dump
 * mode, where the converter writes these lines in place of the document text.
 */
#include <gtest/gtest.h>

#include "converter/dump.h"
#include "converter/tests/test_util.h"

namespace converter {
namespace {

TEST(Dump, LinesForTextTagsAndUnknownTypes) {
  std::u16string units = u"Ab\u00E9\u2019";
  filterkit::ChunkRecord rec;
  rec.type = 1;
  // Subtype 0x20001 gives the attribute names Document and Bold. In the text, ASCII units appear
  // as themselves and other units as escapes carrying their hex code.
  rec.subtype = 0x20001;
  rec.data1 = 4;
  rec.dataSize = 8;
  rec.data = units.data();
  EXPECT_EQ(DumpLine(12, rec),
            "12-Type=SCCCA_TEXT,sz=8,dw1=4,Sub=20001,atr=Document,Bold,nb=4,don=Ab\xAF"
            "E9!2019\r\n");

  filterkit::ChunkRecord tag;
  tag.type = 2;
  tag.subtype = 0x30000;
  EXPECT_EQ(DumpLine(3, tag), "3-Type=SCCCA_BEGINTAG,sz=0,Sub=30000\r\n");

  filterkit::ChunkRecord other;
  other.type = 9;
  other.data2 = 0xAB;
  other.data4 = 1;
  // Type 9 has no name and is shown as unknown. Only the nonzero data fields are printed (dw2 and
  // dw4 here), as in the other cases.
  EXPECT_EQ(DumpLine(4, other), "4-Type=SCCCA_UNKNOWN,sz=0,dw2=AB,dw4=1,Sub=0\r\n");

  filterkit::ChunkRecord file;
  file.type = 4;
  file.data1 = 0x1F;
  EXPECT_EQ(DumpLine(5, file), "5-Type=SCCCA_FILEPROPERTY,sz=0,dw1=1F,Sub=0(File Id), FI_=1F\r\n");
}

TEST(Dump, NamesOfPropertiesAndAttributes) {
  EXPECT_EQ(PropertyName(6), "TITLE");
  EXPECT_EQ(PropertyName(1), "DOCCOMMENT");
  EXPECT_EQ(PropertyName(76), "DOCNUMBER");
  EXPECT_EQ(PropertyName(71), "COUNTCHARSWITHSPACES");
  // A number with no name gives PROPERTY followed by the number; both 0 and 77 fall back this way.
  EXPECT_EQ(PropertyName(77), "PROPERTY77");
  EXPECT_EQ(PropertyName(0), "PROPERTY0");
  EXPECT_EQ(TextAttrNames(0x3FF0002),
            "Special,Revdel,Bold,Italic,Underline,DUnderline,Outline,Hidden,StrikeOut,"
            "SmallCaps,AllCaps");
  EXPECT_EQ(TextAttrNames(0x400000), "undef,Hidden");
  EXPECT_STREQ(ChunkTypeName(7), "SCCCA_STYLECHANGE");
}

TEST(Dump, LongTextIsCutAfter2040Bytes) {
  std::u16string units(1100, u'\u4E00');
  std::string s = EscapeDumpText(units.data(), units.size());
  // Each U+4E00 escapes to 5 bytes. The cut keeps 408 of them, 2040 bytes, and adds three dots, so
  // the length is 408 × 5 + 3 = 2043.
  EXPECT_EQ(s.size(), 408u * 5 + 3);
  EXPECT_EQ(s.substr(s.size() - 8), "!4E00...");
}

TEST(Dump, DumpModeWritesOneLinePerChunkIncludingTheEndRecord) {
  ConverterSettings s;
  s.DumpMode = 1;
  // Dump mode also writes the closing record as a fourth, unknown line, and its lines add nothing
  // to the byte count.
  auto c = convtest::ConvertScript({"B 30000", "T 20000 Hi", "E 30000"}, s);
  EXPECT_EQ(c.output,
            "1-Type=SCCCA_BEGINTAG,sz=0,Sub=30000\r\n"
            "2-Type=SCCCA_TEXT,sz=4,dw1=2,Sub=20001,atr=Document,Bold,nb=2,don=Hi\r\n"
            "3-Type=SCCCA_ENDTAG,sz=0,Sub=30000\r\n"
            "4-Type=SCCCA_UNKNOWN,sz=0,Sub=0\r\n");
  EXPECT_EQ(c.byteCount, 0);
}

}  // namespace
}  // namespace converter
