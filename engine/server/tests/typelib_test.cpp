// The type library as clients see it through the dispatch interface, and the registration entries.
#include <set>
#include <tuple>

#include "engine/server/tests/server_env.h"
#include "platform/comlite/registry.h"
#include "platform/comlite/typeinfo.h"

using namespace servertest;
using comlite::HResult;
using comlite::InvokeKind;
using comlite::VarType;

namespace {

// One expected row of the interface: slot is the 1-based position in the function list, so
// kMembers[i] is compared with funcs[i]. The get and put of one property share a dispid.
struct Member {
  int slot;
  int dispid;
  InvokeKind kind;
  const char* name;
  const char* help;
};

// One-letter aliases keep the tables below on one line per member.
constexpr InvokeKind G = InvokeKind::PropertyGet, P = InvokeKind::PropertyPut, M = InvokeKind::Method;

// The published interface, member by member.
const Member kMembers[] = {
    {1, 3, G, "ScanMinSize", "Minimum number of words that can form a segment"},
    {2, 3, P, "ScanMinSize", "Minimum number of words that can form a segment"},
    {3, 4, G, "ScanMaxSize", "Maximum number of words that can form a segment"},
    {4, 4, P, "ScanMaxSize", "Maximum number of words that can form a segment"},
    {5, 5, G, "WordCount", "Number of words found in the scanned text"},
    {6, 6, G, "Words", "Words found in the scanned text"},
    {7, 7, G, "SegmentCount", "Number of segments found in the scanned text"},
    {8, 8, G, "Segments", "Segments found in the scanned text"},
    {9, 9, G, "SentenceCount", "Number of sentences found in the scanned text"},
    {10, 10, G, "Sentences", "Sentences found in the scanned text"},
    {11, 11, G, "ASWCount", "Number of single words found in the scanned text"},
    {12, 12, G, "ASW", "Single words found in the scanned text"},
    {13, 13, G, "ASWFrequency", "Number of occurences of a single word in the scanned text"},
    {14, 14, G, "AMWCount", "Number of mutiple word segments found in the scanned text"},
    {15, 15, G, "AMW", "Mutiple word segments found in the scanned text"},
    {16, 16, G, "AMWFrequency", "Number of occurences of a mutiple word segment in the scanned text"},
    {17, 17, G, "PNGCount", "Number of possible nominal groups found in the scanned text"},
    {18, 18, G, "PNG", "Possible nominal groups found in the scanned text."},
    {19, 19, G, "PNGFrequency", "Number of occurences of a possible nominal group in the scanned text"},
    {20, 1, M, "LoadStopList", "Load the stop list for the specified language"},
    {21, 20, M, "ScanText", "Scan the text and build the term lists"},
    {22, 2, G, "ScanFlags", "Scanner options"},
    {23, 2, P, "ScanFlags", "Scanner options"},
    {24, 21, G, "StopListPath", "Path of the stop list"},
    {25, 21, P, "StopListPath", "Path of the stop list"},
    {26, 22, M, "ExportDefaultStopList", ""},
    {27, 23, G, "ASWSlop", ""},
    {28, 25, G, "ASWPosition", ""},
    {29, 24, G, "PNGPosition", ""},
    {30, 26, G, "SentencePosition", ""},
    {31, 27, M, "DetectLanguage", "Returns the most probable language code from the left 128 characters."},
    {32, 28, M, "FormatContext", ""},
    {33, 29, G, "PNGForms", "Retrieves multiple forms of a possible nominal group."},
    {34, 31, G, "PNGFormsCount", "Retrieves the number of different forms of a possible nominal group."},
    {35, 30, M, "Clear", ""},
    {36, 201, G, "GetDBName", ""},
};

// A failed lookup is recorded without stopping the test and gives null, so each caller asserts on
// the result before using it.
const comlite::TypeInfo* TypeInfoOf(const ComPtr<IScanner>& s) {
  const comlite::TypeInfo* info = nullptr;
  EXPECT_EQ(s->GetTypeInfo(&info), comlite::kOk);
  return info;
}

}  // namespace

