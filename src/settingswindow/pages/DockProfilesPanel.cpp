/*
 * Shows the dock profiles as a list and, beside it, an editor for the selected one: name, symbol,
 * switch, pinned items, linked apps and images. The widgets are built once in the constructor and
 * never hold the truth. User actions go to the settings page or to the shared profile manager,
 * whose change signals lead back to sync(), which copies the stored state into the widgets. While
 * sync() runs, m_syncing keeps the widgets' own signals from being taken for user edits. Both
 * lists are compared with what they last showed, so a change that does not touch them builds no
 * rows. The pinned rows are looked up by item id in a snapshot of the items, which has to be
 * refreshed before the list asks for rows.
 */
#include "settingswindow/pages/DockProfilesPanel.h"

#include "core/SafeLocalizedFormat.h"
#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"
#include "dock/icon/DockItemIcon.h"
#include "kit/ActionMenuItem.h"
#include "kit/CustomIconPickerRow.h"
#include "kit/SettingsListAddMenu.h"
#include "kit/SymbolPickerButton.h"
#include "model/CustomIconManager.h"
#include "model/DockConfiguration.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/Platform.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/RovOzuviLinkedAppPicker.h"
#include "settingswindow/pages/BackgroundImageSettingsRows.h"
#include "settingswindow/pages/DockAppGroupEditor.h"
#include "settingswindow/pages/DockPinnedItemInspector.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SettingsAppGroupIconThumbnail.h"
#include "settingswindow/pages/UnreadableEntriesNote.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsList.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsToggle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStackedLayout>
#include <QStyledItemDelegate>

namespace quayline {

using namespace generalSettingsRows;

namespace {

// Holds the profile id on a list row. After a drag the row numbers no longer match the stored
// order, and this id is how profilesReordered learns the new one.
constexpr int itemIdRole = Qt::UserRole;

// A row of buttons at the trailing end.
QWidget* buttonRow(std::initializer_list<QWidget*> buttons) {
    // The returned row has no parent yet; the layout it is added to gives it one. The buttons
    // become children of the row as they are added, so they are deleted with it.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The stretch comes before the buttons and takes the spare width, which pushes them to the
    // trailing end.
    layout->addStretch();
    for (QWidget* button : buttons)
        layout->addWidget(button);
    return row;
}

// A pinned item's icon in the list: a group's thumbnail, else the item as a dock slot draws it.
QIcon pinnedItemIcon(const platform::Platform& platform, const DockItem& item, const DockItemIconMetrics& metrics,
                     platform::ColorScheme scheme, qreal pixelRatio, int side = DockProfilesPanel::pinnedItemIconSide) {
    // The pixmap is made in device pixels and then told its ratio, so the drawing below works in
    // logical units: a side of 22 at ratio 2 gives 44 by 44 device pixels, painted as 22 by 22.
    QPixmap pixmap(QSize(side, side) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap has undefined content, so it is cleared before anything is drawn with
    // transparency over it.
    pixmap.fill(Qt::transparent);
    if (item.kind == DockItem::Kind::appGroup) {
        SettingsAppGroupIconThumbnail thumbnail(platform, {item, item.items, metrics, double(side)});
        // DrawChildren alone leaves out the widget's window background, so the space around the
        // members stays transparent and the list's selection color shows through.
        thumbnail.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    } else {
        ResolvedDockItemIcon::Inputs inputs;
        inputs.item = item;
        inputs.size = side;
        inputs.metrics = metrics;
        inputs.renderMode = DockItemIcon::CustomIconRenderMode::dockSlot;
        inputs.colorScheme = scheme;
        ResolvedDockItemIcon icon(platform, std::move(inputs));
        icon.setFrame(QRectF(0, 0, side, side));
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        icon.paint(painter);
    }
    return QIcon(pixmap);
}

// In logical units: at a pixel ratio of 2 the corner covers about 9.8 device pixels.
constexpr double profileIconCornerRadius = 4.9214;

// A profile's custom image stretched to the row icon's square with rounded corners.
QIcon profileImageIcon(const QImage& image, qreal pixelRatio) {
    const int side = tunewell::SettingsItemIcon::side;
    QPixmap pixmap(QSize(side, side) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), profileIconCornerRadius, profileIconCornerRadius);
    // The clip applies only to what is drawn after it, so it has to be set before the image.
    painter.setClipPath(clip);
    painter.drawImage(QRectF(0, 0, side, side), image);
    return QIcon(pixmap);
}

// Draws a profile's row as the settings lists draw theirs: the icon, the name with the item count under it and
// a chevron, the whole row faded while the profile is off.
class DockProfileRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height is that of the taller of the icon and two title lines, plus 12. With a title font
    // 16 high the text asks for 32, so the row is 44 high unless the icon side is above 32. The
    // index is not used, and the list's uniform item sizes rely on that.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QFontMetrics title(option.font);
        // As wide as the list shows inside its frame: the column's own width would ask for a horizontal scroll bar.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // Without a view to measure, as when the option carries no widget, the fixed column width
        // stands in.
        const int width = view ? view->viewport()->width() : DockProfilesPanel::listWidth;
        return QSize(width, std::max(tunewell::SettingsItemIcon::side, title.height() * 2) + 12);
    }

