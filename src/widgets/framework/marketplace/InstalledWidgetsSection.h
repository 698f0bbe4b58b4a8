#pragma once

#include "widgets/framework/marketplace/InstalledWidgetInfo.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace platform {
class FileViewer;
}

namespace tunewell {
class SettingsEmptyState;
class SettingsRow;
} // namespace tunewell

namespace quayline {

class MarketplaceInstaller;
template <class T> class SettingsUpdates;
class WidgetMarketplace;

// The "Installed" page: every bundle in the widgets folder, from the marketplace or placed by hand, whether it is
// loaded, with reveal and remove; "Open Folder" below. Showing the page loads what was dropped into the folder
// since the last pass, and every later change of the marketplace lists the folder again.
class InstalledWidgetsSection : public QWidget {
    Q_OBJECT
public:
    InstalledWidgetsSection(WidgetMarketplace& marketplace, MarketplaceInstaller& installer,
                            platform::FileViewer& fileViewer, QWidget* parent = nullptr);
    ~InstalledWidgetsSection() override;

    // Runs the loading pass, then lists the folder.
    void reload();
    // Removes the row's bundle folder at once (its widget's instances in the stacks too, when that folder's bundle
    // is the one loaded) and lists the folder again; the row slides out, or says why it could not be removed.
    void remove(const InstalledWidgetInfo& info);
    void revealInFinder(const InstalledWidgetInfo& info);
    // Makes the widgets folder when it is missing, then opens it.
    void openWidgetsFolder();

    const std::vector<InstalledWidgetInfo>& installedWidgets() const { return m_installedWidgets; }
    // The rows in list order; a row sliding out after a removal is no longer among them.
    std::vector<tunewell::SettingsRow*> rows() const;
    QAbstractButton* revealButton(int position) const;
    QAbstractButton* removeButton(int position) const;
    tunewell::SettingsEmptyState* emptyState() const { return m_emptyState; }
    QAbstractButton* openFolderButton() const { return m_openFolder; }
    // Whether a removed row is still sliding out.
    bool isAnimatingRemoval() const { return !m_leavingRows.empty(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        tunewell::SettingsRow* row;
        QAbstractButton* reveal;
        QAbstractButton* remove;
    };

    void showList();
    Row makeRow(const InstalledWidgetInfo& info);
    void slideOut(QWidget* row, int position);

    WidgetMarketplace& m_marketplace;
    MarketplaceInstaller& m_installer;
    platform::FileViewer& m_fileViewer;
    std::vector<InstalledWidgetInfo> m_installedWidgets;
    std::vector<Row> m_rows;
    std::vector<QWidget*> m_leavingRows;
    // Why a row's folder could not be removed, by its path; said on the row until it is removed.
    std::map<QString, QString> m_removalFailures;
    QVBoxLayout* m_rowsLayout;
    tunewell::SettingsEmptyState* m_emptyState;
    QAbstractButton* m_openFolder;
    std::unique_ptr<SettingsUpdates<int>> m_generation;
};

} // namespace quayline
