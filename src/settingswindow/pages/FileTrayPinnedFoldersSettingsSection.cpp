/*
 * Edits a short list of pinned folders, with a detail panel for the selected folder's zone size
 * and sorting. The folder records, zone size included, are one setting; the sort choices are three
 * maps keyed by folder path. Folder edits change a fresh copy of the list and pass it to store(),
 * which writes it and calls refresh(). A change to any of the four settings leads to refresh()
 * too, which keeps the selection on an existing folder and builds the details anew. The detail
 * controls thus live only until the next rebuild.
 */
#include "settingswindow/pages/FileTrayPinnedFoldersSettingsSection.h"

#include "kit/SettingsInlineActionLabel.h"
#include "model/DockItem.h"
#include "model/DockItemIconImage.h"
#include "model/ShelfKeys.h"
#include "panels/folder/FolderSortDirection.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/SettingsListEdits.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsList.h"
#include "tunewell/SettingsListAddButton.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsViewMarks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

QString text(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}

std::vector<FileTrayPinnedFolder> pinnedFolders() {
    return SettingsStore::read(Keys::fileTrayPinnedFolders());
}

// The local path of the resolved URL, not the stored `path` field. The details read and write the
// sort maps under this string, so code that touches a folder's sorting here must use the same one.
QString folderKey(const FileTrayPinnedFolder& folder) {
    return folder.resolvedURL().toLocalFile();
}

QString abbreviated(const QString& path) {
    const QString home = QDir::homePath();
    if (path == home) return QStringLiteral("~");
    // The slash in the test keeps a sibling of the home folder from matching. With home
    // "/home/user", "/home/user/Docs" becomes "~/Docs", while "/home/user2/Docs" stays whole. The
    // result is for display only; keys and actions use the full path.
    if (path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

// The setting is a whole map, so one folder's entry is changed by reading the map, setting the
// entry and writing it all back. The other folders' entries are carried over, and a path without
// an entry gets one.
template <class T> void storeEntry(const SettingsKey<std::map<QString, T>>& key, const QString& path, T value) {
    std::map<QString, T> entries = SettingsStore::read(key);
    entries[path] = value;
    SettingsStore::write(key, entries);
}

} // namespace

FileTrayPinnedFoldersSettingsSection::FileTrayPinnedFoldersSettingsSection(Services services, QWidget* parent)
    : tunewell::SettingsSection(text("Pinned Folders", "Settings section title"), parent)
    , m_services(std::move(services)) {
    auto* note =
        new tunewell::SettingsNote(text("Pin up to three folders as labeled sections beside the file tray. "
                                        "Each shows the folder's contents and accepts dropped files.",
                                        "Pinned folders settings note"),
                                   QStringLiteral("folder.badge.plus"), tunewell::SettingsNote::NoteStyle::info);
    tunewell::settingsSearchTarget(note, QStringLiteral("fileTray.pinnedFolders"));
    tunewell::settingsNewBadge(note, QStringLiteral("fileTray.pinnedFolders"));
    addRow(note);

    m_list = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fitToRows,
        [this](const std::set<int>& offsets, int destination) { moveFolders(offsets, destination); },
        [this](const QString& id) -> QWidget* {
            for (const FileTrayPinnedFolder& folder : pinnedFolders()) {
                if (folder.id != id) continue;
                tunewell::SettingsItemIcon* icon = nullptr;
                if (m_services.platform) {
                    // This dock item exists only to ask for the folder's picture; it isn't stored.
                    const IconImage image =
                        iconImage(*m_services.platform, DockItem::folder(folderKey(folder), folder.displayName));
                    if (!image.isNull()) icon = tunewell::SettingsItemIcon::image(image.pixels);
                }
                if (!icon)
                    icon = tunewell::SettingsItemIcon::symbol(
                        QStringLiteral("folder"), tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph));
                icon->setFixedSize(22, 22);
                icon->setScaledContents(true);
                return new tunewell::SettingsItemRow(folder.displayName, abbreviated(folderKey(folder)), true, icon);
            }
            // The id's folder may have gone from the store before the row is built; an empty
            // widget takes its place.
            return new QWidget;
        });
    m_list->setSelectionEnabled(true);
    m_list->setDeleteHandler([this](const std::set<int>& offsets) { deleteFolders(offsets); });
    m_list->setEmptyState(new tunewell::SettingsEmptyState(
        QStringLiteral("folder"), text("No pinned folders", "Pinned folders list empty state"), std::nullopt));
    m_add = new tunewell::SettingsListAddButton(text("Add Folder", "Settings control title"), [this] { addFolder(); });
    // Set once here and owned by the button. refresh() casts the button's graphics effect back to
    // this type to dim it, so no other effect may be put on the button.
    m_add->setGraphicsEffect(new QGraphicsOpacityEffect(m_add));
    m_list->setAddControl(m_add);
    connect(m_list, &tunewell::SettingsItemList::selectionChanged, this,
            [this](const std::optional<QString>& id) { select(id); });

    m_detail = new QWidget;
    new QVBoxLayout(m_detail);
    m_detail->layout()->setContentsMargins(0, 0, 0, 0);
    addRow(new tunewell::SettingsListDetailPanel(220, {std::nullopt, 220}, m_list, m_detail));

    // The sort settings are watched along with the folders because the details show them: sorting
    // changed elsewhere has to appear in the two combo boxes.
    m_changes = SettingsStore::changes({&Keys::fileTrayPinnedFolders(), &Keys::folderSortOrders(),
                                        &Keys::folderSortReversed(), &Keys::folderSortDisabled()},
                                       false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &FileTrayPinnedFoldersSettingsSection::refresh);
    // On screen with no selection the first folder is chosen.
    const std::vector<FileTrayPinnedFolder> folders = pinnedFolders();
    if (!folders.empty()) m_selectedFolderId = folders.front().id;
    refresh();
}

