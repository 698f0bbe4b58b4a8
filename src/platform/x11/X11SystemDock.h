#pragma once

#include "platform/SystemDock.h"

namespace platform::x11 {

// Linux desktops have no system Dock: nothing to read, every command fails.
class X11SystemDock : public SystemDock {
    Q_OBJECT
public:
    X11SystemDock() = default;

    bool isAvailable() const override { return false; }
    pid_t processIdentifier() const override { return 0; }
    std::optional<PlistValue> preference(const QString&) const override { return std::nullopt; }
    bool setPreference(const QString&, const PlistValue&) override { return false; }
    bool removePreference(const QString&) override { return false; }
    bool restart() override { return false; }
    QString userPreferencesFile() const override { return {}; }
    QString factoryLayoutFile() const override { return {}; }
    QHash<QString, QString> menuStrings() const override { return {}; }
};

} // namespace platform::x11
