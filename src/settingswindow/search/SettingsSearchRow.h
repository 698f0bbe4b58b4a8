#pragma once

#include "settings/store/OptionEnumeration.h"
#include "tunewell/SettingsSearch.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace quayline {

// The sidebar's page ids that catalog rows lead to.
namespace SettingsSearchPage {
inline constexpr qint64 appsAndProfiles = 0;
inline constexpr qint64 stacks = 1;
inline constexpr qint64 controlCenter = 2;
inline constexpr qint64 fileTray = 3;
inline constexpr qint64 placementAndHiding = 4;
inline constexpr qint64 appearance = 5;
inline constexpr qint64 windowPreviews = 6;
inline constexpr qint64 interactions = 7;
inline constexpr qint64 shortcuts = 8;
inline constexpr qint64 about = 9;
inline constexpr qint64 windowSwitcher = 10;
inline constexpr qint64 sharedStyle = 11;
inline constexpr qint64 marketplace = 12;
inline constexpr qint64 installed = 13;
inline constexpr qint64 setup = 14;
inline constexpr qint64 reride = 15;
inline constexpr qint64 trash = 16;
} // namespace SettingsSearchPage

// The written-out texts of one catalog row, in English. Keywords are separated by '|' and never translated. A row
// whose translators need more than the usual role comments names itself in its own comments.
struct SettingsSearchRowText {
    const char* id;
    const char* title;
    const char* description;
    const char* keywords;
    const char* titleComment = "Settings search title";
    const char* descriptionComment = "Settings search description";
};

inline QString settingsSearchText(const char* english, const char* comment) {
    return QCoreApplication::translate(mainStringTableContext, english, comment);
}

inline QString settingsSearchSection(const char* english, const char* comment = "Settings search section") {
    return settingsSearchText(english, comment);
}

inline QStringList settingsSearchKeywords(const char* keywords) {
    return QString::fromUtf8(keywords).split(u'|');
}

inline tunewell::SettingsSearchItem settingsSearchRow(const QString& id, const QString& title,
                                                      const QString& description, const QStringList& keywords,
                                                      qint64 tab, const QString& section) {
    tunewell::SettingsSearchItem item;
    item.id = id;
    item.title = title;
    item.description = description;
    item.keywords = keywords;
    item.tab = tab;
    item.section = section;
    return item;
}

inline tunewell::SettingsSearchItem settingsSearchRow(const SettingsSearchRowText& text, qint64 tab,
                                                      const QString& section) {
    return settingsSearchRow(QString::fromLatin1(text.id), settingsSearchText(text.title, text.titleComment),
                             settingsSearchText(text.description, text.descriptionComment),
                             settingsSearchKeywords(text.keywords), tab, section);
}

// Appends a run of rows that share one page and one section, in the run's order.
inline void appendSettingsSearchRows(std::vector<tunewell::SettingsSearchItem>& rows, qint64 tab,
                                     const QString& section, std::span<const SettingsSearchRowText> run) {
    for (const SettingsSearchRowText& text : run)
        rows.push_back(settingsSearchRow(text, tab, section));
}

// One catalog row, its title, description and section in the current language; keywords stay as given.
tunewell::SettingsSearchItem settingsSearchRow(const char* id, const char* title, const char* description,
                                               QStringList keywords, qint64 tab, const char* section);
// That overload, for the blocks that give it a short name.
using SettingsSearchRowFunction = tunewell::SettingsSearchItem (*)(const char*, const char*, const char*, QStringList,
                                                                   qint64, const char*);

} // namespace quayline
