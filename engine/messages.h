#pragma once
// The engine's message boxes. Every message the engine shows to the user goes through one process-wide handler
// that the host program installs; the call is synchronous (the engine waits until the handler returns).
#include <string>

namespace cullaro {

using MessageHandler = void (*)(const char16_t* text, void* ctx);

// Installs the handler and its context; a null handler restores the default, which writes "Cullaro: <text>\n"
// (UTF-8) to standard error.
void SetMessageHandler(MessageHandler handler, void* ctx);

// Shows a message through the installed handler.
void ShowMessage(const std::u16string& text);

}  // namespace cullaro