// Compares the library, both interfaces, the coclass, the flag enum and the text dump with the
// published values.
TEST_F(ServerTest, TypeLibraryMatchesThePublishedInterface) {
  ComPtr<IScanner> s = Create();
  const comlite::TypeInfo* info = TypeInfoOf(s);
  // Stops here, before the dereferences below could touch a null pointer.
  ASSERT_TRUE(info && info->library && info->iface);
  const comlite::TypeLibrary& lib = *info->library;
  EXPECT_EQ(lib.name, "Cullaro");
  EXPECT_EQ(lib.libid.ToString(), "{988E1A61-1D4B-11D5-B5E0-00902710D457}");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 0x409u);
  EXPECT_EQ(lib.help, "Cullaro Library");

  const comlite::InterfaceDesc& scanner = *info->iface;
  EXPECT_EQ(scanner.name, "IScanner");
  EXPECT_EQ(scanner.iid.ToString(), "{988E1A62-1D4B-11D5-B5E0-00902710D457}");
  EXPECT_EQ(scanner.kind, comlite::InterfaceKind::Dual);
  EXPECT_EQ(scanner.help, "Dispatch interface for Scanner Object");
  // A size mismatch stops the test, since the loop indexes both arrays by the same i.
  ASSERT_EQ(scanner.funcs.size(), std::size(kMembers));
  for (std::size_t i = 0; i < std::size(kMembers); ++i) {
    const Member& m = kMembers[i];
    const comlite::FuncDesc& f = scanner.funcs[i];
    EXPECT_EQ(f.slot, m.slot) << m.name;
    EXPECT_EQ(f.dispid, m.dispid) << m.name;
    EXPECT_EQ(f.kind, m.kind) << m.name;
    // The slot is streamed here because the name is the value under test.
    EXPECT_EQ(f.name, m.name) << m.slot;
    EXPECT_EQ(f.help, m.help) << m.name;
  }
  // Parameters of the members that take several.
  const comlite::FuncDesc& sentences = scanner.funcs[9];
  // funcs[9] is Sentences (slot 10), whose second parameter is the cut flag.
  ASSERT_EQ(sentences.params.size(), 2u);
  EXPECT_EQ(sentences.params[1].name, "bCut");
  EXPECT_EQ(sentences.params[1].type, VarType::Bool);
  // funcs[27] is ASWPosition (slot 28): two inputs and a named result.
  const comlite::FuncDesc& position = scanner.funcs[27];
  ASSERT_EQ(position.params.size(), 2u);
  EXPECT_EQ(position.params[0].name, "ASWIndex");
  EXPECT_EQ(position.params[1].name, "ASWOcc");
  EXPECT_EQ(position.resultName, "ASWPos");
  // funcs[30] is DetectLanguage and funcs[31] is FormatContext.
  EXPECT_EQ(scanner.funcs[30].params[0].name, "strText");
  EXPECT_EQ(scanner.funcs[30].resultName, "LangId");
  EXPECT_EQ(scanner.funcs[31].params[1].name, "strPNG");

  // The event interface is not in the scanner's own description and is looked up in the library by
  // its DIID.
  const comlite::InterfaceDesc* events = lib.FindInterface(cullaro::DIID_IScannerEvents);
  ASSERT_TRUE(events);
  EXPECT_EQ(events->name, "IScannerEvents");
  EXPECT_EQ(events->iid.ToString(), "{988E1A64-1D4B-11D5-B5E0-00902710D457}");
  EXPECT_EQ(events->kind, comlite::InterfaceKind::DispatchOnly);
  EXPECT_EQ(events->help, "Events interface for Scanner Object");
  // Progress carries two values and phase a single string.
  ASSERT_EQ(events->funcs.size(), 2u);
  EXPECT_EQ(events->funcs[0].name, "ProgressEvent");
  EXPECT_EQ(events->funcs[0].dispid, 1);
  EXPECT_EQ(events->funcs[0].params.size(), 2u);
  EXPECT_EQ(events->funcs[0].help, "Occurs when scanning progress is updated");
  EXPECT_EQ(events->funcs[1].name, "PhaseEvent");
  EXPECT_EQ(events->funcs[1].dispid, 2);
  EXPECT_EQ(events->funcs[1].params[0].type, VarType::String);
  EXPECT_EQ(events->funcs[1].help, "Occurs when scanning enters a new phase");

  // One coclass offers two interfaces: the default incoming one and the default source of events.
  ASSERT_EQ(lib.coclasses.size(), 1u);
  const comlite::CoclassDesc& coclass = lib.coclasses[0];
  EXPECT_EQ(coclass.name, "Scanner");
  EXPECT_EQ(coclass.clsid.ToString(), "{988E1A66-1D4B-11D5-B5E0-00902710D457}");
  EXPECT_EQ(coclass.help, "Cullaro engine scanner.");
  ASSERT_EQ(coclass.interfaces.size(), 2u);
  EXPECT_EQ(coclass.interfaces[0].name, "IScanner");
  EXPECT_TRUE(coclass.interfaces[0].isDefault && !coclass.interfaces[0].isSource);
  EXPECT_EQ(coclass.interfaces[1].name, "IScannerEvents");
  // Both entries are default; only the second is a source.
  EXPECT_TRUE(coclass.interfaces[1].isDefault && coclass.interfaces[1].isSource);

  // The flag enum comes first; the language enum at index 1 is checked by a later test.
  ASSERT_EQ(lib.enums.size(), 2u);
  const comlite::EnumDesc& flags = lib.enums[0];
  EXPECT_EQ(flags.name, "ScanFlag");
  EXPECT_EQ(flags.guid.ToString(), "{9949C8A1-1E04-11D5-B5E4-00902710D457}");
  EXPECT_EQ(flags.help, "");
  std::vector<std::pair<std::string, int>> flagValues;
  for (const auto& v : flags.values) flagValues.emplace_back(std::string(v.name), v.value);
  // The flags are single bits, and BUILD_ALL_LISTS is their union: 1+2+4+8+16+32 = 63.
  EXPECT_EQ(flagValues, (std::vector<std::pair<std::string, int>>{{"BUILD_WORD_LIST", 1},
                                                                  {"BUILD_SEGMENT_LIST", 2},
                                                                  {"BUILD_SENTENCE_LIST", 4},
                                                                  {"BUILD_ASW_LIST", 8},
                                                                  {"BUILD_AMW_LIST", 16},
                                                                  {"BUILD_PNG_LIST", 32},
                                                                  {"BUILD_ALL_LISTS", 63}}));
  // The dump prints each member in interface definition form, with its slot, dispid and kind, and
  // retval parameters as pointers.
  const std::string dump = comlite::DumpTypeLibrary(lib);
  EXPECT_NE(dump.find("[slot(36), id(201), propget] HRESULT GetDBName([out, retval] BSTR* Value);"), std::string::npos);
  EXPECT_NE(dump.find("[slot(28), id(25), propget] HRESULT ASWPosition([in] long ASWIndex, [in] long ASWOcc, "
                      "[out, retval] long* ASWPos);"),
            std::string::npos);
}

