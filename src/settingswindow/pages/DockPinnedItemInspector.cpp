/*
 * Shows and edits the one pinned item selected on the DockSettingsPage, and frames that editor in
 * a rounded, scrolling column with a placeholder. DockPinnedItemInspector builds the rows for the
 * different item kinds once; sync() reads the selected item from the page, shows the rows its kind
 * calls for and reports through itemShown whether there is an item. Edits go the other way, to the
 * DockProfileManager or the settings store, and look the item up again when they run. The
 * inspector remembers just the id it last showed, to tell a new selection from a refresh.
 * DockItemInspectorColumn switches its pages on itemShown.
 */
#include "settingswindow/pages/DockPinnedItemInspector.h"

#include "core/SymbolCatalog.h"
#include "core/ThemeFileIcon.h"
#include "kit/BrushMaskEffect.h"
#include "kit/CustomIconPickerRow.h"
#include "kit/FeatheredEdgeMask.h"
#include "kit/SettingsSymbolField.h"
#include "model/CustomIconManager.h"
#include "model/DockConfiguration.h"
#include "model/DockItemIconImage.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "model/DockZone.h"
#include "platform/Platform.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/FolderViewStyle.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/DockAppGroupEditor.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/FolderItemCountBadgeToggle.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/WidgetsSettingsSection.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

namespace {

// The title an item's header shows: position markers, separators and spacers by what they are, a stack by its
// display title.
QString inspectorTitle(const DockItem& item) {
    switch (item.kind) {
    case DockItem::Kind::runningAppsAnchor:
        return generalSettingsRows::text("Running Apps & Minimized Windows", "Pinned item display name");
    case DockItem::Kind::handoffAnchor:
        return generalSettingsRows::text("Handoff Tile", "Pinned item display name");
    case DockItem::Kind::separator:
        return generalSettingsRows::text("Separator", "Pinned item display name");
    case DockItem::Kind::spacer:
        return generalSettingsRows::text("Spacer", "Pinned item display name");
    case DockItem::Kind::widgetStackReference:
        // A stack's title belongs to its configuration in the manager, found by the item's itemId.
        // Without a manager, or when no stack has that id, the item's own name is shown.
        if (const DockProfileManager* manager = DockProfileManager::shared())
            if (const std::optional<WidgetStackConfig> stack = manager->widgetStack(item.itemId))
                return stack->displayTitle();
        return item.displayName();
    default:
        return item.displayName();
    }
}

// An empty result means no note, and sync() then hides the note row. That is the case for apps,
// folders, files, links and groups, which have rows of their own.
QString inspectorNote(const DockItem& item) {
    switch (item.kind) {
    case DockItem::Kind::separator:
        return generalSettingsRows::text("Separators have no settings", "Pinned item inspector note");
    case DockItem::Kind::spacer:
        return generalSettingsRows::text("Spacers have no settings", "Pinned item inspector note");
    case DockItem::Kind::zoneBoundary:
        return generalSettingsRows::text(
            "This is an edge divider. Items beyond it are pinned to the dock edge; everything between the "
            "dividers stays centered. Edges only separate visually in the taskbar dock style.",
            "Pinned item inspector note");
    case DockItem::Kind::handoffAnchor:
        return generalSettingsRows::text(
            "The Handoff tile appears at this position in the dock while another device advertises an "
            "activity. Drag this row to reposition it; remove it to send it back to the start of the dock.",
            "Pinned item inspector note");
    case DockItem::Kind::runningAppsAnchor:
        return generalSettingsRows::text(
            "Running apps, and any minimized windows from menu bar apps, appear at this position in the "
            "dock. Drag this row to reposition them; remove it to send them back to the end of the dock.",
            "Pinned item inspector note");
    case DockItem::Kind::widgetStackReference:
        return generalSettingsRows::text(
            "Widget stacks are configured on the Widgets page. Drag this stack in the dock to reposition it.",
            "Pinned item inspector note");
    default:
        return QString();
    }
}

// The kinds that can carry an icon file. Separators, spacers, dividers, position markers and
// widget stacks get no icon row.
bool hasCustomIconRow(DockItem::Kind kind) {
    return kind == DockItem::Kind::app || kind == DockItem::Kind::folder || kind == DockItem::Kind::file ||
           kind == DockItem::Kind::url || kind == DockItem::Kind::appGroup;
}

// The icon file the row shows: the item's own, else for an app the one registered for its bundle identifier.
std::optional<QString> configuredIconPath(const DockItem& item) {
    // The item's own path wins: an item with one file set and another registered for its app shows
    // its own. An app without a bundle identifier has nothing to look up, and an empty result
    // makes the row show no icon as configured.
    if (item.customIconPath) return item.customIconPath;
    if (item.kind == DockItem::Kind::app && !item.bundleIdentifier.isEmpty()) return resolvedCustomIconPath(item);
    return std::nullopt;
}

// A dynamic property kept on the field itself. A field that has not been typed into lacks it, and
// the invalid value reads as false, so stored text can be shown from the start.
constexpr const char* typingProperty = "quaylineTyping";

// What is being typed stays; the stored text shows once editing ends.
// A group's gradients are stored under its id, an app's under its app key.
std::optional<QString> highlightKeyOf(const DockItem& item) {
    if (item.kind == DockItem::Kind::appGroup) return item.id();
    if (item.kind != DockItem::Kind::app) return std::nullopt;
    const std::optional<QString> key = item.appKey();
    // An empty app key counts as none: the highlight row is then hidden and highlight() does
    // nothing, instead of different apps sharing one blank key.
    return key && !key->isEmpty() ? key : std::nullopt;
}

// The comparison also avoids setting an equal text, since that would move a line edit's cursor to
// the end. Example: typing "Work " stores "Work"; while the mark is set the field keeps its blank,
// and once editing ends it shows "Work".
void showStored(tunewell::SettingsTextField& field, const QString& stored) {
    if (!field.property(typingProperty).toBool() && field.text() != stored) field.setText(stored);
}

// The field counts as being typed into from its first keystroke until editing ends, which shows the stored text.
void followTyping(tunewell::SettingsTextField& field, QObject* context, const std::function<void()>& ended) {
    // The field is captured by reference and has to live as long as the context object, whose
    // destruction ends both connections.
    QObject::connect(&field, &tunewell::SettingsTextField::textEdited, context,
                     [&field] { field.setProperty(typingProperty, true); });
    // The mark is cleared before the callback runs. The callback calls sync(), and showStored()
    // would leave the typed text in place if the mark were still set.
    QObject::connect(field.field(), &QLineEdit::editingFinished, context, [&field, ended] {
        field.setProperty(typingProperty, false);
        ended();
    });
}

} // namespace

