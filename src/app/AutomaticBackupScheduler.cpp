#include "app/AutomaticBackupScheduler.h"

#include "app/FileManager.h"
#include "app/SystemDockPreferences.h"
#include "core/DebugLogger.h"
#include "platform/Platform.h"
#include "platform/PropertyListCoding.h"
#include "platform/RegularFile.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/TransferFile.h"
#include "settingswindow/SettingsBackupManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

namespace quayline {

namespace {

// A newest backup larger than this is not read for the comparison; it counts as different.
constexpr qint64 comparedSizeLimit = TransferFile::sizeLimit;

// Backups of one second beyond the first, as from a reset and an automatic backup together.
constexpr int maximumSameSecondBackups = 1000;

// Oldest first: by the name without its extension and counter, then by the counter ("-2" after the
// bare name, which a plain sort puts first, and "-10" after "-9").
struct BackupOrder {
    QString stem;
    int counter = 1;
    QString name;
    bool operator<(const BackupOrder& other) const {
        return std::tie(stem, counter, name) < std::tie(other.stem, other.counter, other.name);
    }
};

BackupOrder orderOf(const QString& name) {
    static const QRegularExpression counted(QStringLiteral("^(.*-\\d{6})-(\\d{1,4})$"));
    const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
    const QRegularExpressionMatch match = counted.match(stem);
    if (match.hasMatch()) return {match.captured(1), match.captured(2).toInt(), name};
    return {stem, 1, name};
}

bool isBackupName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && QStringView(name).mid(dot + 1) == QLatin1String(AutomaticBackupScheduler::backupExtension);
}

std::optional<platform::PlistValue> settingsOf(const QByteArray& backup) {
    const std::optional<platform::PlistValue> root = platform::PropertyListCoding::decode(backup);
    const platform::PlistValue::Dictionary* entries = root ? root->dictionary() : nullptr;
    if (!entries) return std::nullopt;
    const auto defaults = entries->find(QStringLiteral("defaults"));
    if (defaults == entries->end() || !defaults->second.dictionary()) return std::nullopt;
    return defaults->second;
}

// Two backups hold the same settings when their "defaults" are equal; the version and the time of the
// export take no part. An unreadable file counts as different.
bool holdsSameSettings(const QString& path, const QByteArray& data) {
    // A regular file of a bounded size only: another program may have put anything in its place.
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, comparedSizeLimit);
    if (!bytes) return false;
    const std::optional<platform::PlistValue> stored = settingsOf(*bytes);
    const std::optional<platform::PlistValue> current = settingsOf(data);
    return stored && current && *stored == *current;
}

} // namespace

AutomaticBackupScheduler::AutomaticBackupScheduler(platform::Platform& platform)
    : m_platform(platform) {}

AutomaticBackupScheduler::~AutomaticBackupScheduler() {
    cancelTimer();
}

void AutomaticBackupScheduler::start() {
    if (m_observation) return;
    m_observation = SettingsStore::updates(SettingsKeys::automaticBackupsEnabled(), true);
    m_observation->onValue(this, [this](bool enabled) { onEnabled(enabled); });
}

void AutomaticBackupScheduler::onEnabled(bool enabled) {
    if (!enabled) {
        cancelTimer();
        return;
    }
    runIfDue();
    scheduleNext();
}

void AutomaticBackupScheduler::runIfDue() {
    const std::optional<QDateTime> last = SettingsStore::read(SettingsKeys::lastAutomaticBackupDate());
    // A stored date in the future is never due.
    if (!last || last->msecsTo(m_platform.clock().wallNow()) >= qint64(backupInterval.count()) * 1000) runBackup();
}

void AutomaticBackupScheduler::scheduleNext() {
    cancelTimer();
    const QDateTime now = m_platform.clock().wallNow();
    const QDateTime base = SettingsStore::read(SettingsKeys::lastAutomaticBackupDate()).value_or(now);
    const QDateTime fire = std::max(base.addSecs(backupInterval.count()), now.addSecs(shortestDelay.count()));
    m_nextCheck = fire;
    const QPointer<AutomaticBackupScheduler> self(this);
    m_timer = m_platform.scheduler().scheduleAfter(std::chrono::milliseconds(now.msecsTo(fire)), [self] {
        if (!self) return;
        self->m_timer.reset();
        if (!SettingsStore::read(SettingsKeys::automaticBackupsEnabled())) return;
        self->runIfDue();
        self->scheduleNext();
    });
}

void AutomaticBackupScheduler::cancelTimer() {
    if (m_timer) m_platform.scheduler().cancel(*m_timer);
    m_timer.reset();
}

