/*
 * Indexes the .desktop files of an ordered list of folders and looks entries up by id, executable
 * or window class. Each indexed lookup takes the mutex, calls refreshLocked and only then reads
 * the index. A rescan rebuilds the entry list, both maps and the folder stamps together, because
 * the maps hold positions and ids that fit that one list. Reading by path goes past the index and
 * takes no lock, since the folders and locale names stay fixed after construction.
 */
#include "platform/DesktopEntries.h"

#include "platform/FileLocations.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

namespace platform {

namespace {

constexpr qint64 nsecsPerSecond = 1000000000;

// Gives -1 for whatever is not a reachable directory, so a folder created later gets a different
// stamp and sets off a rescan.
qint64 modifiedNsecs(const QString& path) {
    struct stat info;
    if (stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return -1;
    return qint64(info.st_mtim.tv_sec) * nsecsPerSecond + info.st_mtim.tv_nsec;
}

// The real-time clock, because the result is compared with file modification times.
qint64 wallNsecs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * nsecsPerSecond + now.tv_nsec;
}

// canonicalFilePath is empty for a path that does not exist, hence the fallback. Indexed programs
// and queried executables both pass through here, so a symbolic link and its target meet at one
// key.
QString canonicalOrClean(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// Programs that run other applications' code: the process of such a program says nothing about
// which application it is.
bool isLauncher(const QString& program) {
    static const QSet<QString> launchers = {
        QStringLiteral("env"),    QStringLiteral("sh"),      QStringLiteral("bash"), QStringLiteral("dash"),
        QStringLiteral("zsh"),    QStringLiteral("flatpak"), QStringLiteral("snap"), QStringLiteral("sudo"),
        QStringLiteral("pkexec"), QStringLiteral("perl"),    QStringLiteral("ruby"), QStringLiteral("java"),
        QStringLiteral("node"),   QStringLiteral("gjs"),     QStringLiteral("wine"), QStringLiteral("xdg-open"),
    };
    // Only the file name counts, so "/usr/bin/env" matches "env"; the prefix takes in versioned
    // names such as "python3".
    const QString name = QFileInfo(program).fileName();
    return launchers.contains(name) || name.startsWith(QLatin1String("python"));
}

// The key under which a program is indexed: a bare name is searched in PATH, an absolute path is
// taken as it is, and a relative path with a slash is dropped because no base folder is known for
// it.
std::optional<QString> resolvedProgram(const QString& program) {
    if (program.isEmpty()) return std::nullopt;
    QString path = program;
    if (!QDir::isAbsolutePath(path)) {
        if (program.contains(u'/')) return std::nullopt;
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) return std::nullopt;
    }
    path = canonicalOrClean(path);
    // Both names are tested: a link with an ordinary name may lead to a launcher, and a launcher's
    // name may be a link to a differently named file.
    if (isLauncher(program) || isLauncher(path)) return std::nullopt;
    return path;
}

} // namespace

DesktopEntries::DesktopEntries(QStringList applicationFolders, QStringList localeNames)
    : m_folders(std::move(applicationFolders))
    , m_localeNames(std::move(localeNames)) {
    // read() compares these as prefixes of cleaned paths, so they must be in the same form.
    for (QString& folder : m_folders)
        folder = QDir::cleanPath(folder);
}

DesktopEntries::~DesktopEntries() = default;

QStringList DesktopEntries::standardApplicationFolders(const FileLocations& locations) {
    QStringList folders{locations.roots().dataHome + QStringLiteral("/applications")};
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share/:/usr/share/");
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        const QString folder = QDir::cleanPath(dir + QStringLiteral("/applications"));
        // "/usr/share" and "/usr/share/" both clean to one folder; the earlier place is kept, as
        // the order is the precedence.
        if (!folders.contains(folder)) folders.append(folder);
    }
    return folders;
}

QStringList DesktopEntries::systemLocaleNames() {
    const QString name = QLocale::system().name(); // "de_DE"; "C" without a language
    if (name == QLatin1String("C") || name.isEmpty()) return {};
    QStringList names{name};
    const qsizetype underscore = name.indexOf(u'_');
    if (underscore > 0) names.append(name.left(underscore));
    return names;
}

// For the folder "/usr/share/applications", the file "kde/viewer.desktop" below it gets the id
// "kde-viewer".
QString DesktopEntries::idForFile(const QString& folder, const QString& path) {
    QString relative = QDir(folder).relativeFilePath(path);
    if (relative.endsWith(QLatin1String(".desktop"))) relative.chop(8);
    return relative.replace(u'/', u'-');
}

