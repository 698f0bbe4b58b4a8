/*
 * Looks for a name that nothing in the folder occupies, the plain one first and then numbered
 * ones, and returns it without creating or reserving anything.
 */
#include "core/UniqueDestinationURL.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace quayline {

namespace {

// lstat looks at the link itself; stat would fail on a dangling one and make its name look free.
bool existsWithoutFollowing(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QUrl uniqueDestinationURL(const QString& name, const QUrl& folder, int largestNumber) {
    const QString directory = QDir::cleanPath(folder.toLocalFile());
    const auto inFolder = [&](const QString& candidate) { return directory + QLatin1Char('/') + candidate; };
    if (!existsWithoutFollowing(inFolder(name))) return QUrl::fromLocalFile(inFolder(name));
    // The extension is what follows the last dot, unless the dot starts the name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" splits into "a.tar" and "gz" and becomes "a.tar 2.gz"; ".profile" and "name."
    // have no extension, so the number goes at their end.
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot + 1) : QString();
    for (int n = 2; n <= largestNumber; ++n) {
        QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (hasExtension) candidate += QLatin1Char('.') + extension;
        if (!existsWithoutFollowing(inFolder(candidate))) return QUrl::fromLocalFile(inFolder(candidate));
    }
    return {};
}

} // namespace quayline
