/*
 * Builds the section that edits the Control Center's pinned items: a sort order picker above a
 * list with a detail panel beside it. The stored `drawerApps` setting is the one copy of the
 * items: an edit reads it, changes what it read and hands the result to store(), which writes it
 * and calls refresh(). The section itself keeps just the id of the selected item, and
 * selectedItem() looks that id up in the stored list when asked. Changes made elsewhere reach the
 * same refresh() through an observation.
 */
#include "settingswindow/pages/DrawerAppsSettingsSection.h"

#include "kit/SettingsListAddMenu.h"
#include "model/DockItemIconImage.h"
#include "model/DrawerAppKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/SettingsListEdits.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsList.h"
#include "tunewell/SettingsListAddButton.h"
#include "tunewell/SettingsListAddLabel.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSection.h"

#include "core/SymbolCatalog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

QString text(const char* english) {
    return QCoreApplication::translate(mainStringTableContext, english);
}

// Reads the setting at each call, so an edit starts from what is stored at that moment, not from
// what the list showed last.
std::vector<DockItem> pinnedItems() {
    return SettingsStore::read(SettingsKeys::drawerApps());
}

QColor trashRed(const QPalette& palette) {
    return tunewell::isDarkAppearance(palette) ? QColor::fromRgbF(1.0f, 0.42f, 0.38f)
                                               : QColor::fromRgbF(0.72f, 0.06f, 0.09f);
}

} // namespace

DrawerAppsSettingsSection::DrawerAppsSettingsSection(Services services, QWidget* parent)
    //: Control Center pinned items settings section
    : tunewell::SettingsSection(text("Pinned Items"), parent)
    , m_services(std::move(services)) {
    //: Drawer apps sort order picker
    m_sortOrder = new tunewell::SettingsPicker(text("Sort Order"), QString(), std::nullopt);
    //: Alphabetical sort order
    m_sortOrder->addOption(text("A to Z"), QVariant::fromValue(int(DrawerAppSortOrder::alphabetical)));
    //: Dock profile grouped sort order
    m_sortOrder->addOption(text("Dock Profile Order"), QVariant::fromValue(int(DrawerAppSortOrder::manual)));
    // Selected before `chosen` is connected, so showing the stored order can't write it back.
    m_sortOrder->setSelection(QVariant::fromValue(int(SettingsStore::read(SettingsKeys::drawerAppSortOrder()))));
    connect(m_sortOrder, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        // The tag is the enum value that addOption() got as an int above, so the cast back gives
        // one of the orders offered.
        SettingsStore::write(SettingsKeys::drawerAppSortOrder(), DrawerAppSortOrder(tag.toInt()));
    });
    addRow(m_sortOrder);

    // The list deals in ids and offsets only: its row builder finds the item for an id in the
    // stored list, and a drag comes back as offsets for moveItems().
    m_list = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fill,
        [this](const std::set<int>& offsets, int destination) { moveItems(offsets, destination); },
        [this](const QString& identifier) -> QWidget* {
            for (const DockItem& item : pinnedItems())
                if (item.id() == identifier)
                    return new tunewell::SettingsItemRow(item.displayName(), item.typeName(), true, iconOf(item, 22));
            // An id may be gone from the store by the time its row is built; the list then gets an
            // empty widget rather than a null pointer.
            return new QWidget;
        });
    m_list->setSelectionEnabled(true);
    m_list->setDeleteHandler([this](const std::set<int>& offsets) { deleteItems(offsets); });
    //: Empty pinned items title
    m_list->setEmptyState(new tunewell::SettingsEmptyState(QStringLiteral("square.grid.2x2"), text("No pinned items"),
                                                           //: Empty pinned items subtitle
                                                           text("The panel falls back to your dock profile apps")));
    // The list takes a single add control, so one plain widget holds both the add menu's row and
    // the folder button.
    auto* addControls = new QWidget;
    auto* addRowLayout = new QHBoxLayout(addControls);
    addRowLayout->setContentsMargins(0, 0, 0, 0);
    addRowLayout->setSpacing(0);
    SettingsAddItemMenu menu(
        text("Add App"), false, [this](const DockItem& item) { addItem(item); }, m_services.choosers);
    addRowLayout->addWidget(menu.makeRow());
    auto* addFolderButton = new tunewell::SettingsListAddButton(text("Add Folder"), [this] { addFolder(); });
    //: Drawer apps add folder tooltip
    addFolderButton->setToolTip(text("Add a folder to the Control Center"));
    addRowLayout->addWidget(addFolderButton);
    m_list->setAddControl(addControls);
    // The list already shows this selection, so only the id is taken over; going through select()
    // would set it on the list once more.
    connect(m_list, &tunewell::SettingsItemList::selectionChanged, this,
            [this](const std::optional<QString>& identifier) {
                m_selectedAppId = identifier;
                showDetail();
            });

    // The layout stays for the section's lifetime; showDetail() only replaces what is in it, so it
    // has to exist before the first refresh().
    m_detail = new QWidget;
    new QVBoxLayout(m_detail);
    addRow(new tunewell::SettingsListDetailPanel(220, {std::nullopt, 300}, m_list, m_detail));

    // Widgets may only be touched on their own thread: invokeMethod() runs refresh() at once when
    // the notice comes on that thread and queues it otherwise. With `this` as the context, a
    // queued call is dropped if the section is destroyed first.
    m_observation = SettingsStore::observe(SettingsKeys::drawerApps(), {}, [this](const auto& change) {
        if (!change.isPrior) QMetaObject::invokeMethod(this, [this] { refresh(); });
    });
    refresh();
}