    // The style paints only the row's background and selection; icon, chevron and both text lines
    // are placed by hand on top. The data comes from the roles that decorateProfileRows fills in.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // initStyleOption has just filled in the name and icon. They are taken out again, or the
        // style would draw them under the ones painted below.
        background.text.clear();
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The painter is shared with the other rows, so the opacity, font and pen set here must be
        // undone by the restore at the end.
        painter->save();
        // Set before the background is drawn, so the selection fades with the content. A row that
        // has not been decorated yet has no value here and is drawn fully opaque.
        const QVariant opacity = index.data(DockProfilesPanel::profileOpacityRole);
        painter->setOpacity(opacity.isValid() ? opacity.toDouble() : 1.0);
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        const QRect frame = option.rect.adjusted(8, 0, -8, 0);
        const int side = tunewell::SettingsItemIcon::side;
        // The added 1 makes up for QRect::center() rounding down on even heights. In a row 44 high
        // starting at 0 the center is 21; a 24-pixel icon then starts at 21 - 12 + 1 = 10, with 10
        // pixels free above and below.
        const QRect iconFrame(frame.left(), frame.center().y() - side / 2 + 1, side, side);
        index.data(Qt::DecorationRole).value<QIcon>().paint(painter, iconFrame);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const int chevronSide = 12;
        const QRect chevron(frame.right() - chevronSide, frame.center().y() - chevronSide / 2 + 1, chevronSide,
                            chevronSide);
        QColor glyph = primary;
        glyph.setAlphaF(float(tunewell::SettingsTint::glyph));
        SymbolCatalog::icon(QStringLiteral("chevron.right"), glyph).paint(painter, chevron);

        // QRect::right() is the last pixel inside the rectangle, so starting at right() + 9 leaves
        // 8 pixels free after the icon. The 15 taken from the width leaves 6 pixels free before
        // the chevron.
        const QRect texts(iconFrame.right() + 9, frame.top(), chevron.left() - iconFrame.right() - 15, frame.height());
        const QFont subtitleFont = scaledFont(option.font, 0.85);
        const QFontMetrics titleMetrics(option.font);
        const QFontMetrics subtitleMetrics(subtitleFont);
        // Centers the title and subtitle as one block. With heights of 16 and 14 in a row 44 high,
        // top is 21 - 15 + 1 = 7, and 7 pixels remain below the block.
        const int top = texts.center().y() - (titleMetrics.height() + subtitleMetrics.height()) / 2 + 1;
        painter->setFont(option.font);
        painter->setPen(primary);
        painter->drawText(QRect(texts.left(), top, texts.width(), titleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          tunewell::elidedLine(titleMetrics, index.data(Qt::DisplayRole).toString(), texts.width()));
        // Derived from the title's color, so the subtitle also turns to the highlighted text color
        // on a selected row.
        QColor secondary = primary;
        secondary.setAlphaF(float(tunewell::SettingsTint::secondary));
        painter->setFont(subtitleFont);
        painter->setPen(secondary);
        painter->drawText(QRect(texts.left(), top + titleMetrics.height(), texts.width(), subtitleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          tunewell::elidedLine(subtitleMetrics,
                                               index.data(DockProfilesPanel::profileSubtitleRole).toString(),
                                               texts.width()));
        painter->restore();
    }
};

} // namespace

// Gives 0 as "No items pinned", 1 as "1 item" and 5 as "5 items". The profile rows and the
// editor's Pinned Items row both use it with shownItemCount(), so they show the same number.
QString DockProfilesPanel::pinnedItemCountText(qsizetype count) {
    //: Empty pinned items count
    if (count == 0) return text("No items pinned", "Empty pinned items count");
    //: Singular pinned items count
    if (count == 1) return text("1 item", "Singular pinned items count");
    // The cast matches the argument to %lld, which expects a 64-bit integer whatever the width of
    // qsizetype.
    return SafeLocalizedFormat::format("%lld items", qlonglong(count));
}

