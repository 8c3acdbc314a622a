#include "common/ini_rules.h"

#include <gtest/gtest.h>

using common::ini::Line;
using common::ini::Text;

TEST(IniRules, LinesAreReadByTheWindowsRules) {
  struct Case {
    std::string text;
    Line::Kind kind;
    std::string name, value;
  } cases[] = {
      {"", Line::Kind::Other, "", ""},
      {"  ; key=value", Line::Kind::Other, "", ""},
      {"# note=1", Line::Kind::Key, "# note", "1"},  // only ';' makes a comment
      {"just words", Line::Kind::Other, "", ""},
      {" = value", Line::Kind::Other, "", ""},
      {"\t[ Options ] trailing", Line::Kind::Section, "Options", ""},
      {"[open", Line::Kind::Section, "open", ""},
      {"[]", Line::Kind::Section, "", ""},
      {"  Key Name  =  a = b  ", Line::Kind::Key, "Key Name", "a = b"},
      {"k=\"  quoted  \"", Line::Kind::Key, "k", "  quoted  "},
      {"k='x'", Line::Kind::Key, "k", "x"},
      {"k=\"x'", Line::Kind::Key, "k", "\"x'"},
      {"k=\"", Line::Kind::Key, "k", "\""},
      {"k=", Line::Kind::Key, "k", ""},
  };
  for (const Case& c : cases) {
    const Line line = common::ini::ParseLine(c.text);
    EXPECT_EQ(line.kind, c.kind) << c.text;
    EXPECT_EQ(line.name, c.name) << c.text;
    EXPECT_EQ(line.value, c.value) << c.text;
    EXPECT_EQ(line.text, c.text);
  }
}

