#pragma once
// The engine wrapper components scSrce and scTrgt: each holds one engine object (created by class identifier
// through the class registry), connects its event sink and hands the progress events to OnProgressEvent.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/server/iscanner.h"

namespace twinlex {

// A failure result of the engine, with the engine's message.
class EOleException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the workbench gets engine objects; throws with the platform's text (for example "Class not registered")
// when none can be made. The default creates them through the class registry.
using TScannerFactory = std::function<comlite::ComPtr<cullaro::IScanner>()>;
TScannerFactory RegistryScannerFactory();

class TScanner {
 public:
  TScanner() = default;
  ~TScanner();
  TScanner(const TScanner&) = delete;
  TScanner& operator=(const TScanner&) = delete;

  // Keeps the object and advises the event sink on its event connection point; throws EOleException.
  void Connect(comlite::ComPtr<cullaro::IScanner> scanner);
  // Unadvises and releases the object (also done by the destructor).
  void Disconnect();
  bool Connected() const { return static_cast<bool>(scanner_); }
  cullaro::IScanner* Get() const { return scanner_.Get(); }

  // Turns a failure result into EOleException with the engine's message.
  static void Check(comlite::HResult result);

  std::function<void(int meter, int max)> OnProgressEvent;

 private:
  class Sink;
  comlite::ComPtr<cullaro::IScanner> scanner_;
  comlite::ComPtr<cullaro::ScannerEventsSink> sink_;
  Sink* sinkImpl_ = nullptr;
  std::unique_ptr<comlite::EventConnection> events_;
};

}  // namespace twinlex
