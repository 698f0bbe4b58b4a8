#pragma once

#include "model/DockItem.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QListWidget;

namespace platform {
class DesktopEntries;
class Platform;
} // namespace platform

namespace quayline {

// The installed applications the user can add, by name: one per desktop entry of the XDG
// application folders that is meant to be shown.
class ApplicationChooserDialog : public QDialog {
    Q_OBJECT
public:
    explicit ApplicationChooserDialog(const platform::DesktopEntries& entries, QWidget* parent = nullptr);

    QListWidget& list() const { return *m_list; }
    // The app items of the selected rows, in list order.
    std::vector<DockItem> chosenItems() const;

private:
    QListWidget* m_list;
};

// Asks for one app, file or folder to add; none when the user cancels.
std::optional<DockItem> chooseDockItem(platform::Platform& platform,
                                       const std::optional<QString>& startDirectory = std::nullopt);
// Asks for applications to add; empty when the user cancels.
std::vector<DockItem> chooseApplications(platform::Platform& platform);

} // namespace quayline