FileTrayPinnedFoldersSettingsSection::~FileTrayPinnedFoldersSettingsSection() = default;

// The limit is checked before the chooser opens, so nobody picks a folder that would then be
// refused. addFolderAt() checks again, as it can be called on its own and the list may have
// changed while the chooser was open. An empty path counts as a cancelled choice.
void FileTrayPinnedFoldersSettingsSection::addFolder() {
    if (int(pinnedFolders().size()) >= maximumFolders || !m_services.chooseFolder) return;
    if (const std::optional<QString> path = m_services.chooseFolder(); path && !path->isEmpty()) addFolderAt(*path);
}

void FileTrayPinnedFoldersSettingsSection::addFolderAt(const QString& path) {
    std::vector<FileTrayPinnedFolder> folders = pinnedFolders();
    if (int(folders.size()) >= maximumFolders) return;
    // Compares the stored path strings as they stand. A folder already in the list is left alone
    // and the selection doesn't move to it.
    if (std::any_of(folders.begin(), folders.end(), [&](const auto& folder) { return folder.path == path; })) return;
    FileTrayPinnedFolder folder;
    // A new id each time, so a folder removed and pinned again counts as a different entry to the
    // list and the selection.
    folder.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    folder.path = path;
    const QString name = QFileInfo(path).fileName();
    // fileName() is empty for a path that ends in a slash, and the path itself then serves as the
    // name: "/data/Photos" gives "Photos", "/" gives "/".
    folder.displayName = name.isEmpty() ? path : name;
    folders.push_back(folder);
    // Set before store(), whose refresh() then finds the id among the stored folders and shows the
    // new one. Set afterwards, the details would still be those of the old selection.
    m_selectedFolderId = folder.id;
    store(folders);
}

// The selection is left to refresh(). With a, b, c stored and b selected, {1} removes b and
// selects a, while {0} keeps b selected. The sort maps aren't touched, so a folder's sorting is
// still there if it is pinned again.
void FileTrayPinnedFoldersSettingsSection::deleteFolders(const std::set<int>& offsets) {
    store(withoutElements(pinnedFolders(), offsets));
}

// Only the order changes; the selection is an id and follows its folder.
void FileTrayPinnedFoldersSettingsSection::moveFolders(const std::set<int>& offsets, int destination) {
    store(movedElements(pinnedFolders(), offsets, destination));
}

void FileTrayPinnedFoldersSettingsSection::select(const std::optional<QString>& id) {
    // Stops an echo: should setting the list's selection make the list report it back, the id is
    // already the current one and the call ends here.
    if (id == m_selectedFolderId) return;
    m_selectedFolderId = id;
    m_list->setSelection(id);
    showDetail();
}

std::optional<FileTrayPinnedFolder> FileTrayPinnedFoldersSettingsSection::selectedFolder() const {
    if (!m_selectedFolderId) return std::nullopt;
    for (const FileTrayPinnedFolder& folder : pinnedFolders())
        if (folder.id == *m_selectedFolderId) return folder;
    return std::nullopt;
}

