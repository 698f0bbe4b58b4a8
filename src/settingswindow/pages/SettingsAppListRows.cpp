/*
 * Edits a stored set of bundle identifiers and keeps one row per identifier in step with it. The
 * picker, the file chooser and direct calls all end in addBundleIdentifiers, which filters and
 * merges. Adding, removing and clearing write the set to SettingsStore and then call sync. The
 * store's change signal leads to the same sync, so an edit made elsewhere takes the same path. The
 * rows are rebuilt only when the stored set differs from the one last shown.
 */
#include "settingswindow/pages/SettingsAppListRows.h"

#include "model/DockItem.h"
#include "model/DockItemFromURL.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/LinkedAppInfo.h"
#include "settingswindow/pages/SearchableAppPickerView.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

// rebuildItemRows stores the identifier on each row under this property name and
// bundleIdentifierOf reads it back, so both must use the same name.
const char* const bundleIdentifierProperty = "bundleIdentifier";

// Qt finds a translation by context, source text and comment together, so changing one of the
// three loses the translated title.
QString buttonTitle(const char* title) {
    return QCoreApplication::translate("Quayline", title, "Settings control title");
}

} // namespace

// The key is held by reference, so it must outlive this widget. The excluded set is taken over and
// filters additions only: an excluded identifier that is already stored is still listed.
SettingsAppListRows::SettingsAppListRows(const QString& title, const QString& description,
                                         const SettingsKey<std::set<QString>>& bundleIds, const QString& rowId,
                                         const QString& pickerTitle, int indent, bool showsBundleIdentifier,
                                         std::set<QString> excludedBundleIds, platform::Platform* platform,
                                         QWidget* parent)
    : QWidget(parent)
    , m_bundleIds(bundleIds)
    , m_pickerTitle(pickerTitle)
    , m_indent(indent)
    , m_showsBundleIdentifier(showsBundleIdentifier)
    , m_excludedBundleIds(std::move(excludedBundleIds))
    , m_platform(platform)
    , m_picker(*this) {
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    m_addApps =
        new tunewell::SettingsSecondaryButton(buttonTitle("Add Apps..."), [this] { setShowingAppPicker(true); });
    m_addApps->setEnabled(m_platform != nullptr);
    m_clearAll = new tunewell::SettingsSecondaryButton(buttonTitle("Clear All"), [this] { clearAll(); });
    line->addWidget(m_addApps);
    line->addWidget(m_clearAll);
    m_row = new tunewell::SettingsRow(title, description, buttons);
    tunewell::settingsSearchTarget(m_row, rowId);
    tunewell::settingsNewBadge(m_row, rowId);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_layout->addWidget(tunewell::settingsIndent(m_row, indent));
    m_changes = SettingsStore::changes({&m_bundleIds}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &SettingsAppListRows::sync);
    // The first sync comes last because it uses the Clear All button and the layout made above.
    sync();
}

// Defined here, where SettingsChanges is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
SettingsAppListRows::~SettingsAppListRows() = default;

QString SettingsAppListRows::bundleIdentifierOf(const tunewell::SettingsRow& itemRow) {
    return itemRow.property(bundleIdentifierProperty).toString();
}

// The cast relies on rebuildItemRows giving each item row its Remove button as content. An
// identifier that is not listed gives null.
QAbstractButton* SettingsAppListRows::removeButton(const QString& bundleId) const {
    for (tunewell::SettingsRow* itemRow : m_itemRows)
        if (bundleIdentifierOf(*itemRow) == bundleId) return static_cast<QAbstractButton*>(itemRow->content());
    return nullptr;
}

void SettingsAppListRows::setShowingAppPicker(bool showing) {
    if (!showing) {
        m_picker.close();
        return;
    }
    if (!m_platform) return;
    SearchableAppPickerView::Inputs inputs;
    inputs.title = m_pickerTitle;
    inputs.onConfirm = [this](const QList<AppLauncherResult>& chosen) {
        addApps(chosen);
        setShowingAppPicker(false);
    };
    m_picker.open(*m_platform, std::move(inputs), [this](const QStringList& paths) { addDesktopEntries(paths); });
}

void SettingsAppListRows::useFinder() {
    m_picker.useFinder(m_platform, [this](const QStringList& paths) { addDesktopEntries(paths); });
}