namespace {

// Resolves a member's name through the dispatch interface, as a late-binding client does.
comlite::DispId IdOf(const ComPtr<IScanner>& s, std::string_view name) {
  // The name goes out as UTF-16, one name for one id.
  const std::u16string names[] = {common::Utf8ToUtf16(std::string(name))};
  // A lookup that fails leaves -1, besides the failure recorded below.
  comlite::DispId id = -1;
  EXPECT_EQ(s->GetIDsOfNames(names, std::span<comlite::DispId>(&id, 1)), comlite::kOk) << name;
  return id;
}

// What one call by name gives: the member's value, or its failure with the error's text.
struct Answer {
  // Left at kOk with an empty error when the call succeeds.
  HResult hr = comlite::kOk;
  comlite::Variant value;
  std::u16string error;
};

Answer CallByName(const ComPtr<IScanner>& s, std::string_view name, InvokeKind kind,
                  const std::vector<comlite::Variant>& args) {
  Answer a;
  comlite::ExcepInfo excep;
  // Each call resolves the id first, as a late-binding client would; no argument-error index is
  // asked for.
  a.hr = s->Invoke(IdOf(s, name), kind, args, &a.value, &excep, nullptr);
  // The error text is read only on kException, the code by which the member's own failure reaches
  // the caller.
  if (a.hr == comlite::kException) a.error = excep.description;
  return a;
}

}  // namespace

