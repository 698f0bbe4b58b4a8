#include "app/DesktopTranslations.h"

#include <QCoreApplication>

namespace quayline {

namespace {

// A catalogue of a language is named after it: quayline_de.qm, quayline_pt_BR.qm.
constexpr const char* catalogueName = "quayline";

} // namespace

QString DesktopTranslations::catalogueFolder() {
    return QStringLiteral(":/i18n");
}

QString DesktopTranslations::desktopEnglishCatalogue() {
    return catalogueFolder() + QStringLiteral("/quayline_x11.qm");
}

DesktopTranslations::DesktopTranslations(platform::Backend backend, const QLocale& locale) {
    // The simulated desktop is the other system, whose own words the texts already use.
    if (backend == platform::Backend::x11) {
        auto english = std::make_unique<QTranslator>();
        if (english->load(desktopEnglishCatalogue())) add(std::move(english));
    }
    // Installed last, so asked first: a language's catalogue falls back on the English of this desktop.
    auto language = std::make_unique<QTranslator>();
    if (language->load(locale, QLatin1String(catalogueName), QStringLiteral("_"), catalogueFolder()))
        add(std::move(language));
}

DesktopTranslations::~DesktopTranslations() {
    for (auto it = m_translators.rbegin(); it != m_translators.rend(); ++it)
        QCoreApplication::removeTranslator(it->get());
}

void DesktopTranslations::add(std::unique_ptr<QTranslator> translator) {
    QCoreApplication::installTranslator(translator.get());
    m_translators.push_back(std::move(translator));
}

QStringList DesktopTranslations::loadedCatalogues() const {
    QStringList files;
    for (const auto& translator : m_translators)
        files << translator->filePath();
    return files;
}

} // namespace quayline
