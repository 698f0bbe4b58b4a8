#include "platform/DesktopEntry.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QHash>

namespace platform {

namespace {

// The escapes of string values: \s \n \t \r \\.
QString unescapeValue(QStringView value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            result.append(c);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            result.append(u' ');
            break;
        case 'n':
            result.append(u'\n');
            break;
        case 't':
            result.append(u'\t');
            break;
        case 'r':
            result.append(u'\r');
            break;
        case '\\':
            result.append(u'\\');
            break;
        default:
            result.append(c).append(next);
            break;
        }
    }
    return result;
}

// Key → value of the "[Desktop Entry]" group; localized keys keep their "[locale]" suffix.
std::optional<QHash<QString, QString>> readMainGroup(const QString& path) {
    // A FIFO or device in an applications folder would hold the read for good; an entry is a few kilobytes.
    constexpr qint64 largestEntry = 4 * 1024 * 1024;
    const std::unique_ptr<QFile> opened = openRegularFile(path);
    if (!opened || opened->size() > largestEntry) return std::nullopt;
    QFile& file = *opened;
    QHash<QString, QString> keys;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            if (sawMainGroup) break; // later groups are actions and the like
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            if (!inMainGroup) return std::nullopt; // the main group comes first
            sawMainGroup = true;
            continue;
        }
        if (!inMainGroup) continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key)) keys.insert(key, unescapeValue(QStringView(line).mid(equals + 1).trimmed()));
    }
    if (!sawMainGroup) return std::nullopt;
    return keys;
}

std::optional<QString> localized(const QHash<QString, QString>& keys, const QString& key, const QStringList& locales) {
    for (const QString& locale : locales) {
        const auto found = keys.constFind(key + u'[' + locale + u']');
        if (found != keys.constEnd()) return *found;
    }
    const auto found = keys.constFind(key);
    if (found != keys.constEnd()) return *found;
    return std::nullopt;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString& path, const QString& id, const QStringList& localeNames) {
    const auto keys = readMainGroup(path);
    if (!keys) return std::nullopt;
    if (keys->value(QStringLiteral("Type")) != QLatin1String("Application")) return std::nullopt;
    if (keys->value(QStringLiteral("Hidden")) == QLatin1String("true")) return std::nullopt;
    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    entry.name = localized(*keys, QStringLiteral("Name"), localeNames);
    entry.icon = localized(*keys, QStringLiteral("Icon"), localeNames).value_or(QString());
    entry.exec = keys->value(QStringLiteral("Exec"));
    entry.tryExec = keys->value(QStringLiteral("TryExec"));
    entry.startupWMClass = keys->value(QStringLiteral("StartupWMClass"));
    entry.noDisplay = keys->value(QStringLiteral("NoDisplay")) == QLatin1String("true");
    entry.categories = keys->value(QStringLiteral("Categories")).split(u';', Qt::SkipEmptyParts);
    entry.terminal = keys->value(QStringLiteral("Terminal")) == QLatin1String("true");
    return entry;
}

QString DesktopEntry::program() const {
    // Exec quoting: a word may be double-quoted, and inside quotes a backslash escapes the next
    // character. Field codes never stand in the first word, but a literal percent sign there is
    // written doubled.
    QString word;
    qsizetype i = 0;
    while (i < exec.size() && exec[i].isSpace())
        ++i;
    bool quoted = false;
    for (; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
            word.append(c);
            ++i;
        } else if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                word.append(exec[++i]);
            } else if (c == u'"') {
                quoted = false;
            } else {
                word.append(c);
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c.isSpace()) {
            break;
        } else {
            word.append(c);
        }
    }
    return word;
}

} // namespace platform