// Every member that the type information names answers by name on a new object as documented: its value, or the
// failure it reports. Property puts are read back through the get of the same name.
TEST_F(ServerTest, EveryMemberAnswersByNameThroughTheDispatchInterface) {
  using comlite::Variant;
  // An empty variant: the result of a put or method with no value, and of a case that fails.
  const Variant none;
  auto I = [](std::int32_t v) { return Variant(v); };
  auto T = [](const char16_t* v) { return Variant(std::u16string(v)); };
  // ExportDefaultStopList writes here, and the file is checked after the loop.
  const std::u16string exported = U(root_ / "exported.txt");
  const std::u16string noList = u"List index out of bounds (0)";
  const std::u16string noDatabase = u"No result database.";
  struct Case {
    const char* name;
    InvokeKind kind;
    std::vector<Variant> args;
    Variant value;         // the value of a call that succeeds
    std::u16string fails;  // else the text of its failure
  };
  // The values are what a new object answers: size defaults 2 and 7, empty lists; ASW members give
  // "" and -1 with no ASW list; PNG members fail with no database, except PNGFormsCount, which
  // answers 0 without one.
  const Case cases[] = {
      {"ScanMinSize", G, {}, I(2), {}},
      {"ScanMinSize", P, {I(5)}, none, {}},
      {"ScanMaxSize", G, {}, I(7), {}},
      {"ScanMaxSize", P, {I(9)}, none, {}},
      {"WordCount", G, {}, I(0), {}},
      {"Words", G, {I(0)}, none, noList},
      {"SegmentCount", G, {}, I(0), {}},
      {"Segments", G, {I(0)}, none, noList},
      {"SentenceCount", G, {}, I(0), {}},
      {"Sentences", G, {I(0), Variant(false)}, none, noList},
      {"ASWCount", G, {}, I(0), {}},
      {"ASW", G, {I(0)}, T(u""), {}},
      {"ASWFrequency", G, {I(0)}, I(-1), {}},
      {"AMWCount", G, {}, I(0), {}},
      {"AMW", G, {I(0)}, T(u""), {}},
      {"AMWFrequency", G, {I(0)}, I(-1), {}},
      {"PNGCount", G, {}, none, noDatabase},
      {"PNG", G, {I(0)}, none, noDatabase},
      {"PNGFrequency", G, {I(0)}, none, noDatabase},
      {"LoadStopList", M, {I(cullaro::EN)}, none, {}},
      {"ScanText", M, {T(u"The solar panel.")}, none, {}},
      {"ScanFlags", G, {}, I(cullaro::BUILD_ALL_LISTS), {}},
      {"ScanFlags", P, {I(cullaro::BUILD_PNG_LIST)}, none, {}},
      {"StopListPath", G, {}, Variant(U(Host() / "StopList.txt")), {}},
      {"StopListPath", P, {T(u"/x/StopList.txt")}, none, {}},
      {"ExportDefaultStopList", M, {Variant(exported)}, none, {}},
      {"ASWSlop", G, {I(0)}, I(-1), {}},
      {"ASWPosition", G, {I(0), I(0)}, I(-1), {}},
      {"PNGPosition", G, {I(0), I(0)}, none, noDatabase},
      {"SentencePosition", G, {I(0)}, none, noList},
      {"DetectLanguage", M, {T(u"  ")}, I(-1), {}},
      {"FormatContext", M, {T(u"The Solar Panel, installed"), T(u"solar panel")}, T(u"Solar Panel"), {}},
      {"PNGForms", G, {I(0)}, none, noDatabase},
      {"PNGFormsCount", G, {I(0)}, I(0), {}},
      {"Clear", M, {}, none, {}},
      {"GetDBName", G, {}, T(u""), {}},
  };

  // The cases are the members of the type information, neither more nor fewer.
  const comlite::TypeInfo* info = TypeInfoOf(Create());
  ASSERT_TRUE(info);
  // Pairs of name and kind, so the get and put of one property count as two members.
  std::set<std::pair<std::string, InvokeKind>> named, covered;
  for (const comlite::FuncDesc& f : info->iface->funcs) named.emplace(std::string(f.name), f.kind);
  for (const Case& c : cases) covered.emplace(c.name, c.kind);
  EXPECT_EQ(covered, named);
  // A set merges duplicates, so the count also catches a case listed twice.
  ASSERT_EQ(std::size(cases), info->iface->funcs.size());

  for (const Case& c : cases) {
    // Puts are labelled so that a failure names which half of a property failed.
    SCOPED_TRACE(std::string(c.name) + (c.kind == P ? " (put)" : ""));
    // A new object per case keeps a put, scan or clear from changing what the next case sees.
    ComPtr<IScanner> s = Create();
    const Answer a = CallByName(s, c.name, c.kind, c.args);
    // A failing case is checked by code and text only; its value is not compared.
    if (!c.fails.empty()) {
      EXPECT_EQ(a.hr, comlite::kException);
      EXPECT_EQ(a.error, c.fails);
      continue;
    }
    // Stops the case on an unexpected failure and prints the member's error text.
    ASSERT_EQ(a.hr, comlite::kOk) << common::Utf16ToUtf8(a.error);
    EXPECT_EQ(a.value, c.value);
    if (c.kind == P) {
      // A put is read back by the get of the same name, which must give the last argument passed.
      EXPECT_EQ(CallByName(s, c.name, G, {}).value, c.args.back());
    }
    // Calling with the wrong number of arguments never reaches the member.
    std::vector<Variant> tooMany(c.args.size() + 1, I(0));
    // Null result and exception pointers are passed because the count check answers before the
    // member runs.
    EXPECT_EQ(s->Invoke(IdOf(s, c.name), c.kind, tooMany, nullptr, nullptr, nullptr), comlite::kBadParamCount);
  }
  // The file written by the ExportDefaultStopList case.
  EXPECT_TRUE(fs::exists(root_ / "exported.txt"));

  // Names are found without regard to case; the workbench's one call by name reaches the stop-list path.
  ComPtr<IScanner> s = Create();
  // A lower-case spelling resolves to the same id as GetDBName, 201.
  EXPECT_EQ(IdOf(s, "getdbname"), 201);
  EXPECT_EQ(IdOf(s, "StopListPath"), cullaro::kDispIdStopListPath);
  // Sets the path by name; it is then read back through the direct method, not by name.
  cullaro::PutStopListPathByName(s, u"/y/StopList.txt");
  std::u16string value;
  // Check turns a failure code into an exception, so a failed get stops the test.
  comlite::Check(s->get_StopListPath(&value));
  EXPECT_EQ(value, u"/y/StopList.txt");
}

