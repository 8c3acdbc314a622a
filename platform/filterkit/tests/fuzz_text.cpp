// Fuzz target: recognition and reading of an arbitrary file through the kit's calls.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/filterkit/filterkit.h"

// The kit opens documents only by path, so the fuzz input is first written to a mkstemp file.
// Every chunk is read until the first result other than kOk. Results are ignored, because only a
// crash or a sanitizer report counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  char path[] = "/tmp/twinlex-fuzz-kit-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    unlink(path);
    return 0;
  }
  close(fd);
  using namespace filterkit;
  // Initialising and deinitialising on every input keeps each run independent of the one before.
  DAInit();
  DocumentHandle doc = 0;
  if (DAOpenDocument(&doc, kPathTypeNarrow, path, 0) == kOk) {
    ContentHandle content = 0;
    if (CAOpenContent(doc, &content) == kOk) {
      char buf[2040];
      ChunkRecord rec;
      rec.maxDataSize = sizeof buf;
      rec.data = buf;
      int r = CAReadFirst(content, &rec);
      while (r == kOk) r = CAReadNext(content, &rec);
      CACloseContent(content);
    }
    DACloseDocument(doc);
  }
  char text[2048];
  DAGetErrorString(kUnsupportedFormat, text, sizeof text);
  DADeInit();
  unlink(path);
  return 0;
}
