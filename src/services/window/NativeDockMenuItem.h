#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <variant>

namespace quayline {

// One item of a menu read from the system Dock, with its submenu and its Option-key alternates.
struct NativeDockMenuItem {
    enum class Kind { action, submenu, header, separator };

    QList<int> indexPath;  // position among its menu's children, per level from the top
    QStringList titlePath; // titles along the same path, the last one the item's own as read
    Kind kind = Kind::separator;
    bool isEnabled = false;
    bool isChecked = false;
    QList<NativeDockMenuItem> children;
    QList<NativeDockMenuItem> alternates; // shown in this item's place while Option is held

    QString title() const { return titlePath.isEmpty() ? QString() : titlePath.last().trimmed(); }
    QStringList pathSegments() const {
        QStringList segments;
        const qsizetype levels = std::min(indexPath.size(), titlePath.size());
        for (qsizetype i = 0; i < levels; ++i)
            segments.append(QString::number(indexPath[i]) + QLatin1Char(':') + titlePath[i]);
        return segments;
    }
    QString id() const { return pathSegments().join(QLatin1Char('/')); }

    bool operator==(const NativeDockMenuItem& other) const {
        return indexPath == other.indexPath && titlePath == other.titlePath && kind == other.kind &&
               isEnabled == other.isEnabled && isChecked == other.isChecked && itemsEqual(children, other.children) &&
               itemsEqual(alternates, other.alternates);
    }
    // Item by item (QList's own comparison cannot see a recursive type's operator).
    static bool itemsEqual(const QList<NativeDockMenuItem>& a, const QList<NativeDockMenuItem>& b) {
        return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                          [](const NativeDockMenuItem& x, const NativeDockMenuItem& y) { return x == y; });
    }
};

// Whose menu to read: a running process or an application that is not running.
struct NativeDockMenuTarget {
    struct Owner {
        enum class Kind { process, application };
        Kind kind = Kind::application;
        std::int32_t pid = 0;
        QString bundleIdentifier; // payload of the application case only

        static Owner process(std::int32_t pid) { return {Kind::process, pid, {}}; }
        static Owner application(const QString& bundleIdentifier) { return {Kind::application, 0, bundleIdentifier}; }
        bool operator==(const Owner& other) const {
            if (kind != other.kind) return false;
            return kind == Kind::process ? pid == other.pid : bundleIdentifier == other.bundleIdentifier;
        }
    };

    Owner owner;
    QString bundleIdentifier;
    QSet<QString> windowTitles;
    QList<std::uint32_t> windowIDs;
};

inline size_t qHash(const NativeDockMenuTarget::Owner& owner, size_t seed = 0) noexcept {
    return owner.kind == NativeDockMenuTarget::Owner::Kind::process ? qHashMulti(seed, 0, owner.pid)
                                                                    : qHashMulti(seed, 1, owner.bundleIdentifier);
}

} // namespace quayline
