/*
 * Reads the parts of a zip archive through libzip, from bytes held in memory or from a file, under
 * two caps: the bytes of one part and the bytes read from the whole archive. Open and OpenFile
 * give an Archive, or nullptr with a message. OpenPart finds a part by name, ignoring case, and
 * gives a Part. Part::Read counts every byte against both caps, adding to the archive's total_,
 * which all its parts share. Archive::Read gathers a whole part by looping over Part::Read, and
 * each Part refers to its archive, which must outlive it.
 */
#include "common/zip_read.h"

namespace common::zip {

namespace {

// Sets the message and gives nullptr, so each failing path of Open and OpenFile returns in one
// statement.
std::unique_ptr<Archive> Fail(std::string& message, const std::string& what) {
  message = what;
  return nullptr;
}

}  // namespace

std::unique_ptr<Archive> Archive::Open(std::shared_ptr<const std::string> bytes, std::string& message,
                                       const Limits& limits) {
  if (!bytes) return Fail(message, "no bytes");
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0 the source does not own the bytes; the Archive keeps the shared pointer, so they
  // stay alive while it reads them.
  zip_source_t* src = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
  if (!src) {
    zip_error_fini(&error);
    return Fail(message, "out of memory");
  }
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &error);
  if (!z) {
    // A source the archive failed to open is still ours to free; once opened, the archive owns it.
    zip_source_free(src);
    std::string what = std::string("zip archive: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    return Fail(message, what);
  }
  zip_error_fini(&error);
  return std::unique_ptr<Archive>(new Archive(z, std::move(bytes), limits));
}

std::unique_ptr<Archive> Archive::OpenFile(const std::string& path, std::string& message, const Limits& limits) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!z) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string what = std::string("zip archive: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    return Fail(message, what);
  }
  return std::unique_ptr<Archive>(new Archive(z, nullptr, limits));
}

Archive::~Archive() {
  if (zip_) zip_discard(zip_);
}

bool Archive::LooksLikeZip(std::string_view b) {
  // "PK" followed by 3 4, 5 6 or 7 8: a local file header, an end of central directory (an empty
  // archive) or a spanning mark.
  return b.size() >= 4 && b[0] == 'P' && b[1] == 'K' &&
         ((b[2] == 3 && b[3] == 4) || (b[2] == 5 && b[3] == 6) || (b[2] == 7 && b[3] == 8));
}

bool Archive::Has(std::string_view name) const {
  std::string n(name);
  return zip_name_locate(zip_, n.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::vector<std::string> Archive::Names() const {
  std::vector<std::string> names;
  zip_int64_t n = zip_get_num_entries(zip_, 0);
  // A name libzip cannot give is skipped, so the list may be shorter than the entry count.
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* s = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
    if (s) names.emplace_back(s);
  }
  return names;
}

Status Archive::OpenPart(std::string_view name, std::unique_ptr<Part>& part, std::string* message) {
  std::string n(name);
  zip_int64_t index = zip_name_locate(zip_, n.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return Status::kMissing;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) == 0) {
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return Status::kEncrypted;
    // A directory that admits the part is over a cap is believed; one that says it is small is not.
    if ((st.valid & ZIP_STAT_SIZE) && (st.size > limits_.part_bytes || total_ + st.size > limits_.total_bytes))
      return Status::kTooLarge;
  }
  // Sizes the directory leaves out or understates are still caught by Part::Read as the bytes
  // arrive.
  zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
  if (!f) {
    int ze = zip_error_code_zip(zip_get_error(zip_));
    if (ze == ZIP_ER_NOPASSWD || ze == ZIP_ER_WRONGPASSWD) return Status::kEncrypted;
    if (message) *message = "cannot open part " + n;
    return Status::kDamaged;
  }
  part.reset(new Part(*this, f, n));
  return Status::kOk;
}

Status Archive::Read(std::string_view name, std::string& out, std::string* message) {
  out.clear();
  std::unique_ptr<Part> part;
  Status s = OpenPart(name, part, message);
  if (s != Status::kOk) return s;
  char buf[65536];
  for (;;) {
    long got = part->Read(buf, sizeof buf);
    // On failure out is cleared, so a caller never sees part of a part.
    if (got < 0) {
      if (message) *message = part->message();
      out.clear();
      return part->status();
    }
    if (got == 0) return Status::kOk;
    out.append(buf, static_cast<std::size_t>(got));
  }
}

Part::~Part() {
  if (file_) zip_fclose(file_);
}

long Part::Read(char* buf, std::size_t size) {
  // A failure sticks: every later call fails again.
  if (status_ != Status::kOk) return -1;
  if (file_ == nullptr) return 0;
  zip_int64_t got = zip_fread(file_, buf, size);
  if (got < 0) {
    const char* fe = zip_file_strerror(file_);
    message_ = "part " + name_ + ": " + (fe ? fe : "read error");
    status_ = Status::kDamaged;
    return -1;
  }
  std::uint64_t n = static_cast<std::uint64_t>(got);
  // Checked before counting, so bytes past a cap are neither returned nor counted. With part_bytes
  // 100, read_ 90 and n 20, the sum is 110 and the read fails.
  if (read_ + n > archive_.limits_.part_bytes || archive_.total_ + n > archive_.limits_.total_bytes) {
    message_ = "part " + name_ + " too large";
    status_ = Status::kTooLarge;
    return -1;
  }
  read_ += n;
  archive_.total_ += n;
  // Closing at the end makes later calls return 0, and it keeps the destructor from closing the
  // file twice.
  if (got == 0) {
    zip_fclose(file_);
    file_ = nullptr;
  }
  return static_cast<long>(got);
}

}  // namespace common::zip
