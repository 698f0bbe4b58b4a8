#pragma once

#include "model/WidgetStackConfig.h"
#include "settingswindow/pages/WidgetStackWidgetTilesRow.h"
#include "widgets/framework/BuiltInWidgetOptionEditorServices.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace platform {
class FileLocations;
}

namespace tunewell {
class SettingsDangerButton;
class SettingsEmptyState;
class SettingsTextField;
} // namespace tunewell

namespace quayline {

class BuiltInWidgetRegistry;
class DockProfileManager;
class WidgetContentScaleSlider;
class WidgetStackPreviewCard;
class WidgetStackShowInMenu;
class WidgetStackSizeFootnote;
class WidgetMarketplace;
class WidgetStackInstanceOptions;

// What the stack editor's option panes reach outside the settings pages.
struct WidgetStackEditorServices {
    const BuiltInWidgetRegistry* registry = nullptr; // none: the shared registry
    WidgetMarketplace* marketplace = nullptr;        // none: no marketplace widgets
    BuiltInWidgetOptionEditorServices optionEditors;
    const platform::FileLocations* locations = nullptr;   // none: no custom pictures are chosen or deleted
    MarketplaceWidgetDetailView::LivePreview livePreview; // none: the widgets' symbol faces stand in
    // Where the stack is stored: each edit applies to the stack as stored now, and the Show In list places it.
    // None: edits apply to the stack last handed in, and no Show In list shows.
    DockProfileManager* profiles = nullptr;
};

// The editor of one widget stack: its preview and size, its widgets' tiles, its name, the profiles that show it,
// the chosen widget's options and content scale, and "Delete Stack". Every edit is applied to the stack as stored
// at that moment (found by its id) and leaves as the whole changed stack through `onUpdate`; the host stores it
// and hands it back with setConfig. `onDelete` runs once the deletion is confirmed.
class WidgetStackDetailEditor : public QWidget {
    Q_OBJECT
public:
    using Services = WidgetStackEditorServices;

    WidgetStackDetailEditor(WidgetStackConfig config, std::function<void(const WidgetStackConfig&)> onUpdate,
                            Services services = {}, std::function<void()> onDelete = {}, QWidget* parent = nullptr);
    ~WidgetStackDetailEditor() override;

    const WidgetStackConfig& config() const { return m_config; }
    // The stack as stored now. Its widgets' options are read again; a selection no longer in it moves to the
    // first widget.
    void setConfig(const WidgetStackConfig& config);

    const std::optional<QString>& selectedWidgetId() const { return m_selectedWidgetId; }
    void setSelectedWidgetId(const std::optional<QString>& id);

    // None while no widget is selected.
    WidgetStackInstanceOptions* options() const { return m_options; }
    WidgetContentScaleSlider* contentScale() const { return m_contentScale; }
    bool showsEmptyState() const;
    bool showsDragHint() const;
    WidgetStackPreviewCard& previewCard() const { return *m_previewCard; }
    WidgetStackSizeFootnote& sizeFootnote() const { return *m_footnote; }
    WidgetStackWidgetTilesRow& tiles() const { return *m_tiles; }
    tunewell::SettingsTextField& nameField() const { return *m_name; }
    // None without a profile manager.
    WidgetStackShowInMenu* showIn() const { return m_showIn; }
    // The selected widget's header: its name, and its "Remove" button.
    QLabel* selectionTitle() const { return m_selectionTitle; }
    QPushButton* removeButton() const { return m_remove; }

    // Applies an edit to the stack as stored now and hands the result to `onUpdate`; nothing when it changes nothing.
    void edit(const WidgetStackWidgetTilesRow::StackEdit& change);
    // What the controls do, as a user does them.
    void chooseSize(WidgetStackConfig::SlotSize size);
    void typeName(const QString& text);
    void removeSelectedWidget();

private:
    void ensureSelection();
    std::optional<WidgetStackConfig> storedStack() const;
    void showName();
    void rebuildSelection();
    void refreshSelection();
    WidgetInstance selectedInstance(const WidgetInstance& fallback) const;
    void replace(const WidgetInstance& instance);

    WidgetStackConfig m_config;
    std::function<void(const WidgetStackConfig&)> m_onUpdate;
    Services m_services;
    std::function<void()> m_onDelete;
    std::optional<QString> m_selectedWidgetId;
    WidgetStackPreviewCard* m_previewCard;
    WidgetStackSizeFootnote* m_footnote;
    WidgetStackWidgetTilesRow* m_tiles;
    QLabel* m_dragHint;
    tunewell::SettingsEmptyState* m_emptyState;
    tunewell::SettingsTextField* m_name;
    WidgetStackShowInMenu* m_showIn = nullptr;
    tunewell::SettingsDangerButton* m_deleteButton = nullptr;
    QWidget* m_selection = nullptr;
    QLabel* m_selectionTitle = nullptr;
    QPushButton* m_remove = nullptr;
    WidgetStackInstanceOptions* m_options = nullptr;
    WidgetContentScaleSlider* m_contentScale = nullptr;
    QVBoxLayout* m_column;
};

} // namespace quayline
