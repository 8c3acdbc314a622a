#include "engine/server/typelib.h"

#include "engine/server/iscanner.h"

namespace cullaro {

using comlite::InvokeKind;
using comlite::VarType;

namespace {

constexpr auto kGet = InvokeKind::PropertyGet;
constexpr auto kPut = InvokeKind::PropertyPut;
constexpr auto kMethod = InvokeKind::Method;
constexpr auto kInt = VarType::Int32;
constexpr auto kText = VarType::String;
constexpr auto kBool = VarType::Bool;
constexpr auto kNone = VarType::Empty;

// Help strings are kept exactly as the library has always published them.
constexpr const char* kHelpMin = "Minimum number of words that can form a segment";
constexpr const char* kHelpMax = "Maximum number of words that can form a segment";
constexpr const char* kHelpFlags = "Scanner options";
constexpr const char* kHelpPath = "Path of the stop list";

const comlite::TypeLibrary& Build() {
  static const comlite::TypeLibrary lib{
      "Cullaro",
      LIBID_Cullaro,
      1,
      0,
      0x409,
      "Cullaro Library",
      {
          comlite::EnumDesc{"ScanFlag",
                            GUID_ScanFlag,
                            "",
                            {{"BUILD_WORD_LIST", 1, ""},
                             {"BUILD_SEGMENT_LIST", 2, ""},
                             {"BUILD_SENTENCE_LIST", 4, ""},
                             {"BUILD_ASW_LIST", 8, ""},
                             {"BUILD_AMW_LIST", 16, ""},
                             {"BUILD_PNG_LIST", 32, ""},
                             {"BUILD_ALL_LISTS", 63, ""}}},
          comlite::EnumDesc{"LanguageCode",
                            GUID_LanguageCode,
                            "A few language constants",
                            {{"EN", 0, "English"},
                             {"FR", 1, "French"},
                             {"ES", 2, "Spanish"},
                             {"IT", 3, "Italian"},
                             {"PT", 4, "Portuguese"},
                             {"DE", 5, "German"},
                             {"SW", 6, ""},
                             {"RU", 7, "Russian"}}},
      },
      {
          comlite::InterfaceDesc{
              "IScanner",
              IID_IScanner,
              comlite::InterfaceKind::Dual,
              "Dispatch interface for Scanner Object",
              {
                  {1, 3, kGet, "ScanMinSize", {}, kInt, kHelpMin},
                  {2, 3, kPut, "ScanMinSize", {{"Value", kInt}}, kNone, kHelpMin},
                  {3, 4, kGet, "ScanMaxSize", {}, kInt, kHelpMax},
                  {4, 4, kPut, "ScanMaxSize", {{"Value", kInt}}, kNone, kHelpMax},
                  {5, 5, kGet, "WordCount", {}, kInt, "Number of words found in the scanned text"},
                  {6, 6, kGet, "Words", {{"index", kInt}}, kText, "Words found in the scanned text"},
                  {7, 7, kGet, "SegmentCount", {}, kInt, "Number of segments found in the scanned text"},
                  {8, 8, kGet, "Segments", {{"index", kInt}}, kText, "Segments found in the scanned text"},
                  {9, 9, kGet, "SentenceCount", {}, kInt, "Number of sentences found in the scanned text"},
                  {10,
                   10,
                   kGet,
                   "Sentences",
                   {{"index", kInt}, {"bCut", kBool}},
                   kText,
                   "Sentences found in the scanned text"},
                  {11, 11, kGet, "ASWCount", {}, kInt, "Number of single words found in the scanned text"},
                  {12, 12, kGet, "ASW", {{"index", kInt}}, kText, "Single words found in the scanned text"},
                  {13,
                   13,
                   kGet,
                   "ASWFrequency",
                   {{"index", kInt}},
                   kInt,
                   "Number of occurences of a single word in the scanned text"},
                  {14, 14, kGet, "AMWCount", {}, kInt, "Number of mutiple word segments found in the scanned text"},
                  {15, 15, kGet, "AMW", {{"index", kInt}}, kText, "Mutiple word segments found in the scanned text"},
                  {16,
                   16,
                   kGet,
                   "AMWFrequency",
                   {{"index", kInt}},
                   kInt,
                   "Number of occurences of a mutiple word segment in the scanned text"},
                  {17, 17, kGet, "PNGCount", {}, kInt, "Number of possible nominal groups found in the scanned text"},
                  {18, 18, kGet, "PNG", {{"index", kInt}}, kText, "Possible nominal groups found in the scanned text."},
                  {19,
                   19,
                   kGet,
                   "PNGFrequency",
                   {{"index", kInt}},
                   kInt,
                   "Number of occurences of a possible nominal group in the scanned text"},
                  {20,
                   1,
                   kMethod,
                   "LoadStopList",
                   {{"lang", kInt}},
                   kNone,
                   "Load the stop list for the specified language"},
                  {21, 20, kMethod, "ScanText", {{"text", kText}}, kNone, "Scan the text and build the term lists"},
                  {22, 2, kGet, "ScanFlags", {}, kInt, kHelpFlags},
                  {23, 2, kPut, "ScanFlags", {{"Value", kInt}}, kNone, kHelpFlags},
                  {24, 21, kGet, "StopListPath", {}, kText, kHelpPath},
                  {25, 21, kPut, "StopListPath", {{"Value", kText}}, kNone, kHelpPath},
                  {26, 22, kMethod, "ExportDefaultStopList", {{"path", kText}}, kNone, ""},
                  {27, 23, kGet, "ASWSlop", {{"index", kInt}}, kInt, ""},
                  {28, 25, kGet, "ASWPosition", {{"ASWIndex", kInt}, {"ASWOcc", kInt}}, kInt, "", "ASWPos"},
                  {29, 24, kGet, "PNGPosition", {{"PNGIndex", kInt}, {"PNGOcc", kInt}}, kInt, "", "PNGPos"},
                  {30, 26, kGet, "SentencePosition", {{"SentIndex", kInt}}, kInt, "", "Position"},
                  {31,
                   27,
                   kMethod,
                   "DetectLanguage",
                   {{"strText", kText}},
                   kInt,
                   "Returns the most probable language code from the left 128 characters.",
                   "LangId"},
                  {32, 28, kMethod, "FormatContext", {{"strContext", kText}, {"strPNG", kText}}, kText, "", "strOut"},
                  {33,
                   29,
                   kGet,
                   "PNGForms",
                   {{"PNGIndex", kInt}},
                   kText,
                   "Retrieves multiple forms of a possible nominal group."},
                  {34,
                   31,
                   kGet,
                   "PNGFormsCount",
                   {{"index", kInt}},
                   kInt,
                   "Retrieves the number of different forms of a possible nominal group."},
                  {35, 30, kMethod, "Clear", {}, kNone, ""},
                  {36, 201, kGet, "GetDBName", {}, kText, ""},
              }},
          comlite::InterfaceDesc{"IScannerEvents",
                                 DIID_IScannerEvents,
                                 comlite::InterfaceKind::DispatchOnly,
                                 "Events interface for Scanner Object",
                                 {
                                     {0,
                                      1,
                                      kMethod,
                                      "ProgressEvent",
                                      {{"meter", kInt}, {"max", kInt}},
                                      kNone,
                                      "Occurs when scanning progress is updated"},
                                     {0,
                                      2,
                                      kMethod,
                                      "PhaseEvent",
                                      {{"description", kText}},
                                      kNone,
                                      "Occurs when scanning enters a new phase"},
                                 }},
      },
      {comlite::CoclassDesc{"Scanner",
                            CLSID_Scanner,
                            "Cullaro engine scanner.",
                            {{"IScanner", true, false}, {"IScannerEvents", true, true}}}},
  };
  return lib;
}

}  // namespace

const comlite::TypeLibrary& CullaroTypeLibrary() { return Build(); }
const comlite::InterfaceDesc& IScannerDesc() { return Build().interfaces[0]; }
const comlite::CoclassDesc& ScannerCoclass() { return Build().coclasses[0]; }

}  // namespace cullaro