// Builds the whole panel, then connects the signals, then syncs. The page is kept by reference and
// captured by many of the handlers, so it has to outlive the panel. Handlers ask the page for the
// selected profile when they run, so none of them is tied to the profile shown at construction.
DockProfilesPanel::DockProfilesPanel(DockSettingsPage& page, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_profiles(new QListWidget)
    , m_detail(new QStackedLayout)
    , m_empty(new tunewell::SettingsEmptyState(
          QStringLiteral("square.grid.2x2"), text("Select a dock profile", "Dock profiles empty detail"), std::nullopt))
    , m_editor(new QWidget)
    , m_name(new tunewell::SettingsElidedLabel)
    , m_rename(new tunewell::SettingsSecondaryButton(text("Rename", "Dock profile editor button"),
                                                     [&page] { page.renameAction(); }))
    , m_editDone(new tunewell::SettingsSecondaryButton(text("Edit", "Pinned items editor button"),
                                                       [&page] { page.editDoneToggle(); }))
    , m_pinnedEditor(new QWidget)
    , m_pinnedItems(new tunewell::SettingsItemList(
          tunewell::SettingsItemListSizing::fill,
          [&page](const std::set<int>& source, int destination) { page.movePinnedItems(source, destination); },
          [this](const QString& itemId) { return pinnedItemRow(itemId); }))
    , m_addApplications(
          new tunewell::SettingsSecondaryButton(text("Add Applications…", "Pinned items editor button"),
                                                [&page] { page.setPickerContext(AppPickerContext::addTopLevel()); }))
    , m_newGroup(new tunewell::SettingsSecondaryButton(text("New App Group…", "Pinned items editor button"), [&page] {
        page.setPickerContext(AppPickerContext::newGroup());
    })) {
    setMinimumHeight(minimumHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // setItemDelegate does not take ownership; the list is passed as parent so that the delegate
    // is deleted with it.
    m_profiles->setItemDelegate(new DockProfileRowDelegate(m_profiles));
    // Lets the view measure one row and use the size for all, which holds because the delegate's
    // sizeHint depends on the font and the viewport and not on the row.
    m_profiles->setUniformItemSizes(true);
    // A drag moves rows within the list's own model first; the model's rowsMoved signal then has
    // profilesReordered store the order.
    m_profiles->setDragDropMode(QAbstractItemView::InternalMove);
    m_profiles->setSelectionMode(QAbstractItemView::SingleSelection);
    // Key presses go to the list while it has the focus, so the panel watches them from outside in
    // eventFilter.
    m_profiles->installEventFilter(this);
    m_profiles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_profiles, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click below the last row hits no item and opens no menu.
        const QListWidgetItem* row = m_profiles->itemAt(at);
        if (!row) return;
        // The handler keeps the row number and not the item: deleteProfiles takes offsets, and a
        // rebuild of the list destroys the items.
        const int offset = m_profiles->row(row);
        QMenu menu(this);
        //: Remove list row button tooltip
        menu.addAction(new ActionMenuItem(
            text("Remove", "Remove list row button tooltip"), [this, offset] { m_page.deleteProfiles({offset}); },
            &menu));
        // A scroll area reports the position in its viewport's coordinates, so it is mapped from
        // there. exec() returns only after the menu has closed, which is why the menu can live on
        // the stack.
        menu.exec(m_profiles->viewport()->mapToGlobal(at));
    });
    m_profileAdd = new SettingsListAddMenu(text("Add Profile", "Profiles add menu"), [this](QMenu& menu) {
        menu.addAction(new ActionMenuItem(
            text("New Profile", "New profile menu item"), [this] { m_page.createNewProfile(); }, &menu));
        menu.addSeparator();
        menu.addAction(new ActionMenuItem(
            text("Export...", "Export profiles menu item"), [this] { m_page.runProfileExport(); }, &menu));
        menu.addAction(new ActionMenuItem(
            text("Import...", "Import profiles menu item"), [this] { m_page.runProfileImport(); }, &menu));
    });
    // Names are elided in their rows: the list never scrolls sideways.
    m_profiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again when the list is resized, so that they take the new viewport width
    // from the delegate's sizeHint.
    m_profiles->setResizeMode(QListView::Adjust);
    auto* listColumn = new QWidget;
    listColumn->setFixedWidth(listWidth);
    auto* listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(m_profiles, 1);
    listLayout->addWidget(m_profileAdd);
    listLayout->addWidget(
        new UnreadableEntriesNote(DockProfileManager::shared(), UnreadableEntriesNote::Entries::profiles));
    layout->addWidget(listColumn);
    layout->addLayout(m_detail, 1);
    m_detail->addWidget(m_empty);
    m_detail->addWidget(m_editor);

    auto* editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(8);
    QFont nameFont = m_name->font();
    nameFont.setPointSizeF(15);
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    // The profile's symbol, stored for the profile shown when it is picked.
    m_symbol = new SymbolPickerButton(QStringLiteral("square.grid.2x2"));
    connect(m_symbol, &SymbolPickerButton::symbolChanged, this, [this](const QString& symbol) {
        // The manager is looked up when the handler runs and may be null, so no handler keeps a
        // pointer from construction time.
        DockProfileManager* manager = DockProfileManager::shared();
        // syncEditor sets this button's symbol too. The m_syncing test keeps such a change from
        // being written back as if the user had picked it.
        if (!m_syncing && manager) manager->setProfileIcon(m_page.selectedProfileId(), symbol);
    });
    headerRow->addWidget(m_symbol);
    auto* identity = new QVBoxLayout;
    identity->setContentsMargins(0, 0, 0, 0);
    identity->setSpacing(1);
    identity->addWidget(m_name);
    //: Profile identity subtitle
    m_subtitle = new QLabel(text("Dock profile", "Profile identity subtitle"));
    QFont subtitleFont = m_subtitle->font();
    subtitleFont.setPointSizeF(11);
    m_subtitle->setFont(subtitleFont);
    tunewell::settingsTextTint(m_subtitle, 0.76);
    identity->addWidget(m_subtitle);
    headerRow->addLayout(identity);
    headerRow->addStretch(1);
    headerRow->addWidget(m_rename);
    // Flips the stored flag; the switch itself follows the profile on the next change.
    m_enabled = new tunewell::SettingsSwitch;
    //: Profile enabled toggle help
    m_enabled->setToolTip(text("Show this profile in the dock switcher", "Profile enabled toggle help"));
    m_enabled->setAccessibleName(m_enabled->toolTip());
    // Listens to clicked and not toggled: setChecked in syncEditor does not emit clicked, so
    // showing another profile cannot toggle it.
    connect(m_enabled, &QAbstractButton::clicked, this, [this] {
        DockProfileManager* manager = DockProfileManager::shared();
        if (!m_syncing && manager) manager->toggleProfileEnabled(m_page.selectedProfileId());
        // Reads the stored flag back at once, so the switch ends up showing what is stored whether
        // or not the toggle took place.
        syncEditor();
    });
    headerRow->addWidget(m_enabled);
    // On a card of its own, which a search for the profile lights.
    m_header = marked(tunewell::settingsStyle(header), "dock.profile");
    editor->addWidget(m_header);
    // Described by the shown profile's item count.
    m_pinnedItemsRow =
        marked(new tunewell::SettingsRow(controlTitle("Pinned Items"), std::nullopt, m_editDone), "dock.pinnedItems");
    editor->addWidget(m_pinnedItemsRow);
    auto* pinned = new QVBoxLayout(m_pinnedEditor);
    pinned->setContentsMargins(0, 0, 0, 0);
    pinned->setSpacing(8);
    m_pinnedItems->setSelectionEnabled(true);
    m_pinnedItems->setDeleteHandler([this, &page](const std::set<int>& offsets) {
        // Has to come before the deletion, because the manager's change signal can run sync(), and
        // with it setItems, before deletePinnedItems returns.
        m_pinnedItems->animateNextChange(pinnedDeleteResponse, pinnedSpringDamping);
        page.deletePinnedItems(offsets);
    });
    //: Empty pinned items
    m_pinnedItems->setEmptyState(new tunewell::SettingsEmptyState(
        QStringLiteral("dock.rectangle"), text("No items", "Empty pinned items"), std::nullopt));
    m_pinnedItems->setAddControl(new SettingsListAddMenu(text("Add Item", "Pinned items add menu"),
                                                         [&page](QMenu& menu) { page.buildAddItemMenu(menu); }));
    // A row is kept while its item and the way icons are drawn stay as they are.
    m_pinnedItems->setRowKey([this](const QString& itemId) {
        const DockItem* found = listedItem(itemId);
        // An id that is not in the snapshot gets an empty key; pinnedItemRow returns no row for
        // the same id.
        if (!found) return QByteArray();
        // The generation is part of each key, so raising m_rowGeneration makes all keys differ at
        // once. It stands for what the item itself does not hold, such as icon size, color scheme
        // and pixel ratio. The zone is read from m_listedEdges, so that map has to be up to date
        // before the list asks for keys.
        QByteArray key = QByteArray::number(m_rowGeneration) + ' ' + QByteArray::number(int(listedZone(itemId))) + ' ' +
                         QJsonDocument(found->toJson()).toJson(QJsonDocument::Compact);
        // Of a stack, what its row shows: a stored name of any length is not written out for each row.
        if (const std::optional<WidgetStackConfig> stack = listedStack(*found))
            key += ' ' + tunewell::shownText(stack->displayTitle()).toUtf8() + ' ' +
                   QByteArray::number(int(stack->slotSize)) + ' ' +
                   QByteArray::number(qsizetype(stack->widgetInstances.size())) + ' ' + stack->iconSymbol().toUtf8();
        return key;
    });
    //: Pinned items editor instruction
    m_instruction = new tunewell::SettingsTintedLabel(
        text("Drag items to reorder. Use separators and spacers to create native Dock-style groups.",
             "Pinned items editor instruction"),
        tunewell::SettingsTint::secondary);
    m_instruction->setWordWrap(true);
    m_instruction->setFont(tunewell::settingsFont(font(), 10, QFont::Normal));
    // The instruction comes first; a chosen group takes more apps through its own "Add Apps..." in the inspector.
    pinned->addWidget(m_instruction);
    pinned->addWidget(buttonRow({m_newGroup, m_addApplications}));
    // What the chosen group alone offers, in the inspector beside the list.
    m_groupEditor = new DockAppGroupEditor(page, [this](const DockItem& member) {
        // Members are passed as center items, which gives their rows no edge badge, and without a
        // chevron.
        return new DockPinnedItemRow(rowInputs(member, DockZonePlacement::center, false));
    });
    // The chosen item's detail, a group's members among it.
    m_inspector = new DockPinnedItemInspector(page, m_groupEditor, [this](const DockItem& item, int side) {
        const platform::Platform* platform = m_page.platform();
        // Without a platform nothing can be drawn, and the inspector gets an empty icon.
        if (!platform) return QIcon();
        // Taken from the list's palette, as in syncEditor and rowInputs, so that the inspector's
        // icon matches the one in the row.
        const platform::ColorScheme scheme = tunewell::isDarkAppearance(m_pinnedItems->palette())
                                                 ? platform::ColorScheme::dark
                                                 : platform::ColorScheme::light;
        // Uses the list's pixel ratio but the side the inspector asks for, which may differ from
        // the row's icon side.
        return pinnedItemIcon(*platform, item, DockItemIconMetrics::current(), scheme,
                              m_pinnedItems->devicePixelRatioF(), side);
    });
    // The list and the chosen item's column side by side.
    m_inspectorColumn = new DockItemInspectorColumn(m_inspector);
    // Both take the panel's whole height (it lays them out at the top), the column also the width left.
    m_pinnedItems->setFixedHeight(pinnedPanelHeight);
    m_inspectorColumn->setFixedHeight(pinnedPanelHeight);
    pinned->addWidget(new tunewell::SettingsListDetailPanel(
        pinnedListWidth, {.fixed = pinnedPanelHeight, .minimum = {}}, m_pinnedItems, m_inspectorColumn));
    editor->addWidget(m_pinnedEditor);
    m_pinnedHelp =
        marked(new tunewell::SettingsNote(text("Drag apps, files, or folders onto the dock to pin them. To "
                                               "combine apps into one icon, use Edit ▸ Add Item ▸ App Group.",
                                               "Pinned items help note"),
                                          QStringLiteral("hand.draw"), tunewell::SettingsNote::NoteStyle::info),
               "dock.appGroup");
    editor->addWidget(m_pinnedHelp);
    // The linked apps picker needs a platform. Without one m_linkedApps is not created, and
    // syncEditor tests the pointer before it uses it.
    if (const platform::Platform* platform = page.platform()) {
        // Every change goes to the profile the editor shows at the time of the click.
        m_linkedApps = new RovOzuviLinkedAppPicker(
            *platform, page.selectedProfile().value_or(DockProfile()),
            {[&page] { page.setPickerContext(AppPickerContext::rovOzuvi(page.selectedProfileId())); },
             [&page](const QString& bundleId) {
                 if (DockProfileManager* manager = DockProfileManager::shared())
                     manager->removeLinkedApp(bundleId, page.selectedProfileId());
             },
             [&page] {
                 // An empty list removes all linked apps of the profile in one call.
                 if (DockProfileManager* manager = DockProfileManager::shared())
                     manager->setLinkedApps({}, page.selectedProfileId());
             }});
        editor->addWidget(m_linkedApps);
    }
    if (const platform::Platform* platform = page.platform()) {
        // The address is captured by the chooser below, so the platform's file locations have to
        // stay alive as long as the picker row can be used.
        const platform::FileLocations* locations = &platform->fileLocations();
        CustomIconPickerRow::Options options{
            .title = controlTitle("Custom Profile Icon"),
            .unsetDescription = description("Use a custom image instead of an SF Symbol for this profile's icon"),
            .configuredIconPath = std::nullopt,
            //: Custom icon scale slider description
            .scaleDescription = description("Adjust this custom image inside its dock icon slot"),
            .scaleSearchTargetID = std::nullopt,
            .showsScaleSlider = true};
        // The row keeps a private copy of the chosen image; the profile shown at the time of the choice takes it.
        m_profileCustomIcon = new CustomIconPickerRow(
            std::move(options),
            [&page](const QString& path) {
                if (DockProfileManager* manager = DockProfileManager::shared())
                    manager->setProfileCustomIcon(page.selectedProfileId(), path);
            },
            [&page] {
                // Storing no path removes the custom image, after which decorateProfileRows shows
                // the profile's symbol again.
                if (DockProfileManager* manager = DockProfileManager::shared())
                    manager->setProfileCustomIcon(page.selectedProfileId(), std::nullopt);
            },
            [locations](QWidget* parent, std::function<void(const IconChoice&)> done) {
                CustomIconManager::chooseIcon(*locations, parent, std::move(done));
            });
        editor->addWidget(marked(m_profileCustomIcon, "dock.profileCustomIcon"));
    }
    // Each value is read from the profile shown and written to it by id.
    const auto shownProfile = [&page]() -> const DockProfile& {
        // Returned by reference when no profile is selected, so it has to outlive the call, hence
        // static. The rows then read the values of a default profile.
        static const DockProfile none;
        // The reference leads to the stored profile itself, not to a copy. The getters below each
        // return one value from it by copy and keep no reference, so a later change of the
        // profiles cannot leave them with a dangling one.
        const DockProfile* stored = page.storedSelectedProfile();
        return stored ? *stored : none;
    };
    const auto manager = [] { return DockProfileManager::shared(); };
    m_backgroundImage = new BackgroundImageSettingsRows(
        BackgroundImageSettingsRows::Values{[shownProfile] { return shownProfile().backgroundImagePath; },
                                            [&page, manager](const std::optional<QString>& path) {
                                                if (manager())
                                                    manager()->setBackgroundImagePath(page.selectedProfileId(), path);
                                            },
                                            [shownProfile] { return shownProfile().backgroundImageOpacity; },
                                            [&page, manager](double opacity) {
                                                if (manager())
                                                    manager()->setBackgroundImageOpacity(page.selectedProfileId(),
                                                                                         opacity);
                                            },
                                            [shownProfile] { return shownProfile().backgroundImageScale; },
                                            [&page, manager](double scale) {
                                                if (manager())
                                                    manager()->setBackgroundImageScale(page.selectedProfileId(), scale);
                                            }},
        BackgroundImageSettingsRows::Rows{
            .title = controlTitle("Background Image"),
            .emptyDescription = description("Custom image overlay on the dock background"),
            //: Open panel message for selecting a dock background image
            .panelMessage = text("Select an image for the dock background",
                                 "Open panel message for selecting a dock background image")});
    editor->addWidget(m_backgroundImage);
    m_duplicate = new tunewell::SettingsSecondaryButton(text("Duplicate", "Duplicate profile button"),
                                                        [&page] { page.duplicateProfileAndSelect(); });
    editor->addWidget(new tunewell::SettingsRow(controlTitle("Duplicate Profile"),
                                                description("Create a copy of this dock profile"), m_duplicate));
    // Takes the height left over, so that the rows stay together at the top when the panel is
    // taller than they need.
    editor->addStretch();

    // Rebuilding the list and setting its current row both emit this signal, hence the m_syncing
    // test: without it clear() in syncProfiles could move the page's selection. The current item
    // is null when the list has none, and the page then keeps its selection.
    connect(m_profiles, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (!m_syncing && current) m_page.setProfileListSelection(current->data(itemIdRole).toString());
    });
    connect(m_profiles->model(), &QAbstractItemModel::rowsMoved, this, &DockProfilesPanel::profilesReordered);
    // A cleared selection is not passed on: the page keeps its chosen item until another one is
    // selected, and the next sync shows it again.
    connect(m_pinnedItems, &tunewell::SettingsItemList::selectionChanged, this,
            [this](const std::optional<QString>& itemId) {
                if (!m_syncing && itemId) m_page.setSelectedItemId(*itemId);
            });
    // Connected only if the manager exists by now. One that came into being later would not update
    // the panel, so it has to be set up before the panel is built.
    if (DockProfileManager* manager = DockProfileManager::shared()) {
        connect(manager, &DockProfileManager::profilesChanged, this, &DockProfilesPanel::sync);
        // Icons read from desktop entries come in later.
        connect(manager, &DockProfileManager::customIconVersionChanged, this, &DockProfilesPanel::sync);
    }
    connect(&m_page, &DockSettingsPage::selectionChanged, this, &DockProfilesPanel::sync);
    // A stack renamed or resized in the library, and the dock style that shows edges, change rows too.
    if (DockProfileManager* manager = DockProfileManager::shared())
        connect(manager, &DockProfileManager::widgetStackLibraryChanged, this, &DockProfilesPanel::sync);
    // These settings change what the editor shows without any profile changing; enableRovOzuvi,
    // for one, decides in syncEditor whether the linked apps picker is visible. The watcher is
    // kept in m_changes, since the connection lasts only as long as that object.
    m_changes = SettingsStore::changes(
        {&SettingsKeys::enableRovOzuvi(), &SettingsKeys::dockStyle(), &SettingsKeys::forceIdealIconSize()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &DockProfilesPanel::sync);
    // The first fill. It stays last because it touches widgets made all through the constructor.
    sync();
}

