#pragma once

#include "platform/PropertyListPreferencesDomain.h"
#include "settings/store/SettingsStore.h"

#include <QString>

#include <memory>

namespace quayline::test {

// Installs the settings store on a fresh in-memory preferences domain for its lifetime; nothing is
// registered in it until a key is used. Links quayline_settings_store.
class TemporarySettingsStore {
public:
    explicit TemporarySettingsStore(const QString& domainName = QStringLiteral("com.vovudidazov.quayline.test"))
        : m_domain(std::make_unique<platform::PropertyListPreferencesDomain>(domainName)) {
        SettingsStore::install(m_domain.get());
    }
    ~TemporarySettingsStore() { SettingsStore::install(nullptr); }
    TemporarySettingsStore(const TemporarySettingsStore&) = delete;
    TemporarySettingsStore& operator=(const TemporarySettingsStore&) = delete;

    platform::PropertyListPreferencesDomain& domain() { return *m_domain; }

private:
    std::unique_ptr<platform::PropertyListPreferencesDomain> m_domain;
};

} // namespace quayline::test