// Text that begins with "http" is kept as typed, other text gets the secure scheme in front. This
// runs on each edit: "htt" is still stored with the prefix, and one letter later "http" is stored
// as it stands. The field does not show these steps, because it keeps the typed text until editing
// ends.
QString DockPinnedItemInspector::storedAddress(const QString& typed) {
    return typed.startsWith(QLatin1String("http")) ? typed : QStringLiteral("https://") + typed;
}

// Rows for the different kinds are created here whatever is selected, and sync() later picks among
// them; the order of the addWidget() calls is the order on screen. sync() is called last because
// it touches rows created in the body. The group editor may be null, and its uses are guarded.
DockPinnedItemInspector::DockPinnedItemInspector(DockSettingsPage& page, DockAppGroupEditor* groupEditor,
                                                 ItemIcon itemIcon, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_itemIcon(std::move(itemIcon))
    , m_icon(new QLabel)
    , m_title(new tunewell::SettingsElidedLabel)
    , m_kind(new tunewell::SettingsElidedLabel)
    , m_edge(new tunewell::SettingsPicker(controlTitle("Edge"), description("Pin to a dock edge, or keep centered."),
                                          std::nullopt))
    , m_path(new tunewell::SettingsElidedLabel)
    , m_groupName(new tunewell::SettingsTextField(controlTitle("Group Name"),
                                                  generalSettingsRows::text("App Group", "Placeholder")))
    , m_groupEditor(groupEditor)
    , m_linkFields(new QWidget)
    , m_linkName(new tunewell::SettingsTextField(controlTitle("Display Name"),
                                                 generalSettingsRows::text("Name", "Placeholder")))
    , m_linkAddress(new tunewell::SettingsTextField(controlTitle("URL"), QStringLiteral("https://...")))
    , m_addressTaken(new tunewell::SettingsNote(
          generalSettingsRows::text(
              "Another link of this profile has this address. It is kept once you type a different one.",
              "Web link address note"),
          QStringLiteral("exclamationmark.triangle"), tunewell::SettingsNote::NoteStyle::warning))
    , m_folderView(new tunewell::SettingsPicker(controlTitle("Folder View"),
                                                description("Override the global Folder View Style for this folder."),
                                                std::nullopt))
    , m_folderBadge(new FolderItemCountBadgeToggle)
    , m_note(new tunewell::SettingsNote(QString(), QString(), tunewell::SettingsNote::NoteStyle::info)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_icon->setFixedSize(40, 40);
    header->addWidget(m_icon);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(14);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    QFont kindFont = m_kind->font();
    kindFont.setPointSizeF(11);
    m_kind->setFont(kindFont);
    names->addWidget(m_title);
    names->addWidget(m_kind);
    // The names give way to the icon and the button, cut with an ellipsis.
    header->addLayout(names, 1);
    auto* remove = new QToolButton;
    remove->setAutoRaise(true);
    remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    remove->setText(generalSettingsRows::text("Remove", "Pinned item inspector button"));
    remove->setToolTip(generalSettingsRows::text("Remove from Dock", "Pinned item inspector button"));
    remove->setIcon(ThemeFileIcon::fromTheme(QStringLiteral("user-trash")));
    remove->setStyleSheet(QStringLiteral("color: rgb(184, 15, 23);"));
    connect(remove, &QToolButton::clicked, this, &DockPinnedItemInspector::remove);
    m_remove = remove;
    header->addWidget(m_remove);
    column->addLayout(header);

    // The placement travels as an integer tag: sync() selects by the same number and chooseZone()
    // turns it back into a placement.
    for (const DockZonePlacement placement :
         {DockZonePlacement::leading, DockZonePlacement::center, DockZonePlacement::trailing})
        m_edge->addOption(OptionEnumeration<DockZonePlacement>::label(placement), int(placement));
    connect(m_edge, &tunewell::SettingsPicker::chosen, this, &DockPinnedItemInspector::chooseZone);
    column->addWidget(m_edge);

    // A path has no spaces to wrap at: it is cut, whole in its tooltip.
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_path);

    // Stands for no override of its own; sync() selects this entry when the folder is not in the
    // stored map.
    m_folderView->addOption(generalSettingsRows::text("Use Default", "Folder view style override option"), QString());
    for (const FolderViewStyle style : {FolderViewStyle::list, FolderViewStyle::grid, FolderViewStyle::accordion})
        m_folderView->addOption(OptionEnumeration<FolderViewStyle>::label(style),
                                OptionEnumeration<FolderViewStyle>::rawValue(style));
    connect(m_folderView, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) {
        // The item is read when the choice is made, so the choice goes to the folder selected at
        // that moment, and other kinds are left alone.
        const std::optional<DockItem> item = m_page.selectedItem();
        if (!item || item->kind != DockItem::Kind::folder) return;
        // The whole map is read, changed in one entry and written back, which keeps the overrides
        // of other folders. The entry is keyed by path, not by profile or item, so the same folder
        // pinned twice shares one override.
        Keys::FolderViewStyles overrides = SettingsStore::read(Keys::folderViewStyleOverrides());
        if (const std::optional<FolderViewStyle> style =
                OptionEnumeration<FolderViewStyle>::fromRawValue(tag.toString()))
            overrides[item->path] = *style;
        else
            overrides.erase(item->path);
        SettingsStore::write(Keys::folderViewStyleOverrides(), overrides);
    });
    column->addWidget(m_folderView);

    // Names are stored trimmed; the field keeps the blanks being typed.
    followTyping(*m_groupName, this, [this] { sync(); });
    // Connected after followTyping(): Qt calls slots in the order they were connected, so the
    // field is already marked as typed into when the stored, trimmed name comes back through
    // sync(). In the reverse order a blank just typed at the end could be taken away. The link
    // fields below rely on the same order.
    connect(m_groupName, &tunewell::SettingsTextField::textEdited, this, &DockPinnedItemInspector::nameTyped);
    column->addWidget(m_groupName);
    if (m_groupEditor) column->addWidget(m_groupEditor);

    auto* link = new QVBoxLayout(m_linkFields);
    link->setContentsMargins(0, 0, 0, 0);
    link->setSpacing(8);
    link->addWidget(m_linkName);
    link->addWidget(m_linkAddress);
    link->addWidget(m_addressTaken);
    followTyping(*m_linkName, this, [this] { sync(); });
    connect(m_linkName, &tunewell::SettingsTextField::textEdited, this, &DockPinnedItemInspector::nameTyped);
    followTyping(*m_linkAddress, this, [this] {
        // An address left on another link's goes back to the one stored.
        m_addressTaken->hide();
        sync();
    });
    connect(m_linkAddress, &tunewell::SettingsTextField::textEdited, this, &DockPinnedItemInspector::addressTyped);
    m_linkSymbol =
        new SettingsSymbolField(QStringLiteral("globe"), generalSettingsRows::text("Icon", "Web link symbol field"));
    // The kind is checked on the stored item itself, so a symbol arriving after the selection has
    // moved to another kind changes nothing.
    connect(m_linkSymbol, &SettingsSymbolField::symbolChanged, this, [this](const QString& symbol) {
        editSelected([&symbol](DockItem& item) {
            if (item.kind == DockItem::Kind::url) item.iconName = symbol;
        });
    });
    link->addWidget(m_linkSymbol);
    column->addWidget(m_linkFields);

    // Choosing an icon file needs the platform's file locations. Without a platform there is no
    // icon row, and sync() tests the pointer before using it.
    if (const platform::Platform* platform = page.platform()) {
        // The chooser callback keeps this pointer for later, so the platform has to outlive the
        // row.
        const platform::FileLocations* locations = &platform->fileLocations();
        CustomIconPickerRow::Options options{.title = controlTitle("Custom Icon"),
                                             .unsetDescription = std::nullopt,
                                             .configuredIconPath = std::nullopt,
                                             .scaleDescription =
                                                 description("Adjust this custom image inside its dock icon slot"),
                                             .scaleSearchTargetID = QStringLiteral("dock.customIconScale"),
                                             .showsScaleSlider = true};
        // Choosing a file and resetting the icon share one path: changeCustomIcon() takes the new
        // file, or none for a reset.
        m_customIcon = new CustomIconPickerRow(
            std::move(options), [this](const QString& path) { changeCustomIcon(path); },
            [this] { changeCustomIcon(std::nullopt); },
            [locations](QWidget* parent, std::function<void(const IconChoice&)> done) {
                CustomIconManager::chooseIcon(*locations, parent, std::move(done));
            });
        column->addWidget(m_customIcon);
    }
    column->addWidget(m_folderBadge);
    // Two toggles with the same title and different descriptions, one for apps and one for groups.
    // sync() shows at most one of them, and both report to highlight(), which goes by the kind of
    // the selected item and not by the toggle that sent the signal.
    m_highlightApp = new tunewell::SettingsToggle(
        controlTitle("Highlight App Name"),
        description("Illuminate the app name in window previews with a gradient from the icon colors"));
    m_highlightGroup = new tunewell::SettingsToggle(
        controlTitle("Highlight App Name"), description("Illuminate the focused or hovered app name in this group's "
                                                        "panel with a gradient from that app's icon colors"));
    for (tunewell::SettingsToggle* toggle : {m_highlightApp, m_highlightGroup}) {
        connect(toggle, &tunewell::SettingsToggle::toggled, this, &DockPinnedItemInspector::highlight);
        column->addWidget(toggle);
    }
    if (m_groupEditor) column->addWidget(&m_groupEditor->ungroupRow());
    column->addWidget(m_note);
    m_configureStack = new tunewell::SettingsSecondaryButton(
        generalSettingsRows::text("Configure in Widgets…", "Pinned item inspector button"),
        [this] { configureStack(); });
    column->addWidget(m_configureStack, 0, Qt::AlignLeft);

    // sync() reads the folder view overrides, so a change made elsewhere reaches the picker
    // through this connection. These keys do not cover the selection or the items themselves;
    // after such a change sync() has to be called.
    m_changes = SettingsStore::changes(
        {&Keys::dockStyle(), &Keys::forceIdealIconSize(), &Keys::folderViewStyleOverrides()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &DockPinnedItemInspector::sync);
    m_addressTaken->hide();
    sync();
}

