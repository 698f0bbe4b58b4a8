/*
 * Keeps a picker and an app row in step with two stored keys. User actions write to the store
 * first and then call sync(), which reads the store again and sets the selection, the row's title
 * and its visibility; changes reported by the store end in the same sync(). The widgets therefore
 * hold no state that the store does not have. A chosen app passes from a desktop entry's path to
 * its identifier, and only the identifier is stored.
 */
#include "settingswindow/pages/FileTrayShareTargetSettingsSection.h"

#include "kit/Dialogs.h"
#include "kit/SettingsInlineActionLabel.h"
#include "platform/DesktopEntries.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsViewMarks.h"

#include <QVBoxLayout>

namespace quayline {
namespace {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

} // namespace

FileTrayShareTargetSettingsSection::FileTrayShareTargetSettingsSection(platform::Platform* platform, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    m_picker = marked(new tunewell::SettingsPicker(
                          controlTitle("Send Files With"),
                          description("App that receives files sent from the AirDrop zone and menus. Choose another "
                                      "app to use a transfer service such as Blip or LocalSend."),
                          std::nullopt),
                      "fileTray.shareTarget");
    // The options are tagged with the enum's integer value. The handler below casts the tag back
    // and sync() selects by the same cast, so the three places must agree.
    m_picker->addOption(text("AirDrop", "File tray share target"), int(FileTrayShareTarget::airDrop));
    m_picker->addOption(text("Chosen App", "File tray share target"), int(FileTrayShareTarget::customApp));
    connect(m_picker, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) {
        SettingsStore::write(Keys::fileTrayShareTarget(), FileTrayShareTarget(tag.toInt()));
        sync();
    });
    rows->addWidget(m_picker);

    auto* choose = new SettingsInlineActionLabel(controlTitle("Choose App…"), QStringLiteral("paperplane"));
    // Without a platform the button stays disabled, matching the early returns in the methods
    // behind it.
    choose->setEnabled(m_platform != nullptr);
    connect(choose, &QAbstractButton::clicked, this, &FileTrayShareTargetSettingsSection::chooseShareTargetApp);
    m_appRow = new tunewell::SettingsRow(QString(),
                                         description("Files will be opened with this app instead of AirDrop"), choose);
    // The holder is what sync() shows and hides, so the indent disappears along with the row.
    m_appRowHolder = tunewell::settingsIndent(m_appRow, appRowIndent);
    rows->addWidget(m_appRowHolder);

    m_changes = SettingsStore::changes({&Keys::fileTrayShareTarget(), &Keys::fileTrayShareAppBundleId()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &FileTrayShareTargetSettingsSection::sync);
    // Has to follow the creation of the picker, the row and its holder, since sync() uses all
    // three without a null check. It also fills in the row's title, which is empty until now.
    sync();
}

// Defined here because the header only declares SettingsChanges, and the unique_ptr needs the full
// type to delete it.
FileTrayShareTargetSettingsSection::~FileTrayShareTargetSettingsSection() = default;

// The placeholder covers four cases: no stored id, no platform, an id that finds no application,
// and an application without a display name. The stored id is only read.
QString FileTrayShareTargetSettingsSection::shareTargetAppTitle() const {
    const QString id = SettingsStore::read(Keys::fileTrayShareAppBundleId());
    if (!id.isEmpty() && m_platform)
        if (const auto app = m_platform->fileViewer().applicationWithIdentifier(id); app && !app->displayName.isEmpty())
            return app->displayName;
    return text("No App Selected", "File tray share target app placeholder");
}

void FileTrayShareTargetSettingsSection::chooseShareTargetApp() {
    if (!m_platform) return;
    const QStringList folders = m_platform->desktopEntries().applicationFolders();
    // value(0) gives an empty string when there are no application folders, where indexing would
    // be out of range. The answer arrives in the callback, and an empty list leaves the setting as
    // it was.
    Dialogs::chooseDesktopEntries({.parent = this,
                                   .message = text("Choose the app that should receive files sent from the shelf",
                                                   "Open panel message for the file tray share target"),
                                   .directory = folders.value(0)},
                                  this, [this](const QStringList& paths) {
                                      // One app is chosen: the first entry of the answer.
                                      if (!paths.isEmpty()) storeShareTargetApp(paths.front());
                                  });
}

// Each early return keeps the previously stored app. The target key is not touched, so storing an
// app does not by itself switch away from AirDrop.
void FileTrayShareTargetSettingsSection::storeShareTargetApp(const QString& path) {
    if (!m_platform || path.isEmpty()) return;
    const auto app = m_platform->fileViewer().applicationAt(path);
    if (!app || app->bundleIdentifier.isEmpty()) return;
    SettingsStore::write(Keys::fileTrayShareAppBundleId(), app->bundleIdentifier);
    sync();
}

// The title is refreshed even while the row is hidden, so the right name is there as soon as the
// target becomes the chosen app.
void FileTrayShareTargetSettingsSection::sync() {
    const FileTrayShareTarget target = SettingsStore::read(Keys::fileTrayShareTarget());
    m_picker->setSelection(int(target));
    m_appRow->setTitle(shareTargetAppTitle());
    m_appRowHolder->setVisible(target == FileTrayShareTarget::customApp);
}

} // namespace quayline
