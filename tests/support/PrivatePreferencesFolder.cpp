/*
 * Builds a folder tree inside a temporary directory, then points the XDG variables at it and fills
 * the file locations from the same paths. Each failed step returns early and leaves the locations
 * unset, which is what isValid() reports, so check it before calling anything that goes through
 * fileLocations().
 */
#include "support/PrivatePreferencesFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace quayline::test {

PrivatePreferencesFolder::PrivatePreferencesFolder() {
    if (!m_root.isValid()) return;
    platform::FileLocations::Roots roots;
    roots.configHome = m_root.filePath(QStringLiteral("config"));
    roots.dataHome = m_root.filePath(QStringLiteral("data"));
    roots.runtimeDir = m_root.filePath(QStringLiteral("runtime"));
    roots.tmpRoot = m_root.filePath(QStringLiteral("tmp"));
    for (const QString* folder : {&roots.configHome, &roots.dataHome, &roots.runtimeDir, &roots.tmpRoot})
        if (!QDir().mkpath(*folder)) return;
    // The XDG base directory rules ask for a runtime directory that its owner alone can access.
    if (chmod(QFile::encodeName(roots.runtimeDir).constData(), 0700) != 0) return;
    m_variables.push_back(
        std::make_unique<ScopedEnvironmentVariable>("XDG_CONFIG_HOME", QFile::encodeName(roots.configHome)));
    m_variables.push_back(
        std::make_unique<ScopedEnvironmentVariable>("XDG_DATA_HOME", QFile::encodeName(roots.dataHome)));
    m_variables.push_back(
        std::make_unique<ScopedEnvironmentVariable>("XDG_RUNTIME_DIR", QFile::encodeName(roots.runtimeDir)));
    // Comes last: it marks the folder valid, and it moves away the paths the variables were made
    // from.
    m_locations.emplace(std::move(roots));
}

QString PrivatePreferencesFolder::debugLogPath() const {
    return fileLocations().temporaryDirectory().value_or(QString()) + QStringLiteral("/VovudidaZov-Debug.log");
}

QByteArray PrivatePreferencesFolder::debugLog() const {
    QFile file(debugLogPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace quayline::test
