/*
 * Unpacks a compressed tar held in memory into a temporary folder, then renames the files into the
 * install folder. unpack must succeed before install: it fills m_staging and m_names, which
 * stagedPath and install read, and a failure empties both. Since the staging folder lies inside
 * the install folder, nothing in use is touched until install runs.
 */
#include "platform/x11/UpdateArchive.h"

#include "platform/ArchiveLibrary.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::x11 {
namespace {

// "./quayline" and "quayline" name the same file; the "./" folder entry itself is skipped.
QString plainName(const char* path, bool* isTopFolder) {
    QString name = QString::fromUtf8(path ? path : "");
    *isTopFolder = name == QLatin1String(".") || name == QLatin1String("./");
    if (name.startsWith(QLatin1String("./"))) name = name.mid(2);
    // An empty result means the name is refused: "./a.so" gives "a.so", but "lib/a.so", "././a.so"
    // and ".." give nothing. A name without a slash cannot lead out of the staging folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return {};
    return name;
}

bool syncFolder(const QString& path) {
    // A rename changes the folder, not the file, so the folder itself is synced to make it last
    // through a power loss.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

UpdateArchive::UpdateArchive(QString installDirectory, QString programName)
    : m_installDirectory(std::move(installDirectory))
    , m_programName(std::move(programName)) {}

UpdateArchive::~UpdateArchive() = default;

bool UpdateArchive::unpack(const QByteArray& archive, const std::function<void(double)>& progress,
                           QString* errorMessage) {
    // Every failure in unpack ends here: dropping the QTemporaryDir deletes what was written, and
    // the empty name list makes install refuse.
    auto fail = [this, errorMessage](const QString& reason) {
        if (errorMessage) *errorMessage = reason;
        m_staging.reset();
        m_names.clear();
        return false;
    };
    m_names.clear();
    m_staging = std::make_unique<QTemporaryDir>(m_installDirectory + QStringLiteral("/.quayline-update-XXXXXX"));
    if (!m_staging->isValid())
        return fail(QStringLiteral("Cannot write to the program's folder %1").arg(m_installDirectory));

    const ArchiveLibrary* const lib = ArchiveLibrary::loaded();
    if (!lib) return fail(QStringLiteral("Updates cannot be unpacked: libarchive is missing"));
    std::unique_ptr<struct archive, decltype(&archive_read_free)> reader(lib->read_new(), lib->read_free);
    lib->read_support_filter_gzip(reader.get());
    lib->read_support_format_tar(reader.get());
    if (lib->read_open_memory(reader.get(), archive.constData(), static_cast<size_t>(archive.size())) != ARCHIVE_OK)
        return fail(QStringLiteral("The update is not a gzip-compressed tar archive"));

    qint64 unpacked = 0;
    // Starting at -1 lets the first report, 0, through. After that small steps are dropped: 0.005
    // after 0 is skipped, 0.02 is passed on, and 1.0 is never held back.
    double reported = -1;
    auto report = [&](double share) {
        if (share - reported < 0.01 && share < 1.0) return;
        reported = share;
        if (progress) progress(share);
    };
    report(0);
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = lib->read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // libarchive's warnings count as damage too; only ARCHIVE_OK lets an entry through.
        if (status != ARCHIVE_OK)
            return fail(QStringLiteral("The update archive is damaged: %1")
                            .arg(QString::fromUtf8(lib->error_string(reader.get()))));
        bool isTopFolder = false;
        const QString name = plainName(lib->entry_pathname(entry), &isTopFolder);
        if (isTopFolder && lib->entry_filetype(entry) == AE_IFDIR) continue;
        if (name.isEmpty() || lib->entry_filetype(entry) != AE_IFREG || lib->entry_hardlink(entry) ||
            lib->entry_symlink(entry))
            return fail(QStringLiteral("The update archive holds an entry that is not a plain file: %1")
                            .arg(QString::fromUtf8(lib->entry_pathname(entry))));
        // The count is checked before the name is added, so 64 files pass and the 65th is refused.
        if (m_names.contains(name) || m_names.size() >= maxEntries)
            return fail(QStringLiteral("The update archive holds %1 twice or too many files").arg(name));

        QFile out(m_staging->filePath(name));
        const bool executable = lib->entry_perm(entry) & 0111;
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QStringLiteral("Cannot unpack %1: %2").arg(name, out.errorString()));
        m_names.append(name);
        char buffer[64 * 1024];
        for (;;) {
            const la_ssize_t read = lib->read_data(reader.get(), buffer, sizeof buffer);
            if (read == 0) break;
            if (read < 0)
                return fail(QStringLiteral("The update archive is damaged: %1")
                                .arg(QString::fromUtf8(lib->error_string(reader.get()))));
            unpacked += read;
            // Counts the bytes that really come out, over all files together and before they are
            // written, so a small archive that expands hugely stops at the limit whatever sizes
            // its headers give.
            if (unpacked > maxUnpackedSize) return fail(QStringLiteral("The update archive unpacks too large"));
            if (out.write(buffer, read) != read)
                return fail(QStringLiteral("Cannot unpack %1: %2").arg(name, out.errorString()));
            // Filter -1 counts the compressed bytes consumed, the same unit as archive.size(): 50
            // of 200 bytes gives 0.25. The unpacked count would run past 1.
            report(static_cast<double>(lib->filter_bytes(reader.get(), -1)) / std::max<qsizetype>(archive.size(), 1));
        }
        // flush hands Qt's buffer to the kernel and fsync puts it on disk. Without both, a crash
        // after the rename could leave a truncated file under the final name.
        if (!out.flush() || ::fsync(out.handle()) != 0)
            return fail(QStringLiteral("Cannot unpack %1: %2").arg(name, out.errorString()));
        out.close();
        // Only the execute permission is taken from the archive, and chmod sets the mode
        // regardless of the umask.
        if (::chmod(QFile::encodeName(out.fileName()).constData(), executable ? 0755 : 0644) != 0)
            return fail(QStringLiteral("Cannot unpack %1").arg(name));
    }
    if (!m_names.contains(m_programName))
        return fail(QStringLiteral("The update archive does not hold the program %1").arg(m_programName));
    report(1.0);
    return true;
}

QString UpdateArchive::stagedPath(const QString& name) const {
    return m_staging && m_names.contains(name) ? m_staging->filePath(name) : QString();
}

bool UpdateArchive::install(QString* errorMessage) {
    // Names remain only after an unpack that ran to its end, so a failed one cannot be installed.
    if (!m_staging || m_names.isEmpty()) {
        if (errorMessage) *errorMessage = QStringLiteral("Nothing is unpacked to install");
        return false;
    }
    // The program is replaced only after its companion files: quayline, a.so, b.so becomes a.so,
    // b.so, quayline.
    QStringList order = m_names;
    order.removeAll(m_programName);
    order.append(m_programName);
    for (const QString& name : order) {
        const QByteArray from = QFile::encodeName(m_staging->filePath(name));
        const QByteArray to = QFile::encodeName(QDir(m_installDirectory).filePath(name));
        // rename() replaces the target atomically; a running program keeps its old, unlinked file.
        if (::rename(from.constData(), to.constData()) != 0) {
            if (errorMessage)
                *errorMessage =
                    QStringLiteral("Cannot replace %1: %2").arg(name, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
    }
    syncFolder(m_installDirectory);
    m_names.clear();
    m_staging.reset();
    return true;
}

} // namespace platform::x11
