/*
 * Builds the whole page once, in the constructor, and ties its rows to the stored settings through
 * one AppearanceBindings object. The enable toggle and its two indented rows sit in the first
 * section, while the rest goes into a single column that one condition hides. The enable toggle
 * stays outside that column, so the shelf can still be switched on again while the rest of the
 * page is hidden. After construction a condition only hides or shows widgets that already exist.
 * The two lookups at the end work on that widget tree and keep no state of their own.
 */
#include "settingswindow/pages/FileTraySettingsPage.h"

#include "model/ShelfKeys.h"
#include "model/ShelfPage.h"
#include "settings/store/FileTrayKeys.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/FileTrayShareTargetSettingsSection.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/ShelfPagesSettingsSection.h"
#include "settingswindow/pages/ShelfWidgetsSettingsSection.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

using generalSettingsRows::text;
// References to the two functions under shorter names. `auto&` can bind only to a name with a
// single overload, so adding an overload of either function stops these lines from compiling.
constexpr auto& title = generalSettingsRows::controlTitle;
constexpr auto& described = generalSettingsRows::description;

// Returns the note without a parent, so the caller has to hand it on, as both uses here do with
// addRow(). The words arrive already translated; the symbol name is read as Latin-1.
tunewell::SettingsNote* note(const QString& words, const char* symbol, const char* id) {
    auto* view = new tunewell::SettingsNote(words, QLatin1String(symbol), tunewell::SettingsNote::NoteStyle::info);
    AppearanceBindings::mark(view, id);
    return view;
}

// Asks for the enabled pages on each call and keeps no copy, so it can serve as a condition that
// is evaluated again later. An empty list gives false.
bool widgetsPageEnabled() {
    const std::vector<FooterZonePageKind> kinds = enabledShelfPageKinds();
    return std::find(kinds.begin(), kinds.end(), FooterZonePageKind::widgets) != kinds.end();
}

} // namespace