// Defined here because the header only declares SettingsObservation, and the unique_ptr needs the
// full type to delete it.
DrawerAppsSettingsSection::~DrawerAppsSettingsSection() = default;

// With a and b stored, adding b returns before any write, while adding c stores a, b, c. The
// selection stays as it is in both cases.
void DrawerAppsSettingsSection::addItem(const DockItem& item) {
    std::vector<DockItem> items = pinnedItems();
    if (std::any_of(items.begin(), items.end(), [&](const DockItem& each) { return each.id() == item.id(); })) return;
    items.push_back(item);
    store(items);
}

// Without a chooser nothing happens. A chosen folder goes through addItem() and so meets the same
// check on its id.
void DrawerAppsSettingsSection::addFolder() {
    if (!m_services.chooseFolder) return;
    if (const std::optional<DockItem> folder = m_services.chooseFolder()) addItem(*folder);
}

// The details' trash button calls this with the item as it was when shown. Matching by id in a
// fresh read keeps edits made to other items since then.
void DrawerAppsSettingsSection::removeItem(const DockItem& item) {
    select(std::nullopt);
    std::vector<DockItem> items = pinnedItems();
    std::erase_if(items, [&](const DockItem& each) { return each.id() == item.id(); });
    store(items);
}

// Offsets count in the stored list. The selection is checked before the write, because afterwards
// the same offsets would name other items. With a, b, c stored and b selected, {1} clears the
// selection and stores a, c, while {0} stores b, c and leaves b selected.
void DrawerAppsSettingsSection::deleteItems(const std::set<int>& offsets) {
    const std::vector<DockItem> items = pinnedItems();
    for (const int offset : offsets)
        if (offset >= 0 && offset < int(items.size()) && m_selectedAppId == items[offset].id()) select(std::nullopt);
    store(withoutElements(items, offsets));
}

// The selection is an id, not an offset, so it stays on its item wherever the move puts it.
void DrawerAppsSettingsSection::moveItems(const std::set<int>& offsets, int destination) {
    store(movedElements(pinnedItems(), offsets, destination));
}

// The id is set first because showDetail() finds the item through it. An id that isn't stored is
// accepted and leads to the placeholder.
void DrawerAppsSettingsSection::select(const std::optional<QString>& identifier) {
    m_selectedAppId = identifier;
    m_list->setSelection(identifier);
    showDetail();
}

