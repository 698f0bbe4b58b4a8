/*
 * Declares the grouped form of a menu and the static functions that produce and query it. build
 * makes a layout from the items, the window titles and the localized strings; visibleSections and
 * actionTitles then work on the finished groups. The functions return new values and leave their
 * arguments unchanged, except empty, which hands out a shared constant.
 */
#pragma once

#include "services/window/NativeDockMenuItem.h"
#include "services/window/NativeDockMenuStrings.h"

#include <QSet>

#include <optional>

namespace quayline {

// A read Dock menu as an item action panel shows it: its groups without the window list and the
// items the panel offers itself, and three items pulled out for places of their own. Pure values.
struct NativeDockMenuLayout {
    struct Section {
        std::optional<QString> header;
        QList<NativeDockMenuItem> items;

        // Built from the first item's path, such as "0:New Window", so groups with equal headers
        // stay distinct; the header serves only when there are no items.
        QString id() const {
            if (!items.isEmpty()) return items.first().pathSegments().join(QLatin1Char('/'));
            return header.value_or(QString());
        }
        bool operator==(const Section& other) const {
            return header == other.header && NativeDockMenuItem::itemsEqual(items, other.items);
        }
    };

    QList<Section> sections;
    std::optional<NativeDockMenuItem> openAtLogin;
    // The first group with a header inside the Options submenu.
    std::optional<Section> assignTo;
    // The first Option-key alternate of the Hide item that follows Options; empty when that item
    // has none.
    std::optional<NativeDockMenuItem> hideOthers;

    bool operator==(const NativeDockMenuLayout& other) const {
        return std::equal(sections.cbegin(), sections.cend(), other.sections.cbegin(), other.sections.cend()) &&
               optionalEqual(openAtLogin, other.openAtLogin) && optionalEqual(assignTo, other.assignTo) &&
               optionalEqual(hideOthers, other.hideOthers);
    }
    template <typename T> static bool optionalEqual(const std::optional<T>& a, const std::optional<T>& b) {
        // The values are compared only once both are known to be present or both absent.
        return a.has_value() == b.has_value() && (!a || *a == *b);
    }

    static const NativeDockMenuLayout& empty();
    static NativeDockMenuLayout build(const QList<NativeDockMenuItem>& items, const QSet<QString>& windowTitles,
                                      const NativeDockMenuStrings& strings);
    static QList<Section> makeSections(const QList<NativeDockMenuItem>& items);
    static QList<Section> visibleSections(const QList<Section>& sections, const QSet<QString>& hiddenTitles);
    static QSet<QString> actionTitles(const NativeDockMenuLayout& layout);
    static int windowTitleMatchCount(const QList<NativeDockMenuItem>& items, const QSet<QString>& windowTitles);

    static QString normalizedTitle(const QString& title);
    static QStringList normalizedWindowTitles(const QSet<QString>& titles);
    static bool ellipsisMatches(const QString& pattern, const QString& text);
    // Returns indexes into the given sections, so they hold only for that same list.
    static QSet<int> windowListSections(const QList<Section>& sections, const QStringList& normalizedWindowTitles);
};

} // namespace quayline
