/*
 * Tests a libxml2 wrapper in two forms: Parse and ParseFile build a whole tree, while Stream takes
 * the input in pieces and calls a Handler. Both enforce Limits on nesting depth and live bytes,
 * and report the outcome as a Status plus a message in Error. For each element, the Stream handler
 * chooses whether to descend into it, receive its whole subtree, or skip it. LogHandler turns
 * those calls into one string, so runs with different piece sizes or limits can be compared
 * exactly.
 */
#include "common/xml_safe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace common::xml {
namespace {

// Casts libxml2's unsigned xmlChar name to char; the node must not be null.
std::string Name(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// xmlNodeGetContent returns a newly allocated copy of all text beneath the node, or null; it is
// copied into a std::string and then freed, and null gives an empty string.
std::string Content(const xmlNode* n) {
  xmlChar* c = xmlNodeGetContent(n);
  std::string s = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}

// Opens depth tags, adds inner, then closes them; for example Nested("d", 2) gives
// "<d><d>x</d></d>".
std::string Nested(const char* name, int depth, const std::string& inner = "x") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += std::string("<") + name + ">";
  s += inner;
  for (int i = 0; i < depth; ++i) s += std::string("</") + name + ">";
  return s;
}

// Reserves the final size once, so large inputs such as 600000 pieces are not reallocated
// repeatedly.
std::string Repeat(const std::string& piece, size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

// One row of the parameterised table; name also becomes the generated test's name through the
// lambda at the end of INSTANTIATE_TEST_SUITE_P.
struct ParseCase {
  const char* name;
  std::string xml;
  Status status;
  std::string text;  // the root's text content when parsed; a part of the message otherwise
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, StatusAndContent) {
  const ParseCase& c = GetParam();
  Error error;
  DocPtr doc = Parse(c.xml, error);
  // The status is checked on both outcomes, so Parse must set kOk on success as well as an error
  // status on failure.
  EXPECT_EQ(error.status, c.status) << error.message;
  if (c.status == Status::kOk) {
    ASSERT_TRUE(doc);
    EXPECT_EQ(Content(xmlDocGetRootElement(doc.get())), c.text);
  } else {
    EXPECT_FALSE(doc);
    // An empty text matches at position 0, so rows with "" check only the status and the missing
    // document.
    EXPECT_NE(error.message.find(c.text), std::string::npos) << error.message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    ::testing::Values(
        ParseCase{"WellFormed", "<?xml version=\"1.0\"?><r a=\"1\"><b>one</b> <![CDATA[two]]></r>", Status::kOk,
                  "one two"},
        ParseCase{"Utf16WithMark", std::string("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18), Status::kOk, "\xC3\xA9"},
        // Four bytes that look like UTF-16 but are not: the encoding cannot be switched to.
        ParseCase{"BrokenUtf16Start", std::string("\0<\0\0", 4), Status::kMalformed, ""},
        ParseCase{"Unclosed", "<r>\n<b>text</r>", Status::kMalformed, "line 2"},
        ParseCase{"Empty", "", Status::kMalformed, ""},
        ParseCase{"NoRoot", "<?xml version=\"1.0\"?><!-- nothing -->", Status::kMalformed, ""},
        // An external entity is never read; an internal one stays a reference (its text is not in the tree).
        ParseCase{"ExternalEntityNotLoaded", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>a&x;b</r>",
                  Status::kOk, "ab"},
        ParseCase{"NoNetworkDtd", "<!DOCTYPE r SYSTEM \"http://192.0.2.1/r.dtd\"><r>t</r>", Status::kOk, "t"},
        // Entity amplification in an attribute value is stopped by libxml2's own check.
        ParseCase{"EntityAmplificationRefused",
                  "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                  "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                  "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                  "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                  "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                  "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
                  "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
                  "<r v=\"&g;\"/>",
                  Status::kMalformed, ""},
        // Deeper than libxml2's default limit of 256 levels, within ours.
        ParseCase{"Nested300", Nested("d", 300), Status::kOk, "x"},
        ParseCase{"NestedTooDeep", Nested("d", kMaxDepth + 1), Status::kTooDeep, "nested deeper"},
        ParseCase{"TooManyNodes", "<r>" + Repeat("<a/>", 600000) + "</r>", Status::kTooLarge, "MB"}),
    [](const ::testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

// The same input fails under a 64 KiB live-byte cap but passes under default Limits. This shows
// the cap comes from the caller's argument. Reusing error shows that the second Parse resets its
// status to kOk.
TEST(ParseTest, LimitOnLiveBytesIsTheCallers) {
  std::string xml = "<r>" + Repeat("<a b=\"c\">t</a>", 2000) + "</r>";
  Error error;
  Limits small;
  small.max_live_bytes = 64 * 1024;
  EXPECT_FALSE(Parse(xml, error, small));
  EXPECT_EQ(error.status, Status::kTooLarge);
  EXPECT_TRUE(Parse(xml, error));
  EXPECT_EQ(error.status, Status::kOk);
}

// Only "word" is text, so 20000 paragraphs give 4 * 20000 bytes of content. A missing file reports
// kUnreadable rather than kMalformed.
TEST(ParseTest, FileInPiecesAndMissingFile) {
  std::filesystem::path p = std::filesystem::temp_directory_path() / ("xml_safe_" + std::to_string(getpid()) + ".xml");
  std::string big = "<r>" + Repeat("<p>word</p>", 20000) + "</r>";  // several read pieces
  std::ofstream(p, std::ios::binary) << big;
  Error error;
  DocPtr doc = ParseFile(p.string(), error);
  ASSERT_TRUE(doc) << error.message;
  EXPECT_EQ(Content(xmlDocGetRootElement(doc.get())).size(), 4u * 20000);
  std::filesystem::remove(p);
  EXPECT_FALSE(ParseFile(p.string(), error));
  EXPECT_EQ(error.status, Status::kUnreadable);
}

// A handler that walks into some elements, takes others whole, skips the rest, and logs what it sees.
class LogHandler : public Stream::Handler {
 public:
  // Set by each test; Begin delegates to it, so tests can count or throw at chosen elements.
  std::function<Stream::Take(const xmlNode*)> decide;
  std::string log;
  Stream::Take Begin(const xmlNode* e) override {
    Stream::Take t = decide(e);
    // Only descended elements are logged on entry, and the expected strings show that End comes
    // back only for those; skipped and whole-taken elements leave no "<...>" pair.
    if (t == Stream::Take::kDescend) log += "<" + Name(e) + ">";
    return t;
  }
  // The content includes all nested text, so <p n="1">one <b>bold</b></p> logs as "[p:one
  // bold@1]". xmlGetProp's copy is freed after use.
  void Subtree(xmlNode* e) override {
    log += "[" + Name(e) + ":" + Content(e);
    if (xmlChar* a = xmlGetProp(e, reinterpret_cast<const xmlChar*>("n"))) {
      log += "@" + std::string(reinterpret_cast<const char*>(a));
      xmlFree(a);
    }
    log += "]";
  }
  void End(const xmlNode* e) override { log += "</" + Name(e) + ">"; }
};

// Name is the local name, so <w:p> also matches "p" and is taken whole, as "[p:three]" in the
// expected log shows.
Stream::Take ByName(const xmlNode* e) {
  std::string n = Name(e);
  if (n == "doc" || n == "body" || n == "sec") return Stream::Take::kDescend;
  if (n == "p") return Stream::Take::kSubtree;
  return Stream::Take::kSkip;
}

// The head and skip elements are skipped, so their paragraphs never appear, and loose text in body
// produces no event. Pieces of 1, 7, 64 and the whole size must give the same log. The feeding
// loop stops at the first false, and the final empty Feed with true ends the document.
TEST(StreamTest, SameEventsWhateverThePieceSize) {
  std::string xml =
      "<?xml version=\"1.0\"?><doc xmlns:w=\"urn:w\"><head><p>not seen</p></head><body>loose text"
      "<p n=\"1\">one <b>bold</b></p><sec><p>two</p><skip><p>no</p></skip></sec><w:p>three</w:p></body></doc>";
  const std::string expected = "<doc><body>[p:one bold@1]<sec>[p:two]</sec>[p:three]</body></doc>";
  for (size_t piece : {size_t(1), size_t(7), size_t(64), xml.size()}) {
    LogHandler h;
    h.decide = ByName;
    Stream s(h);
    bool ok = true;
    for (size_t at = 0; at < xml.size() && ok; at += piece)
      ok = s.Feed(xml.data() + at, std::min(piece, xml.size() - at), false);
    ok = ok && s.Feed(nullptr, 0, true);
    EXPECT_TRUE(ok) << s.error().message;
    EXPECT_EQ(h.log, expected) << "piece " << piece;
  }
}

// With a 1 MiB cap, Stream succeeds because each paragraph's subtree is handed over and released
// before the next one. Parse, which holds all 500000 at once, fails with kTooLarge.
TEST(StreamTest, MemoryBoundedByTheLargestSubtreeNotTheDocument) {
  // Half a million paragraphs held at once would pass the limit; one at a time they never do.
  std::string xml = "<doc><body>" + Repeat("<p>word</p>", 500000) + "</body></doc>";
  Limits limits;
  limits.max_live_bytes = 1u << 20;
  LogHandler h;
  int count = 0;
  h.decide = [&](const xmlNode* e) {
    if (Name(e) == "p") ++count;
    return ByName(e);
  };
  Stream s(h, limits);
  EXPECT_TRUE(s.Feed(xml.data(), xml.size(), true)) << s.error().message;
  EXPECT_EQ(count, 500000);
  Error error;
  EXPECT_FALSE(Parse(xml, error, limits));
  EXPECT_EQ(error.status, Status::kTooLarge);
}

// A single paragraph with 200000 children exceeds the cap before it is complete. The log stops
// after "<doc><body>", with no Subtree call and no End call.
TEST(StreamTest, OneSubtreeOverTheLimitStops) {
  std::string xml = "<doc><body><p>" + Repeat("<r/>", 200000) + "</p></body></doc>";
  Limits limits;
  limits.max_live_bytes = 1u << 20;
  LogHandler h;
  h.decide = ByName;
  Stream s(h, limits);
  EXPECT_FALSE(s.Feed(xml.data(), xml.size(), true));
  EXPECT_EQ(s.error().status, Status::kTooLarge);
  EXPECT_EQ(h.log, "<doc><body>");
}

// Uses default Limits, so depth 300 must stay under kMaxDepth.
TEST(StreamTest, DeepNestingWalkedInto) {
  // Containers nested 300 deep (past libxml2's default of 256), each walked into.
  std::string xml = "<doc>" + Nested("sec", 300, "<p>deep</p>") + "</doc>";
  LogHandler h;
  h.decide = ByName;
  Stream s(h);
  EXPECT_TRUE(s.Feed(xml.data(), xml.size(), true)) << s.error().message;
  EXPECT_NE(h.log.find("[p:deep]"), std::string::npos);
}

// The exception thrown from decide comes out of Feed unchanged. Only the first paragraph reached
// the handler, and any later Feed returns false because the stream stays failed.
TEST(StreamTest, HandlerExceptionStopsTheParseAndComesOut) {
  std::string xml = "<doc><body><p>one</p><p>two</p><p>three</p></body></doc>";
  LogHandler h;
  int seen = 0;
  h.decide = [&](const xmlNode* e) {
    if (Name(e) == "p" && ++seen == 2) throw std::runtime_error("stop here");
    return ByName(e);
  };
  Stream s(h);
  EXPECT_THROW(s.Feed(xml.data(), xml.size(), true), std::runtime_error);
  EXPECT_EQ(h.log, "<doc><body>[p:one]");
  EXPECT_FALSE(s.Feed("", 0, true));
}

// The paragraph closed before the mismatched tag was already delivered before the error status was
// set to kMalformed.
TEST(StreamTest, MalformedInput) {
  std::string xml = "<doc><body><p>one</p><p>two</body></doc>";
  LogHandler h;
  h.decide = ByName;
  Stream s(h);
  EXPECT_FALSE(s.Feed(xml.data(), xml.size(), true));
  EXPECT_EQ(s.error().status, Status::kMalformed);
  EXPECT_EQ(h.log, "<doc><body>[p:one]");
}

}  // namespace
}  // namespace common::xml