void AutomaticBackupScheduler::runBackup() {
    QString failure;
    try {
        const QByteArray data = SettingsBackupManager::exportData(m_platform.clock().wallNow());
        const QStringList backups = listBackups(m_platform);
        if (!backups.isEmpty() && holdsSameSettings(backups.last(), data)) {
            SettingsStore::write(SettingsKeys::lastAutomaticBackupDate(), m_platform.clock().wallNow());
            return;
        }
        writeBackup(m_platform, data);
        SettingsStore::write(SettingsKeys::lastAutomaticBackupDate(), m_platform.clock().wallNow());
        // The new file is not in the list: 13 older ones stay beside it. A failed deletion is counted
        // again next time.
        for (qsizetype i = 0; i + keptBackupCount - 1 < backups.size(); ++i)
            QFile::remove(backups[i]);
        return;
    } catch (const SettingsBackupError& error) {
        failure = error.localizedDescription();
    } catch (const PropertyListWriteError& error) {
        failure = error.localizedDescription;
    } catch (const BackupFileError& error) {
        failure = error.localizedDescription;
    }
    DebugLogger::log(QStringLiteral("Automatic backup failed"), failure);
}

QString AutomaticBackupScheduler::backupsFolderURL(platform::Platform& platform) {
    return platform.fileLocations().backupsDirectory();
}

void AutomaticBackupScheduler::writeBackup(platform::Platform& platform, const QByteArray& data) {
    const QString folder = backupsFolderURL(platform);
    if (!QDir().mkpath(folder)) throw BackupFileError{QStringLiteral("Cannot create the folder %1").arg(folder)};
    const QString stem = QStringLiteral("VovudidaZov-") +
                         platform.clock().wallNow().toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // Written whole to a file of its own (readable by the user only: the settings may name the user's
    // folders and apps), then linked to its name, which fails rather than replace a backup of the same
    // second; the next free name with a counter is taken then.
    QTemporaryFile file(folder + QStringLiteral("/.VovudidaZov-XXXXXX"));
    if (!file.open()) throw BackupFileError{QStringLiteral("Cannot write in %1: %2").arg(folder, file.errorString())};
    if (file.write(data) != data.size() || !file.flush() || ::fsync(file.handle()) != 0)
        throw BackupFileError{QStringLiteral("Cannot write in %1: %2").arg(folder, file.errorString())};
    const QByteArray temporary = QFile::encodeName(file.fileName());
    for (int counter = 1; counter <= maximumSameSecondBackups; ++counter) {
        const QString path = folder + QLatin1Char('/') + stem +
                             (counter == 1 ? QString() : QStringLiteral("-%1").arg(counter)) + QLatin1Char('.') +
                             QLatin1String(backupExtension);
        if (::link(temporary.constData(), QFile::encodeName(path).constData()) == 0) return; // the temporary goes
        if (errno != EEXIST)
            throw BackupFileError{
                QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    }
    throw BackupFileError{QStringLiteral("Cannot write in %1: too many backups of this second").arg(folder)};
}

SettingsBackupHooks AutomaticBackupScheduler::settingsBackupHooks(platform::Platform& platform) {
    const auto writeSafetyBackup = [&platform](const QByteArray& data) {
        try {
            writeBackup(platform, data);
        } catch (const BackupFileError& error) {
            throw SettingsSaveError{SettingsSaveError::Case::safetyBackupNotWritten, error.localizedDescription};
        }
    };
    return {writeSafetyBackup, [&platform] { restoreNativeDock(platform); }};
}

QStringList AutomaticBackupScheduler::listBackups(platform::Platform& platform) {
    const QString folder = backupsFolderURL(platform);
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink()) return {};
    QDir directory(folder);
    if (!info.isDir() || !info.isReadable() || !directory.isReadable())
        throw BackupFileError{QStringLiteral("Cannot read the folder %1").arg(folder)};
    std::vector<std::pair<BackupOrder, QString>> names;
    // Regular files only: pruning never follows a link or deletes a folder.
    for (const QString& name : directory.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort))
        if (isBackupName(name)) names.emplace_back(orderOf(name), name);
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const auto& [order, name] : names)
        paths << directory.filePath(name);
    return paths;
}

void AutomaticBackupScheduler::revealBackupsFolder(platform::Platform& platform) {
    const QString folder = backupsFolderURL(platform);
    QDir().mkpath(folder);
    revealInFileManager(platform, QUrl::fromLocalFile(folder + QLatin1Char('/')));
}

} // namespace quayline
