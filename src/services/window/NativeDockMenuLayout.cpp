/*
 * Turns the flat item list of a read Dock menu into groups plus a few items pulled out by title.
 * The last Options submenu is the pivot: what precedes it is grouped and loses its window lists,
 * while its children and the items after it are routed by title to a field, dropped, or gathered
 * as extras. Window lists are recognised by comparing item titles with window titles, both
 * decomposed and stripped of leading symbols first. The functions keep no state between calls
 * apart from one shared empty layout.
 */
#include "services/window/NativeDockMenuLayout.h"

#include <QTextBoundaryFinder>

namespace quayline {

namespace {

using Key = NativeDockMenuStrings::Key;
using Kind = NativeDockMenuItem::Kind;
using Section = NativeDockMenuLayout::Section;

// Decomposed form makes an accented letter compare equal whether it arrived as one code point or
// as a letter plus a combining mark.
QString canonical(const QString& text) {
    return text.normalized(QString::NormalizationForm_D);
}

// Offset of the end of the first `count` user-perceived characters.
qsizetype graphemeOffset(const QString& text, qsizetype count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype offset = 0;
    for (qsizetype i = 0; i < count; ++i) {
        offset = finder.toNextBoundary();
        // The finder answers -1 past the end, so a count larger than the text yields its full
        // length.
        if (offset < 0) return text.size();
    }
    return offset;
}

qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Looser than the test for a full window list: a prefix in either direction counts. An empty title
// is a prefix of everything, so callers rule it out first.
bool scoreMatches(const QString& title, const QStringList& windowTitles) {
    for (const QString& window : windowTitles)
        if (title.startsWith(window) || window.startsWith(title) ||
            NativeDockMenuLayout::ellipsisMatches(title, window))
            return true;
    return false;
}

} // namespace

const NativeDockMenuLayout& NativeDockMenuLayout::empty() {
    static const NativeDockMenuLayout layout;
    return layout;
}

// Drops everything before the first letter or digit, so "• Notes" becomes "Notes" and a title made
// of symbols alone becomes empty.
QString NativeDockMenuLayout::normalizedTitle(const QString& title) {
    const QString text = canonical(title);
    qsizetype start = 0;
    while (start < text.size()) {
        const char32_t code = text.at(start).isHighSurrogate() && start + 1 < text.size()
                                  ? QChar::surrogateToUcs4(text.at(start), text.at(start + 1))
                                  : char32_t(text.at(start).unicode());
        if (QChar::isLetterOrNumber(code)) break;
        // A character outside the basic plane takes two UTF-16 units; stepping by one would stop
        // inside the pair.
        start += code > 0xffff ? 2 : 1;
    }
    return text.mid(start);
}

QStringList NativeDockMenuLayout::normalizedWindowTitles(const QSet<QString>& titles) {
    QStringList result;
    for (const QString& title : titles)
        if (QString normalized = normalizedTitle(title); !normalized.isEmpty()) result.append(normalized);
    return result;
}

// Tests whether a shortened title could stand for the text: "Quarterly…report" matches "Quarterly
// sales Report 2". The first part must begin the text with its case intact, later parts must
// follow in order in either case, and whatever trails the last part is ignored. A pattern that has
// no ellipsis, or starts with one, never matches.
bool NativeDockMenuLayout::ellipsisMatches(const QString& rawPattern, const QString& rawText) {
    QString pattern = canonical(rawPattern);
    pattern.replace(QStringLiteral("..."), QStringLiteral("…"));
    QStringList parts = pattern.split(QStringLiteral("…"));
    for (QString& part : parts)
        part = part.trimmed();
    if (parts.size() < 2 || parts.first().isEmpty()) return false;
    const QString text = canonical(rawText);
    if (!text.startsWith(parts.first())) return false;
    // Skips whole characters, not code units: with "Cafe…" against "Café", the decomposed accent
    // belongs to the fourth character and is skipped with it instead of being left in the
    // remainder.
    QString remainder = text.mid(graphemeOffset(text, graphemeCount(parts.first())));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty()) continue;
        const qsizetype found = remainder.indexOf(parts[i], 0, Qt::CaseInsensitive);
        if (found < 0) return false;
        remainder = remainder.mid(found + parts[i].size());
    }
    return true;
}

