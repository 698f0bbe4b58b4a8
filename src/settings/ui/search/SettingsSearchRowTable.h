#pragma once

#include "settings/store/OptionEnumeration.h"
#include "tunewell/SettingsSearch.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace quayline {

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

} // namespace quayline
