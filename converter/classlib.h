#pragma once
// The converter's small class library: a root class with its names, an owning pointer array, a byte string,
// and the fatal-message printer.
#include <cstddef>
#include <string>

namespace converter {

class cClass {
 public:
  cClass() = default;
  virtual ~cClass() = default;
  virtual void Reserved() {}  // the root's empty operation
  const char* ClassName() const { return className_; }
  const char* Parents() const { return parents_; }
  const std::string& InstanceName() const { return instanceName_; }
  void SetInstanceName(std::string name) { instanceName_ = std::move(name); }

 protected:
  void SetClassNames(const char* name, const char* parents) {
    className_ = name;
    parents_ = parents;
  }

 private:
  const char* className_ = "cClass";
  const char* parents_ = "";
  std::string instanceName_;
};

// Growable array of owned object pointers: capacity 16 at first, doubling up to 1024, then + 1024 each time.
class cColptr : public cClass {
 public:
  cColptr() { SetClassNames("cColptr", "cClass"); }
  ~cColptr() override;
  cColptr(const cColptr&) = delete;
  cColptr& operator=(const cColptr&) = delete;
  virtual int Compare(const cClass*, const cClass*) const { return 0; }

  bool Add(cClass* item);
  cClass* At(std::size_t index) const { return items_[index]; }
  std::size_t Count() const { return count_; }
  std::size_t Capacity() const { return capacity_; }

  // The capacity the array gets for n pointers: the first step above n.
  static std::size_t CapacityFor(std::size_t n);

 private:
  cClass** items_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
  static constexpr std::size_t kFirstStep = 16;
  static constexpr std::size_t kDoublingLimit = 1024;
  bool ownsItems_ = true;
};

// Byte string; the capacity grows to exactly the length + 1.
class cString : public cClass {
 public:
  cString() { SetClassNames("cString", "cClass"); }
  explicit cString(std::size_t capacity) : cString() { Reserve(capacity); }
  ~cString() override;
  cString(const cString&) = delete;
  cString& operator=(const cString&) = delete;
  virtual void Unused() {}
  virtual void Clear() { SetLength(0); }
  virtual bool IsEmpty() const { return length_ == 0; }

  void Reserve(std::size_t capacity);
  void SetLength(std::size_t length);
  void Assign(const char* text, std::size_t count = 0);
  void AssignTrimmed(const char* text, std::size_t count = 0);
  void Append(const char* text, std::size_t count = 0);
  int LastChar() const { return length_ == 0 ? 0 : static_cast<signed char>(buffer_[length_ - 1]); }
  std::size_t Length() const { return length_; }
  std::size_t Capacity() const { return capacity_; }
  const char* Text() const { return buffer_; }
  char* At(std::size_t index) { return buffer_ + index; }
  std::string Str() const { return std::string(buffer_, length_); }

 private:
  static char kEmpty[1];
  std::size_t capacity_ = 0;
  std::size_t length_ = 0;
  char* buffer_ = kEmpty;
};

// Message levels: 0 "Ok", 1 "Attention", 2 "Erreur", 3 "Erreur fatale".
// Prints "** <title>: <text>\r\n" on standard output; level 3 then ends the process with exit code 255.
void PrintMessage(int level, const char* text);
// The fatal allocation failure (level 3, "Erreur d'allocation de mémoire").
[[noreturn]] void FatalAllocationFailure();

}  // namespace converter
