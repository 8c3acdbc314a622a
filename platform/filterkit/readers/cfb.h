#pragma once
// A reader of compound files (OLE2 structured storage): the directory and the streams, bounded by the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filterkit::readers {

class CompoundFile {
 public:
  // Reads the header, the allocation tables and the directory; false when they are unusable.
  bool Open(std::string_view bytes);
  // Names of every stream and storage, in directory order.
  std::vector<std::u16string> Names() const;
  bool Has(std::u16string_view name) const;
  // A stream's bytes (the first one of that name), at most `cap` of them; nothing when missing or broken.
  std::optional<std::string> Stream(std::u16string_view name, uint64_t cap) const;

 private:
  struct Entry {
    std::u16string name;
    int type = 0;  // 1 storage, 2 stream, 5 root
    uint32_t start = 0;
    uint64_t size = 0;
  };
  std::optional<std::string> Chain(uint32_t start, uint64_t size, bool mini, uint64_t cap) const;
  uint32_t Next(uint32_t sector) const;

  std::string_view b_;
  size_t sector_ = 512, mini_sector_ = 64;
  uint32_t cutoff_ = 4096;
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> mini_fat_;
  std::string mini_stream_;
  std::vector<Entry> entries_;
};

}  // namespace filterkit::readers
