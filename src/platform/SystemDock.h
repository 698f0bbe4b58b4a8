#pragma once

#include "platform/PlistValue.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace platform {

// The system Dock of the desktop: a separate process with its own preferences domain, which it reads
// when it starts, and the property lists of its pinned items and factory layout. Its tiles, badges,
// minimized windows, Handoff items and Command-Tab switcher are read from its accessibility tree
// (the running application "com.apple.dock"). Linux has none: there the facility is unavailable,
// reads give nothing and every command fails; badges come from BadgeSource and minimized windows
// from the WindowServer instead.
class SystemDock : public QObject {
    Q_OBJECT
public:
    ~SystemDock() override = default;

    virtual bool isAvailable() const = 0;
    // The running Dock process; 0 when none runs.
    virtual pid_t processIdentifier() const = 0;

    // One value of the Dock's preferences domain; nothing when it is missing.
    virtual std::optional<PlistValue> preference(const QString& key) const = 0;
    // False, with the domain unchanged, when the value could not be written.
    virtual bool setPreference(const QString& key, const PlistValue& value) = 0;
    // False when there was nothing to remove or it could not be removed.
    virtual bool removePreference(const QString& key) = 0;
    // Restarts the Dock so that it re-reads its preferences; false when it could not.
    virtual bool restart() = 0;

    // The property list that holds the user's Dock preferences with the pinned items; empty when none.
    virtual QString userPreferencesFile() const = 0;
    // The property list of the Dock's factory layout; empty when none.
    virtual QString factoryLayoutFile() const = 0;
    // The Dock's own menu titles ("QUIT" → "Quit", "HIDE_NAME" → "Hide %@", ...) in the localization the
    // Dock shows the current user; empty when there is no Dock or no such table.
    virtual QHash<QString, QString> menuStrings() const = 0;

protected:
    SystemDock() = default;
};

} // namespace platform
