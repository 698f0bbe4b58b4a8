/*
 * Builds one search catalog row from a Latin-1 id and English source texts.
 */
#include "settings/ui/search/SettingsSearchRow.h"

#include <QCoreApplication>

namespace quayline {

tunewell::SettingsSearchItem settingsSearchRow(const char* id, const char* title, const char* description,
                                               QStringList keywords, qint64 tab, const char* section) {
    tunewell::SettingsSearchItem item;
    item.id = QString::fromLatin1(id);
    // Qt looks a text up by context, source and role comment together, so changing one of them
    // loses the translation and shows the English.
    item.title = QCoreApplication::translate("Quayline", title, "Settings search title");
    item.description = QCoreApplication::translate("Quayline", description, "Settings search description");
    item.keywords = std::move(keywords);
    item.tab = tab;
    item.section = QCoreApplication::translate("Quayline", section, "Settings search section");
    return item;
}

} // namespace quayline