// A header names every item up to the next header or separator. Header A, a1, separator, b1 gives
// one group A with a1 and one group without a header holding b1.
QList<Section> NativeDockMenuLayout::makeSections(const QList<NativeDockMenuItem>& items) {
    QList<Section> sections;
    std::optional<QString> header;
    QList<NativeDockMenuItem> current;
    auto flush = [&] {
        // Doubled separators and headers with nothing beneath them leave no group, so every
        // section returned has at least one item.
        if (current.isEmpty()) return;
        sections.append({header, current});
        current.clear();
    };
    for (const NativeDockMenuItem& item : items) {
        switch (item.kind) {
        case Kind::header:
            flush();
            header = item.title();
            break;
        case Kind::separator:
            flush();
            header.reset();
            break;
        case Kind::submenu:
            if (!item.children.isEmpty()) current.append(item);
            break;
        case Kind::action:
            current.append(item);
            break;
        }
    }
    flush();
    return sections;
}

// Picks the groups that list windows, by two rules: any number of groups in which every item names
// a window, plus the single group with the best share of loose matches. Groups under a header are
// never picked. The titles passed in must already be normalized.
QSet<int> NativeDockMenuLayout::windowListSections(const QList<Section>& sections, const QStringList& windowTitles) {
    QSet<int> result;
    if (windowTitles.isEmpty()) return result;
    std::optional<int> best;
    double bestRatio = 0;
    bool bestChecked = false;
    for (int index = 0; index < sections.size(); ++index) {
        const Section& section = sections[index];
        if (section.header) continue;
        QList<NativeDockMenuItem> actions;
        for (const NativeDockMenuItem& item : section.items)
            if (item.kind == Kind::action) actions.append(item);
        if (actions.isEmpty()) continue;

        const bool full =
            std::all_of(section.items.cbegin(), section.items.cend(), [&](const NativeDockMenuItem& item) {
                if (item.kind != Kind::action) return false;
                const QString title = normalizedTitle(item.title());
                if (title.isEmpty()) return false;
                return std::any_of(windowTitles.cbegin(), windowTitles.cend(), [&](const QString& window) {
                    // The window's title must be longer than the shortened one, so a command
                    // "Report…" is not taken for a window called "Report".
                    return window == title ||
                           (graphemeCount(window) > graphemeCount(title) && ellipsisMatches(title, window));
                });
            });
        if (full) result.insert(index);

        int count = 0;
        bool checked = false;
        for (const NativeDockMenuItem& action : actions) {
            checked = checked || action.isChecked;
            const QString title = normalizedTitle(action.title());
            if (!title.isEmpty() && scoreMatches(title, windowTitles)) ++count;
        }
        const double ratio = double(count) / double(actions.size());
        // More than half must match: two of three actions qualify, one of two does not. Submenus
        // are left out of this share, though one is enough to fail the full test above.
        if (ratio <= 0.5) continue;
        // On equal shares a group with a checked item beats one without; otherwise the earlier
        // group stays.
        if (!best || ratio > bestRatio || (ratio == bestRatio && checked && !bestChecked)) {
            best = index;
            bestRatio = ratio;
            bestChecked = checked;
        }
    }
    if (best) result.insert(*best);
    return result;
}

