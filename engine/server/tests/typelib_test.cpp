// The type library as clients see it through the dispatch interface, and the registration entries.
#include "engine/server/tests/server_env.h"
#include "platform/comlite/registry.h"
#include "platform/comlite/typeinfo.h"

using namespace servertest;
using comlite::InvokeKind;
using comlite::VarType;

namespace {

struct Member {
  int slot;
  int dispid;
  InvokeKind kind;
  const char* name;
  const char* help;
};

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

const comlite::TypeInfo* TypeInfoOf(const ComPtr<IScanner>& s) {
  const comlite::TypeInfo* info = nullptr;
  EXPECT_EQ(s->GetTypeInfo(&info), comlite::kOk);
  return info;
}

}  // namespace

TEST_F(ServerTest, TypeLibraryMatchesThePublishedInterface) {
  ComPtr<IScanner> s = Create();
  const comlite::TypeInfo* info = TypeInfoOf(s);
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
  ASSERT_EQ(scanner.funcs.size(), std::size(kMembers));
  for (std::size_t i = 0; i < std::size(kMembers); ++i) {
    const Member& m = kMembers[i];
    const comlite::FuncDesc& f = scanner.funcs[i];
    EXPECT_EQ(f.slot, m.slot) << m.name;
    EXPECT_EQ(f.dispid, m.dispid) << m.name;
    EXPECT_EQ(f.kind, m.kind) << m.name;
    EXPECT_EQ(f.name, m.name) << m.slot;
    EXPECT_EQ(f.help, m.help) << m.name;
  }
  // Parameters of the members that take several.
  const comlite::FuncDesc& sentences = scanner.funcs[9];
  ASSERT_EQ(sentences.params.size(), 2u);
  EXPECT_EQ(sentences.params[1].name, "bCut");
  EXPECT_EQ(sentences.params[1].type, VarType::Bool);
  const comlite::FuncDesc& position = scanner.funcs[27];
  ASSERT_EQ(position.params.size(), 2u);
  EXPECT_EQ(position.params[0].name, "ASWIndex");
  EXPECT_EQ(position.params[1].name, "ASWOcc");
  EXPECT_EQ(position.resultName, "ASWPos");
  EXPECT_EQ(scanner.funcs[30].params[0].name, "strText");
  EXPECT_EQ(scanner.funcs[30].resultName, "LangId");
  EXPECT_EQ(scanner.funcs[31].params[1].name, "strPNG");

  const comlite::InterfaceDesc* events = lib.FindInterface(cullaro::DIID_IScannerEvents);
  ASSERT_TRUE(events);
  EXPECT_EQ(events->name, "IScannerEvents");
  EXPECT_EQ(events->iid.ToString(), "{988E1A64-1D4B-11D5-B5E0-00902710D457}");
  EXPECT_EQ(events->kind, comlite::InterfaceKind::DispatchOnly);
  EXPECT_EQ(events->help, "Events interface for Scanner Object");
  ASSERT_EQ(events->funcs.size(), 2u);
  EXPECT_EQ(events->funcs[0].name, "ProgressEvent");
  EXPECT_EQ(events->funcs[0].dispid, 1);
  EXPECT_EQ(events->funcs[0].params.size(), 2u);
  EXPECT_EQ(events->funcs[0].help, "Occurs when scanning progress is updated");
  EXPECT_EQ(events->funcs[1].name, "PhaseEvent");
  EXPECT_EQ(events->funcs[1].dispid, 2);
  EXPECT_EQ(events->funcs[1].params[0].type, VarType::String);
  EXPECT_EQ(events->funcs[1].help, "Occurs when scanning enters a new phase");

  ASSERT_EQ(lib.coclasses.size(), 1u);
  const comlite::CoclassDesc& coclass = lib.coclasses[0];
  EXPECT_EQ(coclass.name, "Scanner");
  EXPECT_EQ(coclass.clsid.ToString(), "{988E1A66-1D4B-11D5-B5E0-00902710D457}");
  EXPECT_EQ(coclass.help, "Cullaro engine scanner.");
  ASSERT_EQ(coclass.interfaces.size(), 2u);
  EXPECT_EQ(coclass.interfaces[0].name, "IScanner");
  EXPECT_TRUE(coclass.interfaces[0].isDefault && !coclass.interfaces[0].isSource);
  EXPECT_EQ(coclass.interfaces[1].name, "IScannerEvents");
  EXPECT_TRUE(coclass.interfaces[1].isDefault && coclass.interfaces[1].isSource);

  ASSERT_EQ(lib.enums.size(), 2u);
  const comlite::EnumDesc& flags = lib.enums[0];
  EXPECT_EQ(flags.name, "ScanFlag");
  EXPECT_EQ(flags.guid.ToString(), "{9949C8A1-1E04-11D5-B5E4-00902710D457}");
  EXPECT_EQ(flags.help, "");
  std::vector<std::pair<std::string, int>> flagValues;
  for (const auto& v : flags.values) flagValues.emplace_back(std::string(v.name), v.value);
  EXPECT_EQ(flagValues, (std::vector<std::pair<std::string, int>>{{"BUILD_WORD_LIST", 1},
                                                                  {"BUILD_SEGMENT_LIST", 2},
                                                                  {"BUILD_SENTENCE_LIST", 4},
                                                                  {"BUILD_ASW_LIST", 8},
                                                                  {"BUILD_AMW_LIST", 16},
                                                                  {"BUILD_PNG_LIST", 32},
                                                                  {"BUILD_ALL_LISTS", 63}}));
  const comlite::EnumDesc& languages = lib.enums[1];
  EXPECT_EQ(languages.name, "LanguageCode");
  EXPECT_EQ(languages.guid.ToString(), "{6321F0F0-1E07-11D5-B5E4-00902710D457}");
  EXPECT_EQ(languages.help, "A few language constants");
  std::vector<std::tuple<std::string, int, std::string>> languageValues;
  for (const auto& v : languages.values) languageValues.emplace_back(std::string(v.name), v.value, std::string(v.help));
  EXPECT_EQ(languageValues, (std::vector<std::tuple<std::string, int, std::string>>{{"EN", 0, "English"},
                                                                                    {"FR", 1, "French"},
                                                                                    {"ES", 2, "Spanish"},
                                                                                    {"IT", 3, "Italian"},
                                                                                    {"PT", 4, "Portuguese"},
                                                                                    {"DE", 5, "German"},
                                                                                    {"SW", 6, ""},
                                                                                    {"RU", 7, "Russian"}}));

  const std::string dump = comlite::DumpTypeLibrary(lib);
  EXPECT_NE(dump.find("[slot(36), id(201), propget] HRESULT GetDBName([out, retval] BSTR* Value);"), std::string::npos);
  EXPECT_NE(dump.find("[slot(28), id(25), propget] HRESULT ASWPosition([in] long ASWIndex, [in] long ASWOcc, "
                      "[out, retval] long* ASWPos);"),
            std::string::npos);
}

