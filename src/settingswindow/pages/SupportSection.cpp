/*
 * Builds the support rows from values fixed at build time: a note and a mail row that show the
 * support address, the app icon row, and a link to the translation project. Both buttons end in
 * openSettingsLink(), which hands the address to the file viewer service of the settings kit. No
 * state is kept beyond pointers to the rows and buttons.
 */
#include "settingswindow/pages/SupportSection.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SupportMailLink.h"
#include "platform/FileViewer.h"
#include "settings/store/OptionEnumeration.h"
#include "settingswindow/pages/AppIconSettingsRow.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include "BuildInfo.h"

#include <QUrl>

namespace quayline {

namespace {

// Looks strings up in the main string table's context, so the translations have to be filed under
// that context.
QString text(const char* english) {
    return QCoreApplication::translate(mainStringTableContext, english);
}

} // namespace

void openSettingsLink(const QUrl& address) {
    if (address.isEmpty() || !address.isValid()) return;
    // The viewer service may be absent; the click then does nothing.
    if (platform::FileViewer* viewer = tunewell::SettingsKit::services().fileViewer)
        viewer->openWithDefaultApplication(address, {});
}

SupportSection::SupportSection(QWidget* parent)
    //: Settings section title
    : tunewell::SettingsSection(text("Support"), parent) {
    const QString address = QString::fromUtf8(BuildInfo::supportAddress);
    //: Support settings note
    addRow(new tunewell::SettingsNote(
        SafeLocalizedFormat::format("Need help setting up or using Quayline Pro? Email us at %@.", address),
        QStringLiteral("envelope"), tunewell::SettingsNote::NoteStyle::info));

    //: Settings control title
    m_emailButton = new tunewell::SettingsSecondaryButton(text("Email"), std::nullopt, false, address.isEmpty(), [] {
        // The mail link is made at the time of the click and may come back without a value, in
        // which case nothing is opened.
        if (const auto mail = supportMailURL()) openSettingsLink(*mail);
    });
    //: Settings control title
    m_emailRow = new tunewell::SettingsRow(text("Email Support"), address, m_emailButton);
    addRow(m_emailRow);

    m_appIconRow = new AppIconSettingsRow;
    addRow(m_appIconRow);

    // Copied into the button's lambda, which runs long after this constructor has returned. Strict
    // parsing makes a malformed address an invalid QUrl, which openSettingsLink() ignores, instead
    // of having Qt repair it.
    const QString translation = QString::fromUtf8(BuildInfo::translationUrl);
    //: Settings control title
    m_translateButton =
        new tunewell::SettingsSecondaryButton(text("Translate"), std::nullopt, false, translation.isEmpty(),
                                              [translation] { openSettingsLink(QUrl(translation, QUrl::StrictMode)); });
    //: Settings control title
    m_translateRow = new tunewell::SettingsRow(text("Help Translate Quayline Pro"),
                                               //: Settings control description
                                               text("Bring Quayline Pro to your language on our translation project."),
                                               m_translateButton);
    tunewell::settingsSearchTarget(m_translateRow, QStringLiteral("about.translations"));
    tunewell::settingsNewBadge(m_translateRow, QStringLiteral("about.translations"));
    addRow(m_translateRow);
}

} // namespace quayline
