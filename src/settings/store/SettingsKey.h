#pragma once

#include "platform/PlistValue.h"
#include "settings/store/StoredForm.h"

#include <QString>

#include <optional>
#include <utility>

namespace platform {
class PreferencesDomain;
}

namespace quayline {

// What keys of different value types have in common, so that one operation can take several.
class AnySettingsKey {
public:
    virtual ~AnySettingsKey() = default;
    AnySettingsKey(const AnySettingsKey&) = delete;
    AnySettingsKey& operator=(const AnySettingsKey&) = delete;

    const QString& name() const { return m_name; }

    // Registers the stored form of the default in `domain` the first time the key is used there.
    void registerIn(platform::PreferencesDomain& domain) const;

protected:
    explicit AnySettingsKey(QString name)
        : m_name(std::move(name)) {}
    // Nothing for an optional key without a default value, or a default that cannot be encoded.
    virtual std::optional<platform::PlistValue> storedDefault() const = 0;

private:
    const QString m_name;
};

// One persisted setting: its name in the preferences domain and its default, built once. Declare
// keys with QUAYLINE_SETTINGS_KEY rather than constructing them.
template <Storable T> class SettingsKey final : public AnySettingsKey {
public:
    using Value = T;

    SettingsKey(QString name, T defaultValue)
        : AnySettingsKey(std::move(name))
        , m_default(std::move(defaultValue)) {}

    const T& defaultValue() const { return m_default; }

protected:
    std::optional<platform::PlistValue> storedDefault() const override { return StoredForm<T>::toStored(m_default); }

private:
    const T m_default;
};

} // namespace quayline

// Declares a key inside `namespace quayline::SettingsKeys { ... }` as `const SettingsKey<Type>& name()`,
// built on first use (thread-safe) and the same object for the whole process. The stored name is the
// identifier's text. The default is everything after the name, so it may contain commas
// (`{1, 2}`); a value type that contains a comma needs a `using` alias first:
//
//     using DisplayPositions = std::map<QString, DockPosition>;
//     QUAYLINE_SETTINGS_KEY(DisplayPositions, displayDockPositionMapping, {})
//     QUAYLINE_SETTINGS_KEY(std::vector<QString>, directProfileShortcutProfileIds, {})
#define QUAYLINE_SETTINGS_KEY(Type, keyName, ...)                                                                      \
    inline const ::quayline::SettingsKey<Type>& keyName() {                                                            \
        static const ::quayline::SettingsKey<Type> key(QStringLiteral(#keyName),                                       \
                                                       []() -> Type { return __VA_ARGS__; }());                        \
        return key;                                                                                                    \
    }