DockPinnedItemInspector::~DockPinnedItemInspector() = default;

// The one way from stored state to the rows. It may be called again for the same item without
// disturbing a field being typed in.
void DockPinnedItemInspector::sync() {
    // addressTyped() is between storing an address and moving the selection to the new id; it
    // calls sync() itself when both are done.
    if (m_editing) return;
    const std::optional<DockItem> item = m_page.selectedItem();
    setVisible(item.has_value());
    // The group editor is handed whatever is selected, whether a group, another kind or nothing.
    if (m_groupEditor) m_groupEditor->setGroup(item);
    if (!item) {
        // Forgetting the id makes the next selection count as another item, even when it is the
        // same one again, so that old typing marks are cleared.
        m_shownId.reset();
        Q_EMIT itemShown(false);
        return;
    }
    // Typing marks belong to the item that was being edited. Left set across a selection change,
    // they would make showStored() keep the previous item's text under the new item, and the next
    // keystroke would store it there.
    const bool anotherItem = m_shownId != item->id();
    m_shownId = item->id();
    if (anotherItem) {
        m_addressTaken->hide();
        for (tunewell::SettingsTextField* field : {m_groupName, m_linkName, m_linkAddress})
            field->setProperty(typingProperty, false);
    }
    const DockItem::Kind kind = item->kind;
    m_title->setFullText(inspectorTitle(*item));
    m_kind->setFullText(item->typeName());
    // The icon callback may be empty; a null icon clears the label so that the previous item's
    // picture does not remain.
    const QIcon icon = m_itemIcon ? m_itemIcon(*item, 40) : QIcon();
    if (icon.isNull())
        m_icon->clear();
    else
        m_icon->setPixmap(icon.pixmap(40, 40));

    // A divider marks where a zone begins or ends and cannot be placed in one itself, so it gets
    // no edge picker.
    m_edge->setVisible(DockSettingsPage::showsEdgeZoneControls() && kind != DockItem::Kind::zoneBoundary);
    // Read where the items are stored, without a copy of them all.
    const DockProfile* stored = m_page.storedSelectedProfile();
    // An item's zone follows from its position among the pinned items, which is why the list is
    // needed along with the id. Without a stored profile the page's selected configuration is
    // used.
    m_edge->setSelection(int(DockConfiguration::zonePlacement(
        stored ? stored->configuration.pinnedItems : m_page.selectedConfiguration().pinnedItems, item->id())));

    const bool pathShown = kind == DockItem::Kind::folder || kind == DockItem::Kind::file;
    // One label serves two purposes: the path of a folder or file, or the bundle identifier of an
    // app. An app without an identifier hides it, as do the remaining kinds.
    m_path->setVisible(pathShown || (kind == DockItem::Kind::app && !item->bundleIdentifier.isEmpty()));
    if (pathShown)
        m_path->setFullText(generalSettingsRows::text("Path", "Pinned item info label") + QStringLiteral(": ") +
                            item->path);
    else if (kind == DockItem::Kind::app)
        m_path->setFullText(generalSettingsRows::text("Bundle ID", "Pinned item info label") + QStringLiteral(": ") +
                            item->bundleIdentifier);

    m_folderView->setVisible(kind == DockItem::Kind::folder);
    if (kind == DockItem::Kind::folder) {
        const Keys::FolderViewStyles overrides = SettingsStore::read(Keys::folderViewStyleOverrides());
        const auto found = overrides.find(item->path);
        // A folder missing from the map selects "Use Default", whose tag is this same string.
        m_folderView->setSelection(
            found == overrides.end() ? QString() : OptionEnumeration<FolderViewStyle>::rawValue(found->second));
    }

    m_groupName->setVisible(kind == DockItem::Kind::appGroup);
    if (kind == DockItem::Kind::appGroup) showStored(*m_groupName, item->name);

    m_linkFields->setVisible(kind == DockItem::Kind::url);
    if (kind == DockItem::Kind::url) {
        showStored(*m_linkName, item->name);
        // A typed address, stored or not (another link's), stays in the field until editing ends.
        showStored(*m_linkAddress, item->urlString);
        // While the symbol picker is open the field is left alone, so that a refresh does not
        // change the symbol under the user. A link without an icon name shows the same globe the
        // field was created with.
        if (m_linkSymbol && !m_linkSymbol->showingPicker())
            m_linkSymbol->setSymbol(item->iconName.value_or(QStringLiteral("globe")));
    }

    m_folderBadge->setVisible(kind == DockItem::Kind::folder);
    if (kind == DockItem::Kind::folder) m_folderBadge->setPath(item->path);

    if (m_customIcon) {
        m_customIcon->setVisible(hasCustomIconRow(kind));
        if (hasCustomIconRow(kind)) m_customIcon->setConfiguredIconPath(configuredIconPath(*item));
    }
    // The key is absent for kinds without a highlight, and the state is then off without asking
    // the manager. Gradients are looked up per profile, so the same app can be highlighted in one
    // profile and not in another.
    const std::optional<QString> highlightKey = highlightKeyOf(*item);
    const bool highlighted =
        highlightKey && DockProfileManager::shared() &&
        DockProfileManager::shared()->hasHighlightedAppGradient(*highlightKey, m_page.selectedProfileId());
    // An app without a key has nothing to store its gradient under, so its toggle is hidden. A
    // group's id serves as its key, so the kind alone decides there.
    m_highlightApp->setVisible(kind == DockItem::Kind::app && highlightKey);
    m_highlightGroup->setVisible(kind == DockItem::Kind::appGroup);
    m_highlightApp->setChecked(highlighted);
    m_highlightGroup->setChecked(highlighted);
    m_configureStack->setVisible(kind == DockItem::Kind::widgetStackReference);
    const QString note = inspectorNote(*item);
    m_note->setVisible(!note.isEmpty());
    // A different note gets a new widget in the same place of the column; an unchanged one is
    // kept, so refreshing the same item rebuilds nothing.
    if (!note.isEmpty() && m_note->text() != note) {
        auto* replacement = new tunewell::SettingsNote(note, QString(), tunewell::SettingsNote::NoteStyle::info);
        // replaceWidget() returns the old layout item, which is the caller's to delete. The old
        // note is a separate object and is deleted after it has left the layout.
        delete layout()->replaceWidget(m_note, replacement);
        delete m_note;
        m_note = replacement;
    }
    // Sent after the rows are filled, so the column turns to the inspector with its content in
    // place.
    Q_EMIT itemShown(true);
}

