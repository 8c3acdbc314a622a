#pragma once
// The aligner's settings, fixed once by the command line (or by the caller of the core).
#include <cstdio>

namespace tandal {

enum Strategy : int { kGaleChurch = 0, kSfi = 1, kFelipe = 2, kFullModel = 3 };

struct Settings {
  int verbosity = 0;            // 0, 1 (-v) or 2 (-V)
  bool ces_output = false;      // -C
  int trace = 0;                // -D: 1 matrix, 3 full-model table, 4 cognate counts
  double cognate_factor = 0.4;  // -c, 0 to 1
  int nbest = 40;               // -n, at least 1
  int margin = 20;              // -m / -w, at least 1
  int strategy = kSfi;          // -s
  int min_word = 4;             // -W, shortest cognate candidate in bytes
  std::FILE* log = stderr;      // messages
};

}  // namespace tandal
