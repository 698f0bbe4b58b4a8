#pragma once

#include "settingswindow/pages/FileTrayPinnedFoldersSettingsSection.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <QWidget>

namespace tunewell {
class SettingsPicker;
class SettingsScrollablePage;
class SettingsSection;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class AppearanceBindings;
class FileTrayShareTargetSettingsSection;
class ShelfPagesSettingsSection;
class ShelfWidgetsSettingsSection;

// The "File Tray" page: the shelf on or off and, while it is on, its pages, Open Apps, its Widgets page (while that
// page is enabled), the file tray, the pinned folders and the AirDrop zone. The rows follow the settings, also when
// another view writes them. A change of "Keep Files After Restart" is applied by the tray's storage itself.
class FileTraySettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageID = 3;
    static constexpr int indent = 24;

    // `stackFaces` draws the faces of the shelf's widget stacks in their list.
    explicit FileTraySettingsPage(FileTrayPinnedFoldersSettingsSection::Services services,
                                  MarketplaceWidgetDetailView::LivePreview stackFaces = {}, QWidget* parent = nullptr);
    ~FileTraySettingsPage() override;

    tunewell::SettingsScrollablePage& page() const { return *m_page; }
    // The control marked with the search id; null when there is none.
    QWidget* control(const QString& id) const;
    // Whether the view is shown in the page as it stands (its own switch and those of the blocks around it).
    bool showsRow(const QWidget* view) const;
    ShelfPagesSettingsSection& shelfPages() const { return *m_shelfPages; }
    ShelfWidgetsSettingsSection& shelfWidgets() const { return *m_shelfWidgets; }
    FileTrayPinnedFoldersSettingsSection& pinnedFolders() const { return *m_pinnedFolders; }
    FileTrayShareTargetSettingsSection& shareTarget() const { return *m_shareTarget; }
    tunewell::SettingsPicker& tapAction() const { return *m_tapAction; }

private:
    AppearanceBindings* m_bindings;
    tunewell::SettingsScrollablePage* m_page;
    ShelfPagesSettingsSection* m_shelfPages;
    ShelfWidgetsSettingsSection* m_shelfWidgets;
    FileTrayPinnedFoldersSettingsSection* m_pinnedFolders;
    FileTrayShareTargetSettingsSection* m_shareTarget;
    tunewell::SettingsPicker* m_tapAction;
};

} // namespace quayline
