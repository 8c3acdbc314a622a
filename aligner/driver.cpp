/*
 * Runs the program: turns the command line into Settings, opens both input files and the optional
 * output, then aligns the inputs segment by segment. Each round reads one segment from each file
 * and aligns the pair with one CostModel shared across segments. Each alignment is written before
 * the next read. Every error goes through Fail, which prints to stderr and exits with status 1. A
 * matrix-size failure is reported as a bad value for whichever beam option widened the beam. The
 * loop ends when both files run out of segments together, and the output is then flushed and
 * closed.
 */
#include "aligner/driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "aligner/cost.h"
#include "aligner/output.h"
#include "aligner/search.h"
#include "aligner/sequence.h"
#include "aligner/settings.h"
#include "aligner/textout.h"

namespace tandal {

namespace {

const char kUsage[] =
    " \n"
    "tandal [-va] seq1 seq2 {out}\n"
    "\n"
    "Align two sequences, using a modified version of the [Simard et\n"
    "al.,1992] method.\n"
    "\n"
    "Input files ``seqN'' describe the input sequences.  Format is one\n"
    "item per line.  Items are described by three fields, separated by tab\n"
    "characters: an identifier, an integer length and a space-separated list\n"
    "of 'cognate candidates'.  Optional comments are allowed at the end of\n"
    "lines, introduced by the '#' character.\n"
    "\n"
    "Output goes either to stdout or to optional file ``out''.  It consists in\n"
    "an alignment.  Each output alignment line describes an alignment\n"
    "'couple', and consists of a number of fields, separated by tab\n"
    "characters: \n"
    "  <cost> <spans> <ids 1> <ids 2> \n"
    "where:\n"
    "  <cost> is the 'cost' of the couple\n"
    "  <spans> is the number of sequence items from each sequence, separated\n"
    "     by a dash (e.g. 1-1, 0-2, etc.)\n"
    "  <ids N> is the list of item identifiers from sequence N in couple,\n"
    "     separated by spaces\n"
    "\n"
    "Options:\n"
    "\n"
    "-C\t\tCES output format\n"
    "-v\t\tSet verbose mode\n"
    "-V\t\tSet very-verbose mode\n"
    "-n N\t\tNarrow search to N-best scores\n"
    "-m margins\tExtend beam by margins\n"
    "-s strategy\tScoring strategy; one of:\n"
    "\t\tsfi: Simard, Foster & Isabelle; that's the default\n"
    "\t\tgc:  Gale & Church\n"
    "\t\tfelipe: prior, length and cognate scores added with equal weights\n"
    "\t\tfm:  Full Model -- an experimental ``motivated'' cognate-based\n"
    "\t\ttranslation model \n"
    "-W length\tset length (in characters) of smallest word (for cognate stuff)\n"
    "-c factor\tSet SFI `cognate factor'\n";

// Ends the program with an error message followed by one more line end.
[[noreturn]] void Fail(const std::string& message) {
  // The message goes to stderr, and stdout is flushed before exiting.
  std::fputs(message.c_str(), stderr);
  std::fputs("\n", stderr);
  std::fflush(stdout);
  std::exit(1);
}

[[noreturn]] void BadValue(int option, const char* arg, const char* extra = "") {
  Fail(Format("Error: bad value for switch -%c: %s%s", option, arg, extra));
}

// A whole-argument decimal integer within int; leading blanks and a sign are allowed.
bool ParseInt(const char* text, int& value) {
  // errno is cleared so that a later ERANGE comes from this call only.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // "12x" and "" are rejected, " -3" is accepted, and anything outside int is rejected.
  if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseReal(const char* text, double& value) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // The whole text must be consumed: "0.5" is accepted, "0.5 " is rejected.
  if (end == text || *end != '\0') return false;
  value = v;
  return true;
}

bool IsFolder(const char* path) {
  struct stat info {};
  // Directories are refused here, which leaves the stream closed so the usual open-failure message
  // reports them.
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

const char* StrategyName(int strategy) {
  switch (strategy) {
    case kGaleChurch: return "Gale & Church";
    case kSfi: return "Simard, Foster & Isabelle";
    case kFelipe: return "Langlais & El-B\xE8ze";
    case kFullModel: return "Full model";
    default: return "???";
  }
}

}  // namespace

int RunTandal(int argc, char** argv) {
  Settings settings;
  std::vector<const char*> operands;
  // The beam options as given (a beam too wide for the input is refused with the message of the option that
  // makes it so), and the last of them.
  int margin_option = 'm';
  // These strings start as the defaults, so a size failure with no beam option given still names a
  // value.
  std::string margin_argument = std::to_string(settings.margin);
  std::string nbest_argument = std::to_string(settings.nbest);
  // With no beam option given, a band failure is blamed on the margin.
  int last_beam_option = 'm';
  optind = 0;  // full re-initialisation of the parser
  for (;;) {
    // The option string has no leading ':', so getopt prints its own message for unknown options
    // or missing arguments.
    int option = getopt(argc, argv, "hvVCD:c:n:s:m:w:W:");
    if (option == -1) break;
    switch (option) {
      case 'h':
        std::fputs(kUsage, stderr);
        std::fputs("\n", stderr);
        return 1;
      case 'v': settings.verbosity = 1; break;
      case 'V': settings.verbosity = 2; break;
      case 'C': settings.ces_output = true; break;
      case 'D':
        if (!ParseInt(optarg, settings.trace)) BadValue(option, optarg);
        break;
      case 'c': {
        double f = 0;
        // The negated range test also rejects NaN, which strtod can return.
        if (!ParseReal(optarg, f) || !(f >= 0.0 && f <= 1.0))
          BadValue(option, optarg, " (must be real value between 0 and 1)");
        settings.cognate_factor = f;
        break;
      }
      case 'n': {
        int n = 0;
        if (!ParseInt(optarg, n) || n < 1) BadValue(option, optarg);
        settings.nbest = n;
        nbest_argument = optarg;
        last_beam_option = option;
        break;
      }
      case 'm':
      // -w does the same as -m and is reported under the letter that was actually used.
      case 'w': {
        int m = 0;
        if (!ParseInt(optarg, m) || m < 1) BadValue(option, optarg);
        settings.margin = m;
        margin_option = option;
        margin_argument = optarg;
        last_beam_option = option;
        break;
      }
      case 's': {
        const std::string s = optarg;
        if (s == "gc")
          settings.strategy = kGaleChurch;
        else if (s == "sfi")
          settings.strategy = kSfi;
        else if (s == "felipe")
          settings.strategy = kFelipe;
        else if (s == "fm")
          settings.strategy = kFullModel;
        else
          BadValue(option, optarg, " (must be one of 'sfi', 'gc', 'felipe' or 'fm')");
        break;
      }
      case 'W': {
        int w = 0;
        if (!ParseInt(optarg, w) || w < 0) BadValue(option, optarg);
        settings.min_word = w;
        break;
      }
      default: break;  // the parser has reported an unknown option or a missing argument; it is ignored
    }
  }
  // The parser has moved the operands behind the options (with POSIXLY_CORRECT it stopped at the first one).
  for (int k = optind; k < argc; ++k) {
    // Failure happens at the fourth operand; up to three are kept.
    if (operands.size() == 3) Fail(Format("Error (%s): too many arguments: %s...\n", "<Fonction inconnue>", argv[k]));
    operands.push_back(argv[k]);
  }

  const bool verbose = settings.verbosity >= 1;
  if (verbose) {
    std::fprintf(stderr, "TANDAL Version %s.%s\n", "2", "0");
    std::fputs("  Bilingual text sentence alignment\n\n", stderr);
    std::fprintf(stderr, "scoring function: %s\n", StrategyName(settings.strategy));
    std::fprintf(stderr, "  SFI coefficient = %.2f\n", settings.cognate_factor);
    std::fprintf(stderr, "  filtering out words shorter than %d characters\n", settings.min_word);
    std::fprintf(stderr, "  beam width >= %d + (2 x %d)\n", settings.nbest, settings.margin);
  }
  // Both input operands are needed; the output operand is optional.
  if (operands.size() < 2) Fail("Missing input file(s)\n");
  const char* seq1_path = operands[0];
  const char* seq2_path = operands[1];
  const char* out_path = operands.size() > 2 ? operands[2] : nullptr;

  if (verbose) std::fprintf(stderr, "Opening input sequence files %s", seq1_path);
  std::ifstream in1;
  if (!IsFolder(seq1_path)) in1.open(seq1_path, std::ios::binary);
  if (!in1.is_open()) Fail(Format("Can't open input file %s for reading\n", seq1_path));
  if (verbose) std::fprintf(stderr, " and %s", seq2_path);
  std::ifstream in2;
  if (!IsFolder(seq2_path)) in2.open(seq2_path, std::ios::binary);
  if (!in2.is_open()) Fail(Format("Can't open input file %s for reading\n", seq2_path));
  if (verbose) std::fputs("\n", stderr);

  if (verbose) std::fprintf(stderr, "alignment goes to %s...\n", out_path ? out_path : "standard output");
  std::FILE* out_file = stdout;
  if (out_path) {
    // "wb" truncates an existing output file.
    out_file = std::fopen(out_path, "wb");
    if (!out_file) Fail(Format("Can't open output file %s\n", out_path));
  }
  TextOut out(out_file);
  // Traces always go to stdout, even when the alignment goes to a file.
  TextOut trace_out(stdout);

  LineReader reader1(in1), reader2(in2);
  Sequence seq1, seq2;
  Alignment alignment;
  CostModel model(settings, &trace_out);
  for (int segment = 1;; ++segment) {
    // Both files are read every round, even when the first has run out, so an unequal segment
    // count shows as has1 != has2.
    const bool has1 = ReadSegment(reader1, seq1, settings);
    const bool has2 = ReadSegment(reader2, seq2, settings);
    if (has1 && has2) {
      if (verbose) {
        std::fprintf(stderr, "=== Segment no. %d === (%d, %d)\n", segment, seq1.size(), seq2.size());
        std::fputs("Aligning:\n", stderr);
      }
      try {
        AlignSegment(seq1, seq2, settings, model, alignment, &trace_out);
      } catch (const MatrixTooLarge& e) {
        // The beam asked for covers more of this segment pair's matrix than can be held.
        out.Flush();
        if (out_file != stdout) std::fclose(out_file);
        // Mapping from cause to option: NBest blames -n; Bands blames whichever beam option came
        // last; Margin blames the margin option. Example: "-m 5 -n 900000" failing on bands
        // reports -n.
        const bool nbest = e.cause() == MatrixTooLarge::Cause::NBest ||
                           (e.cause() == MatrixTooLarge::Cause::Bands && last_beam_option == 'n');
        if (nbest) BadValue('n', nbest_argument.c_str());
        // BadValue does not return, so this line runs only when the n-best option is not to blame.
        BadValue(margin_option, margin_argument.c_str());
      }
      WriteAlignment(out, alignment, seq1, seq2, settings.ces_output);
      continue;
    }
    // A read failure is reported apart from a plain end of input.
    if (reader1.Failed() || reader2.Failed()) {
      out.Flush();
      if (out_file != stdout) std::fclose(out_file);
      Fail(Format("Can't open input file %s for reading\n", reader1.Failed() ? seq1_path : seq2_path));
    }
    if (has1 != has2) {
      out.Flush();
      if (out_file != stdout) std::fclose(out_file);
      Fail("Unequal number of segments to align -- check input files.\n");
    }
    break;
  }
  bool written = out.Flush();
  // Both the flush result and the fclose result are combined, so a failure in either is reported.
  if (out_file != stdout) written = std::fclose(out_file) == 0 && written;
  if (!written) Fail(Format("Can't write output file %s\n", out_path ? out_path : "standard output"));
  if (verbose) std::fputs("Done.\n", stderr);
  return 0;
}

}  // namespace tandal