// Applies a change to the stored item, not to a copy from the page. The item is found by id inside
// the update, and if it is gone by then nothing is changed. The lambdas hold references to locals,
// which requires the update to run before this method returns.
void DockPinnedItemInspector::editSelected(const std::function<void(DockItem&)>& change) {
    DockProfileManager* manager = DockProfileManager::shared();
    const std::optional<QString> id = m_page.selectedItemId();
    if (!manager || !id) return;
    manager->updateConfiguration(m_page.selectedProfileId(), [&](DockConfiguration& configuration) {
        std::vector<DockItem>& items = configuration.pinnedItems;
        const auto found =
            std::find_if(items.begin(), items.end(), [&id](const DockItem& item) { return item.id() == *id; });
        if (found != items.end()) change(*found);
    });
}

// Serves the group and the link name field alike, hence the check of both kinds. "  Mail " is
// stored as "Mail", and a field of blanks stores an empty name.
void DockPinnedItemInspector::nameTyped(const QString& typed) {
    const QString name = typed.trimmed();
    editSelected([&name](DockItem& item) {
        if (item.kind == DockItem::Kind::appGroup || item.kind == DockItem::Kind::url) item.name = name;
    });
}

// A link's id comes from its address, so storing a new address also gives the item a new id, and
// the selection has to follow it. This method stores the address, moves the selection and
// refreshes the rows, in that order.
void DockPinnedItemInspector::addressTyped(const QString& typed) {
    const std::optional<QString> id = m_page.selectedItemId();
    const std::optional<DockItem> item = m_page.selectedItem();
    if (!id || !item || item->kind != DockItem::Kind::url) return;
    const QString address = storedAddress(typed);
    // A throwaway item is built to learn the id the address would have. The name is left empty, as
    // it plays no part in the comparison.
    const QString newId = DockItem::url(address, QString()).id();
    const std::vector<DockItem> items = m_page.selectedConfiguration().pinnedItems;
    // Two items of one id would be edited and removed as one: the address of another item is not stored.
    const bool taken = newId != *id && std::any_of(items.begin(), items.end(),
                                                   [&newId](const DockItem& other) { return other.id() == newId; });
    // Set on each edit, so the warning goes away as soon as the text no longer matches another
    // link. While it shows, the earlier address stays stored.
    m_addressTaken->setVisible(taken);
    if (taken) return;
    // After the edit and before the selection moves, the selected id names no item. A sync() in
    // that gap would hide the inspector, forget the shown id and so drop the typing mark in the
    // middle of a word.
    m_editing = true;
    editSelected([&address](DockItem& stored) { stored.urlString = address; });
    // With the new id recorded as shown, the closing sync() sees the same item and not another
    // one, so the field keeps the text and its typing mark.
    m_shownId = newId;
    m_page.setSelectedItemId(newId);
    m_editing = false;
    sync();
}