std::optional<DockItem> DrawerAppsSettingsSection::selectedItem() const {
    if (!m_selectedAppId) return std::nullopt;
    for (const DockItem& item : pinnedItems())
        if (item.id() == *m_selectedAppId) return item;
    return std::nullopt;
}

// Refreshes right after the write instead of waiting for the observation; a further refresh from
// there finds the ids equal and leaves the rows alone.
void DrawerAppsSettingsSection::store(const std::vector<DockItem>& items) {
    SettingsStore::write(SettingsKeys::drawerApps(), items);
    refresh();
}

void DrawerAppsSettingsSection::refresh() {
    QStringList identifiers;
    for (const DockItem& item : pinnedItems())
        identifiers << item.id();
    // Ids are compared in order: a, b against b, a sets the rows again, while an equal list keeps
    // them.
    if (identifiers != m_list->items()) m_list->setItems(identifiers);
    // Given after the items, so it applies to the rows now in the list. The id of an item removed
    // elsewhere is kept, but selectedItem() finds nothing for it and the details show the
    // placeholder.
    m_list->setSelection(m_selectedAppId);
    showDetail();
}

void DrawerAppsSettingsSection::showDetail() {
    QLayout* layout = m_detail->layout();
    // takeAt() hands over the layout item, which must be deleted here. The widgets wait for
    // deleteLater() because this can run inside the trash button's own `clicked` signal, by way of
    // removeItem() and select(); deleting the button at once would destroy it while it is still
    // emitting.
    while (QLayoutItem* child = layout->takeAt(0)) {
        if (QWidget* view = child->widget()) view->deleteLater();
        delete child;
    }
    const std::optional<DockItem> item = selectedItem();
    if (!item) {
        auto* placeholder =
            new tunewell::SettingsTintedLabel(text("Select an app to view details"), tunewell::SettingsTint::secondary);
        placeholder->setAlignment(Qt::AlignCenter);
        layout->addWidget(placeholder);
        return;
    }
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(iconOf(*item, 48));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new QLabel(item->displayName());
    name->setFont(tunewell::settingsFont(name->font(), 14, QFont::DemiBold));
    names->addWidget(name);
    auto* kind = new tunewell::SettingsTintedLabel(item->typeName(), tunewell::SettingsTint::secondary);
    kind->setFont(tunewell::settingsFont(kind->font(), 11, QFont::Normal));
    names->addWidget(kind);
    line->addLayout(names);
    line->addStretch(1);
    auto* trash = new QPushButton;
    trash->setFlat(true);
    trash->setIcon(SymbolCatalog::icon(QStringLiteral("trash"), trashRed(palette())));
    trash->setAccessibleName(text("Remove"));
    // The click handler outlives this call, so it captures a copy of its own rather than a
    // reference to the local item.
    const DockItem shown = *item;
    connect(trash, &QPushButton::clicked, this, [this, shown] { removeItem(shown); });
    line->addWidget(trash);
    layout->addWidget(header);
    layout->addWidget(new tunewell::SettingsDivider);
    //: Settings control title
    if (const auto key = item->appKey()) layout->addWidget(new tunewell::SettingsInfoRow(text("Bundle ID"), *key));
    // The stretch takes the spare height and keeps the details at the top. The cast holds because
    // the constructor gave m_detail a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout)->addStretch(1);
}

// Makes a new widget at each call, as a list row and the details each need their own. Without a
// platform, or when the image is null, the `app` symbol stands in. Scaled contents fit a picture
// of any size to the square: 22 in a row, 48 in the details.
QWidget* DrawerAppsSettingsSection::iconOf(const DockItem& item, int side) const {
    tunewell::SettingsItemIcon* icon = nullptr;
    if (m_services.platform) {
        const IconImage image = iconImage(*m_services.platform, item);
        if (!image.isNull()) icon = tunewell::SettingsItemIcon::image(image.pixels);
    }
    if (!icon)
        icon = tunewell::SettingsItemIcon::symbol(QStringLiteral("app"),
                                                  tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph));
    icon->setFixedSize(side, side);
    icon->setScaledContents(true);
    return icon;
}

} // namespace quayline