// Works in two passes: the loop checks the paths and gathers identifiers, and only a full pass
// reaches addBundleIdentifiers. With a valid entry followed by a text file, the loop returns at
// the second path and the first identifier is dropped with it.
void SettingsAppListRows::addDesktopEntries(const QStringList& paths) {
    if (paths.isEmpty() || !m_platform) return;
    const platform::DesktopEntries& entries = m_platform->desktopEntries();
    QStringList ids;
    for (const QString& path : paths) {
        // Anything but an application's entry is refused whole, so nothing is half added.
        const QFileInfo file(path);
        // The suffix is tested first, so a file of another kind is not read as an entry. A failed
        // test yields an empty DockItem, which the check below refuses.
        const DockItem app = file.suffix() == QLatin1String("desktop") && entries.read(path)
                                 ? dockItemFromURL(entries, QUrl::fromLocalFile(path))
                                 : DockItem{};
        if (app.kind != DockItem::Kind::app || app.bundleIdentifier.isEmpty()) {
            QMessageBox alert(QMessageBox::Warning,
                              QCoreApplication::translate("Quayline", "Not an Application", "Use Finder alert title"),
                              QCoreApplication::translate("Quayline",
                                                          "\"%1\" is not the desktop entry of an application, or it "
                                                          "cannot be read. Nothing was added.",
                                                          "Use Finder alert message")
                                  .arg(file.fileName()),
                              QMessageBox::Ok, window());
            // A file name is shown as it is, never read as markup.
            alert.setTextFormat(Qt::PlainText);
            tunewell::SettingsKit::runAlert(alert);
            return;
        }
        ids << app.bundleIdentifier;
    }
    addBundleIdentifiers(ids);
}

// A search result may have no identifier; such a result is skipped without a message.
void SettingsAppListRows::addApps(const QList<AppLauncherResult>& apps) {
    QStringList ids;
    for (const AppLauncherResult& app : apps)
        if (app.bundleIdentifier) ids << *app.bundleIdentifier;
    addBundleIdentifiers(ids);
}

// Merges into the set as stored now, not into the one shown. If "b" is withheld, the input "",
// "b", "c" adds only "c", while "" and "b" alone leave the store untouched. An identifier already
// in the set counts as kept: the same set is written and sync finds no rows to rebuild.
void SettingsAppListRows::addBundleIdentifiers(const QStringList& bundleIds) {
    std::set<QString> ids = SettingsStore::read(m_bundleIds);
    bool kept = false;
    for (const QString& id : bundleIds)
        if (!id.isEmpty() && !m_excludedBundleIds.contains(id)) {
            ids.insert(id);
            kept = true;
        }
    if (!kept) return;
    SettingsStore::write(m_bundleIds, ids);
    sync();
}

// Erasing an identifier that is not in the set changes nothing, so a repeated removal does no
// harm.
void SettingsAppListRows::removeBundleIdentifier(const QString& bundleId) {
    std::set<QString> ids = SettingsStore::read(m_bundleIds);
    ids.erase(bundleId);
    SettingsStore::write(m_bundleIds, ids);
    sync();
}

void SettingsAppListRows::clearAll() {
    SettingsStore::write(m_bundleIds, {});
    sync();
}

void SettingsAppListRows::sync() {
    const std::set<QString> ids = SettingsStore::read(m_bundleIds);
    m_clearAll->setVisible(!ids.empty());
    // m_shown starts without a value, which differs from every set, even an empty one, so the
    // first sync always gets through to the rebuild.
    if (m_shown != ids) rebuildItemRows(ids);
}

// Replaces the whole list rather than patching rows, so the order by name needs no insertion
// logic.
void SettingsAppListRows::rebuildItemRows(const std::set<QString>& bundleIds) {
    m_shown = bundleIds;
    struct Entry {
        QString bundleId;
        QString name;
    };
    // Names are looked up once, before sorting, so the comparison doesn't ask the platform again.
    // Without a platform the identifier serves as the name.
    std::vector<Entry> entries;
    for (const QString& id : bundleIds)
        entries.push_back({id, m_platform ? appDisplayName(*m_platform, id) : id});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The entries arrive in the set's order, by identifier, and a stable sort keeps that order for
    // equal names: two apps called "Files" with the identifiers "a.files" and "b.files" stay in
    // that order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const Entry& a, const Entry& b) { return collator.compare(a.name, b.name) < 0; });

    // The old rows may hold the Remove button being clicked: they go once the click is over.
    if (m_itemList) {
        m_layout->removeWidget(m_itemList);
        // Deletion waits for the event loop, so the old list is hidden now or it would stay on
        // screen beside the new one.
        m_itemList->hide();
        m_itemList->deleteLater();
        m_itemList = nullptr;
    }
    // These pointers belong to the list being deleted. They are dropped before the early return,
    // so removeButton cannot reach a row that is going away when the set is empty.
    m_itemRows.clear();
    if (entries.empty()) return;
    m_itemList = new QWidget;
    auto* column = new QVBoxLayout(m_itemList);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const Entry& entry : entries) {
        // The click handler outlives this loop and its entries, so it captures its own copy of the
        // identifier.
        const QString id = entry.bundleId;
        auto* remove =
            new tunewell::SettingsSecondaryButton(buttonTitle("Remove"), [this, id] { removeBundleIdentifier(id); });
        auto* itemRow = new tunewell::SettingsRow(
            entry.name, m_showsBundleIdentifier ? std::optional<QString>(id) : std::nullopt, remove);
        itemRow->setProperty(bundleIdentifierProperty, id);
        // With a header indent of 10, an item row is indented by 10 + 24 = 34.
        column->addWidget(tunewell::settingsIndent(itemRow, m_indent + itemIndent));
        m_itemRows.push_back(itemRow);
    }
    m_layout->addWidget(m_itemList);
}

} // namespace quayline
