// The reader registry, per-thread failure details and the whole-file reader.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/filterkit/registry_internal.h"

namespace filterkit {

namespace {
// The mutex is a function-local static, so it is built on its first call, even when that call
// comes from another file's static initialisation.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Vector order is the order in which readers are tried. Entries point to const factories, so a
// snapshot taken earlier keeps its factories alive after they are unregistered.
std::vector<std::shared_ptr<const ReaderFactory>>& Registry() {
  static std::vector<std::shared_ptr<const ReaderFactory>> r;
  return r;
}
// Each thread keeps only its own last failure code and detail text. A later failure on the same
// thread overwrites both.
thread_local int tlsDetailCode = 0;
thread_local std::string tlsDetail;
}  // namespace

void RegisterReader(ReaderFactory factory, bool first) {
  // The factory is allocated before the lock is taken, so the allocation never runs while the lock
  // is held.
  auto p = std::make_shared<const ReaderFactory>(std::move(factory));
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& r = Registry();
  // first puts the reader ahead of all earlier ones. Otherwise it is tried after them.
  if (first) {
    r.insert(r.begin(), std::move(p));
  } else {
    r.push_back(std::move(p));
  }
}

void UnregisterReader(const std::string& name) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& r = Registry();
  // Every factory with that name is removed. A name that is not registered changes nothing.
  std::erase_if(r, [&](const auto& f) { return f->name == name; });
}

std::vector<std::shared_ptr<const ReaderFactory>> RegisteredReaders() {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  // Returns a copy made under the lock, so callers can walk it without holding the lock while
  // others register or unregister.
  return Registry();
}

void SetErrorDetail(int code, std::string detail) {
  tlsDetailCode = code;
  tlsDetail = std::move(detail);
}

// After SetErrorDetail(kDamaged, "bad table") on this thread, ErrorDetail(kDamaged) gives "bad
// table" and any other code gives "".
std::string ErrorDetail(int code) { return tlsDetailCode == code ? tlsDetail : std::string(); }

int ReadWholeFile(const std::string& path, std::string& bytes) {
  struct stat st {};
  // stat runs first, so a missing path can be told apart from one that exists but cannot be read.
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      SetErrorDetail(kFileNotFound, path);
      return kFileNotFound;
    }
    SetErrorDetail(kFileUnreadable, std::strerror(errno));
    return kFileUnreadable;
  }
  // Directories, FIFOs and devices are refused before any attempt to open them.
  if (!S_ISREG(st.st_mode)) {
    SetErrorDetail(kFileUnreadable, "not a regular file");
    return kFileUnreadable;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetErrorDetail(kFileUnreadable, std::strerror(errno));
    return kFileUnreadable;
  }
  try {
    bytes.clear();
    // The buffer is sized from stat, then trimmed to what was actually read. For example, if stat
    // reported 100 bytes and the file now holds 60, the buffer ends at 60.
    bytes.resize(static_cast<std::size_t>(st.st_size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // The file may have grown since stat: read the rest.
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<std::size_t>(in.gcount()));
  } catch (const std::bad_alloc&) {
    SetErrorDetail(kOutOfMemory, "");
    return kOutOfMemory;
  }
  // bad() reports only real I/O errors. The fail and eof states that a short read leaves do not
  // count as errors.
  if (in.bad()) {
    SetErrorDetail(kFileUnreadable, "read error");
    return kFileUnreadable;
  }
  return kOk;
}

}  // namespace filterkit