// Zero stands for no limit, which covers no selected folder, no stored value and a stored value of
// zero or less. A stored value above maximumZoneSlots is read as that maximum, so the result
// always matches one of the picker's options.
int FileTrayPinnedFoldersSettingsSection::zoneSize() const {
    const std::optional<FileTrayPinnedFolder> folder = selectedFolder();
    if (!folder || !folder->maxZoneSlots || *folder->maxZoneSlots <= 0) return 0;
    return std::min(*folder->maxZoneSlots, maximumZoneSlots);
}

// The counterpart of zoneSize(): zero or less is stored as no value at all, and a larger number is
// cut to maximumZoneSlots. Without a selected folder that is still stored, nothing is written.
void FileTrayPinnedFoldersSettingsSection::setZoneSize(int slots) {
    std::vector<FileTrayPinnedFolder> folders = pinnedFolders();
    for (FileTrayPinnedFolder& folder : folders) {
        if (!m_selectedFolderId || folder.id != *m_selectedFolderId) continue;
        folder.maxZoneSlots = slots <= 0 ? std::nullopt : std::optional<int>(std::min(slots, maximumZoneSlots));
        store(folders);
        return;
    }
}

void FileTrayPinnedFoldersSettingsSection::store(const std::vector<FileTrayPinnedFolder>& folders) {
    SettingsStore::write(Keys::fileTrayPinnedFolders(), folders);
    refresh();
}

// refresh() selects a folder whenever there is one, so the second text appears only once select()
// has cleared the selection or set an id that isn't stored.
QString FileTrayPinnedFoldersSettingsSection::placeholderText() const {
    return pinnedFolders().empty()
               ? text("Add a folder to pin it beside the file tray", "Pinned folders empty placeholder")
               : text("Select a folder to edit", "Pinned folders no selection placeholder");
}

void FileTrayPinnedFoldersSettingsSection::refresh() {
    const std::vector<FileTrayPinnedFolder> folders = pinnedFolders();
    QStringList ids;
    for (const FileTrayPinnedFolder& folder : folders)
        ids << folder.id;
    // A selection whose folder went moves to the first one, or to none.
    if (!m_selectedFolderId || !ids.contains(*m_selectedFolderId))
        m_selectedFolderId = ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.front());
    // Only a change in the ids or their order sets the rows again; a new zone size or sorting
    // leaves the list as it is.
    if (ids != m_list->items()) m_list->setItems(ids);
    m_list->setSelection(m_selectedFolderId);

    const bool full = int(folders.size()) >= maximumFolders;
    m_add->setEnabled(!full);
    static_cast<QGraphicsOpacityEffect*>(m_add->graphicsEffect())->setOpacity(full ? 0.4 : 1.0);
    m_add->setToolTip(full ? text("Maximum of 3 pinned folders", "Pinned folder limit tooltip")
                           : text("Pin a folder to the file tray", "Add pinned folder tooltip"));
    showDetail();
}