void DockPinnedItemInspector::chooseZone(const QVariant& tag) {
    DockProfileManager* manager = DockProfileManager::shared();
    const std::optional<QString> id = m_page.selectedItemId();
    if (!manager || !id) return;
    const auto placement = DockZonePlacement(tag.toInt());
    // Changing the edge means moving the item within the list of pinned items; no zone is stored
    // on the item, and its id stays the same.
    manager->updateConfiguration(m_page.selectedProfileId(), [&](DockConfiguration& configuration) {
        DockConfiguration::moveItemToZone(configuration.pinnedItems, placement, *id);
    });
    m_page.setSelectedItemId(*id);
}

// Takes the new icon file, or none to go back to the default icon.
void DockPinnedItemInspector::changeCustomIcon(const std::optional<QString>& path) {
    const std::optional<DockItem> item = m_page.selectedItem();
    DockProfileManager* manager = DockProfileManager::shared();
    if (!item || !manager) return;
    // The scale set for the old file is dropped when another file or none replaces it; choosing
    // the same file again keeps it. The old path is determined before the new one is stored,
    // because for an app the lookup could otherwise give the new file.
    if (const std::optional<QString> old = configuredIconPath(*item); old && old != path)
        CustomIconManager::removeIconScale(*old);
    // Apps with a bundle identifier are changed through the manager. Apps without one, folders,
    // files, links and groups change the selected item alone, in the else branch.
    if (item->kind == DockItem::Kind::app && !item->bundleIdentifier.isEmpty()) {
        // An app shows its icon in every profile and group at once.
        manager->setAppCustomIcon(item->bundleIdentifier, path);
        // A stored highlight is made from the icon's colors and has to be refreshed with the icon.
        // The item was read before the change, so the new path is put on a copy before the icon is
        // drawn.
        if (const platform::Platform* platform = m_page.platform())
            manager->refreshHighlightedAppGradient(item->bundleIdentifier,
                                                   iconImage(*platform, item->withCustomIconPath(path)).pixels,
                                                   m_page.selectedProfileId());
    } else {
        editSelected([&path](DockItem& stored) { stored = stored.withCustomIconPath(path); });
    }
}

