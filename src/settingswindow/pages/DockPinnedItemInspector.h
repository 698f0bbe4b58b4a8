#pragma once

#include "model/DockItem.h"
#include "tunewell/SettingsShownText.h"

#include <QIcon>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tunewell {
class SettingsNote;
class SettingsPicker;
class SettingsTextField;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class CustomIconPickerRow;
class DockAppGroupEditor;
class DockSettingsPage;
class FolderItemCountBadgeToggle;
class SettingsChanges;
class SettingsSymbolField;

// The detail of the pinned item chosen in the editor: its icon, title and kind with a remove button, the dock edge
// it keeps to, and what its kind offers (a group's name and members, a link's name, address and symbol, a folder's
// view, a custom icon). It keeps no copy of the item: each edit reads the item stored under the selected id when
// it runs and changes only that item, so a pin made on the dock meanwhile stays.
class DockPinnedItemInspector : public QWidget {
    Q_OBJECT
public:
    // The item's icon drawn at a side; an empty icon draws none.
    using ItemIcon = std::function<QIcon(const DockItem& item, int side)>;

    DockPinnedItemInspector(DockSettingsPage& page, DockAppGroupEditor* groupEditor, ItemIcon itemIcon,
                            QWidget* parent = nullptr);
    ~DockPinnedItemInspector() override;

    // Shows the selected item as stored; a field being typed into keeps its text.
    void sync();

    tunewell::SettingsElidedLabel& title() const { return *m_title; }
    tunewell::SettingsElidedLabel& kind() const { return *m_kind; }
    QAbstractButton& removeButton() const { return *m_remove; }
    tunewell::SettingsPicker& edgePicker() const { return *m_edge; }
    tunewell::SettingsTextField& groupNameField() const { return *m_groupName; }
    tunewell::SettingsTextField& linkNameField() const { return *m_linkName; }
    tunewell::SettingsTextField& linkAddressField() const { return *m_linkAddress; }
    // Shown while the typed address is another pinned link's: nothing is stored then.
    tunewell::SettingsNote& addressTakenNote() const { return *m_addressTaken; }
    SettingsSymbolField* linkSymbolField() const { return m_linkSymbol; }
    tunewell::SettingsPicker& folderViewPicker() const { return *m_folderView; }
    CustomIconPickerRow* customIconRow() const { return m_customIcon; }
    FolderItemCountBadgeToggle& folderBadgeToggle() const { return *m_folderBadge; }
    tunewell::SettingsNote& kindNote() const { return *m_note; }
    // "Configure in Widgets…" under a widget stack's note: the Stacks page opens on that stack.
    QAbstractButton& configureStackButton() const { return *m_configureStack; }
    // "Highlight App Name" for an app and for an app group.
    tunewell::SettingsToggle& appHighlightToggle() const { return *m_highlightApp; }
    tunewell::SettingsToggle& groupHighlightToggle() const { return *m_highlightGroup; }
    tunewell::SettingsElidedLabel& pathRow() const { return *m_path; }

    // The address a typed text is stored as: "https://" goes in front of anything that does not begin with "http".
    static QString storedAddress(const QString& typed);

Q_SIGNALS:
    // After each sync: whether an item is selected and shown.
    void itemShown(bool shown);

private:
    // Changes the stored item with the selected id, if it is still there.
    void editSelected(const std::function<void(DockItem&)>& change);
    void nameTyped(const QString& typed);
    void addressTyped(const QString& typed);
    void chooseZone(const QVariant& tag);
    void changeCustomIcon(const std::optional<QString>& path);
    void remove();
    void highlight(bool on);
    void configureStack();

    DockSettingsPage& m_page;
    ItemIcon m_itemIcon;
    QLabel* m_icon;
    tunewell::SettingsElidedLabel* m_title;
    tunewell::SettingsElidedLabel* m_kind;
    QAbstractButton* m_remove;
    tunewell::SettingsPicker* m_edge;
    tunewell::SettingsElidedLabel* m_path;
    tunewell::SettingsTextField* m_groupName;
    DockAppGroupEditor* m_groupEditor;
    QWidget* m_linkFields;
    tunewell::SettingsTextField* m_linkName;
    tunewell::SettingsTextField* m_linkAddress;
    tunewell::SettingsNote* m_addressTaken;
    SettingsSymbolField* m_linkSymbol = nullptr;
    tunewell::SettingsPicker* m_folderView;
    CustomIconPickerRow* m_customIcon = nullptr;
    FolderItemCountBadgeToggle* m_folderBadge;
    tunewell::SettingsToggle* m_highlightApp;
    tunewell::SettingsToggle* m_highlightGroup;
    tunewell::SettingsNote* m_note;
    QAbstractButton* m_configureStack;
    std::unique_ptr<SettingsChanges> m_changes;
    // The item shown, by id: an address typed changes it, and the fields stay.
    std::optional<QString> m_shownId;
    bool m_editing = false;
};

// The column beside the pinned items: the inspector in a scroll view whose top and bottom fade out, or, while no
// item is selected, a placeholder asking for one. Drawn on a faintly filled, rounded card.
class DockItemInspectorColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 20;
    static constexpr double fadeDistance = 14;
    static constexpr double cornerRadius = 10;

    explicit DockItemInspectorColumn(DockPinnedItemInspector* inspector, QWidget* parent = nullptr);
    ~DockItemInspectorColumn() override;

    bool showsPlaceholder() const;
    QWidget& placeholder() const { return *m_placeholder; }
    QLabel& placeholderText() const { return *m_placeholderText; }
    QLabel& placeholderSymbol() const { return *m_placeholderSymbol; }
    QScrollArea& scrollArea() const { return *m_scroll; }
    DockPinnedItemInspector& inspector() const { return *m_inspector; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void clipToCard();
    void drawPlaceholderSymbol();
    void updateMask();

    DockPinnedItemInspector* m_inspector;
    QStackedLayout* m_pages;
    QWidget* m_placeholder;
    QLabel* m_placeholderSymbol;
    QLabel* m_placeholderText;
    QScrollArea* m_scroll;
    class BrushMaskEffect* m_mask;
};

} // namespace quayline