// CR LF, LF and a lone CR each end a line; a line end at the very end adds no line.
TEST(IniRules, EveryLineEndEndsALine) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\n\r\nc\rd\n", {"a", "b", "", "c", "d"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\r", {"a"}},
      {"a\n\n", {"a", ""}},
      {"a\r\r\n", {"a", ""}},  // a lone CR, then CR LF
      {"a\n\rb", {"a", "", "b"}},
      {"\r", {""}},
      {"k=v\rx=1\r\n", {"k=v", "x=1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(common::ini::SplitLines(c.text), c.lines) << c.text;
  // A key after a lone CR is a key of its own, not part of the value before it.
  const Text text = Text::Parse("[S]\rk=v\rx=1\n");
  EXPECT_EQ(text.Get("S", "k"), "v");
  EXPECT_EQ(text.Get("S", "x"), "1");
}

TEST(IniRules, NamesMatchWithoutCaseFirstOneWins) {
  const Text text = Text::Parse(
      "orphan=1\n[Caf\xC3\xA9]\nStra\xC3\x9F"
      "e=1\n\xC3\x89t\xC3\xA9=2\n\xC3\xA9T\xC3\x89=3\n[caf\xC3\x89]\nLater=4\n"
      "[\xFF]\nraw=5\n");
  EXPECT_EQ(text.Get("CAF\xC3\x89", "\xC3\xA9t\xC3\xA9"), "2");  // é and É, first key of the name
  EXPECT_EQ(text.Get("caf\xC3\xA9", "STRASSE"), std::nullopt);   // one character never becomes two
  EXPECT_EQ(text.Get("caf\xC3\xA9",
                     "stra\xC3\x9f"
                     "E"),
            "1");
  EXPECT_EQ(text.Get("Caf\xC3\xA9", "Later"), std::nullopt);  // the second section of the name is never read
  EXPECT_EQ(text.Get("", "orphan"), std::nullopt);
  // Bytes that are not UTF-8 match only themselves.
  EXPECT_EQ(text.Get("\xFF", "raw"), "5");
  EXPECT_EQ(text.Get("\xFE", "raw"), std::nullopt);
  EXPECT_EQ(text.SectionNames(), (std::vector<std::string>{"Caf\xC3\xA9", "caf\xC3\x89", "\xFF"}));
  EXPECT_EQ(text.Keys("CAF\xC3\x89").size(), 3u);
}

TEST(IniRules, EditsKeepOtherLinesAndOrder) {
  Text text = Text::Parse("; top\r\n[A]\r\n  x = 1 \r\nnot a key\r\n\r\n; about B\r\n[B]\r\ny=2\r\n[a]\r\nz=9\r\n");
  text.Set("a", "X", "10");                   // over the line, in the first section of the name
  text.Set(" A ", "w", "3");                  // after the last key line of A
  text.Set("C", "n\r\nm", "two\r\nlines=x");  // line ends become blanks
  EXPECT_TRUE(text.EraseKey("B", "Y"));
  EXPECT_FALSE(text.EraseKey("B", "y"));
  EXPECT_FALSE(text.EraseKey("D", "y"));
  EXPECT_EQ(text.Serialize(),
            "; top\r\n[A]\r\nX=10\r\nw=3\r\nnot a key\r\n\r\n; about B\r\n[B]\r\n[a]\r\nz=9\r\n\r\n[C]\r\n"
            "n  m=two  lines=x\r\n");
  EXPECT_EQ(text.Get("c", "N  M"), "two  lines=x");
  text.EraseSection("A");  // both sections of the name, with their lines
  EXPECT_EQ(text.Serialize(), "; top\r\n[B]\r\n[C]\r\nn  m=two  lines=x\r\n");
  // A section added to a text that ends with a blank line gets no second one.
  Text blank = Text::Parse("[S]\nk=1\n   \n");
  blank.Set("T", "k", "2");
  EXPECT_EQ(blank.Serialize(), "[S]\r\nk=1\r\n   \r\n[T]\r\nk=2\r\n");
  Text empty;
  empty.Set("S", "k", "v");
  EXPECT_EQ(empty.Serialize(), "[S]\r\nk=v\r\n");
  EXPECT_EQ(Text::Parse(empty.Serialize()).Serialize(), empty.Serialize());
}

// Sections and keys are found through an index of their folded names: it must give what a search line by line
// gives, also after edits that move lines, for repeated names in other letter cases.
TEST(IniRules, LookupsStayRightAcrossEditsAndRepeatedNames) {
  Text text = Text::Parse("k=0\n[A]\nk=1\nK=2\nOther=x\n[e]\n[B]\nx=1\n[a]\nk=3\nLate=4\n");
  EXPECT_EQ(text.KeyNames("a"), (std::vector<std::string>{"k", "Other"}));  // each name once, first spelling
  EXPECT_EQ(text.Keys("A").size(), 3u);
  EXPECT_TRUE(text.HasKeys("b"));
  EXPECT_FALSE(text.HasKeys("E"));  // a header without keys
  EXPECT_FALSE(text.HasKeys("C"));
  EXPECT_EQ(text.Get("a", "LATE"), std::nullopt);  // in the repeated section
  const std::size_t repeated = 8;
  ASSERT_EQ(text.Lines()[repeated].text, "[a]");
  EXPECT_EQ(text.FindKey(repeated, "LATE"), repeated + 2);  // a later header is still searched when asked for

  text.Set("B", "y", "2");    // inserted: every later line moves down
  text.Set("A", "new", "v");  // inserted before the moved lines
  EXPECT_EQ(text.Get("b", "Y"), "2");
  EXPECT_EQ(text.Get("A", "NEW"), "v");
  EXPECT_EQ(text.Get("a", "k"), "1");
  EXPECT_TRUE(text.EraseKey("A", "K"));
  EXPECT_EQ(text.Get("a", "k"), "2");  // the repeated key is now the first of its name
  EXPECT_EQ(text.KeyNames("A"), (std::vector<std::string>{"K", "Other", "new"}));
  text.EraseSection("a");
  EXPECT_EQ(text.Get("A", "k"), std::nullopt);
  EXPECT_EQ(text.Get("b", "x"), "1");
  text.Set("a", "k", "9");
  EXPECT_EQ(text.Get("A", "K"), "9");
  EXPECT_EQ(Text::Parse(text.Serialize()).Get("A", "K"), "9");
}

// A file of many keys is read in linear time: a hundred thousand keys, a tenth of them repeating a name in
// another letter case, list and look up as the rules say.
TEST(IniRules, ManyKeysWithRepeatedNames) {
  std::string source = "[Options]\n";
  for (int i = 0; i < 100000; ++i) {
    source += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    if (i % 10 == 0) source += "KEY" + std::to_string(i) + "=again\n";
  }
  const Text text = Text::Parse(source);
  EXPECT_EQ(text.KeyNames("OPTIONS").size(), 100000u);
  EXPECT_EQ(text.Keys("options").size(), 110000u);
  EXPECT_EQ(text.Get("options", "key99990"), "99990");
  EXPECT_EQ(text.Get("options", "KEY5"), "5");
}

// Keys a section lacks wait beside the index for their places: every view of the text (the written text, the
// lines in order, look-ups by name and by line, the key lists) sees them where a line-by-line insertion puts
// them, after the section's last key line and before its trailing comments, also across later edits.
TEST(IniRules, AddedKeysTakeTheirPlacesInEveryView) {
  const std::string source = "; top\n[A]\nx=1\n; end of A\n\n[B]\n; B has no keys\n[a]\nx=9\n[C]\ny=2";
  Text text = Text::Parse(source);
  text.Set("a", "new1", "n1");
  text.Set("b", "first", "f");
  text.Set("A", "new2", "n2");
  text.Set("A", "NEW1", "n1 again");  // over the added line, first spelling replaced as a key line is
  text.Set("c", "z", "3");            // the last section: its added key ends the text
  text.Set("D", "d", "4");            // a new section after C's added key
  text.Set("d", "e", "5");
  const std::string expected =
      "; top\r\n[A]\r\nx=1\r\nNEW1=n1 again\r\nnew2=n2\r\n; end of A\r\n\r\n[B]\r\nfirst=f\r\n; B has no keys\r\n"
      "[a]\r\nx=9\r\n[C]\r\ny=2\r\nz=3\r\n\r\n[D]\r\nd=4\r\ne=5\r\n";
  EXPECT_EQ(text.Serialize(), expected);
  EXPECT_EQ(text.Get("A", "new1"), "n1 again");
  EXPECT_EQ(text.Get("B", "FIRST"), "f");
  EXPECT_EQ(text.Get("d", "E"), "5");
  EXPECT_TRUE(text.HasKeys("B"));
  EXPECT_EQ(text.KeyNames("a"), (std::vector<std::string>{"x", "NEW1", "new2"}));
  EXPECT_EQ(text.Keys("b"), (std::vector<std::pair<std::string, std::string>>{{"first", "f"}}));
  EXPECT_EQ(text.SectionNames(), (std::vector<std::string>{"A", "B", "a", "C", "D"}));

  // The lines in order and the look-ups by line agree with the written text.
  std::vector<std::string> lines;
  for (const Line& line : text.Lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, common::ini::SplitLines(expected));
  const std::size_t c = text.FindSection("c");
  ASSERT_NE(c, Text::npos);
  EXPECT_EQ(text.Lines()[c].text, "[C]");
  EXPECT_EQ(text.FindKey(c, "Z"), c + 2);
  EXPECT_EQ(text.Serialize(), expected);

  // Edits after the lines were put in order, and added keys again.
  EXPECT_TRUE(text.EraseKey("A", "new2"));
  text.Set("A", "later", "l");
  text.Set("B", "second", "s");
  EXPECT_EQ(text.Serialize(),
            "; top\r\n[A]\r\nx=1\r\nNEW1=n1 again\r\nlater=l\r\n; end of A\r\n\r\n[B]\r\nfirst=f\r\nsecond=s\r\n"
            "; B has no keys\r\n[a]\r\nx=9\r\n[C]\r\ny=2\r\nz=3\r\n\r\n[D]\r\nd=4\r\ne=5\r\n");
  text.EraseSection("b");
  EXPECT_EQ(text.Get("b", "first"), std::nullopt);
  EXPECT_EQ(Text::Parse(text.Serialize()).Serialize(), text.Serialize());
}

// A name that does not read back as itself (a key that starts a section header, a section name with ']') is
// written as the line-by-line rules write it.
TEST(IniRules, NamesThatDoNotReadBackAsThemselves) {
  Text text = Text::Parse("[A]\nk=1\n");
  text.Set("A", "[x", "v");  // the line "[x=v" is a header
  text.Set("B]c", "k", "2");
  EXPECT_EQ(text.Serialize(), "[A]\r\nk=1\r\n[x=v\r\n\r\n[B]c]\r\nk=2\r\n");
  EXPECT_EQ(text.Get("x=v", "k"), std::nullopt);
  EXPECT_EQ(text.Get("B", "k"), "2");
}
