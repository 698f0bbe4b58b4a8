/*
 * Builds the settings section where the user picks what opens folders, with an extra row for
 * choosing a particular application. Data flows one way: the picker and the file dialog only write
 * settings, the observations of those settings queue refresh, and refresh reads them back into the
 * widgets. A change made elsewhere therefore shows here in the same way as one made in this
 * section. The dialog does not block, so its result arrives later through applicationChosen.
 */
#include "app/FileManagerSettingsSection.h"

#include "kit/SettingsInlineActionLabel.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/PreferredFileManager.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>

namespace quayline {

namespace {

QString localized(const char* text) {
    return QCoreApplication::translate("Quayline", text);
}

} // namespace

FileManagerSettingsSection::FileManagerSettingsSection(platform::Platform& platform, QWidget* parent)
    //: Settings section title
    : tunewell::SettingsSection(localized("File Manager"), parent)
    , m_platform(platform) {
    //: Settings control title
    m_picker = new tunewell::SettingsPicker(
        localized("Open Folders With"),
        //: Settings control description
        localized(
            "App used to open folders, reveal files, and open the Trash. System Default follows the app set as your "
            "folder handler."),
        std::nullopt);
    //: File manager picker option
    m_picker->addOption(localized("System Default"),
                        OptionEnumeration<PreferredFileManager>::rawValue(PreferredFileManager::systemDefault));
    // The label comes from FileViewer so that it matches the name used in reveal titles, while the
    // stored value is that of finder.
    m_picker->addOption(platform::FileViewer::fileViewerDisplayName(),
                        OptionEnumeration<PreferredFileManager>::rawValue(PreferredFileManager::finder));
    //: File manager picker option
    m_picker->addOption(localized("Other App\u2026"),
                        OptionEnumeration<PreferredFileManager>::rawValue(PreferredFileManager::custom));
    tunewell::settingsSearchTarget(m_picker, QStringLiteral("interactions.fileManager"));
    tunewell::settingsNewBadge(m_picker, QStringLiteral("interactions.fileManager"));
    // The tag is the raw value given to addOption. A string that matches no choice writes nothing.
    // The custom row is not touched here, since the write leads to refresh.
    connect(m_picker, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        if (const auto choice = OptionEnumeration<PreferredFileManager>::fromRawValue(tag.toString()))
            SettingsStore::write(SettingsKeys::preferredFileManager(), *choice);
    });
    addRow(m_picker);

    m_chooseButton = new SettingsInlineActionLabel(localized("Choose App\u2026"), QStringLiteral("folder"));
    connect(m_chooseButton, &QAbstractButton::clicked, this, &FileManagerSettingsSection::chooseApplication);
    //: Custom file manager row description
    m_customRow =
        new tunewell::SettingsRow(QString(), localized("Folders and the Trash will open in this app"), m_chooseButton);
    // The holder is kept because refresh hides it rather than the row, which takes the indentation
    // away together with its content.
    m_customRowHolder = tunewell::settingsIndent(m_customRow, 40);
    addRow(m_customRowHolder);

    // Settings change on the writing thread; the view follows on its own.
    const auto refreshLater = [this](const auto&) {
        // Queued on this object, so refresh runs on the widget's thread even if the write came
        // from another, and a call still waiting when the section is destroyed is dropped. The new
        // value is ignored because refresh reads both settings itself.
        QMetaObject::invokeMethod(this, &FileManagerSettingsSection::refresh, Qt::QueuedConnection);
    };
    m_choiceObservation = SettingsStore::observe(SettingsKeys::preferredFileManager(), {}, refreshLater);
    m_applicationObservation = SettingsStore::observe(SettingsKeys::customFileManagerBundleId(), {}, refreshLater);
    // Fills in the selection and the row from the stored settings now, rather than at the first
    // change.
    refresh();
}

FileManagerSettingsSection::~FileManagerSettingsSection() = default;

QString FileManagerSettingsSection::customRowTitle() const {
    return m_customRow->title();
}

void FileManagerSettingsSection::refresh() {
    const PreferredFileManager choice = SettingsStore::read(SettingsKeys::preferredFileManager());
    m_picker->setSelection(OptionEnumeration<PreferredFileManager>::rawValue(choice));
    m_customRowHolder->setVisible(choice == PreferredFileManager::custom);
    // Looked up even while the row is hidden, so the title is already right when the row appears.
    // An identifier that is unset or no longer resolves to an application gives the "No App
    // Selected" title.
    const auto application = m_platform.fileViewer().applicationWithIdentifier(
        SettingsStore::read(SettingsKeys::customFileManagerBundleId()));
    //: Custom file manager row title when none is chosen
    m_customRow->setTitle(application ? application->displayName : localized("No App Selected"));
}

void FileManagerSettingsSection::chooseApplication() {
    // One chooser at a time: a second click brings the open one forward instead of stacking
    // another on top.
    if (m_chooser) {
        m_chooser->raise();
        m_chooser->activateWindow();
        return;
    }
    if (QWidget* own = window()) {
        own->raise();
        own->activateWindow();
    }
    //: File manager open panel message
    auto* chooser = new QFileDialog(this, localized("Choose the app that should open folders and the Trash"),
                                    QString::fromLatin1(applicationsFolder));
    //: File manager open panel confirm button
    chooser->setLabelText(QFileDialog::Accept, localized("Choose"));
    // Exactly one existing file can be accepted. The name filter only narrows what is listed, and
    // applicationChosen still checks that the file describes an application.
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setNameFilter(QStringLiteral("Applications (*.desktop)"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // A panel above other windows, also while the application is in the background.
    chooser->setWindowFlag(Qt::WindowStaysOnTopHint);
    // The path is copied and handled on a later turn, after the dialog has finished its own signal
    // and closing. Cancelling does not emit fileSelected, so the settings then stay as they were.
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) {
        QMetaObject::invokeMethod(
            this, [this, path] { applicationChosen(path); }, Qt::QueuedConnection);
    });
    m_chooser = chooser;
    // Returns at once, unlike exec, so the main loop keeps running while the user looks for an
    // application.
    chooser->open();
}

void FileManagerSettingsSection::applicationChosen(const QString& path) {
    if (path.isEmpty()) return;
    const auto application = m_platform.fileViewer().applicationAt(path);
    // A file that yields no application, or one without an identifier, leaves the previous choice
    // in place. The identifier is what customFileManagerURL and refresh look up later, so an empty
    // one would be of no use.
    if (!application || application->bundleIdentifier.isEmpty()) return;
    // Only the identifier is written, and the preferredFileManager choice stays as it is. The
    // observation of this key then brings the new name into the row.
    SettingsStore::write(SettingsKeys::customFileManagerBundleId(), application->bundleIdentifier);
}

} // namespace quayline
