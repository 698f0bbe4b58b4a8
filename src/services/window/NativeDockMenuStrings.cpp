#include "services/window/NativeDockMenuStrings.h"

#include "platform/SystemDock.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace quayline {

namespace {

constexpr const char* rawValues[] = {
    "OPTIONS",   "KEEP_IN_DOCK", "REMOVE_FROM_DOCK", "OPEN_AT_LOGIN", "SHOW_IN_FINDER", "SHOW_ALL_WINDOWS", "HIDE",
    "HIDE_NAME", "SHOW",         "SHOW_NAME",        "RELAUNCH",      "QUIT",           "FORCE_QUIT"};

qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

QString NativeDockMenuStrings::rawValue(Key key) {
    return QString::fromLatin1(rawValues[int(key)]);
}

std::optional<NativeDockMenuStrings::Key> NativeDockMenuStrings::key(const QString& rawValue) {
    for (int i = 0; i < int(std::size(rawValues)); ++i)
        if (rawValue == QLatin1String(rawValues[i])) return Key(i);
    return std::nullopt;
}

NativeDockMenuStrings NativeDockMenuStrings::load(const platform::SystemDock& dock) {
    if (!dock.isAvailable()) return {};
    return {dock.menuStrings()};
}

bool NativeDockMenuStrings::matches(const QString& rawTitle, const QList<Key>& keys) const {
    const QString title = rawTitle.normalized(QString::NormalizationForm_D);
    for (Key key : keys) {
        const auto found = table.constFind(rawValue(key));
        if (found == table.constEnd()) continue;
        const QString value = found->normalized(QString::NormalizationForm_D);
        const QStringList parts = value.split(QStringLiteral("%@"));
        if (parts.size() != 2) {
            if (value == title) return true;
            continue;
        }
        if (graphemeCount(title) > graphemeCount(value) - 2 && title.startsWith(parts[0]) && title.endsWith(parts[1]))
            return true;
    }
    return false;
}

} // namespace quayline