TEST_F(ServerTest, EveryMemberAnswersByNameThroughTheDispatchInterface) {
  ComPtr<IScanner> s = Create();
  const comlite::TypeInfo* info = TypeInfoOf(s);
  ASSERT_TRUE(info);
  for (const comlite::FuncDesc& f : info->iface->funcs) {
    const std::u16string names[] = {common::Utf8ToUtf16(std::string(f.name))};
    comlite::DispId id = -1;
    ASSERT_EQ(s->GetIDsOfNames(names, std::span<comlite::DispId>(&id, 1)), comlite::kOk) << f.name;
    EXPECT_EQ(id, f.dispid) << f.name;
    // Calling with the wrong number of arguments never reaches the member.
    std::vector<comlite::Variant> tooMany(f.params.size() + 1, comlite::Variant(std::int32_t(0)));
    EXPECT_EQ(s->Invoke(id, f.kind, tooMany, nullptr, nullptr, nullptr), comlite::kBadParamCount) << f.name;
  }
  const std::u16string lower[] = {u"getdbname"};
  comlite::DispId id = 0;
  ASSERT_EQ(s->GetIDsOfNames(lower, std::span<comlite::DispId>(&id, 1)), comlite::kOk);
  EXPECT_EQ(id, 201);
  // The workbench's one call by name.
  const std::u16string path[] = {u"StopListPath"};
  ASSERT_EQ(s->GetIDsOfNames(path, std::span<comlite::DispId>(&id, 1)), comlite::kOk);
  EXPECT_EQ(id, 21);
  const comlite::Variant arg[] = {std::u16string(u"/x/StopList.txt")};
  EXPECT_EQ(s->Invoke(21, InvokeKind::PropertyPut, arg, nullptr, nullptr, nullptr), comlite::kOk);
  std::u16string value;
  comlite::Check(s->get_StopListPath(&value));
  EXPECT_EQ(value, u"/x/StopList.txt");
}

TEST_F(ServerTest, RegistrationWritesAndRemovesItsEntries) {
  comlite::IniFile ini = comlite::ReadRegistry(root_ / "classes.ini");
  const std::string cls = "CLSID {988E1A66-1D4B-11D5-B5E0-00902710D457}";
  const std::string lib = fs::canonical(CULLARO_LIBRARY).string();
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
  EXPECT_EQ(ini.SectionNames().size(), 5u);

  // Creation by programmatic identifier.
  comlite::Guid clsid;
  ASSERT_EQ(comlite::ClsidFromProgId(u"Cullaro.Scanner", &clsid), comlite::kOk);
  EXPECT_EQ(clsid, cullaro::CLSID_Scanner);

  ASSERT_EQ(RunCommand(std::string("\"") + COMLITE_REGSVR + "\" -u \"" + CULLARO_LIBRARY + "\" >/dev/null"), 0);
  EXPECT_TRUE(comlite::ReadRegistry(root_ / "classes.ini").SectionNames().empty());
  try {
    cullaro::CreateScanner();
    FAIL() << "created without registration";
  } catch (const comlite::ComError& e) {
    EXPECT_EQ(e.Code(), comlite::kClassNotRegistered);
  }
}
