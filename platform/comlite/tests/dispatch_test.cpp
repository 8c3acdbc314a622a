/*
 * Exercises the automation layer: ChangeType coercion, name lookup and checked invocation against
 * a hand-written InterfaceDesc, and MemberTable, which derives the same descriptions from bound
 * member functions. The hand-written tests pass a MemberCall lambda that receives arguments
 * already coerced to declared types, while the MemberTable tests let the table call Shape's
 * methods. Iface and ShapeMembers are built once as function-local statics.
 */
#include <gtest/gtest.h>

#include "platform/comlite/dispatch.h"
#include "platform/comlite/members.h"

using namespace comlite;

// Rows cover trimmed and signed number text, fractions rounded half to even (2.5 to 2, 3.5 to 4),
// overflow from text and doubles, true as -1, case-insensitive "TRUE", an empty Variant as 0 or
// empty text, and Empty as a refused target.
TEST(ComliteChangeType, CoercesLikeAutomation) {
  struct Case {
    Variant in;
    VarType to;
    HResult hr;
    Variant out;
  } cases[] = {
      {std::int32_t(5), VarType::String, kOk, std::u16string(u"5")},
      {std::u16string(u" 42 "), VarType::Int32, kOk, std::int32_t(42)},
      {std::u16string(u"-7"), VarType::Int32, kOk, std::int32_t(-7)},
      {std::u16string(u"2.5"), VarType::Int32, kOk, std::int32_t(2)},  // half to even
      {std::u16string(u"3.5"), VarType::Int32, kOk, std::int32_t(4)},
      {std::u16string(u"abc"), VarType::Int32, kTypeMismatch, {}},
      {std::u16string(u""), VarType::Int32, kTypeMismatch, {}},
      {std::u16string(u"12x"), VarType::Int32, kTypeMismatch, {}},
      {std::u16string(u"99999999999"), VarType::Int32, kOverflow, {}},
      {double(1e10), VarType::Int32, kOverflow, {}},
      {true, VarType::Int32, kOk, std::int32_t(-1)},
      {std::int32_t(0), VarType::Bool, kOk, false},
      {std::int32_t(3), VarType::Bool, kOk, true},
      {std::u16string(u"TRUE"), VarType::Bool, kOk, true},
      {std::u16string(u"0"), VarType::Bool, kOk, false},
      {std::u16string(u"yes"), VarType::Bool, kTypeMismatch, {}},
      {false, VarType::String, kOk, std::u16string(u"False")},
      {double(0.25), VarType::String, kOk, std::u16string(u"0.25")},
      {Variant{}, VarType::Int32, kOk, std::int32_t(0)},
      {Variant{}, VarType::String, kOk, std::u16string()},
      {std::int32_t(1), VarType::Empty, kTypeMismatch, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    Variant out;
    // n names the failing row; out is compared only on success, since failing rows carry no
    // expected value.
    HResult hr = ChangeType(c.in, c.to, &out);
    EXPECT_EQ(hr, c.hr) << "case " << n;
    if (Succeeded(hr)) {
      EXPECT_EQ(out, c.out) << "case " << n;
    }
    ++n;
  }
}

namespace {

// Each entry gives slot then dispid: Size's get and put share dispid 10, and Join is a method at
// dispid 11 with parameters Left (0) and Count (1).
const InterfaceDesc& Iface() {
  static const InterfaceDesc d{
      "ITest",
      IID_IDispatch,
      InterfaceKind::Dual,
      "",
      {{1, 10, InvokeKind::PropertyGet, "Size", {}, VarType::Int32, ""},
       {2, 10, InvokeKind::PropertyPut, "Size", {{"Value", VarType::Int32}}, VarType::Empty, ""},
       {3,
        11,
        InvokeKind::Method,
        "Join",
        {{"Left", VarType::String}, {"Count", VarType::Int32}},
        VarType::String,
        ""}}};
  return d;
}

}  // namespace

TEST(ComliteDispatch, NamesIgnoreCaseAndResolveParameters) {
  std::u16string names[] = {u"jOIN", u"count", u"LEFT", u"nope"};
  DispId ids[4];
  // The first name picks the member and the rest resolve among its parameters, ignoring case; an
  // unknown name gets kDispIdUnknown without stopping the others.
  EXPECT_EQ(DispatchGetIDsOfNames(Iface(), names, ids), kUnknownName);  // "nope"
  EXPECT_EQ(ids[0], 11);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], 0);
  EXPECT_EQ(ids[3], kDispIdUnknown);
  std::u16string one[] = {u"missing"};
  DispId id = 0;
  EXPECT_EQ(DispatchGetIDsOfNames(Iface(), one, std::span<DispId>(&id, 1)), kUnknownName);
  EXPECT_EQ(id, kDispIdUnknown);
}