void FileTrayPinnedFoldersSettingsSection::showDetail() {
    QLayout* layout = m_detail->layout();
    // The layout items are deleted here, but the widgets only later, since a rebuild can start
    // inside a signal of one of them: choosing a zone size runs setZoneSize(), store() and
    // refresh() while the picker is still emitting.
    while (QLayoutItem* child = layout->takeAt(0)) {
        if (QWidget* view = child->widget()) view->deleteLater();
        delete child;
    }
    // The old controls are about to be deleted and the placeholder branch below makes no new ones,
    // so the pointers must not keep pointing at them.
    m_zoneSize = nullptr;
    m_sortOrder = nullptr;
    m_direction = nullptr;
    const std::optional<FileTrayPinnedFolder> folder = selectedFolder();
    if (!folder) {
        auto* placeholder = new tunewell::SettingsTintedLabel(placeholderText(), tunewell::SettingsTint::secondary);
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setWordWrap(true);
        layout->addWidget(placeholder);
        return;
    }
    // The handlers below capture this path by value, so they act on the folder these controls were
    // built for, whatever is selected later.
    const QString path = folderKey(*folder);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 2, 0, 0);
    rows->setSpacing(12);

    auto* reveal = new QPushButton;
    reveal->setFlat(true);
    const QString revealTitle = m_services.revealTitle ? m_services.revealTitle() : QString();
    auto* revealLabel = new SettingsInlineActionLabel(
        revealTitle.isEmpty() ? text("Show in File Manager", "Reveal button") : revealTitle, QStringLiteral("folder"),
        reveal);
    // The title is in the label, not in the button's own text, so the button's size hint doesn't
    // allow for it; the minimum makes room.
    reveal->setMinimumSize(revealLabel->sizeHint());
    connect(reveal, &QPushButton::clicked, this, [this, path] {
        if (m_services.reveal) m_services.reveal(path);
    });
    rows->addWidget(new tunewell::SettingsRow(folder->displayName, abbreviated(path), reveal));
    rows->addWidget(new tunewell::SettingsDivider);

    m_zoneSize = new tunewell::SettingsPicker(
        text("Zone Size Limit", "Pinned folder zone size setting"),
        text("Cap how wide this folder's zone gets on a bottom/top dock, or how tall on a side dock. Unlimited fills "
             "its share of the row and scrolls.",
             "Pinned folder zone size description"),
        std::nullopt);
    // The tag 0 is what zoneSize() returns for no limit and what setZoneSize() turns back into no
    // value.
    m_zoneSize->addOption(text("Unlimited", "Pinned folder zone size: no cap"), 0);
    for (int slots = 1; slots <= maximumZoneSlots; ++slots)
        m_zoneSize->addOption(QString::number(slots), slots);
    // Selected before `chosen` is connected, so filling the picker stores nothing.
    m_zoneSize->setSelection(zoneSize());
    tunewell::settingsSearchTarget(m_zoneSize, QStringLiteral("fileTray.pinnedFolderZoneSize"));
    tunewell::settingsNewBadge(m_zoneSize, QStringLiteral("fileTray.pinnedFolderZoneSize"));
    connect(m_zoneSize, &tunewell::SettingsPicker::chosen, this,
            [this](const QVariant& tag) { setZoneSize(tag.toInt()); });
    rows->addWidget(m_zoneSize);

    const FolderSort sort = FolderSort::forFolder(path);
    m_sortOrder = new QComboBox;
    for (const FolderSortOrder order : OptionEnumeration<FolderSortOrder>::allCases())
        m_sortOrder->addItem(OptionEnumeration<FolderSortOrder>::label(order), int(order));
    m_sortOrder->setCurrentIndex(m_sortOrder->findData(int(sort.order)));
    // `activated` comes only from the user's choice, not from setCurrentIndex(). The box is read
    // before the first write, because a write can lead to a rebuild that replaces it; the rest
    // needs only `path`.
    connect(m_sortOrder, &QComboBox::activated, this, [this, path](int index) {
        storeEntry(Keys::folderSortOrders(), path, FolderSortOrder(m_sortOrder->itemData(index).toInt()));
        // Choosing an order turns sorting back on for a folder whose direction was None; otherwise
        // the new order would be stored without taking effect. A folder with no entry, or with
        // false, needs no second write.
        if (SettingsStore::read(Keys::folderSortDisabled()).count(path) &&
            SettingsStore::read(Keys::folderSortDisabled()).at(path))
            storeEntry(Keys::folderSortDisabled(), path, false);
    });
    rows->addWidget(new tunewell::SettingsRow(
        text("Sort By", "Settings control title"),
        text("How this folder's files are ordered in its section", "Settings control description"), m_sortOrder));

    m_direction = new QComboBox;
    m_direction->addItem(text("Descending", "Pinned folder sort direction"), int(FolderSortDirection::descending));
    m_direction->addItem(text("Ascending", "Pinned folder sort direction"), int(FolderSortDirection::ascending));
    m_direction->addItem(text("None", "Pinned folder sort direction"), int(FolderSortDirection::none));
    m_direction->setCurrentIndex(m_direction->findData(int(sort.direction)));
    connect(m_direction, &QComboBox::activated, this, [this, path](int index) {
        const auto direction = FolderSortDirection(m_direction->itemData(index).toInt());
        // None has a map of its own and leaves the reversed entry alone. Ascending stores reversed
        // true and disabled false; choosing None next sets disabled to true, with reversed still
        // true.
        if (direction == FolderSortDirection::none) {
            storeEntry(Keys::folderSortDisabled(), path, true);
            return;
        }
        storeEntry(Keys::folderSortReversed(), path, direction == FolderSortDirection::ascending);
        storeEntry(Keys::folderSortDisabled(), path, false);
    });
    rows->addWidget(new tunewell::SettingsRow(
        text("Direction", "Settings control title"),
        text("None keeps the folder's natural order", "Settings control description"), m_direction));
    // Takes the spare height, so the rows stay together at the top of the panel.
    rows->addStretch(1);
    layout->addWidget(content);
}

} // namespace quayline
