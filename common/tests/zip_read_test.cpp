/*
 * Builds zip archives in memory with libzip and checks what Archive gives for them: lookup of part
 * names without regard to case, refusal of bytes that are no archive, piecewise reads that join to
 * the whole part, per-part and total read caps, encrypted and damaged parts, and opening from a
 * file. MakeZip writes each archive, OpenBytes opens its bytes, and each test then reads parts and
 * compares statuses and contents.
 */
#include "common/zip_read.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace common::zip {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A zip archive in memory; with `password` every entry is AES-encrypted ("" when libzip cannot encrypt).
std::string MakeZip(const Entries& entries, const char* password = nullptr) {
  zip_error_t err;
  zip_error_init(&err);
  // An empty growable buffer serves as the archive's storage; zip_source_keep adds a reference, so
  // src outlives zip_close and the written bytes can be read back from it afterwards.
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  std::string out;
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  bool ok = z != nullptr;
  for (const auto& [name, data] : entries) {
    if (!ok) break;
    // The buffer source points at the caller's string without freeing it, so entries must stay
    // alive until zip_close, which is when the data is read.
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_int64_t i = zip_file_add(z, name.c_str(), s, 0);
    ok = i >= 0;
    if (ok && password) ok = zip_file_set_encryption(z, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, password) == 0;
  }
  // After any failure the archive is discarded unwritten and out stays empty; EncryptedPart takes
  // that empty result as "cannot encrypt".
  if (ok) {
    ok = zip_close(z) == 0;
  } else if (z) {
    zip_discard(z);
  }
  // The source is reopened to read back what zip_close wrote: seeking to the end gives the size,
  // then everything is read from the start.
  if (ok && zip_source_open(src) == 0) {
    zip_source_seek(src, 0, SEEK_END);
    zip_int64_t n = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    out.resize(static_cast<size_t>(n));
    zip_source_read(src, out.data(), static_cast<zip_uint64_t>(n));
    zip_source_close(src);
  }
  // Drops the reference taken by zip_source_keep.
  zip_source_free(src);
  zip_error_fini(&err);
  return out;
}

// A failed open is reported through the message but still returns null, so each caller follows
// with ASSERT_TRUE.
std::unique_ptr<Archive> OpenBytes(const std::string& bytes, const Limits& limits = {}) {
  std::string message;
  auto a = Archive::Open(std::make_shared<const std::string>(bytes), message, limits);
  EXPECT_TRUE(a) << message;
  return a;
}

// The archive stores mixed-case names: Has and Read match any spelling, while Names gives the
// stored spelling in the order of adding.
TEST(ZipReadTest, PartsByNameWithoutCase) {
  auto a = OpenBytes(MakeZip({{"Word/Document.xml", "<doc/>"}, {"mimetype", "text"}}));
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->Has("word/document.xml"));
  EXPECT_FALSE(a->Has("word/other.xml"));
  EXPECT_EQ(a->Names(), (std::vector<std::string>{"Word/Document.xml", "mimetype"}));
  std::string out;
  EXPECT_EQ(a->Read("WORD/DOCUMENT.XML", out), Status::kOk);
  EXPECT_EQ(out, "<doc/>");
  EXPECT_EQ(a->Read("missing", out), Status::kMissing);
}

TEST(ZipReadTest, NotAnArchive) {
  std::string message;
  // A few bytes that are not a complete archive must fail, with a message naming what was
  // expected.
  EXPECT_FALSE(Archive::Open(std::make_shared<const std::string>("PK\x03\x04 but nothing else"), message));
  EXPECT_NE(message.find("zip archive"), std::string::npos);
  EXPECT_FALSE(Archive::OpenFile("/nonexistent/x.zip", message));
}

TEST(ZipReadTest, PieceByPieceEqualsWhole) {
  std::string big;
  for (int i = 0; i < 100000; ++i) big += "line " + std::to_string(i) + "\n";
  auto a = OpenBytes(MakeZip({{"big.txt", big}}));
  ASSERT_TRUE(a);
  std::unique_ptr<Part> part;
  ASSERT_EQ(a->OpenPart("big.txt", part), Status::kOk);
  std::string joined;
  char buf[1000];
  long n;
  while ((n = part->Read(buf, sizeof buf)) > 0) joined.append(buf, static_cast<size_t>(n));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(joined, big);
  // TotalRead counts the uncompressed bytes handed out, so here it equals the part's full length.
  EXPECT_EQ(a->TotalRead(), big.size());
}

// Each case opens two 1000-byte parts "a" and "b" under limits, then expects first for reading "a"
// and second for reading "b".
struct CapCase {
  const char* name;
  Limits limits;
  Status first, second;
};

class ZipCapTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(ZipCapTest, PartAndTotalCaps) {
  const CapCase& c = GetParam();
  auto a = OpenBytes(MakeZip({{"a", std::string(1000, 'a')}, {"b", std::string(1000, 'b')}}), c.limits);
  ASSERT_TRUE(a);
  std::string out;
  EXPECT_EQ(a->Read("a", out), c.first);
  EXPECT_EQ(a->Read("b", out), c.second);
}

// The cases show the fields of Limits as per part, then total, with both caps inclusive: 1000 and
// 2000 pass exactly, a part cap of 999 refuses both parts, and a total of 1500 lets "a" through
// but refuses "b", since it would bring the total to 2000.
INSTANTIATE_TEST_SUITE_P(Cases, ZipCapTest,
                         ::testing::Values(CapCase{"WithinCaps", {1000, 2000}, Status::kOk, Status::kOk},
                                           CapCase{"PartCap", {999, 1u << 20}, Status::kTooLarge, Status::kTooLarge},
                                           CapCase{"TotalCap", {1000, 1500}, Status::kOk, Status::kTooLarge}),
                         [](const ::testing::TestParamInfo<CapCase>& i) { return std::string(i.param.name); });

TEST(ZipReadTest, EncryptedPart) {
  std::string bytes = MakeZip({{"secret.xml", "<s/>"}}, "pw");
  if (bytes.empty()) GTEST_SKIP() << "libzip cannot encrypt here";
  auto a = OpenBytes(bytes);
  ASSERT_TRUE(a);
  std::string out;
  EXPECT_EQ(a->Read("secret.xml", out), Status::kEncrypted);
}

TEST(ZipReadTest, DamagedPartData) {
  std::string bytes = MakeZip({{"a.txt", std::string(5000, 'x') + "tail"}});
  // Flip a byte of the compressed data: the CRC check fails when the part is read.
  size_t at = bytes.find("a.txt") + 5 + 10;
  // The offset counts from the first occurrence of the name, taken to sit in the local header just
  // before the compressed data.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
  auto a = OpenBytes(bytes);
  ASSERT_TRUE(a);
  std::string out, message;
  // The message must name the damaged part.
  EXPECT_EQ(a->Read("a.txt", out, &message), Status::kDamaged);
  EXPECT_NE(message.find("a.txt"), std::string::npos);
}

TEST(ZipReadTest, FromFile) {
  // The process id in the name keeps runs that happen at the same time apart.
  std::filesystem::path p = std::filesystem::temp_directory_path() / ("zip_read_" + std::to_string(getpid()) + ".zip");
  std::ofstream(p, std::ios::binary) << MakeZip({{"x.xml", "<x/>"}});
  std::string message;
  auto a = Archive::OpenFile(p.string(), message);
  ASSERT_TRUE(a) << message;
  std::string out;
  EXPECT_EQ(a->Read("x.xml", out), Status::kOk);
  EXPECT_EQ(out, "<x/>");
  std::filesystem::remove(p);
}

}  // namespace
}  // namespace common::zip
