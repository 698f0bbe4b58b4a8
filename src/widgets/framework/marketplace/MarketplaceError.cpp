/*
 * Turns a marketplace failure into the text shown to the user. The case picks a fixed translated
 * sentence, one with the HTTP status filled in, or the description that came with a platform
 * error.
 */
#include "widgets/framework/marketplace/MarketplaceError.h"

#include "core/SafeLocalizedFormat.h"

#include <QCoreApplication>

namespace quayline {

QString MarketplaceError::localizedDescription() const {
    switch (m_case) {
    case Case::downloadFailed:
        return SafeLocalizedFormat::format("Download failed with HTTP %lld.", m_httpStatus);
    case Case::unzipFailed:
        // Context, source text and the third argument together look up the translation, so a
        // change to one of them can leave the user with the English text until the translations
        // follow.
        return QCoreApplication::translate("MarketplaceError", "Failed to unzip the widget bundle.",
                                           "Marketplace error");
    case Case::hashMismatch:
        return QCoreApplication::translate(
            "MarketplaceError", "The downloaded file did not match its expected checksum.", "Marketplace error");
    case Case::clientOutdated:
        return QCoreApplication::translate(
            "MarketplaceError", "This widget requires a newer version of Quayline Pro. Update the app to install it.",
            "Marketplace error when a widget needs a newer client");
    case Case::alreadyInstalled:
        return QCoreApplication::translate("MarketplaceError", "This widget is already installed.",
                                           "Marketplace trial error when the widget is installed");
    case Case::loadFailed:
        return QCoreApplication::translate("MarketplaceError", "The widget could not be loaded.",
                                           "Marketplace trial error when the bundle fails to load");
    case Case::cancelled:
        return QCoreApplication::translate("MarketplaceError", "The download was cancelled.",
                                           "Marketplace error when the user cancels an installation");
    // The description is passed on as it was given, with no translation here.
    case Case::platformError:
        return m_description;
    }
    // The switch has no default, so a compiler can warn about a case added without a text; this
    // return covers a value outside the enumerators.
    return m_description;
}

} // namespace quayline
