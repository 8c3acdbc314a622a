/*
 * Builds, once and on first use, the compiled-in type library that describes the engine's
 * automation surface: the ScanFlag and LanguageCode enumerations, the dual IScanner interface, the
 * dispatch-only IScannerEvents interface and the Scanner coclass. IScanner's members live in one
 * static member table, Members(), and the interface description receives that table's Funcs(), so
 * type information and dispatch read the same rows. Both the table and the library are
 * function-local statics shared by every later caller. The exported accessors at the end only hand
 * out references into them, picking entries by their position in the lists.
 */
#include "engine/server/typelib.h"

#include "engine/server/iscanner.h"

namespace cullaro {

using comlite::InvokeKind;
using comlite::VarType;

namespace {

// Short aliases keep each row compact. kInt, kText and kNone serve only the hand-written event
// descriptions, because IScanner's parameter and value types come from the signatures of the
// serving functions.
constexpr auto kGet = InvokeKind::PropertyGet;
constexpr auto kPut = InvokeKind::PropertyPut;
constexpr auto kMethod = InvokeKind::Method;
constexpr auto kInt = VarType::Int32;
constexpr auto kText = VarType::String;
constexpr auto kNone = VarType::Empty;

// Help strings are kept exactly as the library has always published them.
constexpr const char* kHelpMin = "Minimum number of words that can form a segment";
// Each help string here is shared by a property's get row and put row, so both halves of one
// property always publish identical text.
constexpr const char* kHelpMax = "Maximum number of words that can form a segment";
constexpr const char* kHelpFlags = "Scanner options";
constexpr const char* kHelpPath = "Path of the stop list";

// IScanner, member by member in slot order: dispid, kind, name, parameter names, help string, retval name, and the
// function that serves it (parameter and value types come from its signature).
const comlite::MemberTable<IScanner>& Members() {
  using comlite::Member;
  // This static is initialised once, even when first callers race, and it lives until exit, so the
  // returned reference stays valid. Dispids do not rise along the rows: LoadStopList (1) and
  // ScanFlags (2) follow PNGFrequency (19), ASWPosition (25) precedes PNGPosition (24), and
  // GetDBName uses 201. A get and its put share one dispid, as ScanMinSize does with 3. The
  // position members pass an empty help string only so that the retval name after it can be given.
  static const comlite::MemberTable<IScanner> table({
      Member<&IScanner::get_ScanMinSize>(3, kGet, "ScanMinSize", {}, kHelpMin),
      Member<&IScanner::put_ScanMinSize>(3, kPut, "ScanMinSize", {"Value"}, kHelpMin),
      Member<&IScanner::get_ScanMaxSize>(4, kGet, "ScanMaxSize", {}, kHelpMax),
      Member<&IScanner::put_ScanMaxSize>(4, kPut, "ScanMaxSize", {"Value"}, kHelpMax),
      Member<&IScanner::get_WordCount>(5, kGet, "WordCount", {}, "Number of words found in the scanned text"),
      Member<&IScanner::get_Words>(6, kGet, "Words", {"index"}, "Words found in the scanned text"),
      Member<&IScanner::get_SegmentCount>(7, kGet, "SegmentCount", {}, "Number of segments found in the scanned text"),
      Member<&IScanner::get_Segments>(8, kGet, "Segments", {"index"}, "Segments found in the scanned text"),
      Member<&IScanner::get_SentenceCount>(9, kGet, "SentenceCount", {},
                                           "Number of sentences found in the scanned text"),
      Member<&IScanner::get_Sentences>(10, kGet, "Sentences", {"index", "bCut"}, "Sentences found in the scanned text"),
      Member<&IScanner::get_ASWCount>(11, kGet, "ASWCount", {}, "Number of single words found in the scanned text"),
      Member<&IScanner::get_ASW>(12, kGet, "ASW", {"index"}, "Single words found in the scanned text"),
      Member<&IScanner::get_ASWFrequency>(13, kGet, "ASWFrequency", {"index"},
                                          "Number of occurences of a single word in the scanned text"),
      Member<&IScanner::get_AMWCount>(14, kGet, "AMWCount", {},
                                      "Number of mutiple word segments found in the scanned text"),
      Member<&IScanner::get_AMW>(15, kGet, "AMW", {"index"}, "Mutiple word segments found in the scanned text"),
      Member<&IScanner::get_AMWFrequency>(16, kGet, "AMWFrequency", {"index"},
                                          "Number of occurences of a mutiple word segment in the scanned text"),
      Member<&IScanner::get_PNGCount>(17, kGet, "PNGCount", {},
                                      "Number of possible nominal groups found in the scanned text"),
      Member<&IScanner::get_PNG>(18, kGet, "PNG", {"index"}, "Possible nominal groups found in the scanned text."),
      Member<&IScanner::get_PNGFrequency>(19, kGet, "PNGFrequency", {"index"},
                                          "Number of occurences of a possible nominal group in the scanned text"),
      Member<&IScanner::LoadStopList>(1, kMethod, "LoadStopList", {"lang"},
                                      "Load the stop list for the specified language"),
      Member<&IScanner::ScanText>(20, kMethod, "ScanText", {"text"}, "Scan the text and build the term lists"),
      Member<&IScanner::get_ScanFlags>(2, kGet, "ScanFlags", {}, kHelpFlags),
      Member<&IScanner::put_ScanFlags>(2, kPut, "ScanFlags", {"Value"}, kHelpFlags),
      Member<&IScanner::get_StopListPath>(kDispIdStopListPath, kGet, "StopListPath", {}, kHelpPath),
      Member<&IScanner::put_StopListPath>(kDispIdStopListPath, kPut, "StopListPath", {"Value"}, kHelpPath),
      Member<&IScanner::ExportDefaultStopList>(22, kMethod, "ExportDefaultStopList", {"path"}),
      Member<&IScanner::get_ASWSlop>(23, kGet, "ASWSlop", {"index"}),
      Member<&IScanner::get_ASWPosition>(25, kGet, "ASWPosition", {"ASWIndex", "ASWOcc"}, "", "ASWPos"),
      Member<&IScanner::get_PNGPosition>(24, kGet, "PNGPosition", {"PNGIndex", "PNGOcc"}, "", "PNGPos"),
      Member<&IScanner::get_SentencePosition>(26, kGet, "SentencePosition", {"SentIndex"}, "", "Position"),
      Member<&IScanner::DetectLanguage>(27, kMethod, "DetectLanguage", {"strText"},
                                        "Returns the most probable language code from the left 128 characters.",
                                        "LangId"),
      Member<&IScanner::FormatContext>(28, kMethod, "FormatContext", {"strContext", "strPNG"}, "", "strOut"),
      Member<&IScanner::get_PNGForms>(29, kGet, "PNGForms", {"PNGIndex"},
                                      "Retrieves multiple forms of a possible nominal group."),
      Member<&IScanner::get_PNGFormsCount>(31, kGet, "PNGFormsCount", {"index"},
                                           "Retrieves the number of different forms of a possible nominal group."),
      Member<&IScanner::Clear>(30, kMethod, "Clear", {}),
      Member<&IScanner::get_GetDBName>(201, kGet, "GetDBName", {}),
  });
  return table;
}

// Same once-only static pattern as Members(). It calls Members() while initialising itself, so the
// member table is always complete before IScanner's description takes its Funcs().
const comlite::TypeLibrary& Build() {
  // The event members are written out by hand instead of coming from a member table, because no
  // IScanner function serves them. They are dispatched to a client's sink, not called on the
  // object.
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
                            {{"BUILD_WORD_LIST", BUILD_WORD_LIST, ""},
                             {"BUILD_SEGMENT_LIST", BUILD_SEGMENT_LIST, ""},
                             {"BUILD_SENTENCE_LIST", BUILD_SENTENCE_LIST, ""},
                             {"BUILD_ASW_LIST", BUILD_ASW_LIST, ""},
                             {"BUILD_AMW_LIST", BUILD_AMW_LIST, ""},
                             {"BUILD_PNG_LIST", BUILD_PNG_LIST, ""},
                             {"BUILD_ALL_LISTS", BUILD_ALL_LISTS, ""}}},
          comlite::EnumDesc{"LanguageCode",
                            GUID_LanguageCode,
                            "A few language constants",
                            {{"EN", EN, "English"},
                             {"FR", FR, "French"},
                             {"ES", ES, "Spanish"},
                             {"IT", IT, "Italian"},
                             {"PT", PT, "Portuguese"},
                             {"DE", DE, "German"},
                             {"SW", SW, ""},
                             {"RU", RU, "Russian"}}},
      },
      {
          comlite::InterfaceDesc{"IScanner", IID_IScanner, comlite::InterfaceKind::Dual,
                                 "Dispatch interface for Scanner Object", Members().Funcs()},
          comlite::InterfaceDesc{"IScannerEvents",
                                 DIID_IScannerEvents,
                                 comlite::InterfaceKind::DispatchOnly,
                                 "Events interface for Scanner Object",
                                 {
                                     {0,
                                      kDispIdProgressEvent,
                                      kMethod,
                                      "ProgressEvent",
                                      {{"meter", kInt}, {"max", kInt}},
                                      kNone,
                                      "Occurs when scanning progress is updated"},
                                     {0,
                                      kDispIdPhaseEvent,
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

// Each accessor returns a reference into the statics above, valid for the rest of the program.
const comlite::TypeLibrary& CullaroTypeLibrary() { return Build(); }
// Index 0 is IScanner only because it is the first InterfaceDesc listed in Build(). Reordering
// that list changes what this returns.
const comlite::InterfaceDesc& IScannerDesc() { return Build().interfaces[0]; }
const comlite::MemberTable<IScanner>& ScannerMembers() { return Members(); }
// Likewise, the Scanner coclass is the first and only entry of the coclass list.
const comlite::CoclassDesc& ScannerCoclass() { return Build().coclasses[0]; }

}  // namespace cullaro
