#pragma once
// The output encoder: one UTF-16 character of text into the bytes of the run's output encoding.
#include <cstddef>
#include <cstdint>

namespace converter {

enum class OutputEncoding { Utf8, Utf16Le, SingleByte };

class Encoder {
 public:
  Encoder() = default;
  Encoder(OutputEncoding encoding, bool neutral) : encoding_(encoding), neutral_(neutral) {}
  OutputEncoding Encoding() const { return encoding_; }

  // Encodes the character at p (one unit, or a surrogate pair when p[1] completes it and avail >= 2) into out
  // (at least 5 bytes). Returns the number of bytes (1 to 4) and sets used to the units consumed (1 or 2).
  // A surrogate pair becomes 4-byte UTF-8; a lone surrogate becomes EF BF BD.
  int Encode(const char16_t* p, std::size_t avail, int& used, char* out) const;
  // One unit on its own (a surrogate unit is a lone surrogate here).
  int EncodeChar(char16_t unit, char* out) const {
    int used;
    return Encode(&unit, 1, used, out);
  }
  // The line end: CR LF, or 0D 00 0A 00 in UTF-16LE.
  int LineEnd(char* out) const { return EncodeChar(u'\r', out); }
  // Whether these bytes are the line end.
  bool IsLineEnd(const char* bytes, int n) const;

  static int EncodeUtf8(char16_t u, char* out, bool neutral);
  static int EncodeAnsi(char16_t u, char* out);

 private:
  OutputEncoding encoding_ = OutputEncoding::Utf8;
  bool neutral_ = false;
};

}  // namespace converter
