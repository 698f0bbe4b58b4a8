#pragma once

#include "platform/Platform.h"

#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace quayline {

// The program's translation catalogues, built into it: on X11 first the English that names this desktop's own
// things (the file manager, the overview, Super) in place of the other system's, then the user's language over
// it. Installed for as long as the object lives.
class DesktopTranslations {
public:
    DesktopTranslations(platform::Backend backend, const QLocale& locale = QLocale());
    ~DesktopTranslations();
    DesktopTranslations(const DesktopTranslations&) = delete;
    DesktopTranslations& operator=(const DesktopTranslations&) = delete;

    // The catalogues that loaded, in the order they were installed.
    QStringList loadedCatalogues() const;

    // Where the built catalogues are, and the English one of this desktop.
    static QString catalogueFolder();
    static QString desktopEnglishCatalogue();

private:
    void add(std::unique_ptr<QTranslator> translator);

    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace quayline
