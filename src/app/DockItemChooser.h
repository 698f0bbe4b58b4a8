#pragma once

#include "kit/CustomIconPickerRow.h"
#include "kit/SettingsAddItemMenu.h"
#include "model/CustomIconManager.h"
#include "model/DockItem.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QListWidget;

namespace platform {
class DesktopEntries;
class Platform;
} // namespace platform

namespace quayline {

// The installed applications the user can add, by name: one per desktop entry of the XDG
// application folders that is meant to be shown. Several can be chosen at once, or one.
class ApplicationChooserDialog : public QDialog {
    Q_OBJECT
public:
    enum class Selection { several, one };

    explicit ApplicationChooserDialog(const platform::DesktopEntries& entries, QWidget* parent = nullptr);
    // `firstFolder`: the entries found in that folder lead the list.
    ApplicationChooserDialog(const platform::DesktopEntries& entries, Selection selection,
                             const std::optional<QString>& firstFolder, QWidget* parent = nullptr);

    QListWidget& list() const { return *m_list; }
    // The app items of the selected rows, in list order.
    std::vector<DockItem> chosenItems() const;
    // Whether the pictures that entries name by path are still being read (tests).
    bool picturesReading() const { return m_picturesReading; }

private:
    // Reads the picture files of these rows on the pool and sets them as the rows' icons once in.
    void readPictureFiles(QList<std::pair<int, QString>> files);

    QListWidget* m_list;
    bool m_picturesReading = false;
};

// Asks for one app, file or folder to add; none when the user cancels.
std::optional<DockItem> chooseDockItem(platform::Platform& platform,
                                       const std::optional<QString>& startDirectory = std::nullopt);
// Asks for applications to add; empty when the user cancels.
std::vector<DockItem> chooseApplications(platform::Platform& platform);
// Asks for one application without blocking: returns at once, and on a later turn of the main loop calls
// `completion` once with the chosen app as an item, or with none when the user cancels. The entries found in
// `startDirectory` lead the list.
void chooseApplication(const platform::DesktopEntries& entries, const std::optional<QString>& startDirectory,
                       std::function<void(std::optional<DockItem>)> completion);
void chooseApplication(platform::Platform& platform, const std::optional<QString>& startDirectory,
                       std::function<void(std::optional<DockItem>)> completion);
// Ask for one folder, or one file, to add; none when the user cancels or no item can be made of it.
std::optional<DockItem> chooseFolderItem(platform::Platform& platform);
std::optional<DockItem> chooseFileItem(platform::Platform& platform);
// Asks for one folder to pin in the Control Center's drawer.
std::optional<DockItem> chooseDrawerFolderItem(platform::Platform& platform);
// Asks for one folder to pin beside the file tray: its path, none when cancelled.
std::optional<QString> chooseFileTrayFolder();

// The choosers that the settings kit's add-item menu offers.
SettingsAddItemMenu::Choosers addItemMenuChoosers(platform::Platform& platform);
// The image picker of custom-icon rows, which copies the chosen image into the custom icon folder.
CustomIconPickerRow::IconChooser customIconChooser(platform::Platform& platform);

} // namespace quayline