FileTraySettingsPage::FileTraySettingsPage(FileTrayPinnedFoldersSettingsSection::Services services,
                                           MarketplaceWidgetDetailView::LivePreview stackFaces, QWidget* parent)
    : QWidget(parent)
    , m_bindings(new AppearanceBindings(this))
    , m_page(new tunewell::SettingsScrollablePage(10, 8)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    AppearanceBindings& bind = *m_bindings;
    // Both values are copied out because `services` is moved into the pinned folders section
    // further down, and the share target section, which needs the platform, is built after that
    // move.
    const std::function<QString()> revealTitle = services.revealTitle;
    platform::Platform* const platform = services.platform;

    auto* shelf = new tunewell::SettingsSection(text("Shelf", "Settings section title"));
    shelf->addRow(note(text("The shelf is the drawer that opens under the dock. It can hold File Tray, Open Apps, and "
                            "Widgets pages, with a page switcher beside them to scroll or click between them.",
                            "Shelf settings note"),
                       "tray.and.arrow.down", "shelf.overview"));
    shelf->addRow(bind.toggle(Keys::enableFileTray(), "fileTray.enable", title("Enable Shelf"),
                              described("Turn off to completely disable the shelf. Scrolling, file drags, shelf "
                                        "widgets, and action buttons will no longer open it.")));
    // The wrapper is kept instead of the toggle, so that the condition set at the end hides the
    // row together with its indent.
    QWidget* scrollToOpen = AppearanceBindings::indented(
        bind.toggle(Keys::enableScrollToOpenFileTray(), "fileTray.scrollToOpen", title("Scroll to Open"),
                    described("Open the shelf by scrolling over the dock")));
    QWidget* backgrounds = AppearanceBindings::indented(
        bind.toggle(Keys::fileTrayShowBackgrounds(), "fileTray.sectionBackgrounds", title("Section Backgrounds"),
                    described("Show the card backgrounds behind shelf sections \u2014 File Tray, folders, AirDrop, "
                              "and Open Apps. Turn off for a cleaner, higher-contrast look.")));
    shelf->addRow(scrollToOpen);
    shelf->addRow(backgrounds);
    m_page->addRow(shelf);

    m_shelfPages = new ShelfPagesSettingsSection;

    auto* openApps = new tunewell::SettingsSection(text("Open Apps", "Settings section title"));
    openApps->addRow(note(text("Open Apps shows your running apps. Long-press an app to see its window previews "
                               "(controlled by the dock's Window Previews setting).",
                               "Open Apps settings note"),
                          "app.dashed", "openApps.overview"));
    openApps->addRow(bind.picker(Keys::footerRunningAppsAlignment(), "openApps.alignment", title("Alignment"),
                                 described("How running apps line up when they don't fill the section")));
    openApps->addRow(bind.toggle(Keys::hidePinnedAppsInOpenApps(), "openApps.hidePinnedApps", title("Hide Pinned Apps"),
                                 described("Hide running apps that are pinned to the active dock profile")));

    // The last use of `stackFaces`, a by-value parameter, so it is moved instead of copied.
    m_shelfWidgets = new ShelfWidgetsSettingsSection(nullptr, std::move(stackFaces));

    auto* fileTray = new tunewell::SettingsSection(text("File Tray", "Settings section title"));
    // Two cases lead to the general wording: no function was given, or it returned an empty
    // string. With "Show in Files" as the answer, that text becomes the second option. It is asked
    // for once, so a title that changes later appears only on a newly built page.
    const QString reveal = revealTitle ? revealTitle() : QString();
    m_tapAction = bind.picker(Keys::fileTrayTapAction(), "fileTray.tapAction", title("Click Action"),
                              described("What happens when you click a file in the shelf"),
                              std::vector<std::pair<FileTrayTapAction, QString>>{
                                  {FileTrayTapAction::open, QCoreApplication::translate("Quayline", "Open")},
                                  {FileTrayTapAction::showInFinder,
                                   reveal.isEmpty() ? text("Show in File Manager", "Reveal button") : reveal}});
    fileTray->addRow(m_tapAction);
    fileTray->addRow(bind.toggle(Keys::fileTrayConfirmTrash(), "fileTray.confirmTrash", title("Confirm Before Trash"),
                                 described("Show a confirmation before removing files from the tray")));
    fileTray->addRow(bind.toggle(Keys::fileTrayShowThumbnails(), "fileTray.thumbnails", title("File Thumbnails"),
                                 described("Show thumbnails for tray and folder files instead of file type icons")));
    fileTray->addRow(bind.toggle(Keys::fileTrayPersistItems(), "fileTray.persistItems",
                                 title("Keep Files After Restart"),
                                 described("Remember the file tray's contents so items stay in the tray when Quayline "
                                           "Pro relaunches. Files that were moved or deleted in the meantime drop "
                                           "out.")));

    // `services` must not be read below this line, since its functions have been moved out.
    m_pinnedFolders = new FileTrayPinnedFoldersSettingsSection(std::move(services));

    auto* airDrop = new tunewell::SettingsSection(text("AirDrop", "Settings section title"));
    airDrop->addRow(bind.toggle(Keys::showAirDropZone(), "fileTray.airDropZone", title("AirDrop Section"),
                                described("Show an AirDrop drop zone section in the open shelf")));
    m_shareTarget = new FileTrayShareTargetSettingsSection(platform);
    airDrop->addRow(m_shareTarget);

    // One widget around the six sections lets a single condition switch them together. A new
    // section that should vanish with the shelf belongs in this list; one added straight to the
    // page would stay visible.
    QWidget* enabledContent =
        AppearanceBindings::column({m_shelfPages, openApps, m_shelfWidgets, fileTray, m_pinnedFolders, airDrop});
    m_page->addRow(enabledContent);

    const auto enabled = [] { return SettingsStore::read(Keys::enableFileTray()); };
    // No row made through `bind` carries these two keys, so they are named here for the sake of
    // the Widgets condition below.
    bind.watch({&Keys::shelfPageList(), &Keys::shelfPageConfiguration()});
    bind.showWhen(scrollToOpen, enabled);
    bind.showWhen(backgrounds, enabled);
    bind.showWhen(enabledContent, enabled);
    // This section lies inside the column, so it has two conditions to meet. With the Widgets page
    // enabled but the shelf off, its own condition holds and it is still out of sight, because the
    // column around it is hidden.
    bind.showWhen(m_shelfWidgets, widgetsPageEnabled);
    // Comes last, once the rows, the watched keys and the conditions have all been registered.
    bind.start();
}

FileTraySettingsPage::~FileTraySettingsPage() = default;

// Searches the whole tree below the page, nested sections included, and returns the first match.
// Hidden controls are found too, so a caller that needs one on screen has to ask showsRow() as
// well. The widget still belongs to the page.
QWidget* FileTraySettingsPage::control(const QString& id) const {
    for (QWidget* view : findChildren<QWidget*>())
        if (tunewell::settingsSearchTargetOf(view) == id) return view;
    return nullptr;
}

// Climbs from the view to the page and fails at the first hidden widget on the way. It tests
// isHidden() because isVisible() would be false for everything as long as the window is not shown.
// The page's own flag is left out for the same reason. Null skips the loop and gives false.
bool FileTraySettingsPage::showsRow(const QWidget* view) const {
    for (const QWidget* around = view; around && around != this; around = around->parentWidget())
        if (around->isHidden()) return false;
    return view != nullptr;
}

} // namespace quayline
