#pragma once
// Zip archives from outside the program (OOXML and ODF packages), read with libzip under caps: every part and
// the total of all parts read from one archive have a limit on their uncompressed bytes, checked on what actually
// comes out (the sizes in the archive's directory are not trusted).
#include <zip.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace common::zip {

struct Limits {
  std::uint64_t part_bytes = 256ull << 20;  // one part
  std::uint64_t total_bytes = 1ull << 30;   // all parts read from the archive together
};

enum class Status {
  kOk,
  kMissing,    // no part of that name
  kTooLarge,   // over a cap
  kEncrypted,  // the part is encrypted
  kDamaged,    // the archive or the part cannot be read; the message says why
};

class Archive;

// One part being read piece by piece; it must not outlive its archive.
class Part {
 public:
  ~Part();
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;
  // Up to `size` next bytes: their number, 0 at the end, -1 on failure (status() and message() say why).
  long Read(char* buf, std::size_t size);
  Status status() const { return status_; }
  const std::string& message() const { return message_; }

 private:
  friend class Archive;
  Part(Archive& archive, zip_file_t* file, std::string name) : archive_(archive), file_(file), name_(std::move(name)) {}
  Archive& archive_;
  zip_file_t* file_;
  std::string name_;
  std::uint64_t read_ = 0;
  Status status_ = Status::kOk;
  std::string message_;
};

class Archive {
 public:
  // An archive in memory (kept alive by the archive) or in a file; nullptr with a message when it is not a
  // readable zip archive.
  static std::unique_ptr<Archive> Open(std::shared_ptr<const std::string> bytes, std::string& message,
                                       const Limits& limits = {});
  static std::unique_ptr<Archive> OpenFile(const std::string& path, std::string& message, const Limits& limits = {});
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Part names are compared without case, as the package formats want.
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;

  // A whole part into `out`.
  Status Read(std::string_view name, std::string& out, std::string* message = nullptr);
  // A part to read piece by piece (kOk with `part` set).
  Status OpenPart(std::string_view name, std::unique_ptr<Part>& part, std::string* message = nullptr);

  // Bytes read from all parts so far.
  std::uint64_t TotalRead() const { return total_; }

  // Whether the first bytes look like a zip archive (a local header, an empty archive or a spanned one).
  static bool LooksLikeZip(std::string_view head);

 private:
  friend class Part;
  Archive(zip_t* zip, std::shared_ptr<const std::string> bytes, const Limits& limits)
      : zip_(zip), bytes_(std::move(bytes)), limits_(limits) {}
  zip_t* zip_;
  std::shared_ptr<const std::string> bytes_;
  Limits limits_;
  std::uint64_t total_ = 0;
};

}  // namespace common::zip
