#pragma once

#include "platform/ScriptRunner.h"

namespace platform::x11 {

// Linux has no AppleScript host: every script fails to start.
class X11ScriptRunner : public ScriptRunner {
public:
    X11ScriptRunner() = default;

    std::shared_ptr<ScriptProcess> start(const QString&, QString* error) override {
        if (error) *error = QStringLiteral("AppleScript is not available on this desktop");
        return nullptr;
    }
};

} // namespace platform::x11