// Switching off removes the gradient and needs no icon, so it works without a platform. Switching
// on draws the item's icon and hands its pixels to the manager; without a platform nothing is
// stored.
void DockPinnedItemInspector::highlight(bool on) {
    const std::optional<DockItem> item = m_page.selectedItem();
    DockProfileManager* manager = DockProfileManager::shared();
    const std::optional<QString> key = item ? highlightKeyOf(*item) : std::nullopt;
    if (!manager || !key) return;
    if (!on) {
        manager->removeHighlightedAppGradient(*key, m_page.selectedProfileId());
        return;
    }
    if (const platform::Platform* platform = m_page.platform())
        manager->setHighlightedAppGradient(*key, iconImage(*platform, *item).pixels, m_page.selectedProfileId());
}

// Opens the Widgets page at this stack: the target is the page's prefix followed by the stack's
// id, so both sides have to agree on that form.
void DockPinnedItemInspector::configureStack() {
    const std::optional<DockItem> item = m_page.selectedItem();
    if (!item || item->kind != DockItem::Kind::widgetStackReference) return;
    tunewell::settingsNavigate(this)(WidgetsSettingsSection::page,
                                     WidgetsSettingsSection::stackTargetPrefix + item->itemId);
}

// The id is copied first, then the selection is cleared and the item removed. In this order no
// selection points at an item that is already gone while the removal is being handled.
void DockPinnedItemInspector::remove() {
    DockProfileManager* manager = DockProfileManager::shared();
    const std::optional<QString> id = m_page.selectedItemId();
    if (!manager || !id) return;
    m_page.setSelectedItemId(std::nullopt);
    manager->removeFromDock(*id, m_page.selectedProfileId());
}