// The language codes of the type library are the constants clients compile against, and the values that the
// language guess answers: a text of a word listed for a language is guessed as that language's code.
TEST_F(ServerTest, LanguageCodesAreWhatTheLanguageGuessAnswers) {
  // The language enum is read from the same type information the other tests use.
  const comlite::TypeInfo* info = TypeInfoOf(Create());
  ASSERT_TRUE(info);
  const comlite::TypeLibrary& lib = *info->library;
  ASSERT_EQ(lib.enums.size(), 2u);
  // Index 1, after ScanFlag.
  const comlite::EnumDesc& languages = lib.enums[1];
  EXPECT_EQ(languages.name, "LanguageCode");
  EXPECT_EQ(languages.guid.ToString(), "{6321F0F0-1E07-11D5-B5E4-00902710D457}");
  EXPECT_EQ(languages.help, "A few language constants");
  // Name, constant and help of each value, in the enum's order; SW has an empty help string.
  const std::tuple<std::string, cullaro::LanguageCode, std::string> expected[] = {
      {"EN", cullaro::EN, "English"}, {"FR", cullaro::FR, "French"},     {"ES", cullaro::ES, "Spanish"},
      {"IT", cullaro::IT, "Italian"}, {"PT", cullaro::PT, "Portuguese"}, {"DE", cullaro::DE, "German"},
      {"SW", cullaro::SW, ""},        {"RU", cullaro::RU, "Russian"}};
  ASSERT_EQ(languages.values.size(), std::size(expected));

  // One made-up word per language code.
  auto wordOf = [](std::int32_t code) { return "zq" + std::string(1, char('a' + code)) + "word"; };
  std::string list;
  // One "word|code" line per enum value, built from the enum's values rather than the expected
  // table.
  for (const comlite::EnumValue& v : languages.values) list += wordOf(v.value) + "|" + std::to_string(v.value) + "\n";
  // Both files are written to the host folder before the object below is created.
  WriteText(Host() / "EmptyStopList.txt", "# no entries\n");
  WriteText(Host() / "LangDetectList.txt", list);
  ComPtr<IScanner> s = Create();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const comlite::EnumValue& v = languages.values[i];
    const auto& [name, code, help] = expected[i];
    EXPECT_EQ(v.name, name);
    EXPECT_EQ(v.value, code) << name;
    EXPECT_EQ(v.help, help) << name;
    const std::u16string word = common::Utf8ToUtf16(wordOf(v.value));
    // The word twice, separated by a space, must be guessed as that word's code.
    const Answer a = CallByName(s, "DetectLanguage", M, {comlite::Variant(word + u" " + word)});
    ASSERT_EQ(a.hr, comlite::kOk) << common::Utf16ToUtf8(a.error);
    EXPECT_EQ(a.value, comlite::Variant(std::int32_t(code))) << name;
  }
}

