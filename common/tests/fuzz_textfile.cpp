// Fuzz target: any bytes decode as a text file and split into lines without a crash; a UTF-16LE write of the
// lines decodes back to the same lines; the file decoded a piece at a time gives the text of its whole bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/text.h"
#include "common/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto lines = common::SplitLines(common::DecodeTextBytes(bytes));
  for (const auto& l : lines) (void)common::Trim(l);
  // Round trip holds for lines without line-break characters, which SplitLines guarantees.
  auto again = common::SplitLines(common::DecodeTextBytes(common::EncodeUtf16LeLines(lines)));
  if (again != lines) std::abort();

  // Pieces of 1-8 bytes, chosen by the input, so that they end everywhere: inside marks, sequences and pairs.
  char path[] = "/tmp/fuzz-textfile-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return 0;
  const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (written) {
    common::TTextFileDecoder decoder(path, 1 + (size == 0 ? 0 : data[size - 1] % 8));
    std::u16string text;
    while (decoder.ReadPiece(text)) {
    }
    if (text != common::DecodeTextBytes(bytes)) std::abort();
  }
  ::unlink(path);
  return 0;
}