// Holds two pages, the placeholder and the scroll area around the inspector. The inspector is
// passed in from outside and has to exist already; adding it to the layout makes it a child of the
// scrolled content.
DockItemInspectorColumn::DockItemInspectorColumn(DockPinnedItemInspector* inspector, QWidget* parent)
    : QWidget(parent)
    , m_inspector(inspector)
    , m_pages(new QStackedLayout(this))
    , m_placeholder(new QWidget)
    , m_placeholderSymbol(new QLabel)
    , m_placeholderText(new tunewell::SettingsTintedLabel(
          generalSettingsRows::text("Select an item to configure", "No item selected placeholder"),
          tunewell::SettingsTint::secondary))
    , m_scroll(new QScrollArea) {
    auto* placeholder = new QVBoxLayout(m_placeholder);
    placeholder->setSpacing(10);
    placeholder->addStretch();
    m_placeholderSymbol->setAlignment(Qt::AlignHCenter);
    m_placeholderSymbol->setMinimumHeight(32);
    placeholder->addWidget(m_placeholderSymbol);
    m_placeholderText->setAlignment(Qt::AlignHCenter);
    m_placeholderText->setWordWrap(true);
    m_placeholderText->setFont(tunewell::settingsFont(font(), 12, QFont::Normal));
    placeholder->addWidget(m_placeholderText);
    placeholder->addStretch();
    drawPlaceholderSymbol();

    // The card shows through: neither the area nor its document paints a background.
    auto* content = new QWidget;
    auto* padded = new QVBoxLayout(content);
    padded->setContentsMargins(padding, padding, padding, padding);
    padded->setSpacing(12);
    padded->addWidget(m_inspector);
    padded->addStretch();
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(content);
    // Taking the document turns its background on.
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The effect is owned by the viewport once set; the pointer is kept so that updateMask() can
    // give it a new brush.
    m_mask = new BrushMaskEffect(m_scroll->viewport());
    m_scroll->viewport()->setGraphicsEffect(m_mask);
    // Two objects are watched for two reasons: the viewport's size sets the fade, while the scroll
    // area's size and position set the clip. eventFilter() tells them apart by the watched object.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->installEventFilter(this);

    m_pages->addWidget(m_placeholder);
    m_pages->addWidget(m_scroll);
    connect(m_inspector, &DockPinnedItemInspector::itemShown, this,
            [this](bool shown) { m_pages->setCurrentWidget(shown ? static_cast<QWidget*>(m_scroll) : m_placeholder); });
    // The inspector's constructor has already run sync() and sent itemShown before the connection
    // above existed, so the first page is read from its state. isHidden() tells whether it was
    // hidden on purpose; isVisible() would be false here even with an item, as long as the window
    // is not shown.
    m_pages->setCurrentWidget(m_inspector->isHidden() ? m_placeholder : static_cast<QWidget*>(m_scroll));
    updateMask();
}

