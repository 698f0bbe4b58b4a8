// Export and import of dock profiles, members of DockProfileManager.
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "model/DockProfileTransferError.h"
#include "model/ExportEnvelope.h"

#include "BuildInfo.h"
#include "core/DebugLogger.h"
#include "platform/Platform.h"
#include "settings/store/StoredJsonWriter.h"
#include "settings/store/TransferFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace quayline {

namespace {

using Case = DockProfileTransferError::Case;

// A file of our custom icons folder as the icon import names it ("<UUID>.<extension>"). A file
// from elsewhere may be anyone's, and icons of removed profiles and items get deleted.
bool liesInIconsFolder(const QString& path, const QString& iconsFolder) {
    // Static, so the pattern is compiled once. It accepts upper-case hex digits only: a name with
    // the same UUID in lower case does not match and counts as foreign.
    static const QRegularExpression importedName(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.[^/]*$"));
    const QFileInfo file(path);
    if (!file.isAbsolute() || !importedName.match(file.fileName()).hasMatch()) return false;
    // Canonical paths have symbolic links and ".." resolved, so two spellings of one folder
    // compare equal. Qt returns an empty string for a folder that does not exist; without the
    // isEmpty test below, two missing folders would compare equal and the path would pass. The
    // file must lie directly in the folder, not in a subfolder, but need not exist itself.
    const QString folder = QFileInfo(iconsFolder).canonicalFilePath();
    return !folder.isEmpty() && QFileInfo(file.absolutePath()).canonicalFilePath() == folder;
}

// Clears a path that fails the folder test and counts it. An item without a custom icon stays as
// it is and is not counted.
void dropForeignIcon(std::optional<QString>& path, const QString& iconsFolder, int& dropped) {
    if (!path || liesInIconsFolder(*path, iconsFolder)) return;
    path.reset();
    ++dropped;
}

// Recurses through `items`, so icons of apps nested in groups are checked as well as the item's
// own.
void dropForeignIcons(DockItem& item, const QString& iconsFolder, int& dropped) {
    dropForeignIcon(item.customIconPath, iconsFolder, dropped);
    for (DockItem& member : item.items)
        dropForeignIcons(member, iconsFolder, dropped);
}

} // namespace

QByteArray DockProfileManager::exportProfiles() const {
    ExportEnvelope envelope;
    envelope.appVersion = ExportEnvelope::appVersionOrUnknown(QString::fromUtf8(BuildInfo::version));
    // Profiles that could not be read from the settings are not in this list, so the export lacks
    // them.
    envelope.profiles = m_profiles;
    QString reason;
    const auto bytes = StoredJsonWriter::write(envelope.toJson(), StoredJsonWriter::Style::pretty, &reason);
    if (!bytes)
        //: Dock profile export error; %1 is the reason
        throw DockProfileTransferError{
            Case::encodingFailed,
            QCoreApplication::translate("Quayline", "The dock profiles cannot be written: %1.").arg(reason)};
    return *bytes;
}

DockProfileManager::ImportResult DockProfileManager::importProfiles(const QByteArray& data) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        //: Dock profile import error; %1 is the reader's reason, %2 the byte offset
        throw DockProfileTransferError{
            Case::malformedFile, QCoreApplication::translate("Quayline", "The file is not valid JSON: %1 at byte %2.")
                                     .arg(parseError.errorString())
                                     .arg(parseError.offset)};
    if (!document.isObject())
        //: Dock profile import error
        throw DockProfileTransferError{
            Case::foreignFile,
            QCoreApplication::translate("Quayline", "The file is not a dock profile export: it holds no object.")};
    // Everything up to the insertion below works on local values, which is why a throw on the way
    // leaves the manager unchanged.
    const ExportEnvelope envelope = ExportEnvelope::fromJson(document.object());

    QSet<QString> existingNames;
    // Collected once, before the loop: names are compared with the profiles held before the
    // import, not with others from the same file.
    for (const DockProfile& profile : m_profiles)
        existingNames.insert(profile.name);

    const QString iconsFolder = CustomIconManager::iconsFolder(m_platform.fileLocations());
    ImportResult result;
    int droppedIcons = 0;
    std::vector<DockProfile> taken;
    for (DockProfile profile : envelope.profiles) {
        // Left out without counting as skipped. With "Work" already here, a file holding
        // "default", "Work" and "Home" gives count 1 and skipped 1.
        if (profile.id == QLatin1String("default")) continue;
        if (!existingNames.isEmpty() && existingNames.contains(profile.name)) {
            ++result.skipped;
            continue;
        }
        // A new id keeps the import from clashing with a profile that already has the exported
        // one, as when a file returns to the installation it came from.
        profile.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        dropForeignIcon(profile.customIconPath, iconsFolder, droppedIcons);
        for (DockItem& item : profile.configuration.pinnedItems)
            dropForeignIcons(item, iconsFolder, droppedIcons);
        taken.push_back(std::move(profile));
    }

    // With nothing taken, there is neither a notice nor a write. Otherwise the new profiles follow
    // the existing ones in file order, and the active profile stays as it was.
    if (!taken.empty()) {
        m_profiles.insert(m_profiles.end(), taken.begin(), taken.end());
        Q_EMIT profilesChanged();
        storeProfiles();
    }
    result.count = int(taken.size());
    // A different format version is only reported here; the profiles have been added by now.
    result.versionMismatch = envelope.formatVersion != ExportEnvelope::currentFormatVersion;
    result.exportedAppVersion = envelope.appVersion;
    DebugLogger::log(QStringLiteral("[ProfileManager] importProfiles"),
                     QStringLiteral("added=%1 skipped=%2 formatVersion=%3 droppedForeignIcons=%4")
                         .arg(result.count)
                         .arg(result.skipped)
                         .arg(envelope.formatVersion)
                         .arg(droppedIcons));
    return result;
}

void DockProfileManager::exportProfilesToFile(const QString& path) const {
    // The export is built before the write starts, so an encoding error is thrown with `path`
    // still untouched.
    if (const std::optional<QString> failure = TransferFile::write(path, exportProfiles()))
        throw DockProfileTransferError{Case::fileNotWritten, *failure};
}

DockProfileManager::ImportResult DockProfileManager::importProfilesFromFile(const QString& path) {
    std::variant<QByteArray, QString> read = TransferFile::read(path);
    // The variant holds either the file's bytes or, as a string, the reason it could not be read.
    if (const QString* failure = std::get_if<QString>(&read)) throw DockProfileTransferError{Case::fileNotRead, *failure};
    return importProfiles(std::get<QByteArray>(read));
}

} // namespace quayline
