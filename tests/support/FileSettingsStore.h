#pragma once

#include "platform/PropertyListPreferencesDomain.h"
#include "settings/store/SettingsStore.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quayline::test {

// Installs the settings store on a preferences domain kept in a file of its own for its lifetime, so a test can
// see whether anything writes the preferences. Links quayline_settings_store.
class FileSettingsStore {
public:
    explicit FileSettingsStore(platform::Scheduler& scheduler)
        : m_domain(std::make_unique<platform::PropertyListPreferencesDomain>(
              QStringLiteral("com.vovudidazov.quayline.test"), m_folder.filePath(QStringLiteral("prefs.plist")),
              scheduler)) {
        SettingsStore::install(m_domain.get());
    }
    ~FileSettingsStore() {
        SettingsStore::install(nullptr);
        m_domain.reset();
    }
    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    bool isValid() const { return m_folder.isValid(); }
    platform::PropertyListPreferencesDomain& domain() { return *m_domain; }
    QString filePath() const { return m_domain->filePath(); }
    // The file's bytes as they stand; empty while nothing has been written.
    QByteArray bytes() const {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder; // before the domain, which writes into it until it goes
    std::unique_ptr<platform::PropertyListPreferencesDomain> m_domain;
};

} // namespace quayline::test
