/*
 * Keeps one process-wide message handler and its context under a mutex; ShowMessage copies the
 * pair under the lock, so a message always reaches a matching handler and context even while
 * another thread installs a new pair.
 */
#include "engine/messages.h"

#include <cstdio>
#include <mutex>

#include "common/text.h"

namespace cullaro {
namespace {

void DefaultHandler(const char16_t* text, void*) {
  std::string line = "Cullaro: " + common::Utf16ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::mutex gMutex;
MessageHandler gHandler = &DefaultHandler;
void* gContext = nullptr;

}  // namespace

void SetMessageHandler(MessageHandler handler, void* ctx) {
  std::lock_guard<std::mutex> lock(gMutex);
  gHandler = handler != nullptr ? handler : &DefaultHandler;
  // A null handler also drops the context, so the default handler always receives null.
  gContext = handler != nullptr ? ctx : nullptr;
}

void ShowMessage(const std::u16string& text) {
  MessageHandler handler;
  void* ctx;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    handler = gHandler;
    ctx = gContext;
  }
  handler(text.c_str(), ctx);  // outside the lock: a handler may install another handler
}

}  // namespace cullaro