// Needs m_mutex held. The start time is taken before any folder is looked at, so a change made
// during the scan falls inside the racy window tested at the end.
void DesktopEntries::rescanLocked() const {
    const qint64 scanStart = wallNsecs();
    m_entries.clear();
    m_byId.clear();
    m_idsByProgram.clear();
    m_stamps.clear();
    QSet<QString> taken;
    for (const QString& folder : m_folders) {
        // Stamped before it is listed, so a file added during the listing shows later as a changed
        // stamp. Missing folders are stamped too, to notice when they appear.
        m_stamps.append({folder, modifiedNsecs(folder)});
        if (m_stamps.last().modifiedNsecs < 0) continue;
        QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileInfo().isDir()) {
                // Subfolders need their own stamps: adding a file in one does not alter the
                // modification time of its parent.
                m_stamps.append({path, modifiedNsecs(path)});
            } else if (path.endsWith(QLatin1String(".desktop"))) {
                files.append(path);
            }
        }
        files.sort(); // the same index whatever order the file system lists
        for (const QString& path : files) {
            const QString id = idForFile(folder, path);
            if (taken.contains(id)) continue;
            taken.insert(id); // a Hidden or broken entry still hides the id in later folders
            auto entry = DesktopEntry::read(path, id, m_localeNames);
            if (!entry) continue;
            // The size before the append below is the position this entry will take.
            m_byId.insert(id, m_entries.size());
            for (const QString& program : {entry->tryExec, entry->program()}) {
                const auto resolved = resolvedProgram(program);
                if (!resolved) continue;
                QStringList& ids = m_idsByProgram[*resolved];
                // TryExec and Exec often name the same program; a second copy of the id would make
                // entryForExecutable see two candidates.
                if (!ids.contains(id)) ids.append(id);
            }
            m_entries.append(std::move(*entry));
        }
    }
    // A folder changed within the clock's granularity of the scan may change again unseen: look
    // once more on the next question.
    m_racy = false;
    // With a scan started at 10.0 s, a folder stamped 9.4 s makes the index racy and one stamped
    // 8.5 s does not.
    for (const FolderStamp& stamp : std::as_const(m_stamps))
        if (stamp.modifiedNsecs >= scanStart - nsecsPerSecond) m_racy = true;
    m_scanned = true;
}

// Needs m_mutex held. Costs one stat per stamped folder and stops at the first difference; a racy
// index is rescanned without looking.
void DesktopEntries::refreshLocked() const {
    bool changed = !m_scanned || m_racy;
    for (qsizetype i = 0; !changed && i < m_stamps.size(); ++i)
        changed = modifiedNsecs(m_stamps[i].path) != m_stamps[i].modifiedNsecs;
    if (changed) rescanLocked();
}

std::optional<DesktopEntry> DesktopEntries::entry(const QString& id) const {
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    const auto found = m_byId.constFind(id);
    if (found == m_byId.constEnd()) return std::nullopt;
    return m_entries.at(*found);
}

QList<DesktopEntry> DesktopEntries::entries() const {
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_entries;
}

std::optional<DesktopEntry> DesktopEntries::read(const QString& path) const {
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    for (const QString& folder : m_folders) {
        // The added slash keeps "/usr/share/applications-old/a.desktop" from counting as inside
        // "/usr/share/applications".
        if (clean.startsWith(folder + u'/')) return DesktopEntry::read(clean, idForFile(folder, clean), m_localeNames);
    }
    QString id = QFileInfo(clean).fileName();
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    return DesktopEntry::read(clean, id, m_localeNames);
}

std::optional<DesktopEntry> DesktopEntries::entryForExecutable(const QString& executablePath) const {
    if (executablePath.isEmpty() || isLauncher(executablePath)) return std::nullopt;
    // Resolved before locking, so this file access does not hold up other threads.
    const QString wanted = canonicalOrClean(executablePath);
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    const QStringList ids = m_idsByProgram.value(wanted);
    // An unknown program gives an empty list, so this one test turns away both no match and an
    // ambiguous one.
    if (ids.size() != 1) return std::nullopt;
    return m_entries.at(m_byId.value(ids.first()));
}

// Two passes, so that an exact StartupWMClass on a late entry wins over an id match on an early
// one. Within a pass the first entry in folder precedence wins.
std::optional<DesktopEntry> DesktopEntries::entryForWindowClass(const QString& windowClass) const {
    if (windowClass.isEmpty()) return std::nullopt;
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    for (const DesktopEntry& entry : std::as_const(m_entries))
        if (entry.startupWMClass == windowClass) return entry;
    for (const DesktopEntry& entry : std::as_const(m_entries))
        if (entry.id.compare(windowClass, Qt::CaseInsensitive) == 0) return entry;
    return std::nullopt;
}

} // namespace platform
