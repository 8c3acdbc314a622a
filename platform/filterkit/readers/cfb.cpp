/*
 * Parses a compound file held in memory. Open gathers the FAT sectors from the header and the
 * DIFAT chain into fat_, then reads the directory and, when entry 0 is a root, the mini FAT and
 * the mini stream. Chain copies a sector chain's bytes through either table, so Open must run
 * before Names, Has or Stream. b_ is only a view, so the bytes given to Open must outlive the
 * object.
 */
#include "platform/filterkit/readers/cfb.h"
#include "platform/filterkit/readers/le_bytes.h"

namespace filterkit::readers {
namespace {

constexpr uint32_t kEnd = 0xFFFFFFFE;

}  // namespace

// A sector past the FAT reads as end of chain, so a walk stops instead of indexing out of range.
uint32_t CompoundFile::Next(uint32_t sector) const { return sector < fat_.size() ? fat_[sector] : kEnd; }

bool CompoundFile::Open(std::string_view b) {
  b_ = b;
  if (b.size() < 512 || b.substr(0, 8) != "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") return false;
  unsigned shift = U16(b, 0x1E);
  if (shift != 9 && shift != 12) return false;
  sector_ = size_t{1} << shift;
  mini_sector_ = 64;  // the only mini sector size there is
  cutoff_ = U32(b, 0x38);
  size_t sectors = b.size() / sector_;
  // The header fills the first sector, so sector s begins one sector later: with 512-byte sectors,
  // sector 3 starts at byte 2048.
  auto offset = [&](uint32_t s) { return (static_cast<size_t>(s) + 1) * sector_; };
  auto valid = [&](uint32_t s) { return s < sectors && offset(s) + sector_ <= b.size(); };
  // The FAT: its sectors come from the header's 109 entries, then the DIFAT chain.
  std::vector<uint32_t> fat_sectors;
  uint32_t fat_count = U32(b, 0x2C);
  if (fat_count > sectors) return false;
  for (size_t i = 0; i < 109 && fat_sectors.size() < fat_count; ++i) fat_sectors.push_back(U32(b, 0x4C + 4 * i));
  uint32_t difat = U32(b, 0x44);
  for (size_t guard = 0; valid(difat) && fat_sectors.size() < fat_count && guard < sectors; ++guard) {
    size_t at = offset(difat);
    // The last word of a DIFAT sector links to the next one, so each holds sector_/4 - 1 FAT
    // sector numbers (127 for 512 bytes).
    for (size_t i = 0; i + 1 < sector_ / 4 && fat_sectors.size() < fat_count; ++i)
      fat_sectors.push_back(U32(b, at + 4 * i));
    difat = U32(b, at + sector_ - 4);
  }
  fat_.clear();
  for (uint32_t s : fat_sectors) {
    if (!valid(s)) break;
    for (size_t i = 0; i < sector_ / 4; ++i) fat_.push_back(U32(b, offset(s) + 4 * i));
  }
  // The directory.
  auto dir = Chain(U32(b, 0x30), UINT64_MAX, false, 64u << 20);
  if (!dir) return false;
  entries_.clear();
  for (size_t at = 0; at + 128 <= dir->size(); at += 128) {
    Entry e;
    unsigned len = U16(*dir, at + 0x40);
    e.type = static_cast<unsigned char>((*dir)[at + 0x42]);
    // Unused or malformed entries stay as empty placeholders so each entry's position still
    // matches its directory index.
    if (e.type == 0 || len < 2 || len > 64) {
      entries_.push_back(e);  // keep the indexes
      continue;
    }
    // len counts bytes including the terminating NUL, which the loop leaves out: len 10 gives four
    // characters.
    for (unsigned i = 0; i + 2 < len; i += 2) e.name.push_back(static_cast<char16_t>(U16(*dir, at + i)));
    e.start = U32(*dir, at + 0x74);
    e.size = U32(*dir, at + 0x78);
    if (sector_ == 4096) e.size |= static_cast<uint64_t>(U32(*dir, at + 0x7C)) << 32;
    entries_.push_back(e);
  }
  // Without a root entry there is no mini stream; a non-empty directory still counts as opened.
  if (entries_.empty() || entries_[0].type != 5) return !entries_.empty();
  // The mini stream and its allocation table.
  uint32_t mini_fat_start = U32(b, 0x3C);
  if (auto mf = Chain(mini_fat_start, UINT64_MAX, false, 64u << 20))
    for (size_t i = 0; i + 4 <= mf->size(); i += 4) mini_fat_.push_back(U32(*mf, i));
  if (auto ms = Chain(entries_[0].start, entries_[0].size, false, 256u << 20)) mini_stream_ = std::move(*ms);
  return true;
}

std::optional<std::string> CompoundFile::Chain(uint32_t start, uint64_t size, bool mini, uint64_t cap) const {
  std::string out;
  size_t unit = mini ? mini_sector_ : sector_;
  size_t limit = mini ? mini_fat_.size() : fat_.size();
  uint32_t s = start;
  // guard ends a cyclic chain after at most limit + 1 steps.
  for (size_t guard = 0; s != kEnd && guard <= limit; ++guard) {
    // Any value at or past the table's end other than the end mark, such as a free-sector mark,
    // makes the chain unusable.
    if (s >= limit) return std::nullopt;
    if (mini) {
      size_t at = static_cast<size_t>(s) * unit;
      if (at + unit > mini_stream_.size()) return std::nullopt;
      out.append(mini_stream_, at, unit);
      s = mini_fat_[s];
    } else {
      size_t at = (static_cast<size_t>(s) + 1) * unit;
      if (at + unit > b_.size()) {
        if (at < b_.size()) out.append(b_.substr(at));  // a short last sector
        break;
      }
      out.append(b_.substr(at, unit));
      s = Next(s);
    }
    if (out.size() >= size || out.size() > cap) break;
  }
  // UINT64_MAX means the whole chain; otherwise the padding of the last sector is cut off.
  if (size != UINT64_MAX && out.size() > size) out.resize(static_cast<size_t>(size));
  if (out.size() > cap) return std::nullopt;
  return out;
}

std::vector<std::u16string> CompoundFile::Names() const {
  std::vector<std::u16string> names;
  for (const auto& e : entries_)
    if (e.type != 0) names.push_back(e.name);
  return names;
}

bool CompoundFile::Has(std::u16string_view name) const {
  for (const auto& e : entries_)
    if (e.type != 0 && e.name == name) return true;
  return false;
}

std::optional<std::string> CompoundFile::Stream(std::u16string_view name, uint64_t cap) const {
  for (const auto& e : entries_) {
    if (e.type != 2 || e.name != name) continue;
    if (e.size > cap) return std::nullopt;
    // Streams below the cutoff live in the mini stream: a 1000-byte stream with cutoff 4096 reads
    // sixteen 64-byte mini sectors, trimmed to 1000 bytes.
    return Chain(e.start, e.size, e.size < cutoff_, cap);
  }
  return std::nullopt;
}

}  // namespace filterkit::readers
