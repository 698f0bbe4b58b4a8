/*
 * Builds one search row from plain C strings: title, description and section go through
 * translation with fixed translator comments, while the id and the ready-made keyword list pass
 * through untranslated.
 */
#include "settingswindow/search/SettingsSearchRow.h"

namespace quayline {

tunewell::SettingsSearchItem settingsSearchRow(const char* id, const char* title, const char* description,
                                               QStringList keywords, qint64 tab, const char* section) {
    return settingsSearchRow(QString::fromLatin1(id), settingsSearchText(title, "Settings search title"),
                             settingsSearchText(description, "Settings search description"), keywords, tab,
                             settingsSearchSection(section));
}

} // namespace quayline
