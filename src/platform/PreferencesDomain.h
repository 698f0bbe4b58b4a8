#pragma once

#include "platform/PlistValue.h"

#include <QObject>

#include <functional>
#include <optional>

namespace platform {

// One named preferences domain: a volatile registration layer (defaults, never saved) under a
// persistent layer of property-list values. Safe to use from any thread; change notices are
// emitted on the thread that made the change (a re-read after another process's change is
// applied on the main thread).
class PreferencesDomain : public QObject {
    Q_OBJECT
public:
    ~PreferencesDomain() override = default;

    virtual QString name() const = 0;

    // The persistent value, else the registered default.
    virtual std::optional<PlistValue> value(const QString& key) const = 0;
    virtual std::optional<PlistValue> persistentValue(const QString& key) const = 0;
    virtual PlistValue::Dictionary persistentSnapshot() const = 0;

    virtual void setValue(const QString& key, const PlistValue& value) = 0;
    virtual void removeValue(const QString& key) = 0;

    virtual void registerDefaults(const PlistValue::Dictionary& defaults) = 0;
    // Registers a key's default the first time the key is used in this domain; later calls do
    // nothing. `storedDefault` may give nothing (an optional key without a default value).
    virtual void registerDefaultOnce(const QString& key,
                                     const std::function<std::optional<PlistValue>()>& storedDefault) = 0;

    // Writes pending changes now (at shutdown, before a backup). False, after a line on standard
    // error, when they could not be written.
    virtual bool flush() = 0;

    // Still deciding what its file holds (another program may be rewriting it); opened() follows once it knows.
    // Until then it holds no values and saves nothing.
    virtual bool isOpening() const { return false; }

Q_SIGNALS:
    void opened();
    // Before a key's effective value changes: the value it has now.
    void valueAboutToChange(const QString& key, const std::optional<platform::PlistValue>& oldValue);
    void valueChanged(const QString& key, const std::optional<platform::PlistValue>& newValue,
                      const std::optional<platform::PlistValue>& oldValue);
    // Changes could not be written (the disk is full, the folder cannot be written): once for each run of failed
    // saves, on the thread that saves, with the reason. The changes stay in memory and are written once it can.
    void saveFailed(const QString& reason);

protected:
    PreferencesDomain() = default;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::PlistValue)
Q_DECLARE_METATYPE(std::optional<platform::PlistValue>)
