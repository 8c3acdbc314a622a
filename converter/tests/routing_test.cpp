/*
 * Feeds short chunk scripts through ConvertScript and compares the exact bytes written and the
 * result lines reported. Each script is a list of lines, such as text (T), raw text (R), begin and
 * end tags (B, E), properties (P), failures (F) and waits (W), and each test pairs it with chosen
 * settings. A table covers routing: line ends, wrapping, format and hyperlink marks, notes,
 * frames, properties, tables of contents, hidden text, slides and encodings. Further tests cover
 * the byte counts, the cut of collected entries, the nesting limit, failures, deadlines, byte
 * limits and the watchdog giving up a stalled document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "converter/tests/test_util.h"
#include "platform/filterkit/scripted.h"

namespace converter {
namespace {

using convtest::ConvertScript;

// A case has a name for failure messages, its script, an optional change applied on top of the
// default settings, the exact expected output, and the document name. Some routes depend on the
// name; for example, slide end marks appear only for .ppt.
struct RouteCase {
  const char* name;
  std::vector<std::string> script;
  std::function<void(ConverterSettings&)> set;
  std::string expected;
  std::string docName = "doc.docx";
};

// The default settings, which every table case starts from.
ConverterSettings Utf8() { return ConverterSettings{}; }

TEST(Routing, TableOfChunkScripts) {
  const RouteCase cases[] = {
      {"no empty lines", {"T 0 \\r", "T 0 ab", "T 0 \\r\\r", "T 0 cd"}, nullptr, "ab\r\ncd"},
      {"wrap at coupure",
       {"T 0 abcdefghijkl", "T 0 \\r"},
       [](ConverterSettings& s) { s.LineWidth = 10; },
       "abcdefghij\r\nkl\r\n"},
      {"open line ended before blocks with coupure",
       {"T 0 ab"},
       [](ConverterSettings& s) { s.LineWidth = 10; },
       "ab\r\n"},
      {"format marks close in the order B I U",
       {"T 60000 ab"},
       [](ConverterSettings& s) { s.Formats = 1; },
       "<B><I>ab</B></I>"},
      {"format marks around a paragraph end",
       {"T 0 x", "T 80000 \\r"},
       [](ConverterSettings& s) { s.Formats = 1; },
       "x<U>\r\n</U>"},
      {"hyperlink marks",
       {"B 30000", "T 0 site", "E 30000"},
       [](ConverterSettings& s) { s.Hyperlinks = 1; },
       "{\xC2\xA4 site}"},
      {"hyperlink without marks", {"B 30000", "T 0 site", "E 30000"}, nullptr, "site"},
      {"marked run outside a note area",
       {"T 0 word", "B 50000", "T 0 1", "E 50000", "T 0 \\r"},
       nullptr,
       "word{\xC2\xA7"
       "1} \r\n"},
      {"note bodies after the text",
       {"B 20000", "T 0 Body", "B 50000", "T 0 1", "E 50000", "T 0 .\\r", "E 20000", "B A0000", "B 50000", "T 0 1",
        "E 50000", "T 0 Note text", "E A0000"},
       nullptr,
       "Body{\xC2\xA7"
       "1} .\r\n{\xC2\xA7"
       "1} Note text\r\n"},
      {"text in a note area without an open entry is dropped",
       {"B A0000", "T 0 lost", "E A0000", "T 0 kept"},
       nullptr,
       "kept"},
      {"frame inline with frame=0",
       {"T 0 a\\r", "B 240000", "T 0 box", "E 240000", "T 0 \\rb"},
       nullptr,
       "a\r\nbox\r\nb"},
      {"frame dropped with frame=-1",
       {"T 0 a\\r", "B 240000", "T 0 box", "E 240000", "T 0 b"},
       [](ConverterSettings& s) { s.FrameMode = -1; },
       "a\r\nb"},
      {"frames after the notes with frame=1",
       {"B 240000", "T 0 box", "E 240000", "T 0 text\\r", "B A0000", "B 70000", "T 0 i", "E 70000", "T 0 end",
        "E A0000"},
       [](ConverterSettings& s) { s.FrameMode = 1; },
       "text\r\n{\xC2\xA7i} end\r\nbox\r\n"},
      {"frame lines first and their end ends the open line",
       {"T 0 a", "B 260000", "T 0 fl", "E 260000", "T 0 b", "B 240000", "T 0 fr", "E 240000"},
       [](ConverterSettings& s) { s.FrameMode = 1; },
       "a\r\nbfl\r\nfr\r\n"},
      {"properties with prop=1",
       {"P 6 Title|Sub", "P 4 \\u00C9mile", "B 10000 5", "E 10000", "B 10000 2", "T 0  ", "E 10000", "T 0 text"},
       [](ConverterSettings& s) { s.Properties = 1; },
       "text<<PROP\r\nTITLE=Title | Sub\r\nPRIMARYAUTHOR=\xC3\x89mile\r\nPROP>>\r\n"},
      {"only empty properties still give the markers",
       {"B 10000 5", "E 10000", "T 0 x"},
       [](ConverterSettings& s) { s.Properties = 1; },
       "x<<PROP\r\nPROP>>\r\n"},
      {"properties dropped with prop=0", {"P 6 Title", "T 0 text"}, nullptr, "text"},
      {"an empty run adds nothing to a property",
       {"B 10000 6", "R 0 My title", "E 10000", "B 10000 4", "R 0", "E 10000"},
       [](ConverterSettings& s) { s.Properties = 1; },
       "<<PROP\r\nTITLE=My title\r\nPROP>>\r\n"},
      {"an empty run adds nothing to a frame or a frame line",
       {"B 240000", "R 0 box", "E 240000", "B 240000", "R 0", "E 240000", "B 260000", "R 0", "E 260000"},
       [](ConverterSettings& s) { s.FrameMode = 1; },
       "box\r\n"},
      {"an empty run adds nothing to a note",
       {"B A0000", "B 50000", "R 0 1", "E 50000", "R 0 note", "E A0000", "B A0000", "B 50000", "R 0", "E 50000", "R 0",
        "E A0000"},
       nullptr,
       "{\xC2\xA7"
       "1} note\r\n{\xC2\xA7} \r\n"},
      {"toc entry dropped",
       {"B 20000", "B 160000", "T 0 Chapter 1\\r", "E 160000", "T 0 body", "E 20000"},
       nullptr,
       "body"},
      {"toc entry with TOCENTRY=1",
       {"B 20000", "B 160000", "T 0 Chapter 1\\r", "E 160000", "T 0 body", "E 20000"},
       [](ConverterSettings& s) { s.ShowTocEntries = 1; },
       "Chapter 1\r\nbody"},
      {"toc text goes to an open property entry",
       {"B 10000 6", "B 160000", "T 0 T", "E 160000", "E 10000"},
       [](ConverterSettings& s) { s.Properties = 1; },
       "<<PROP\r\nTITLE=T\r\nPROP>>\r\n"},
      {"deleted never, hidden dropped", {"T 10000 del", "T 400000 hid", "T 0 ok"}, nullptr, "ok"},
      {"hidden written with hidden=1",
       {"T 10000 del", "T 400000 hid", "T 0 ok"},
       [](ConverterSettings& s) { s.ShowHidden = 1; },
       "hidok"},
      {"slide text and its ppdiapo switch",
       {"B 270000", "T 0 slide", "E 270000"},
       [](ConverterSettings& s) { s.ShowSlides = 0; },
       ""},
      {"slide end mark only in .ppt",
       {"B 90000", "B 270000", "T 0 s\\r", "E 270000", "E 90000"},
       [](ConverterSettings& s) { s.SlideMarkers = 1; },
       "s\r\n!# ",
       "deck.PPT"},
      {"no slide end mark elsewhere",
       {"B 90000", "B 270000", "T 0 s\\r", "E 270000", "E 90000"},
       [](ConverterSettings& s) { s.SlideMarkers = 1; },
       "s\r\n",
       "deck.pptx"},
      {"header text dropped", {"B B0000", "T 0 header", "E B0000", "T 0 body"}, nullptr, "body"},
      {"a lone LF stays one byte", {"R 0 a\\nb"}, nullptr, "a\nb"},
      {"pairs become 4-byte UTF-8", {"T 0 \\uD83D\\uDE00"}, nullptr, "\xF0\x9F\x98\x80"},
      {"a wrap never parts a surrogate pair in UTF-16LE output",
       {"T 0 a\\uD83D\\uDE00b"},
       [](ConverterSettings& s) {
         // The width appears to count output bytes. In UTF-16LE, a takes 2 bytes and the pair
         // needs 4 more, which would pass 4, so the line ends before the pair rather than between
         // its two units. The pair then fills the next line exactly, and b starts a third.
         s.LineWidth = 4;
         s.encoder = Encoder(OutputEncoding::Utf16Le, false);
       },
       std::string("a\0\r\0\n\0\x3D\xD8\x00\xDE\r\0\n\0b\0\r\0\n\0", 20)},
      {"UTF-16LE output widens the marks",
       {"B 30000", "T 0 s", "E 30000", "T 0 \\r"},
       [](ConverterSettings& s) {
         // The marks go through the encoder like the text, so each of the 7 characters written
         // becomes 2 bytes, 14 in all.
         s.Hyperlinks = 1;
         s.encoder = Encoder(OutputEncoding::Utf16Le, false);
       },
       std::string("{\0\xA4\0 \0s\0}\0\r\0\n\0", 14)},
      {"single-byte output",
       {"T 0 \\u0153uvre \\u2013 \\u00E9t\\u00E9\\r"},
       [](ConverterSettings& s) { s.encoder = Encoder(OutputEncoding::SingleByte, false); },
       "oeuvre -- \xE9t\xE9\r\n"},
  };
  // Every case must also leave no result lines, so a route that reports an error fails even when
  // its text matches.
  for (const auto& c : cases) {
    ConverterSettings s = Utf8();
    if (c.set) c.set(s);
    auto r = ConvertScript(c.script, s, c.docName);
    EXPECT_EQ(r.output, c.expected) << c.name;
    EXPECT_TRUE(r.reports.empty()) << c.name;
  }
}

TEST(Routing, CountsForTheWatchdogAndTheLineLength) {
  // Marked runs do not count; format marks do.
  auto marked = ConvertScript({"B 50000", "T 0 x", "E 50000"}, Utf8());
  EXPECT_EQ(marked.output, "{\xC2\xA7x} ");
  EXPECT_EQ(marked.byteCount, 0);
  ConverterSettings f;
  f.Formats = 1;
  auto formats = ConvertScript({"T 20000 ab"}, f);
  EXPECT_EQ(formats.byteCount, 9);  // "<B>ab</B>"
  // ab with its CR LF counts 4 bytes. The second CR is an empty line, so it writes nothing and
  // counts nothing.
  auto lines = ConvertScript({"T 0 ab\\r", "T 0 \\r"}, Utf8());
  EXPECT_EQ(lines.byteCount, 4);
}

TEST(Routing, CollectedEntriesCutARunAt1999Bytes) {
  ConverterSettings s;
  s.FrameMode = 1;
  // 660 units of U+4E00 are 1980 bytes: kept whole; a raw run of 700 units is cut before 2000 bytes.
  std::string big = "T 0 ";
  for (int i = 0; i < 660; ++i) big += "\\u4E00";
  std::string raw = "R 0 ";
  for (int i = 0; i < 700; ++i) raw += "\\u4E00";
  auto r = ConvertScript({"B 240000", big, "E 240000", "B 240000", raw, "E 240000"}, s);
  // Trace: the first frame keeps all 660 units at 3 bytes each, 1980, plus CR LF. The raw run is
  // cut to 666 units, 1998 bytes, since a 667th unit would reach 2001; it is then followed by CR
  // LF.
  EXPECT_EQ(r.output.size(), 1980u + 2 + 666u * 3 + 2);
}

TEST(Routing, ElementsBeyondDepth1000AreNotTracked) {
  std::vector<std::string> script;
  // 999 plain elements bring the stack to one below its limit of 1000.
  for (int i = 0; i < 999; ++i) script.push_back("B 20000");
  script.push_back("B B0000");  // depth 1000: text inside is dropped
  script.push_back("B 20000");  // depth 1001: not pushed
  script.push_back("T 0 a");    // judged by the element at depth 1000
  script.push_back("E 20000");  // pops depth 1000
  script.push_back("T 0 b");
  auto r = ConvertScript(script, Utf8());
  EXPECT_EQ(r.output, "b");
}

TEST(Routing, KitFailuresGoIntoTheTextAndTheResultLines) {
  // The failure's text is written after the text so far and is also reported as a result line. The
  // chunk after the failure is never converted.
  auto r = ConvertScript({"T 0 before\\r", "F 6 bad table", "T 0 after"}, Utf8());
  EXPECT_EQ(r.output, "before\r\n***Err:Document is damaged or truncated: bad table\r\n");
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_EQ(r.reports[0], "err=Document is damaged or truncated: bad table\r\n");
}

// A file that starts with a small image header fails to open, yet Convert still returns true. The
// error line and the Err:-i= path line are written as output through the encoder, so in UTF-16LE
// each byte is followed by a zero byte, while the result line stays 8-bit.
TEST(Routing, OpenFailureWritesThePathLineWidenedInUtf16) {
  filterkit::RegisterScriptedReader();
  convtest::TempDir dir;
  std::string png = dir.Write("pic.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  ConverterSettings s;
  s.encoder = Encoder(OutputEncoding::Utf16Le, false);
  StringOutput out;
  convtest::RecordingReporter rep;
  auto conv = cConverter::Create(s, &out, &rep);
  EXPECT_TRUE(conv->Convert(png));
  std::string expected8 = "***Err:Unsupported format: image (no text)\r\nErr:-i=" + png + "\r\n";
  std::string expected;
  for (char c : expected8) {
    expected.push_back(c);
    expected.push_back('\0');
  }
  EXPECT_EQ(out.data, expected);
  EXPECT_EQ(rep.Lines(), std::vector<std::string>{"err=Unsupported format: image (no text)\r\n"});
}

TEST(Routing, DeadlineAndByteLimit) {
  ConverterSettings t;
  // A negative timeout puts the deadline in the past, so nothing is written. The result line gives
  // the minutes with six decimals.
  t.TimeoutMinutes = -0.5;
  auto r = ConvertScript({"T 0 text"}, t);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.reports, std::vector<std::string>{"err=timeout, -0.500000 minute(s)\r\n"});

  // A very long timeout ("timeout=1e308", "inf") means no practical deadline, never an overflowing one.
  for (double minutes : {1e10, 1e308, std::numeric_limits<double>::infinity()}) {
    ConverterSettings l;
    l.TimeoutMinutes = minutes;
    auto lr = ConvertScript({"T 0 text"}, l);
    EXPECT_EQ(lr.output, "text") << minutes;
    EXPECT_TRUE(lr.reports.empty()) << minutes;
  }
  ConverterSettings past;
  // Even -1e308 minutes must give a deadline in the past rather than one that wraps around, so
  // nothing is written and one result line is reported.
  past.TimeoutMinutes = -1e308;
  auto pr = ConvertScript({"T 0 text"}, past);
  EXPECT_EQ(pr.output, "");
  EXPECT_EQ(pr.reports.size(), 1u);

  ConverterSettings m;
  m.MaxBytes = 2048;
  std::vector<std::string> script;
  // Ten chunks of 500 bytes against a limit of 2048. Before chunk 5 the count is 2000, still under
  // the limit, so it is written; before chunk 6 it is 2500, and the conversion stops there.
  for (int i = 0; i < 10; ++i) script.push_back("T 0 " + std::string(500, 'x'));
  auto big = ConvertScript(script, m);
  EXPECT_EQ(big.output.size(), 2500u);  // the limit is checked before each chunk
  EXPECT_EQ(big.reports, std::vector<std::string>{"err=max length 2048 reached\r\n"});
}

TEST(Routing, AStalledDocumentIsGivenUpAndTheNextOneConverts) {
  // The watch is scaled down so that the 1500 wait trips it. The reported timeout is still given
  // in minutes: 1 for this .docx and 5 for the .PDF below.
  WatchSettings fast{std::chrono::milliseconds(1), 200};
  auto r = ConvertScript(
      {"T 0 before\\r", "B A0000", "B 50000", "T 0 1", "E 50000", "T 0 note", "E A0000", "W 1500", "T 0 after"}, Utf8(),
      "doc.docx", fast);
  EXPECT_TRUE(r.gaveUp);
  EXPECT_EQ(r.reports, std::vector<std::string>{"err=Thread timeout, 1 minute(s)\r\n"});
  EXPECT_EQ(r.output,
            "before\r\n{\xC2\xA7"
            "1} note\r\n");  // text so far and the collected blocks, nothing after
  // After the give-up, the test expects no live worker and no open reader handle to remain.
  EXPECT_EQ(LiveWorkers(), 0);
  EXPECT_EQ(filterkit::OpenHandleCount(), 0);  // the given-up worker closed its own handles

  auto pdf = ConvertScript({"T 0 x", "W 3000"}, Utf8(), "doc.PDF", fast);
  EXPECT_EQ(pdf.reports, std::vector<std::string>{"err=Thread timeout, 5 minute(s)\r\n"});
}

// The first converter gives up on a.docx while its worker is still in the 1500 wait, and the
// second converts b.docx in the meantime. Once both are released and the workers have ended, the
// output holds a and then next; the late text the stalled worker reads afterwards is never
// written.
TEST(Routing, NextDocumentConvertsWhileAGivenUpWorkerStillReads) {
  filterkit::RegisterScriptedReader();
  convtest::TempDir dir;
  std::string stalled = dir.Write("a.docx", convtest::Script({"T 0 a", "W 1500", "T 0 late"}));
  std::string next = dir.Write("b.docx", convtest::Script({"T 0 next"}));
  StringOutput out;
  convtest::RecordingReporter rep;
  auto first = cConverter::Create(ConverterSettings{}, &out, &rep);
  first->Watch = WatchSettings{std::chrono::milliseconds(1), 200};
  first->Convert(stalled);
  EXPECT_TRUE(first->GaveUp());
  EXPECT_EQ(LiveWorkers(), 1);
  auto second = cConverter::Create(ConverterSettings{}, &out, &rep);
  second->Convert(next);
  first.reset();
  second.reset();
  convtest::WaitForWorkers();
  EXPECT_EQ(out.data, "anext");  // "late" is never written
  EXPECT_EQ(rep.Lines(), std::vector<std::string>{"err=Thread timeout, 1 minute(s)\r\n"});
}

TEST(Routing, CollectedOnlyTextIsNoProgressForTheWatchdog) {
  // A 2 s budget against 3 s of work: written text is progress every 20 ms, with room for a loaded machine;
  // text that is only collected never is.
  WatchSettings watch{std::chrono::milliseconds(5), 400};
  // Each of the 150 steps waits 20 ms, 3 s in all against a 2 s budget (5 ms × 400). The notes
  // script only collects note text, while the direct script writes each d, and only written text
  // counts as progress.
  std::vector<std::string> notes = {"B A0000"}, direct;
  for (int i = 0; i < 150; ++i) {
    notes.push_back("B 50000");
    notes.push_back("T 0 n");
    notes.push_back("E 50000");
    notes.push_back("W 20");
    direct.push_back("T 0 d");
    direct.push_back("W 20");
  }
  notes.push_back("E A0000");
  auto collected = ConvertScript(notes, Utf8(), "doc.docx", watch);
  EXPECT_TRUE(collected.gaveUp);
  auto written = ConvertScript(direct, Utf8(), "doc.docx", watch);
  EXPECT_FALSE(written.gaveUp);
  EXPECT_EQ(written.output, std::string(150, 'd'));
}

}  // namespace
}  // namespace converter
