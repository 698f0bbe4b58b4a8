#pragma once

#include "platform/PreferencesDomain.h"
#include "platform/PropertyListPreferencesDomain.h"

namespace platform::sim {

// A preferences domain in memory whose saves tests can make fail. Writes change memory at once, as the file
// domain's do; only flush() saves, copying memory to what stands for the file (savedSnapshot).
class SimPreferencesDomain final : public PreferencesDomain {
public:
    explicit SimPreferencesDomain(QString name);

    QString name() const override { return m_memory.name(); }
    std::optional<PlistValue> value(const QString& key) const override { return m_memory.value(key); }
    std::optional<PlistValue> persistentValue(const QString& key) const override {
        return m_memory.persistentValue(key);
    }
    PlistValue::Dictionary persistentSnapshot() const override { return m_memory.persistentSnapshot(); }
    void setValue(const QString& key, const PlistValue& value) override { m_memory.setValue(key, value); }
    void removeValue(const QString& key) override { m_memory.removeValue(key); }
    void registerDefaults(const PlistValue::Dictionary& defaults) override { m_memory.registerDefaults(defaults); }
    void registerDefaultOnce(const QString& key,
                             const std::function<std::optional<PlistValue>()>& storedDefault) override {
        m_memory.registerDefaultOnce(key, storedDefault);
    }
    // False, after a line on standard error, while saves fail; the saved content stays as it was.
    bool flush() override;

    // Scripting.
    void setSavesFail(bool fail) { m_savesFail = fail; }
    // What the last successful save wrote: empty before the first.
    const PlistValue::Dictionary& savedSnapshot() const { return m_saved; }
    int failedSaves() const { return m_failedSaves; }

private:
    PropertyListPreferencesDomain m_memory;
    PlistValue::Dictionary m_saved;
    bool m_savesFail = false;
    int m_failedSaves = 0;
};

} // namespace platform::sim
