#include "platform/x11/X11LoginItems.h"

#include "platform/DesktopEntry.h"
#include "platform/FileIO.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::x11 {

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// Exec's quoting: the program in double quotes, where a quote, backquote, dollar or backslash takes a backslash and a
// percent sign is doubled (a single one would start a field code); then the escapes of every string value, so that
// those backslashes and any line break survive the reading of the file.
QString execValue(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    QString value;
    value.reserve(quoted.size());
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}

// Creates the missing folders of `path`.
bool makeFolders(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) return false;
        if (slash < 0) return true;
    }
}

void flushFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

X11LoginItems::X11LoginItems(QString entryFile, QString executable)
    : m_entryFile(std::move(entryFile))
    , m_executable(std::move(executable)) {}

QByteArray X11LoginItems::entryText(const QString& executable) {
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Quayline Pro\n"
                                        "Comment=A dock for the desktop\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "StartupNotify=false\n")
                             .arg(execValue(executable));
    return text.toUtf8();
}

LoginItemStatus X11LoginItems::status() const {
    struct stat info {};
    if (::lstat(QFile::encodeName(m_entryFile).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return LoginItemStatus::notRegistered;
    // An entry the desktop cannot read, or one marked Hidden, starts nothing.
    const QString id = QFileInfo(m_entryFile).completeBaseName();
    return DesktopEntry::read(m_entryFile, id, {}) ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
}

bool X11LoginItems::registerMainApplication(QString* error) {
    const QFileInfo entry(m_entryFile);
    const QByteArray folder = QFile::encodeName(entry.absolutePath());
    if (!makeFolders(folder)) {
        setError(error, systemError(errno));
        return false;
    }
    // A hidden name without the entry suffix, so the desktop never takes a half-written file for an entry.
    QByteArray temporary = folder + "/." + QFile::encodeName(entry.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemError(errno));
        return false;
    }
    bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, entryText(m_executable)) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    // The rename replaces a link that stands there, never the file it points to.
    if (written && ::rename(temporary.constData(), QFile::encodeName(m_entryFile).constData()) != 0) {
        written = false;
        code = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        setError(error, systemError(code));
        return false;
    }
    flushFolder(folder);
    return true;
}

bool X11LoginItems::unregisterMainApplication(QString* error) {
    const QByteArray path = QFile::encodeName(m_entryFile);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        setError(error, systemError(errno));
        return false;
    }
    // A folder of that name is none of ours and starts nothing.
    if (S_ISDIR(info.st_mode)) return true;
    // A link goes, not what it points to.
    if (::unlink(path.constData()) != 0) {
        setError(error, systemError(errno));
        return false;
    }
    flushFolder(QFile::encodeName(QFileInfo(m_entryFile).absolutePath()));
    return true;
}

} // namespace platform::x11
