/*
 * Provides the storage behind the class library. cColptr grows an owning pointer array in steps
 * and deletes its items at the end. cString keeps a zero-terminated byte buffer that starts on a
 * shared empty buffer. Every allocation failure ends the process through FatalAllocationFailure,
 * so the growing calls never return a failure.
 */
#include "converter/classlib.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace converter {

// This is the shared terminator for strings of capacity 0. It is never freed, because the
// destructor and Reserve free only when capacity_ is above 0.
char cString::kEmpty[1] = {0};

cColptr::~cColptr() {
  if (ownsItems_) {
    // The loop walks the whole capacity, not just the count; Add sets unused slots to nullptr, so
    // deleting them does nothing.
    for (std::size_t i = 0; i < capacity_; ++i) delete items_[i];
  }
  std::free(items_);
}

// Example: n = 16 gives 32; n = 1024 doubles up to 1024, which is not above n, then adds 1024 for
// 2048.
std::size_t cColptr::CapacityFor(std::size_t n) {
  std::size_t cap = kFirstStep;
  while (cap <= n) cap = cap < kDoublingLimit ? cap * 2 : cap + kDoublingLimit;
  return cap;
}

bool cColptr::Add(cClass* item) {
  if (count_ >= capacity_) {
    std::size_t cap = CapacityFor(count_);
    auto* p = static_cast<cClass**>(std::realloc(items_, cap * sizeof(cClass*)));
    if (p == nullptr) FatalAllocationFailure();
    for (std::size_t i = capacity_; i < cap; ++i) p[i] = nullptr;
    items_ = p;
    capacity_ = cap;
  }
  items_[count_++] = item;
  return true;
}

cString::~cString() {
  if (capacity_ > 0) std::free(buffer_);
}

void cString::Reserve(std::size_t capacity) {
  if (capacity == 0) {
    if (capacity_ > 0) std::free(buffer_);
    buffer_ = kEmpty;
    capacity_ = 0;
    length_ = 0;
    return;
  }
  if (capacity <= capacity_) return;
  char* p = static_cast<char*>(capacity_ == 0 ? std::malloc(capacity) : std::realloc(buffer_, capacity));
  if (p == nullptr) FatalAllocationFailure();
  if (capacity_ == 0) p[0] = 0;
  // Bytes past the old capacity are filled with spaces, and a fresh buffer keeps byte 0 as its
  // terminator. Example: Reserve(4) on an empty string gives a zero then three spaces.
  std::memset(p + capacity_ + (capacity_ == 0 ? 1 : 0), ' ', capacity - capacity_ - (capacity_ == 0 ? 1 : 0));
  buffer_ = p;
  capacity_ = capacity;
  buffer_[length_] = 0;
}

void cString::SetLength(std::size_t length) {
  // Growth is exact: SetLength(10) reserves 11 bytes, the last one for the terminator.
  if (length + 1 > capacity_) Reserve(length + 1);
  length_ = length;
  if (capacity_ > 0) buffer_[length_] = 0;
}

void cString::Assign(const char* text, std::size_t count) {
  if (text == nullptr) {
    SetLength(0);
    return;
  }
  if (count == 0) count = std::strlen(text);
  SetLength(0);
  Append(text, count);
}

void cString::AssignTrimmed(const char* text, std::size_t count) {
  if (text == nullptr) {
    SetLength(0);
    return;
  }
  if (count == 0) count = std::strlen(text);
  // Bytes up to 0x20 (spaces and control bytes) are cut from both ends, so "  ab\n" keeps "ab".
  std::size_t b = 0, e = count;
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  SetLength(0);
  if (e > b) Append(text + b, e - b);
}

void cString::Append(const char* text, std::size_t count) {
  if (text == nullptr) return;
  if (count == 0) count = std::strlen(text);
  if (count == 0) return;
  std::size_t old = length_;
  SetLength(old + count);
  std::memmove(buffer_ + old, text, count);
}

void PrintMessage(int level, const char* text) {
  static const char* const kTitles[] = {"Ok", "Attention", "Erreur", "Erreur fatale"};
  const char* title = level >= 0 && level <= 3 ? kTitles[level] : "Erreur";
  std::printf("** %s: %s\r\n", title, text);
  if (level == 3) {
    // _exit skips stdio flushing, so stdout is flushed first.
    std::fflush(stdout);
    _exit(255);
  }
}

void FatalAllocationFailure() {
  PrintMessage(3, "Erreur d'allocation de m\xC3\xA9moire");
  _exit(255);
}

}  // namespace converter
