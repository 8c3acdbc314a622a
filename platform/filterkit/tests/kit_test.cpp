/*
 * Tests the kit's C-style calls from start to end: initialise, open a document, set options, open
 * content, read chunk records, close, and format error texts. Read drives one whole document
 * through these calls and copies each record into a Chunk for comparison. The scripted reader,
 * registered ahead of the others, supplies exact chunk sequences, failures and stalls. Kit wraps
 * DAInit and DADeInit around one test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/filterkit/filterkit.h"
#include "platform/filterkit/reader.h"
#include "platform/filterkit/scripted.h"
#include "platform/filterkit/tests/test_files.h"

namespace filterkit {
namespace {

// The buffer is far larger than any error text checked here, so the returned string is never cut
// short.
std::string ErrorText(int code) {
  char buf[2048];
  DAGetErrorString(code, buf, sizeof buf);
  return buf;
}

// Keeps the kit initialised for exactly the lifetime of one test.
struct Kit {
  Kit() { DAInit(); }
  ~Kit() { DADeInit(); }
};

// Reads a whole document: every chunk, and the last result code.
struct ReadAll {
  std::vector<Chunk> chunks;
  int openResult = kOk;
  int lastResult = kOk;
  ChunkRecord endRecord;
};

// maxData is in bytes. The 1020-unit buffer holds 2040 bytes, the default, and dataSize / 2 turns
// bytes into UTF-16 units. Options 1 and 2 are set with four-byte values before the content is
// opened, and both calls must succeed.
ReadAll Read(const std::string& path, std::uint32_t maxData = 2040) {
  ReadAll r;
  DocumentHandle doc = 0;
  r.openResult = DAOpenDocument(&doc, kPathTypeNarrow, path.c_str(), 0);
  if (r.openResult != kOk) return r;
  ContentHandle content = 0;
  std::uint32_t v1 = 0x14B00000, v2 = 4005;
  EXPECT_EQ(DASetOption(doc, 1, &v1, 4), kOk);
  EXPECT_EQ(DASetOption(doc, 2, &v2, 4), kOk);
  r.openResult = CAOpenContent(doc, &content);
  if (r.openResult == kOk) {
    std::vector<char16_t> buf(1020);
    ChunkRecord rec;
    rec.data = buf.data();
    rec.maxDataSize = maxData;
    int res = CAReadFirst(content, &rec);
    while (res == kOk) {
      Chunk c;
      c.type = rec.type;
      c.subtype = rec.subtype;
      c.data1 = rec.data1;
      c.text.assign(buf.data(), rec.dataSize / 2);
      r.chunks.push_back(c);
      // The limit and the size are set again before every call, so each read gets the same buffer
      // limit as the first.
      rec.maxDataSize = maxData;
      rec.dataSize = 0;
      res = CAReadNext(content, &rec);
    }
    r.lastResult = res;
    // The record from the call that ended the loop is kept, so tests can check what it holds after
    // the last chunk.
    r.endRecord = rec;
    CACloseContent(content);
  }
  DACloseDocument(doc);
  return r;
}

// No Kit object is created, so the open must fail. The error text must still be available without
// initialisation.
TEST(Kit, OpenNeedsInitialisation) {
  kittest::TempDir dir;
  std::string p = dir.Write("a.txt", "text");
  DocumentHandle doc = 0;
  EXPECT_EQ(DAOpenDocument(&doc, kPathTypeNarrow, p.c_str(), 0), kNotInitialised);
  EXPECT_EQ(ErrorText(kNotInitialised), "Filter kit not initialised");
}

// Each file is refused by its leading signature bytes. The expected text names the kind of file,
// so a refused file can be told apart from a damaged one.
TEST(Kit, RefusalsAndMissingFilesHaveClearTexts) {
  Kit kit;
  kittest::TempDir dir;
  struct Case {
    std::string name, bytes;
    int code;
    std::string text;
  } cases[] = {
      {"a.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), kUnsupportedFormat,
       "Unsupported format: image (no text)"},
      {"a.jpg", "\xFF\xD8\xFF\xE0", kUnsupportedFormat, "Unsupported format: image (no text)"},
      {"a.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", kUnsupportedFormat, "Unsupported format: OLE2 compound file"},
      {"a.bin", std::string("\x01\x02\0\0\x7f\x45\x4c\x46\0\0\0\x01\x02\x03", 14), kUnsupportedFormat,
       "Unsupported format: binary file"},
  };
  for (const auto& c : cases) {
    std::string p = dir.Write(c.name, c.bytes);
    auto r = Read(p);
    EXPECT_EQ(r.openResult, c.code) << c.name;
    EXPECT_EQ(ErrorText(r.openResult), c.text) << c.name;
  }
  // A path that does not exist maps to kFileNotFound, not to a generic read failure.
  auto r = Read(dir.Path("missing.txt"));
  EXPECT_EQ(r.openResult, kFileNotFound);
  EXPECT_EQ(ErrorText(kFileNotFound), "File not found");
}

// The detail is set only on this thread. The second thread gets the bare text, while this thread
// gets the text followed by the detail. A code with no text falls back to "Unknown error" and the
// number.
TEST(Kit, ErrorDetailIsKeptPerThread) {
  SetErrorDetail(kDamaged, "bad table");
  std::string other;
  std::thread t([&] { other = ErrorText(kDamaged); });
  t.join();
  EXPECT_EQ(ErrorText(kDamaged), "Document is damaged or truncated: bad table");
  EXPECT_EQ(other, "Document is damaged or truncated");
  EXPECT_EQ(ErrorText(77), "Unknown error 77");
}

// An empty file still opens. The first read then ends the content at once, and the record is
// zeroed.
TEST(Kit, EmptyFileGivesEndOfContentWithANeutralRecord) {
  Kit kit;
  kittest::TempDir dir;
  auto r = Read(dir.Write("empty.txt", ""));
  EXPECT_EQ(r.openResult, kOk);
  EXPECT_TRUE(r.chunks.empty());
  EXPECT_EQ(r.lastResult, kEndOfContent);
  EXPECT_EQ(r.endRecord.type, 0u);
  EXPECT_EQ(r.endRecord.subtype, 0u);
  EXPECT_EQ(r.endRecord.dataSize, 0u);
}

TEST(Kit, RecordAfterTheLastChunkIsNeutralAndRecordSizeIsChecked) {
  Kit kit;
  kittest::TempDir dir;
  RegisterScriptedReader();
  // Kind 30000 and bits 20000 are hexadecimal, as the script format requires.
  std::string p = dir.Write("s.doc", std::string(kScriptMagic) + "\nB 30000\nT 20000 site\nE 30000\n");
  auto r = Read(p);
  ASSERT_EQ(r.chunks.size(), 3u);
  EXPECT_EQ(r.chunks[2].type, kChunkEndTag);
  EXPECT_EQ(r.lastResult, kEndOfContent);
  EXPECT_EQ(r.endRecord.type, 0u);

  DocumentHandle doc = 0;
  ContentHandle content = 0;
  ASSERT_EQ(DAOpenDocument(&doc, kPathTypeNarrow, p.c_str(), 0), kOk);
  ASSERT_EQ(CAOpenContent(doc, &content), kOk);
  char16_t buf[1020];
  ChunkRecord rec;
  rec.data = buf;
  rec.maxDataSize = sizeof buf;
  // Record sizes 40 and 44 are both below sizeof(ChunkRecord), which is 48. Only 40 is refused, so
  // the kit accepts a 44-byte record as well as the full 48-byte one.
  rec.size = 40;
  EXPECT_EQ(CAReadFirst(content, &rec), kInvalidRecord);
  rec.size = 44;  // the 32-bit layout is accepted too
  EXPECT_EQ(CAReadFirst(content, &rec), kOk);
  EXPECT_EQ(sizeof(ChunkRecord), 48u);
  EXPECT_EQ(CACloseContent(content), kOk);
  // Closing a handle twice or reading through a closed handle gives kInvalidHandle, not a crash.
  EXPECT_EQ(CACloseContent(content), kInvalidHandle);
  EXPECT_EQ(DACloseDocument(doc), kOk);
  EXPECT_EQ(CAReadNext(content, &rec), kInvalidHandle);
}

// Option number 3 and a two-byte value are both refused. In the script, the text before the F line
// is delivered, then code 6 (kDamaged) ends the read, and the line after it is never seen.
TEST(Kit, OptionsAreCheckedAndFailuresComeAfterTheChunksBeforeThem) {
  Kit kit;
  kittest::TempDir dir;
  RegisterScriptedReader();
  std::string p = dir.Write("s.doc", std::string(kScriptMagic) + "\nT 0 before\nF 6 broken table\nT 0 after\n");
  DocumentHandle doc = 0;
  ASSERT_EQ(DAOpenDocument(&doc, kPathTypeNarrow, p.c_str(), 0), kOk);
  std::uint32_t v = 1;
  EXPECT_EQ(DASetOption(doc, 3, &v, 4), kInvalidOption);
  EXPECT_EQ(DASetOption(doc, 1, &v, 2), kInvalidOption);
  DACloseDocument(doc);
  auto r = Read(p);
  ASSERT_EQ(r.chunks.size(), 1u);
  EXPECT_EQ(r.chunks[0].text, u"before");
  EXPECT_EQ(r.lastResult, kDamaged);
  EXPECT_EQ(ErrorText(kDamaged), "Document is damaged or truncated: broken table");
}

// 16 bytes allow 8 units per read. "abcdefg" has 7 units, and adding the surrogate pair would make
// 9, so the first piece stops at 7. data1 must match the length of each piece.
TEST(Kit, ATextLongerThanTheCallersBufferIsHandedOutInPieces) {
  Kit kit;
  kittest::TempDir dir;
  RegisterScriptedReader();
  std::string p = dir.Write("s.doc", std::string(kScriptMagic) + "\nT 0 abcdefg\\uD83D\\uDE00hij\n");
  auto r = Read(p, 16);  // 8 units per read
  std::u16string all;
  for (const auto& c : r.chunks) {
    EXPECT_LE(c.text.size(), 8u);
    EXPECT_EQ(c.data1, c.text.size());
    all += c.text;
  }
  EXPECT_EQ(all, u"abcdefg\U0001F600hij");
  EXPECT_EQ(r.chunks[0].text, u"abcdefg");  // the pair is not split
}

// The W line stalls the reading thread for 20 s. Closing from this thread after 50 ms must make
// that read return within 5 s with a result other than kOk, and must release both handles.
TEST(Kit, ClosingFromAnotherThreadCancelsAStalledRead) {
  Kit kit;
  kittest::TempDir dir;
  RegisterScriptedReader();
  std::string p = dir.Write("s.doc", std::string(kScriptMagic) + "\nT 0 a\nW 20000\nT 0 b\n");
  DocumentHandle doc = 0;
  ContentHandle content = 0;
  ASSERT_EQ(DAOpenDocument(&doc, kPathTypeNarrow, p.c_str(), 0), kOk);
  ASSERT_EQ(CAOpenContent(doc, &content), kOk);
  int before = OpenHandleCount();
  std::atomic<int> last{-1};
  std::thread reader([&] {
    char16_t buf[1020];
    ChunkRecord rec;
    rec.data = buf;
    rec.maxDataSize = sizeof buf;
    int r = CAReadFirst(content, &rec);
    while (r == kOk) r = CAReadNext(content, &rec);
    last = r;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CACloseContent(content), kOk);
  EXPECT_EQ(DACloseDocument(doc), kOk);
  reader.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(last.load(), kOk);
  EXPECT_EQ(OpenHandleCount(), before - 2);
}

// The hint for a zip is the sum of its members' uncompressed sizes: 5 + 300000 = 300005. For a
// plain file the hint is its size, and for a missing file it is 0.
TEST(Kit, ContentSizeHintSumsTheMembersOfAZip) {
  kittest::TempDir dir;
  // A stored (uncompressed) zip with two members of 5 and 300000 bytes, written by hand.
  auto le16 = [](std::string& s, unsigned v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
  };
  auto le32 = [&](std::string& s, unsigned v) {
    le16(s, v & 0xFFFF);
    le16(s, v >> 16);
  };
  std::string local, central;
  const std::pair<std::string, unsigned> members[] = {{"a.xml", 5}, {"b.xml", 300000}};
  for (const auto& [name, size] : members) {
    unsigned offset = static_cast<unsigned>(local.size());
    local += "PK\x03\x04";
    le16(local, 20);
    le16(local, 0);
    le16(local, 8);  // version, flags, deflate (sizes only matter)
    le32(local, 0);
    le32(local, 0);
    // The compressed size is 10, and each header is followed by 10 bytes to match it. Only the
    // uncompressed size, written next, goes into the hint.
    le32(local, 10);
    le32(local, size);
    le16(local, static_cast<unsigned>(name.size()));
    le16(local, 0);
    local += name + std::string(10, 'z');
    central += "PK\x01\x02";
    le16(central, 20);
    le16(central, 20);
    le16(central, 0);
    le16(central, 8);
    le32(central, 0);
    le32(central, 0);
    le32(central, 10);
    le32(central, size);
    le16(central, static_cast<unsigned>(name.size()));
    le16(central, 0);
    le16(central, 0);
    le16(central, 0);
    le16(central, 0);
    le32(central, 0);
    // The central entry points back to the offset of its local header.
    le32(central, offset);
    central += name;
  }
  // The end record holds disk numbers 0 and 0, entry counts 2 and 2, the size of the central
  // directory, its offset (right after the local part) and a comment length of 0.
  std::string eocd = "PK\x05\x06";
  le16(eocd, 0);
  le16(eocd, 0);
  le16(eocd, 2);
  le16(eocd, 2);
  le32(eocd, static_cast<unsigned>(central.size()));
  le32(eocd, static_cast<unsigned>(local.size()));
  le16(eocd, 0);
  std::string p = dir.Write("a.docx", local + central + eocd);
  EXPECT_EQ(KitContentSizeHint(p), 300005u);
  std::string t = dir.Write("t.txt", "hello");
  EXPECT_EQ(KitContentSizeHint(t), 5u);
  // A reader's own estimate comes first.
  ReaderFactory f;
  f.name = "SIZED";
  f.recognise = [](const DocumentProbe& p) { return p.head.substr(0, 6) == "SIZED:" ? kOk : kNotMine; };
  f.open = [](const DocumentProbe&, std::unique_ptr<Reader>&) { return kDamaged; };
  f.contentSize = [](const DocumentProbe&) { return std::uint64_t{123456}; };
  // Registering it first means it is tried before the other readers, so its contentSize answers
  // for the files it recognises.
  RegisterReader(f, true);
  EXPECT_EQ(KitContentSizeHint(dir.Write("s.bin", "SIZED:abc")), 123456u);
  UnregisterReader("SIZED");
  // Once the reader is unregistered, the same 9-byte file falls back to its file size.
  EXPECT_EQ(KitContentSizeHint(dir.Path("s.bin")), 9u);
  EXPECT_EQ(KitContentSizeHint(dir.Path("none")), 0u);
}

}  // namespace
}  // namespace filterkit