DockItemInspectorColumn::~DockItemInspectorColumn() = default;

bool DockItemInspectorColumn::showsPlaceholder() const {
    return m_pages->currentWidget() == m_placeholder;
}

void DockItemInspectorColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the card's shape.
    const qreal border = 0.75;
    // A pen is centered on its path, so the shape is drawn in by half the border: a card 200 wide
    // runs from 0.375 to 199.625, and the line's outer edge meets the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(shape, tunewell::primaryColor(palette(), 0.06));
    painter.setPen(QPen(tunewell::primaryColor(palette(), 0.18), border));
    painter.drawPath(shape);
}

// Only watches: the events go on to the base class and are handled by their widgets as usual.
bool DockItemInspectorColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) updateMask();
    if (watched == m_scroll && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) clipToCard();
    return QWidget::eventFilter(watched, event);
}

// The card is taken from the column's own size, so the clip has to follow it as well as the scroll
// area.
void DockItemInspectorColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    clipToCard();
}

void DockItemInspectorColumn::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The symbol is a finished image with its color drawn in, so a new palette needs a new image.
    if (event->type() == QEvent::PaletteChange) drawPlaceholderSymbol();
}

void DockItemInspectorColumn::clipToCard() {
    // The inspector scrolls under the card's rounded corners, not past them.
    QPainterPath shape;
    // The same corner radius as in paintEvent(); if the two differed, the content would not end
    // where the card does.
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    const QRegion card(shape.toFillPolygon().toPolygon());
    // A widget's mask is in its own coordinates while the card is in the column's. With the scroll
    // area at (4, 6), the card is moved by (-4, -6). This is why a move of the scroll area needs a
    // new mask even at the same size.
    m_scroll->setMask(card.translated(-m_scroll->pos()));
}

void DockItemInspectorColumn::drawPlaceholderSymbol() {
    // The catalog reads the theme's file once and keeps what it drew for each tint and scale.
    const qreal ratio = devicePixelRatioF();
    QPixmap symbol = QPixmap::fromImage(SymbolCatalog::render(QStringLiteral("sidebar.right"), QSize(32, 32),
                                                              tunewell::primaryColor(palette(), 0.56), ratio));
    // The ratio makes the label measure the image in logical units: at a ratio of 2, an image 64
    // pixels wide takes up 32.
    symbol.setDevicePixelRatio(ratio);
    m_placeholderSymbol->setPixmap(symbol);
}

void DockItemInspectorColumn::updateMask() {
    // The content fades out over the last points at the top and the bottom, wherever it is scrolled.
    FeatheredEdgeMask mask;
    // The mask is described in terms of a dock, and a dock on the left runs from top to bottom,
    // which puts the two fades at the upper and lower ends.
    mask.position = DockPosition::left;
    mask.fadeDistance = fadeDistance;
    mask.leadingFadeOpacity = 1;
    mask.trailingFadeOpacity = 1;
    mask.edgeResponse = 1.15;
    // Measured on the viewport and not on the scrolled content, so the fades stay in place while
    // scrolling. The brush fits one size, which is why a resize of the viewport calls this again.
    m_mask->setMask(mask.brush(QRectF(m_scroll->viewport()->rect())));
}

} // namespace quayline