TEST(ComliteDispatch, InvokeChecksKindCountAndTypesThenCallsTheMember) {
  std::int32_t size = 3;
  // Branches on the member's kind and reads arguments with std::get, which holds because
  // DispatchInvoke coerces each argument to its declared type first.
  MemberCall call = [&](const FuncDesc& f, std::span<const Variant> a, Variant* r) -> HResult {
    if (f.kind == InvokeKind::PropertyGet)
      *r = size;
    else if (f.kind == InvokeKind::PropertyPut)
      size = std::get<std::int32_t>(a[0]);
    else {
      // The error record set here is what DispatchInvoke later copies into excep.
      if (std::get<std::int32_t>(a[1]) < 0) {
        SetErrorInfo(ErrorInfo{IID_IDispatch, u"Test.Object", u"negative count", {}, 0});
        return kUnexpected;
      }
      *r = std::get<std::u16string>(a[0]) + u"*" + std::u16string(std::size_t(std::get<std::int32_t>(a[1])), u'x');
    }
    return kOk;
  };
  Variant result;
  std::uint32_t argErr = 99;
  ExcepInfo excep;
  const Variant put[] = {std::u16string(u"12")};
  // The text "12" is coerced to the Int32 parameter, so the put sets size to 12.
  EXPECT_EQ(DispatchInvoke(Iface(), 10, InvokeKind::PropertyPut, put, nullptr, nullptr, nullptr, call), kOk);
  EXPECT_EQ(size, 12);
  // Method|PropertyGet on dispid 10 is served by the property get, the only readable member there.
  EXPECT_EQ(
      DispatchInvoke(Iface(), 10, InvokeKind::Method | InvokeKind::PropertyGet, {}, &result, nullptr, nullptr, call),
      kOk);
  EXPECT_EQ(result, Variant(std::int32_t(12)));
  // Dispid 11 exists only as a method, so a property get finds nothing, as an unknown dispid does.
  EXPECT_EQ(DispatchInvoke(Iface(), 11, InvokeKind::PropertyGet, {}, &result, nullptr, nullptr, call), kMemberNotFound);
  EXPECT_EQ(DispatchInvoke(Iface(), 99, InvokeKind::Method, {}, &result, nullptr, nullptr, call), kMemberNotFound);
  const Variant tooFew[] = {std::u16string(u"a")};
  // Join needs two arguments, so one argument is refused before any coercion.
  EXPECT_EQ(DispatchInvoke(Iface(), 11, InvokeKind::Method, tooFew, &result, nullptr, nullptr, call), kBadParamCount);
  const Variant bad[] = {std::u16string(u"a"), std::u16string(u"two")};
  EXPECT_EQ(DispatchInvoke(Iface(), 11, InvokeKind::Method, bad, &result, &excep, &argErr, call), kTypeMismatch);
  // argErr is the index, in passing order, of the argument that failed coercion.
  EXPECT_EQ(argErr, 1u);
  const Variant good[] = {std::int32_t(7), true};  // 7 -> "7", true -> -1 ... fails in the member
  // 7 becomes "7" and true becomes -1, so the member runs and fails; its kUnexpected and error
  // record come back as kException with scode, source and description in excep.
  EXPECT_EQ(DispatchInvoke(Iface(), 11, InvokeKind::Method, good, &result, &excep, &argErr, call), kException);
  EXPECT_EQ(excep.scode, kUnexpected);
  EXPECT_EQ(excep.source, u"Test.Object");
  EXPECT_EQ(excep.description, u"negative count");
  EXPECT_FALSE(GetErrorInfo().has_value());  // taken into the record
  const Variant ok[] = {std::int32_t(7), double(2.0)};
  EXPECT_EQ(DispatchInvoke(Iface(), 11, InvokeKind::Method, ok, &result, &excep, &argErr, call), kOk);
  // 2.0 coerces to 2, giving "7" plus "*" and two x characters.
  EXPECT_EQ(result, Variant(std::u16string(u"7*xx")));
}

