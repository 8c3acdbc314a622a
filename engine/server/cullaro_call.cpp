// cullaro-call: drives an automation object from the command line, by name, through its dispatch interface.
//
//   cullaro-call [options] CALL...
//     CALL is   Name [ARG...]   a method or property get; as many ARGs follow as the member takes
//          or   Name=VALUE      a property put
//     An ARG or VALUE "@path" is the text of that file (UTF-8, or UTF-16/UTF-8 with a byte-order mark); "@@x" is
//     the literal "@x". Every call that gives a value prints it on a line of its own.
//   options:
//     --progid ID    the class to create (default Cullaro.Scanner)
//     --events       print the object's events to standard error ("PhaseEvent: ...", "ProgressEvent: 2 15")
//     --host DIR     the folder of the engine's data files (default: the folder of this program)
//     --typelib      print the object's type library as IDL-like text
//     -v             print "Name: value" instead of the value alone
//
// Example: cullaro-call LoadStopList 0 ScanText @doc.txt PNGCount GetDBName
// Exit code 0 when every call succeeded; 1 at the first failing call (its message on standard error); 2 for a
// usage error.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/text.h"
#include "common/textfile.h"
#include "engine/server/iscanner.h"
#include "platform/comlite/activation.h"
#include "platform/comlite/client.h"
#include "platform/comlite/typeinfo.h"

namespace {

using comlite::ComPtr;
using comlite::Variant;

int Usage(const char* message = nullptr) {
  if (message) std::fprintf(stderr, "cullaro-call: %s\n", message);
  std::fprintf(stderr,
               "usage: cullaro-call [--progid ID] [--events] [--host DIR] [--typelib] [-v] CALL...\n"
               "  CALL: Name [ARG...] (method or property get) | Name=VALUE (property put); @path reads a file\n");
  return 2;
}

struct EventPrinter : comlite::DispatchSink {
  EventPrinter(const comlite::Guid& iid, const comlite::InterfaceDesc* desc) : DispatchSink(iid), desc_(desc) {}
  comlite::HResult OnEvent(comlite::DispId dispid, std::span<const Variant> args) noexcept override {
    std::string name = "Event" + std::to_string(dispid);
    if (desc_)
      for (const comlite::FuncDesc& f : desc_->funcs)
        if (f.dispid == dispid) name = std::string(f.name);
    std::string line = name + ":";
    for (const Variant& v : args) line += " " + comlite::ToUtf8(comlite::VariantText(v));
    std::fprintf(stderr, "%s\n", line.c_str());
    return comlite::kOk;
  }
  const comlite::InterfaceDesc* desc_;
};

bool ArgumentText(const std::string& arg, std::u16string* out, std::string* error) {
  if (arg.rfind("@@", 0) == 0) {
    *out = common::Utf8ToUtf16(arg.substr(1));
    return true;
  }
  if (arg.rfind("@", 0) == 0) {
    std::string bytes;
    if (!common::ReadFileBytes(arg.substr(1), bytes)) {
      *error = "Cannot open file " + arg.substr(1);
      return false;
    }
    *out = common::DecodeTextBytes(bytes);
    return true;
  }
  *out = common::Utf8ToUtf16(arg);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string progId = "Cullaro.Scanner";
  bool events = false, typelib = false, verbose = false;
  std::string host;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--progid" && i + 1 < argc)
      progId = argv[++i];
    else if (a == "--host" && i + 1 < argc)
      host = argv[++i];
    else if (a == "--events")
      events = true;
    else if (a == "--typelib")
      typelib = true;
    else if (a == "-v")
      verbose = true;
    else if (a == "--help" || a == "-h")
      return Usage();
    else if (a == "--") {
      ++i;
      break;
    } else if (a.rfind("--", 0) == 0)
      return Usage(("unknown option " + a).c_str());
    else
      break;
  }
  if (i >= argc && !typelib) return Usage("no call given");

