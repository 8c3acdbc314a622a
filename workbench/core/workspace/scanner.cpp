// TScanner: connecting an engine object and its event sink, passing the progress events on, and the factory
// that makes engines through the class registry.
#include "workbench/core/workspace/scanner.h"

namespace twinlex {

class TScanner::Sink : public cullaro::ScannerEventsSink {
 public:
  explicit Sink(TScanner* owner) : owner_(owner) {}
  void Detach() { owner_ = nullptr; }

 protected:
  void OnProgress(std::int32_t meter, std::int32_t max) override {
    if (owner_ != nullptr && owner_->OnProgressEvent) owner_->OnProgressEvent(meter, max);
  }

 private:
  TScanner* owner_;
};

TScannerFactory RegistryScannerFactory() {
  return [] { return cullaro::CreateScanner(); };
}

TScanner::~TScanner() { Disconnect(); }

void TScanner::Connect(comlite::ComPtr<cullaro::IScanner> scanner) {
  Disconnect();
  if (!scanner) throw EOleException("No engine object to connect");
  auto* impl = new Sink(this);
  auto sink = comlite::ComPtr<cullaro::ScannerEventsSink>::Attach(impl);
  try {
    events_ = std::make_unique<comlite::EventConnection>(scanner.Get(), cullaro::DIID_IScannerEvents, sink.Get());
  } catch (const std::exception& e) {
    impl->Detach();
    throw EOleException(e.what());
  }
  scanner_ = std::move(scanner);
  sink_ = std::move(sink);
  sinkImpl_ = impl;
}

void TScanner::Disconnect() {
  if (events_) events_->Disconnect();  // before the release: the connection point holds the sink
  events_.reset();
  if (sinkImpl_ != nullptr) sinkImpl_->Detach();
  sinkImpl_ = nullptr;
  sink_.Reset();
  scanner_.Reset();
}

void TScanner::Check(comlite::HResult result) {
  try {
    comlite::Check(result);
  } catch (const comlite::ComError& e) {
    throw EOleException(e.what());
  }
}

}  // namespace twinlex
