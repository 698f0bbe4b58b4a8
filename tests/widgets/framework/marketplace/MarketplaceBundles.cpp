/*
 * Copies built widget bundles into a test's folder, edits their information lists, and reads back
 * the generation and witness files a test checks. Failures come back as an empty path or false, so
 * callers have to check the result.
 */
#include "MarketplaceBundles.h"

#include "platform/PropertyListCoding.h"
#include "settings/store/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace quayline::test {
namespace {

// Clears the write bits of group and others and keeps the rest, so 0775 becomes 0755.
bool closeToOthers(const QString& path) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    return lstat(name.constData(), &info) == 0 &&
           chmod(name.constData(), info.st_mode & ~mode_t(S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

QString builtBundle(const QString& name) {
    return QStringLiteral(PLUGIN_BUNDLES "/") + name + QStringLiteral(".bundle");
}

QString copyBundle(const QString& bundle, const QString& folder, const QString& folderName) {
    const QString target =
        folder + QLatin1Char('/') + (folderName.isEmpty() ? QFileInfo(bundle).fileName() : folderName);
    if (!QDir().mkpath(target) || !closeToOthers(target)) return {};
    QDirIterator entries(bundle, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        // The rest of the path keeps its leading slash: for a bundle at /b/A.bundle, the entry
        // /b/A.bundle/Contents/x yields /Contents/x.
        const QString copy = target + source.mid(bundle.size());
        // QFile::copy does not overwrite, so copying onto an existing bundle fails; a second copy
        // needs another folderName.
        if (entries.fileInfo().isDir() ? !QDir().mkpath(copy) : !QFile::copy(source, copy)) return {};
        if (!closeToOthers(copy)) return {};
    }
    return target;
}

bool setInfoString(const QString& bundle, const QString& key, const QString& value) {
    QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::ReadOnly)) return false;
    std::optional<platform::PlistValue> info = platform::PropertyListCoding::decode(file.readAll());
    file.close();
    if (!info || !info->dictionary()) return false;
    platform::PlistValue::Dictionary entries = *info->dictionary();
    // Replaces the value or adds the key when it is absent.
    entries[key] = value;
    const std::optional<QByteArray> bytes = platform::PropertyListCoding::encodeXML(platform::PlistValue(entries));
    return bytes && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(*bytes) == bytes->size();
}

int MarketplaceFixture::generation() const {
    return SettingsStore::read(SettingsKeys::marketplaceWidgetGeneration());
}

QStringList MarketplaceFixture::witnesses() const {
    return QDir(witnessFolder.path()).entryList(QDir::Files, QDir::Name);
}

} // namespace quayline::test