NativeDockMenuLayout NativeDockMenuLayout::build(const QList<NativeDockMenuItem>& items,
                                                 const QSet<QString>& windowTitles,
                                                 const NativeDockMenuStrings& strings) {
    NativeDockMenuLayout layout;
    QList<NativeDockMenuItem> extras;
    qsizetype optionsIndex = -1;
    // Searching from the end leaves an earlier submenu of the same title among the application's
    // own items.
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (items[i].kind == Kind::submenu && strings.matches(items[i].title(), {Key::options})) {
            optionsIndex = i;
            break;
        }
    // Without an Options submenu the whole menu is grouped and the three pulled-out members stay
    // empty.
    const QList<NativeDockMenuItem> mainItems = optionsIndex < 0 ? items : items.mid(0, optionsIndex);
    const QList<Section> sections = makeSections(mainItems);
    const QSet<int> windowLists = windowListSections(sections, normalizedWindowTitles(windowTitles));
    for (int i = 0; i < sections.size(); ++i)
        if (!windowLists.contains(i)) layout.sections.append(sections[i]);

    if (optionsIndex >= 0) {
        for (const Section& section : makeSections(items[optionsIndex].children)) {
            // Only the first group with a header is taken whole; items of later ones go through
            // the title checks below and lose their header.
            if (section.header && !layout.assignTo) {
                layout.assignTo = section;
                continue;
            }
            for (const NativeDockMenuItem& item : section.items) {
                if (strings.matches(item.title(), {Key::openAtLogin}))
                    layout.openAtLogin = item;
                else if (!strings.matches(item.title(), {Key::keepInDock, Key::removeFromDock, Key::showInFinder}))
                    extras.append(item);
            }
        }
        for (qsizetype i = optionsIndex + 1; i < items.size(); ++i) {
            const NativeDockMenuItem& item = items[i];
            // With separators left out, extras from different places join into one group unless a
            // header item divides them.
            if (item.kind == Kind::separator) continue;
            if (strings.matches(item.title(), {Key::hide, Key::hideName})) {
                layout.hideOthers = item.alternates.isEmpty() ? std::nullopt : std::optional(item.alternates.first());
            } else if (!strings.matches(item.title(), {Key::show, Key::showName, Key::showAllWindows, Key::relaunch,
                                                       Key::quit, Key::forceQuit})) {
                extras.append(item);
            }
        }
    }
    // Extras come after the application's own groups and are not checked against window titles.
    layout.sections.append(makeSections(extras));
    return layout;
}

// Hides actions only; submenus stay whatever their title, and a group left empty disappears along
// with its header.
QList<Section> NativeDockMenuLayout::visibleSections(const QList<Section>& sections,
                                                     const QSet<QString>& hiddenTitles) {
    if (hiddenTitles.isEmpty()) return sections;
    QList<Section> result;
    for (const Section& section : sections) {
        Section kept{section.header, {}};
        for (const NativeDockMenuItem& item : section.items)
            if (item.kind != Kind::action || !hiddenTitles.contains(item.title())) kept.items.append(item);
        if (!kept.items.isEmpty()) result.append(kept);
    }
    return result;
}

// Uses the trimmed title, the same form visibleSections compares, and looks neither into submenus
// nor at the pulled-out items.
QSet<QString> NativeDockMenuLayout::actionTitles(const NativeDockMenuLayout& layout) {
    QSet<QString> titles;
    for (const Section& section : layout.sections)
        for (const NativeDockMenuItem& item : section.items)
            if (item.kind == Kind::action) titles.insert(item.title());
    return titles;
}

// Counts matching top-level actions across the whole list, regardless of groups, with the loose
// comparison.
int NativeDockMenuLayout::windowTitleMatchCount(const QList<NativeDockMenuItem>& items,
                                                const QSet<QString>& windowTitles) {
    const QStringList windows = normalizedWindowTitles(windowTitles);
    int count = 0;
    for (const NativeDockMenuItem& item : items) {
        if (item.kind != Kind::action) continue;
        const QString title = normalizedTitle(item.title());
        if (!title.isEmpty() && scoreMatches(title, windows)) ++count;
    }
    return count;
}

} // namespace quayline