DockProfilesPanel::~DockProfilesPanel() = default;

// Delete and Backspace on the profile list remove the current profile. Other keys and events go on
// to the list unchanged.
bool DockProfilesPanel::eventFilter(QObject* watched, QEvent* event) {
    // The profile list's delete command.
    if (watched == m_profiles && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // currentRow() is -1 when no row is current, and the key then passes through without
        // deleting anything.
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && m_profiles->currentRow() >= 0) {
            m_page.deleteProfiles({m_profiles->currentRow()});
            // Marks the key as handled, so the list does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DockProfilesPanel::showsEditor() const {
    return m_detail->currentWidget() == m_editor;
}

bool DockProfilesPanel::showsPinnedItemsEditor() const {
    // Asks isHidden() and not isVisible(), as the latter is also false while the window around the
    // panel is not shown. This way the answer depends only on what syncEditor last set.
    return showsEditor() && !m_pinnedEditor->isHidden();
}

// The single way from stored state to widgets, run on manager, page and settings changes alike.
// The profile list comes first, then the editor.
void DockProfilesPanel::sync() {
    // A plain flag and not a counter: a sync started from inside this one would clear it early and
    // let the remaining widget signals through as user edits.
    m_syncing = true;
    syncProfiles();
    syncEditor();
    m_syncing = false;
    // Comes after syncEditor, because a row for the item has to be in the list before it can be
    // scrolled to, and after m_syncing is cleared, so a selection made on the way still reaches
    // the page.
    if (m_page.pendingScrollItemId()) m_page.scrollToPendingItem();
}

// Builds the rows again only when an id, a name or the order differs from what is shown. Renaming
// "Work" to "Home" builds the list anew; switching a profile off only changes how its row looks,
// which decorateProfileRows handles.
void DockProfilesPanel::syncProfiles() {
    const DockProfileManager* manager = DockProfileManager::shared();
    // Gives the reference below something lasting to bind to when there is no manager, and the
    // list is then shown empty.
    static const std::vector<DockProfile> none;
    const std::vector<DockProfile>& profiles = manager ? manager->profiles() : none;
    std::vector<std::pair<QString, QString>> rows;
    rows.reserve(profiles.size());
    for (const DockProfile& profile : profiles)
        rows.emplace_back(profile.id, profile.name);
    // Most changes of the profiles (tints, pinned items, appearance) leave the list as it is: only the selection
    // is looked at then, so that a burst of changes to many profiles does not build the list again each time.
    if (rows != m_shownProfiles) {
        m_shownProfiles = std::move(rows);
        // Keeps the half-filled list from being painted while its rows are replaced.
        m_profiles->setUpdatesEnabled(false);
        m_profiles->clear();
        for (const auto& [id, name] : m_shownProfiles) {
            auto* row = new QListWidgetItem(name, m_profiles);
            row->setData(itemIdRole, id);
        }
        m_profiles->setUpdatesEnabled(true);
        // The new rows carry only a name and an id, so what was remembered about the old rows'
        // looks no longer applies.
        m_shownRowLooks.clear();
        ++m_profileListBuilds;
    }
    // Runs after a possible rebuild, since it pairs rows with profiles by position.
    decorateProfileRows(profiles);
    QListWidgetItem* selected = nullptr;
    // Stops at the first match. If the selected id is not listed, selected stays null and the list
    // ends up with no current row.
    for (std::size_t row = 0; row < m_shownProfiles.size() && !selected; ++row)
        if (m_shownProfiles[row].first == m_page.selectedProfileId()) selected = m_profiles->item(int(row));
    // Skipped when nothing changes, so that ordinary syncs leave the list's current row alone.
    if (selected != m_profiles->currentItem()) m_profiles->setCurrentItem(selected);
}

// Brings subtitle, opacity and icon of the rows up to date. It expects the list in the same order
// as profiles, which syncProfiles has just ensured, and writes only to rows whose look differs
// from the one remembered in m_shownRowLooks.
void DockProfilesPanel::decorateProfileRows(const std::vector<DockProfile>& profiles) {
    const DockProfileManager* manager = DockProfileManager::shared();
    const int iconVersion = manager ? manager->customIconVersion() : 0;
    // Custom images are read again when their files may have changed.
    const bool imagesChanged = iconVersion != m_shownRowIconVersion;
    m_shownRowIconVersion = iconVersion;
    QColor tint = m_profiles->palette().color(QPalette::Text);
    tint.setAlphaF(float(tunewell::SettingsTint::glyph));
    // Shares icons within this one call: ten profiles with the same symbol have it made once.
    QHash<QString, QIcon> symbols;
    // Bounds the loop by both counts, so neither the vector nor the list is read past its end.
    const int rows = std::min(int(profiles.size()), m_profiles->count());
    m_shownRowLooks.resize(std::size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const DockProfile& profile = profiles[std::size_t(row)];
        ProfileRowLook look{pinnedItemCountText(qsizetype(profile.configuration.shownItemCount())), profile.icon,
                            profile.customIconPath, profile.isEnabled};
        QListWidgetItem* item = m_profiles->item(row);
        ProfileRowLook& shown = m_shownRowLooks[std::size_t(row)];
        // The opacity role is set only here, so a row without it has never been decorated. This
        // matters after a rebuild, when the remembered look is a default one that could happen to
        // equal the real look.
        const bool fresh = !item->data(profileOpacityRole).isValid();
        // When the icon version goes from 4 to 5 and no look has changed, rows with a custom image
        // path are drawn again, because the file behind the same path may differ; rows with a
        // symbol are skipped.
        if (!fresh && shown == look && !(imagesChanged && look.customIconPath)) continue;
        item->setData(profileSubtitleRole, look.subtitle);
        item->setData(profileOpacityRole, look.enabled ? 1.0 : disabledProfileOpacity);
        // A custom image that cannot be read shows the symbol.
        std::optional<IconImage> image;
        if (look.customIconPath) image = CustomIconManager::image(*look.customIconPath);
        if (image && !image->pixels.isNull()) {
            item->setIcon(profileImageIcon(image->pixels, m_profiles->devicePixelRatioF()));
            // An empty symbol role tells that the row shows an image and not a symbol.
            item->setData(profileSymbolRole, QString());
        } else {
            auto cached = symbols.find(look.symbol);
            if (cached == symbols.end()) cached = symbols.insert(look.symbol, SymbolCatalog::icon(look.symbol, tint));
            item->setIcon(*cached);
            item->setData(profileSymbolRole, look.symbol);
        }
        // Moved from only here, after the last use of look above.
        shown = std::move(look);
    }
}

// Fills the editor from the stored profile, or shows the empty page if none is selected. Also
// called directly after a click on the switch, outside sync(). The cheap values are set each time;
// the pinned rows are rebuilt only when their key or their items differ.
void DockProfilesPanel::syncEditor() {
    // Read where the manager keeps it: a profile of a hundred thousand items is not copied for each look.
    const DockProfile* stored = m_page.storedSelectedProfile();
    m_detail->setCurrentWidget(stored ? m_editor : static_cast<QWidget*>(m_empty));
    // The editor keeps the previous profile's values here, which do no harm as the empty page
    // covers it.
    if (!stored) return;
    const DockProfile& profile = *stored;
    m_name->setFullText(profile.name);
    m_enabled->setChecked(profile.isEnabled);
    m_pinnedItemsRow->setDescription(pinnedItemCountText(qsizetype(profile.configuration.shownItemCount())));
    if (m_symbol->symbol() != profile.icon) m_symbol->setSymbol(profile.icon);
    const bool managing = m_page.isManagingItems();
    m_editDone->setText(managing ? text("Done", "Pinned items editor button")
                                 : text("Edit", "Pinned items editor button"));
    // The item editor and the help note take turns: one of the two is shown, depending on whether
    // items are being managed.
    m_pinnedEditor->setVisible(managing);
    m_pinnedHelp->setVisible(!managing);
    const DockItemIconMetrics metrics = DockItemIconMetrics::current();
    const platform::ColorScheme scheme = tunewell::isDarkAppearance(m_pinnedItems->palette())
                                             ? platform::ColorScheme::dark
                                             : platform::ColorScheme::light;
    const DockProfileManager* manager = DockProfileManager::shared();
    std::vector<std::optional<WidgetStackConfig>> stacks;
    // A reference item does not change when its stack is edited in the library. The stacks
    // themselves therefore go into the key, so that a renamed or resized stack is noticed while
    // the items compare equal.
    for (const DockItem& item : profile.configuration.pinnedItems)
        if (item.kind == DockItem::Kind::widgetStackReference) stacks.push_back(listedStack(item));
    // Gathers what the rows depend on besides the items. The items field is left empty here and
    // filled further down, once it is known that the rows have to change.
    PinnedRowsKey key{profile.id,
                      {},
                      metrics,
                      scheme,
                      manager ? manager->customIconVersion() : 0,
                      m_pinnedItems->devicePixelRatioF(),
                      std::move(stacks),
                      DockSettingsPage::showsEdgeZoneControls()};
    // The rows of a closed editor wait until it opens: a profile of thousands would build them all for nothing.
    // The items are compared where they are stored and copied only when they changed.
    const bool rowsChanged = managing && (!m_shownPinnedRows || !m_shownPinnedRows->looksAlike(key) ||
                                          m_shownPinnedRows->items != profile.configuration.pinnedItems);
    // A change of the edge zones or of a stack does not raise m_rowGeneration. Both are part of
    // the row key, so only the rows they touch come out different.
    if (rowsChanged) {
        // Another profile, icon size, appearance or custom icon: every row is drawn anew; otherwise only the rows
        // whose item changed are.
        if (!m_shownPinnedRows || m_shownPinnedRows->profileId != key.profileId ||
            !(m_shownPinnedRows->metrics == key.metrics) || m_shownPinnedRows->scheme != key.scheme ||
            m_shownPinnedRows->customIconVersion != key.customIconVersion ||
            m_shownPinnedRows->pixelRatio != key.pixelRatio)
            ++m_rowGeneration;
        key.items = profile.configuration.pinnedItems;
        // The snapshot that listedItem reads from is replaced here. m_listedOffsets holds places
        // in it, so the offsets are rebuilt in the same pass, and both must be ready before
        // setItems has keys and rows made.
        m_shownPinnedRows = std::move(key);
        // Taken from the stored key and not from the local one, whose items have just been moved
        // away.
        const std::vector<DockItem>& items = m_shownPinnedRows->items;
        // Cleared even when no edges are shown, so that listedZone then answers center for all
        // items.
        m_listedEdges.clear();
        if (m_shownPinnedRows->edgeZones) {
            const DockConfiguration::Zones zones = DockConfiguration::splitZones(items);
            for (const DockItem& item : zones.leading)
                m_listedEdges.insert(item.id(), DockZonePlacement::leading);
            // insert() would replace an existing entry, so this test is what lets the leading edge
            // win for an id found on both.
            for (const DockItem& item : zones.trailing)
                if (!m_listedEdges.contains(item.id())) m_listedEdges.insert(item.id(), DockZonePlacement::trailing);
        }
        // The rows are the items but the zone boundaries, each found by its first place among the stored items.
        QStringList ids;
        ids.reserve(qsizetype(items.size()));
        m_listedOffsets.clear();
        m_listedOffsets.reserve(qsizetype(items.size()));
        for (std::size_t place = 0; place < items.size(); ++place) {
            // Row numbers and stored places drift apart here. For the items A, a boundary and B
            // the list gets two rows, A and B, with the offsets 0 and 2.
            if (items[place].kind == DockItem::Kind::zoneBoundary) continue;
            ids << items[place].id();
            // An id that occurs twice gets two rows, but both look up the first place: for A, B, A
            // the offset of A stays 0.
            if (!m_listedOffsets.contains(ids.back())) m_listedOffsets.insert(ids.back(), place);
        }
        m_pinnedItems->setItems(ids);
    }
    // Set after setItems, since the row to select may only just have been added.
    m_pinnedItems->setSelection(m_page.selectedItemId());
    const std::optional<DockItem> selected = m_page.selectedItem();
    m_groupEditor->setGroup(selected, rowsChanged);
    m_inspector->sync();
    // The row does not exist without a platform. A path it already shows is not set again.
    if (m_profileCustomIcon && m_profileCustomIcon->configuredIconPath() != profile.customIconPath)
        m_profileCustomIcon->setConfiguredIconPath(profile.customIconPath);
    // No values are passed, as these rows fetch them through the getters given to them in the
    // constructor.
    m_backgroundImage->refresh();
    if (m_linkedApps) {
        // The picker shows the linked apps only: it is handed the profile without its items.
        DockProfile linked;
        linked.id = profile.id;
        linked.name = profile.name;
        linked.linkedAppBundleIds = profile.linkedAppBundleIds;
        m_linkedApps->setProfile(linked);
        // The picker is kept and only hidden while the setting is off, so it can appear again on
        // the next settings change.
        m_linkedApps->setVisible(SettingsStore::read(SettingsKeys::enableRovOzuvi()));
    }
}

// Runs after a drag has moved a row in the list's model. It reads the ids from top to bottom,
// which is the new order, and hands them to the manager.
void DockProfilesPanel::profilesReordered() {
    DockProfileManager* manager = DockProfileManager::shared();
    // Only a move by the user counts; one caused while sync() fills the list must not be stored.
    if (!manager || m_syncing) return;
    QStringList order;
    for (int row = 0; row < m_profiles->count(); ++row)
        order << m_profiles->item(row)->data(itemIdRole).toString();
    // The list now shows the dragged order: the next sync compares against nothing and builds it as stored.
    m_shownProfiles.clear();
    // The shown rows are cleared before this call and not after it, because the manager may emit
    // profilesChanged, and so run sync(), before it returns.
    manager->reorderProfiles(order);
}

// Looks up the stack behind a reference item and gives none for other kinds or without a manager.
// The comparison key in syncEditor, the row key and the row itself all read it here, so a change
// seen by one is seen by the others.
std::optional<WidgetStackConfig> DockProfilesPanel::listedStack(const DockItem& item) {
    if (item.kind != DockItem::Kind::widgetStackReference) return std::nullopt;
    const DockProfileManager* manager = DockProfileManager::shared();
    return manager ? manager->widgetStack(item.itemId) : std::nullopt;
}

DockZonePlacement DockProfilesPanel::listedZone(const QString& itemId) const {
    // Rows show an edge only while the dock separates its edges; an id on both edges counts as leading, as the
    // inspector's picker reads it.
    return m_listedEdges.value(itemId, DockZonePlacement::center);
}

// Collects what a row needs to draw itself, the item being copied in. The stack definition is left
// unset, so a caller that wants a stack's details shown has to add it, as pinnedItemRow does.
DockPinnedItemRow::Inputs DockProfilesPanel::rowInputs(const DockItem& item, DockZonePlacement zone,
                                                       bool showsChevron) const {
    DockPinnedItemRow::Inputs inputs;
    inputs.item = item;
    inputs.zone = zone;
    inputs.showsChevron = showsChevron;
    inputs.platform = m_page.platform();
    inputs.metrics = DockItemIconMetrics::current();
    inputs.colorScheme = tunewell::isDarkAppearance(m_pinnedItems->palette()) ? platform::ColorScheme::dark
                                                                              : platform::ColorScheme::light;
    inputs.pixelRatio = m_pinnedItems->devicePixelRatioF();
    return inputs;
}

// The pointer leads into the snapshot in m_shownPinnedRows and is valid only until syncEditor
// replaces that. Callers use it at once and do not keep it.
const DockItem* DockProfilesPanel::listedItem(const QString& itemId) const {
    const auto found = m_listedOffsets.constFind(itemId);
    // Null for an unknown id, and also before the item editor has first been opened, when there is
    // no snapshot yet.
    return found == m_listedOffsets.cend() || !m_shownPinnedRows ? nullptr : &m_shownPinnedRows->items[*found];
}

// Called back by m_pinnedItems for the ids it was given in setItems. The row is created without a
// parent, so it is up to the list to take it over.
QWidget* DockProfilesPanel::pinnedItemRow(const QString& itemId) const {
    const DockItem* found = listedItem(itemId);
    if (!found) return nullptr;
    // The inputs hold their own copy of the item, so the row does not depend on the snapshot that
    // found points into.
    DockPinnedItemRow::Inputs inputs = rowInputs(*found, listedZone(itemId), true);
    inputs.widgetStackDefinition = listedStack(*found);
    return new DockPinnedItemRow(inputs);
}

} // namespace quayline