// Checks the registry entries that registration wrote, then that unregistration removes them all
// and creation fails after it.
TEST_F(ServerTest, RegistrationWritesAndRemovesItsEntries) {
  // The registry is read from classes.ini under the test root.
  comlite::IniFile ini = comlite::ReadRegistry(root_ / "classes.ini");
  const std::string cls = "CLSID {988E1A66-1D4B-11D5-B5E0-00902710D457}";
  // The entries hold the library's canonical path, so the expected value is built the same way.
  const std::string lib = fs::canonical(CULLARO_LIBRARY).string();
  // Compared as a vector, so the keys must also come in this order.
  EXPECT_EQ(ini.Keys(cls),
            (std::vector<std::pair<std::string, std::string>>{{"Description", "Cullaro engine scanner."},
                                                              {"InprocServer32", lib},
                                                              {"ThreadingModel", "Apartment"},
                                                              {"ProgID", "Cullaro.Scanner"},
                                                              {"TypeLib", "{988E1A61-1D4B-11D5-B5E0-00902710D457}"}}));
  EXPECT_EQ(ini.Get("ProgID Cullaro.Scanner", "CLSID"), "{988E1A66-1D4B-11D5-B5E0-00902710D457}");
  const std::string tl = "TypeLib {988E1A61-1D4B-11D5-B5E0-00902710D457} 1.0";
  EXPECT_EQ(ini.Get(tl, "HelpString"), "Cullaro Library");
  EXPECT_EQ(ini.Get(tl, "Path"), lib);
  EXPECT_EQ(ini.Get("Interface {988E1A62-1D4B-11D5-B5E0-00902710D457}", "Name"), "IScanner");
  EXPECT_EQ(ini.Get("Interface {988E1A64-1D4B-11D5-B5E0-00902710D457}", "Name"), "IScannerEvents");
  // CLSID, ProgID, TypeLib and the two Interface sections: nothing else is written.
  EXPECT_EQ(ini.SectionNames().size(), 5u);

  // Creation by programmatic identifier.
  comlite::Guid clsid;
  // The ProgID entry leads back to the scanner's CLSID.
  ASSERT_EQ(comlite::ClsidFromProgId(u"Cullaro.Scanner", &clsid), comlite::kOk);
  EXPECT_EQ(clsid, cullaro::CLSID_Scanner);

  // Runs the registration tool with -u on the library; its output is discarded and only the exit
  // code is checked.
  ASSERT_EQ(RunCommand(std::string("\"") + COMLITE_REGSVR + "\" -u \"" + CULLARO_LIBRARY + "\" >/dev/null"), 0);
  // Unregistration leaves no section at all.
  EXPECT_TRUE(comlite::ReadRegistry(root_ / "classes.ini").SectionNames().empty());
  try {
    cullaro::CreateScanner();
    // Reached only when creation did not throw.
    FAIL() << "created without registration";
  } catch (const comlite::ComError& e) {
    // Without registration, creation must fail with class-not-registered and no other code.
    EXPECT_EQ(e.Code(), comlite::kClassNotRegistered);
  }
}
