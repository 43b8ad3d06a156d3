/*
 * Listens to the engine's log event while enabled and shows each message in a text element.
 */
#include "director/BuildConsole.h"

#include "engine/ui/Text.h"

void BuildConsole::Declare(Declarations<BuildConsole>&) {}

void BuildConsole::OnEnable() {
    // A non-zero token means subscribed, so enabling twice cannot add a second handler.
    if (listening_) return;
    const Ref<BuildConsole> self(this);
    listening_ = Debug::messageReceived().Add([self](const std::string& text, LogType type) {
        // A message arriving after the console is gone is ignored.
        if (BuildConsole* c = self.get()) c->HandleLog(text, {}, type);
    });
}

void BuildConsole::OnDisable() {
    if (!listening_) return;
    Debug::messageReceived().Remove(listening_);
    listening_ = 0;
}

void BuildConsole::HandleLog(const std::string& logString, const std::string& stackTrace, LogType) {
    output = logString;
    stack = stackTrace;
    if (Text* t = errotxt.get()) t->SetText(output + "\n" + stack);
}