namespace {

// A small object served through a member table.
struct Shape {
  std::int32_t size = 3;
  std::u16string last;
  HResult get_Size(std::int32_t* v) noexcept {
    *v = size;
    return kOk;
  }
  HResult put_Size(std::int32_t v) noexcept {
    size = v;
    return kOk;
  }
  HResult Describe(const std::u16string& label, bool loud, double scale, std::u16string* out) noexcept {
    *out = label + (loud ? u"!" : u".") + FromUtf8(std::to_string(std::int32_t(scale * size)));
    return kOk;
  }
  HResult Reset() noexcept {
    size = 0;
    return kOk;
  }
};

const MemberTable<Shape>& ShapeMembers() {
  // Types are not written here: each comes from the bound function's signature, with a trailing
  // pointer parameter taken as the result, as the tests below check for Describe.
  static const MemberTable<Shape> table({
      Member<&Shape::get_Size>(10, InvokeKind::PropertyGet, "Size", {}, "the size"),
      Member<&Shape::put_Size>(10, InvokeKind::PropertyPut, "Size", {"Value"}, "the size"),
      Member<&Shape::Describe>(11, InvokeKind::Method, "Describe", {"Label", "Loud", "Scale"}, "", "Text"),
      Member<&Shape::Reset>(12, InvokeKind::Method, "Reset", {}),
  });
  return table;
}

}  // namespace

TEST(ComliteMemberTable, TypeInformationComesFromTheBoundFunctions) {
  const std::vector<FuncDesc> funcs = ShapeMembers().Funcs();
  ASSERT_EQ(funcs.size(), 4u);
  // Slots count from 1 in listing order, not by dispid.
  for (std::size_t i = 0; i < funcs.size(); ++i) EXPECT_EQ(funcs[i].slot, int(i + 1));
  EXPECT_EQ(funcs[0].result, VarType::Int32);
  EXPECT_TRUE(funcs[0].params.empty());
  EXPECT_EQ(funcs[1].result, VarType::Empty);
  ASSERT_EQ(funcs[1].params.size(), 1u);
  EXPECT_EQ(funcs[1].params[0].type, VarType::Int32);
  const FuncDesc& describe = funcs[2];
  EXPECT_EQ(describe.dispid, 11);
  EXPECT_EQ(describe.result, VarType::String);
  EXPECT_EQ(describe.resultName, "Text");
  ASSERT_EQ(describe.params.size(), 3u);
  const std::pair<std::string_view, VarType> params[] = {
      {"Label", VarType::String}, {"Loud", VarType::Bool}, {"Scale", VarType::Double}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(describe.params[i].name, params[i].first);
    EXPECT_EQ(describe.params[i].type, params[i].second);
  }
  EXPECT_EQ(funcs[3].result, VarType::Empty);
  // A parameter left without a name is refused when the table is made.
  EXPECT_THROW(MemberTable<Shape>({Member<&Shape::put_Size>(1, InvokeKind::PropertyPut, "Size", {})}),
               std::logic_error);
}

TEST(ComliteMemberTable, InvokeReachesTheBoundFunctionWithCoercedArguments) {
  // The interface is built from the table's own Funcs, so dispatch checks and bound calls agree.
  const InterfaceDesc iface{"IShape", IID_IDispatch, InterfaceKind::Dual, "", ShapeMembers().Funcs()};
  Shape shape;
  Variant result;
  const Variant put[] = {std::u16string(u"4")};
  EXPECT_EQ(ShapeMembers().Invoke(shape, iface, 10, InvokeKind::PropertyPut, put, &result, nullptr, nullptr), kOk);
  EXPECT_EQ(shape.size, 4);
  EXPECT_EQ(result, Variant{});
  EXPECT_EQ(ShapeMembers().Invoke(shape, iface, 10, InvokeKind::PropertyGet, {}, &result, nullptr, nullptr), kOk);
  EXPECT_EQ(result, Variant(std::int32_t(4)));
  // "box" stays text, 1 becomes true and "2.5" becomes 2.5, so with size 4 Describe returns
  // "box!10".
  const Variant args[] = {std::u16string(u"box"), std::int32_t(1), std::u16string(u"2.5")};
  EXPECT_EQ(ShapeMembers().Invoke(shape, iface, 11, InvokeKind::Method, args, &result, nullptr, nullptr), kOk);
  EXPECT_EQ(result, Variant(std::u16string(u"box!10")));
  EXPECT_EQ(ShapeMembers().Invoke(shape, iface, 12, InvokeKind::Method, {}, &result, nullptr, nullptr), kOk);
  EXPECT_EQ(shape.size, 0);
  // Reset exists only as a method at dispid 12, so a property get finds no member.
  EXPECT_EQ(ShapeMembers().Invoke(shape, iface, 12, InvokeKind::PropertyGet, {}, &result, nullptr, nullptr),
            kMemberNotFound);
}
