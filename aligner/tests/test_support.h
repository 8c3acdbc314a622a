#pragma once
// Helpers for the aligner tests: in-memory sequences, a captured log stream and running a program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "aligner/sequence.h"

namespace tandal_test {

// One item: identifier, length and cognate candidates (Latin-1 bytes).
struct ItemSpec {
  std::string id;
  int length;
  std::vector<std::string> words;
};

inline tandal::Sequence MakeSequence(const std::vector<ItemSpec>& specs, int min_word = 4) {
  tandal::Sequence seq;
  for (const ItemSpec& s : specs) {
    tandal::SeqItem item;
    item.id = s.id;
    item.length = s.length;
    for (const std::string& w : s.words)
      if (static_cast<int>(w.size()) >= min_word) tandal::InsertKey(item.keys, tandal::CognateKey(w));
    seq.items.push_back(item);
  }
  tandal::Settings quiet;
  tandal::MergeSubSequences(seq, quiet);
  return seq;
}

// A memory stream that collects what is written to it.
class CapturedLog {
 public:
  CapturedLog() { file_ = open_memstream(&data_, &size_); }
  ~CapturedLog() {
    if (file_) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() { return file_; }
  std::string Text() {
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  std::FILE* file_ = nullptr;
  char* data_ = nullptr;
  size_t size_ = 0;
};

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program with arguments (no shell), in the folder dir, with extra environment entries "NAME=value".
RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir, const std::vector<std::string>& extra_env = {});

std::filesystem::path ProgramFolder();
std::filesystem::path MakeTempDir(const std::string& name);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace tandal_test
