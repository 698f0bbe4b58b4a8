#pragma once

#include "platform/PlistValue.h"
#include "settings/store/StoredForm.h"

#include <QString>

#include <algorithm>
#include <concepts>
#include <map>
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

// The values a size, margin or gap may take: the range its control offers. A value stored beyond it (written
// by hand or by another program) is read as the nearest end.
struct SettingsRange {
    double minimum;
    double maximum;
};

// One persisted setting: its name in the preferences domain and its default, built once. Declare
// keys with QUAYLINE_SETTINGS_KEY rather than constructing them.
template <Storable T> class SettingsKey final : public AnySettingsKey {
public:
    using Value = T;

    SettingsKey(QString name, T defaultValue)
        : AnySettingsKey(std::move(name))
        , m_default(std::move(defaultValue)) {}
    SettingsKey(QString name, T defaultValue, SettingsRange range) requires std::floating_point<T> ||
        std::same_as<T, std::map<QString, double>>
        : AnySettingsKey(std::move(name))
        , m_default(std::move(defaultValue))
        , m_range(range) {}

    const T& defaultValue() const { return m_default; }
    const std::optional<SettingsRange>& range() const { return m_range; }
    // The value as the key reads it: inside its range, where it has one.
    T bounded(T value) const {
        if constexpr (std::floating_point<T>) {
            if (m_range) return std::clamp(value, T(m_range->minimum), T(m_range->maximum));
        } else if constexpr (std::same_as<T, std::map<QString, double>>) {
            if (m_range)
                for (auto& entry : value)
                    entry.second = std::clamp(entry.second, m_range->minimum, m_range->maximum);
        }
        return value;
    }

protected:
    std::optional<platform::PlistValue> storedDefault() const override { return StoredForm<T>::toStored(m_default); }

private:
    const T m_default;
    const std::optional<SettingsRange> m_range;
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

// The same for a real (or a dictionary of reals) that is read inside [minimum, maximum].
#define QUAYLINE_SETTINGS_RANGED_KEY(Type, keyName, defaultValue, minimum, maximum)                                   \
    inline const ::quayline::SettingsKey<Type>& keyName() {                                                            \
        static const ::quayline::SettingsKey<Type> key(QStringLiteral(#keyName), defaultValue,                         \
                                                       ::quayline::SettingsRange{minimum, maximum});                   \
        return key;                                                                                                    \
    }
