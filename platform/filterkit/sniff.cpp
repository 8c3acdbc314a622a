// Format sniffing shared by the kit's recognition and the readers.
#include "platform/filterkit/reader.h"

namespace filterkit {

bool LooksLikePdf(std::string_view head) {
  constexpr std::size_t kWindow = 1024;
  std::size_t at = 0;
  while ((at = head.find("%PDF-", at)) != std::string_view::npos && at < kWindow) {
    std::string_view version = head.substr(at + 5, 3);
    bool numbered = version.size() == 3 && version[0] >= '1' && version[0] <= '9' && version[1] == '.' &&
                    version[2] >= '0' && version[2] <= '9';
    // Where PDF readers look for the header: at the start, or after a little leading garbage, which is either a
    // binary wrapper or lines of its own; a text that mentions the header in a sentence is not a PDF.
    bool placed = at == 0 || head[at - 1] == '\n' || head[at - 1] == '\r' ||
                  head.substr(0, at).find('\0') != std::string_view::npos;
    if (numbered && placed) return true;
    ++at;
  }
  return false;
}

}  // namespace filterkit