  try {
    comlite::Guid clsid;
    comlite::Check(comlite::ClsidFromProgId(common::Utf8ToUtf16(progId), &clsid));
    if (!host.empty() && clsid == cullaro::CLSID_Scanner && !cullaro::SetEngineHostFolder(host))
      std::fprintf(stderr, "cullaro-call: the engine library has no host folder setting\n");
    ComPtr<comlite::IDispatch> object;
    comlite::Check(comlite::CreateInstance(clsid, comlite::InprocServer | comlite::LocalServer, comlite::IID_IDispatch,
                                           object.PutVoid()));
    const comlite::TypeInfo* info = nullptr;
    if (comlite::Failed(object->GetTypeInfo(&info)) || !info || !info->iface)
      throw comlite::ComError(comlite::kUnknownInterface, "The object gives no type information");
    if (typelib) std::fputs(comlite::DumpTypeLibrary(*info->library).c_str(), stdout);

    ComPtr<EventPrinter> printer;
    comlite::EventConnection connection;
    if (events) {
      const comlite::InterfaceDesc* source = nullptr;
      for (const comlite::CoclassDesc& c : info->library->coclasses)
        if (c.clsid == clsid)
          for (const comlite::CoclassInterface& ci : c.interfaces)
            if (ci.isSource) source = info->library->FindInterface(ci.name);
      if (!source) throw comlite::ComError(comlite::kNoConnection, "The class has no event interface");
      printer = ComPtr<EventPrinter>::Attach(new EventPrinter(source->iid, source));
      connection = comlite::EventConnection(object.Get(), source->iid, printer.Get());
    }

    while (i < argc) {
      std::string call = argv[i++];
      std::string name = call;
      std::vector<std::string> rawArgs;
      comlite::InvokeKind kind;
      const std::size_t eq = call.find('=');
      const comlite::FuncDesc* func = nullptr;
      if (eq != std::string::npos) {
        name = call.substr(0, eq);
        rawArgs.push_back(call.substr(eq + 1));
        kind = comlite::InvokeKind::PropertyPut;
        for (const comlite::FuncDesc* f : info->iface->FindByName(common::Utf8ToUtf16(name)))
          if (f->kind == kind) func = f;
      } else {
        for (const comlite::FuncDesc* f : info->iface->FindByName(common::Utf8ToUtf16(name)))
          if (!func && f->kind != comlite::InvokeKind::PropertyPut) func = f;
        if (func) {
          kind = func->kind;
          for (std::size_t k = 0; k < func->params.size(); ++k) {
            if (i >= argc) {
              std::fprintf(stderr, "cullaro-call: %s takes %zu argument(s)\n", name.c_str(), func->params.size());
              return 2;
            }
            rawArgs.push_back(argv[i++]);
          }
        }
      }
      if (!func) {
        std::fprintf(stderr, "cullaro-call: %s: Unknown name.\n", name.c_str());
        return 1;
      }
      std::vector<Variant> args;
      for (const std::string& raw : rawArgs) {
        std::u16string text;
        std::string error;
        if (!ArgumentText(raw, &text, &error)) {
          std::fprintf(stderr, "cullaro-call: %s: %s\n", name.c_str(), error.c_str());
          return 1;
        }
        args.emplace_back(std::move(text));
      }
      try {
        Variant result = comlite::InvokeByName(object.Get(), common::Utf8ToUtf16(name), kind, std::move(args));
        if (func->result != comlite::VarType::Empty) {
          std::string value = comlite::ToUtf8(comlite::VariantText(result));
          if (verbose)
            std::printf("%s: %s\n", std::string(func->name).c_str(), value.c_str());
          else
            std::printf("%s\n", value.c_str());
          std::fflush(stdout);
        }
      } catch (const comlite::ComError& e) {
        std::fprintf(stderr, "cullaro-call: %s: %s (%s)\n", name.c_str(), e.what(), comlite::HexOf(e.Code()).c_str());
        return 1;
      }
    }
    connection.Disconnect();
  } catch (const comlite::ComError& e) {
    std::fprintf(stderr, "cullaro-call: %s (%s)\n", e.what(), comlite::HexOf(e.Code()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cullaro-call: %s\n", e.what());
    return 1;
  }
  return 0;
}
