/*
 * Fills the settings window with a sidebar, the page chosen in it and a search over the catalog.
 * The catalog is built once on a worker thread, started by the first view that is shown; views
 * made before it is done run without search and take the rows when the load signals. A static
 * switch turns a page id into a widget and gives an empty one where a needed service is absent.
 * The kit's view can be thrown away and rebuilt: the current page, the rows and the badge service
 * live in the outer view, and the kit's view has to let go of a badge registry before that
 * registry is destroyed.
 */
#include "settingswindow/window/SettingsView.h"

#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "model/ActionButtonKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/ControlCenterSettingsPage.h"
#include "settingswindow/PreviewsSettingsPage.h"
#include "settingswindow/RerideSettingsPage.h"
#include "settingswindow/pages/AboutSettingsPage.h"
#include "settingswindow/pages/BackupSettingsSection.h"
#include "settingswindow/pages/ActionButtonSettingsSection.h"
#include "settingswindow/pages/ActionButtonSlotEditor.h"
#include "settingswindow/pages/AppearanceSettingsPage.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/DrawerAppsSettingsSection.h"
#include "settingswindow/pages/FileTraySettingsPage.h"
#include "settingswindow/pages/GeneralSettingsPage.h"
#include "settingswindow/pages/InteractionsSettingsPage.h"
#include "settingswindow/pages/KeyboardShortcutsSettingsPage.h"
#include "settingswindow/pages/SetupSettingsPage.h"
#include "settingswindow/pages/TrashSettingsSection.h"
#include "settingswindow/pages/WidgetsSettingsSection.h"
#include "settingswindow/search/SettingsNewBadgeService.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "settingswindow/window/SettingsNavigationState.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSearchField.h"
#include "tunewell/SettingsView.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/marketplace/InstalledWidgetsSection.h"
#include "widgets/framework/marketplace/MarketplaceSettingsSection.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailSheet.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QThreadPool>
#include <QVBoxLayout>

namespace quayline {
namespace {

// The context and the comment are both part of the lookup key, so they must match the translation
// files. Without a match Qt returns the English text.
QString tabTitle(const char* text) {
    return QCoreApplication::translate("Quayline", text, "Settings tab title");
}

// The separate comment lets one English word have two translations: "About" is both a tab title
// and a group name.
QString groupTitle(const char* text) {
    return QCoreApplication::translate("Quayline", text, "Settings sidebar group");
}

// The catalog's one build per run, on the thread pool; views that open meanwhile wait for its signal.
class CatalogLoad : public QObject {
    Q_OBJECT
public:
    // The first call has to come from the main thread, since the object belongs to the thread that
    // makes it and the worker's queued call is delivered there.
    static CatalogLoad& shared() {
        static CatalogLoad* const load = new CatalogLoad;
        return *load;
    }

    bool isReady() const { return m_ready; }

    // The first call does the work and later ones return at once, so the catalog keeps the
    // platform of the first view shown until restart() is called. The flags and the generation are
    // touched on the main thread alone and need no lock.
    void start(const platform::Platform* platform) {
        if (m_started) return;
        m_started = true;
        const int generation = m_generation;
        // What the rows ask of the system and the widget names' terms are the main thread's to take.
        SettingsSearchCatalog::setPlatform(platform);
        SettingsSearchCatalog::setWidgetSearchTerms(BuiltInWidgetRegistry::shared().searchTerms());
        SettingsSearchCatalog::setWidgetOptionRows(
            SettingsSearchCatalog::widgetOptionRowsOf(BuiltInWidgetRegistry::shared()));
        // The inputs are set above before the task is queued, so the worker finds them in place.
        // Its result is dropped here: the call is made to have the rows built, and views fetch
        // them with items() after the signal.
        SettingsView::searchCatalogPool().start([this, generation] {
            (void)SettingsSearchCatalog::items();
            QMetaObject::invokeMethod(
                this,
                [this, generation] {
                    // A load restarted meanwhile sends its own.
                    if (generation != m_generation) return;
                    // Set before the signal, so a view made by a slot of ready() already finds the
                    // load done and does not wait for a signal that has passed.
                    m_ready = true;
                    Q_EMIT ready();
                },
                Qt::QueuedConnection);
        });
    }

    void restart() {
        // The worker must be finished before the platform is taken from the catalog below, since
        // the build may still be reading it.
        SettingsView::searchCatalogPool().waitForDone();
        // Waiting ends the task but not the call it has queued to the main thread. If the old load
        // carried generation 0, the count is now 1, and that late call returns without marking the
        // new load ready.
        ++m_generation;
        m_started = false;
        m_ready = false;
        SettingsSearchCatalog::setPlatform(nullptr);
    }

Q_SIGNALS:
    void ready();

private:
    CatalogLoad() = default;

    bool m_started = false;
    bool m_ready = false;
    int m_generation = 0;
};

// Pages 1, 12, 13 and 16 are bare sections, so makePage wraps them in a scrolling page here.
QWidget* scrollable(QWidget* content) {
    auto* page = new tunewell::SettingsScrollablePage(10, 8);
    page->addRow(content);
    return page;
}

} // namespace

// The navigation state is kept by reference and must outlive the view. The current page set here
// is provisional: showEvent settles it when the view first appears.
SettingsView::SettingsView(AppActionsProtocol* appActions, SettingsWindowServices services,
                           SettingsNavigationState& navigation, std::optional<int> initialPage, bool presentsSetupIntro,
                           QWidget* parent)
    : QWidget(parent)
    , m_appActions(appActions)
    , m_services(std::move(services))
    , m_navigation(navigation)
    , m_initialPage(initialPage)
    , m_presentsSetupIntro(presentsSetupIntro)
    , m_currentPage(initialPage.value_or(0))
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    CatalogLoad& load = CatalogLoad::shared();
    // Both this check and the signal happen on the main thread, so the load cannot finish between
    // the check and the connect. With the rows at hand, service and items are set before
    // rebuildKitView, which then builds the kit's view with search from the start.
    if (load.isReady()) {
        m_newBadgeService = std::make_unique<SettingsNewBadgeService>(SettingsSearchCatalog::items());
        m_searchItems = SettingsSearchCatalog::items();
    } else {
        // With this view as the context object, the connection ends when the view is deleted
        // during the load.
        connect(&load, &CatalogLoad::ready, this, [this] { setSearchItems(SettingsSearchCatalog::items()); });
    }
    rebuildKitView();
    connect(&m_navigation, &SettingsNavigationState::requestedPageChanged, this, &SettingsView::requestedPageChanged);
    // The desktop's find key and Ctrl+F reach the search field wherever the focus is; without them typed letters go
    // to the sidebar's type-ahead. One shortcut holds every binding: two with the same key would be ambiguous.
    QList<QKeySequence> findKeys = QKeySequence::keyBindings(QKeySequence::Find);
    // If the desktop binds Find to Ctrl+F alone, the first key is skipped as a duplicate and the
    // list ends as Ctrl+F and the Search key.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_Search)})
        if (!findKeys.contains(key)) findKeys << key;
    auto* find = new QShortcut(this);
    find->setContext(Qt::WindowShortcut);
    find->setKeys(findKeys);
    connect(find, &QShortcut::activated, this, &SettingsView::focusSearchField);
}

// Defined here rather than in the header because the unique_ptr needs the complete
// SettingsNewBadgeService to delete it, and the header just forward-declares that class.
SettingsView::~SettingsView() = default;

QThreadPool& SettingsView::searchCatalogPool() {
    // Not Qt's global pool, whose threads its painting waits for: a long build must not hold up a frame. The
    // application owns it, so a build still running at the end is waited for before anything it reads goes.
    static QThreadPool* const pool = [] {
        // The application object must exist before the first call, and the pool must not be used
        // after that object is gone, since the static pointer is not reset.
        auto* made = new QThreadPool(QCoreApplication::instance());
        // With a single thread, a build queued after a restart cannot overlap with an earlier one.
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

void SettingsView::restartSearchCatalogLoadForTesting() {
    CatalogLoad::shared().restart();
}

const QList<tunewell::SettingsTab>& SettingsView::settingsTabTable() {
    // Titles and groups are translated at the first call and then kept, so the translators must be
    // installed before it; a later language change does not reach this table.
    static const QList<tunewell::SettingsTab> table = [] {
        const QString dock = groupTitle("Dock");
        const QString widgets = groupTitle("Widgets");
        const QString previews = groupTitle("Preview Panels");
        const QString input = groupTitle("Input");
        const QString about = groupTitle("About");
        const auto tab = [](const QString& group, const char* title, qint64 id, const char* symbol) {
            tunewell::SettingsTab row;
            row.id = id;
            row.title = tabTitle(title);
            row.icon = QLatin1String(symbol);
            row.group = group;
            return row;
        };
        // The order here is the sidebar's order and has nothing to do with the ids: Setup comes
        // first with id 14. Each id must have a case in makePage, otherwise its row opens an empty
        // page.
        return QList<tunewell::SettingsTab>{
            tab(dock, "Setup", 14, "checklist"),
            tab(dock, "Apps & Profiles", 0, "square.grid.2x2"),
            tab(dock, "Appearance", 5, "paintbrush"),
            tab(dock, "Control Center", 2, "slider.horizontal.3"),
            tab(dock, "File Tray", 3, "tray.and.arrow.down"),
            tab(dock, "Placement & Hiding", 4, "gearshape"),
            tab(dock, "Trash", 16, "trash"),
            tab(widgets, "Stacks", 1, "square.grid.3x3.fill"),
            tab(widgets, "Marketplace", 12, "storefront"),
            tab(widgets, "Installed", 13, "shippingbox"),
            tab(previews, "Window Previews", 6, "macwindow.on.rectangle"),
            tab(previews, "Window Switcher", 10, "rectangle.grid.2x2"),
            tab(previews, "Reride", 15, "command"),
            tab(previews, "Shared Style", 11, "paintpalette"),
            tab(input, "Interactions", 7, "hand.tap"),
            tab(input, "Shortcuts", 8, "keyboard"),
            tab(about, "About", 9, "info.circle"),
        };
    }();
    return table;
}

QList<tunewell::SettingsTab> SettingsView::offeredTabs(const platform::Platform* platform) {
    // A copy: removing rows from it leaves the shared table whole for views over another platform.
    QList<tunewell::SettingsTab> tabs = settingsTabTable();
    tabs.removeIf([platform](const tunewell::SettingsTab& tab) { return !offersPage(platform, tab.id); });
    return tabs;
}

bool SettingsView::offersPage(const platform::Platform* platform, qint64 page) {
    // The system Dock is asked about for the Reride page alone, and just when there is a platform;
    // a null platform offers every page. An unknown id such as 99 passes as well and ends as an
    // empty widget in makePage.
    return page != RerideSettingsPage::pageID || !platform || platform->systemDock().isAvailable();
}

int SettingsView::offeredPage(int page) const {
    return offersPage(m_services.platform, page) ? page : int(DockSettingsPage::pageID);
}

// The caller owns the returned widget, which is never null. `services` must outlive the page, not
// just this call: the About page's backup callback holds it by reference. rebuildKitView meets
// this by passing the view's own member.
QWidget* SettingsView::makePage(qint64 page, AppActionsProtocol* appActions, const SettingsWindowServices& services,
                                std::function<void()> markAllSeen, bool presentsSetupIntro) {
    // Pages that take a service by reference are guarded by a check and leave the switch when it
    // is null; pages that take a pointer are built regardless and get the null.
    switch (page) {
    case DockSettingsPage::pageID:
        return new DockSettingsPage(appActions, {.platform = services.platform, .choosers = services.choosers});
    case ControlCenterSettingsPage::pageNumber: {
        auto* controlCenter = new ControlCenterSettingsPage;
        controlCenter->setDrawerAppsEditor(
            new DrawerAppsSettingsSection({.platform = services.platform,
                                           .choosers = services.choosers,
                                           .chooseFolder = services.chooseDrawerFolder}));
        // The chooser is copied into the callback, which can therefore run after this function has
        // returned. The buttons are read from the store at each call, so a slot is looked up in
        // the configuration as it is then.
        controlCenter->setQuickActionsEditor(new ActionButtonSettingsSection(
            [chooseItem = services.choosers.chooseFileItem](int slotIndex) -> QWidget* {
                const std::vector<ActionButtonItem> buttons =
                    SettingsStore::read(SettingsKeys::actionButtonConfiguration()).buttons;
                // The slot may not match the stored list: with three buttons, slots 0 to 2 get an
                // editor, while 3 or -1 gets an empty widget.
                if (slotIndex < 0 || slotIndex >= int(buttons.size())) return new QWidget;
                return new ActionButtonSlotEditor(buttons[slotIndex].id, chooseItem);
            }));
        return controlCenter;
    }
    case GeneralSettingsPage::pageID:
        if (services.platform) return new GeneralSettingsPage(*services.platform, appActions, services.pageHooks);
        break;
    case AppearanceSettingsPage::pageID:
        return new AppearanceSettingsPage(services.platform ? &services.platform->appearance() : nullptr);
    case InteractionsSettingsPage::pageID:
        if (services.platform)
            return new InteractionsSettingsPage(
                *services.platform, services.quaylineService ? &services.quaylineService->nativeDockMenu() : nullptr,
                services.pageHooks);
        break;
    case 12:
        if (services.marketplace && services.installer && services.trial)
            return scrollable(new MarketplaceSettingsSection(*services.marketplace, *services.installer,
                                                             *services.trial, {.livePreview = services.livePreview}));
        break;
    case 13:
        // Unlike the marketplace page this one needs no trial service, but it does need the
        // platform for its file viewer.
        if (services.marketplace && services.installer && services.platform)
            return scrollable(new InstalledWidgetsSection(*services.marketplace, *services.installer,
                                                          services.platform->fileViewer()));
        break;
    case KeyboardShortcutsSettingsPage::pageID:
        // Without a platform the key tap is null, yet both flags are true: an unknown desktop
        // counts as having the system Dock and the window stash.
        return new KeyboardShortcutsSettingsPage(services.platform ? &services.platform->keyTap() : nullptr,
                                                 offersPage(services.platform, RerideSettingsPage::pageID),
                                                 !services.platform || services.platform->windowStash().isAvailable());
    case AboutSettingsPage::pageID:
        return new AboutSettingsPage(
            {.appActions = appActions,
             .updateService = services.updateService,
             .markAllSettingsSeen = std::move(markAllSeen),
             .backupSection = [&services](AppActionsProtocol* actions) -> QWidget* {
                 const SettingsPageHooks& hooks = services.pageHooks;
                 return new BackupSettingsSection(
                     {.appActions = actions,
                      .backupHooks = {.writeBackup = hooks.writeBackup, .restoreNativeDock = hooks.restoreNativeDock},
                      .backupsFolder = services.platform ? services.platform->fileLocations().backupsDirectory()
                                                         : QString(),
                      .revealTitle = hooks.fileManagerRevealTitle,
                      .reveal = hooks.revealInFileManager,
                      .now = [platform = services.platform] {
                          return platform ? platform->clock().wallNow() : QDateTime::currentDateTimeUtc();
                      }});
             }});
    case SetupSettingsPage::pageID:
        return new SetupSettingsPage(
            {.navigationState = {
                 .didDismiss = [] { return SettingsNavigationState::shared().didDismissSetupIntro(); },
                 .setDismissed = [] { SettingsNavigationState::shared().setDidDismissSetupIntro(true); }},
             .presentsPermissionPreflightOnAppear = presentsSetupIntro,
             .onPermissionPreflightCompleted =
                 [appActions] {
                     // A null appActions turns this callback and the relaunch one below into
                     // no-ops, so the page can be built without the application behind it.
                     if (appActions) appActions->initializeApp();
                 },
             .permissions = services.platform ? &services.platform->permissions() : nullptr,
             .scheduler = services.platform ? &services.platform->scheduler() : nullptr,
             .restart =
                 [appActions] {
                     if (appActions) appActions->relaunchApplication();
                 },
             .cloneNativeDock = services.cloneNativeDock});
    case 1:
        return scrollable(new WidgetsSettingsSection(
            {.marketplace = services.marketplace,
             .optionEditors = {.desktopEntries = services.platform ? &services.platform->desktopEntries() : nullptr},
             .locations = services.platform ? &services.platform->fileLocations() : nullptr,
             .livePreview = services.livePreview}));
    case 16:
        return scrollable(new TrashSettingsSection(services.platform ? &services.platform->fileLocations() : nullptr));
    case FileTraySettingsPage::pageID:
        return new FileTraySettingsPage({.platform = services.platform,
                                         .chooseFolder = services.chooseFileTrayFolder,
                                         .revealTitle = services.pageHooks.fileManagerRevealTitle,
                                         .reveal = services.pageHooks.revealInFileManager},
                                        services.livePreview);
    case PreviewsSettingsPage::dockPreviewsPageID:
        if (services.quaylineService)
            return new PreviewsSettingsPage(PreviewsSettingsPage::Pane::dockPreviews, services.quaylineService,
                                            services.platform);
        break;
    case PreviewsSettingsPage::windowSwitcherPageID:
        if (services.quaylineService)
            return new PreviewsSettingsPage(PreviewsSettingsPage::Pane::windowSwitcher, services.quaylineService,
                                            services.platform);
        break;
    case PreviewsSettingsPage::sharedPageID:
        // The shared pane is built even when the service is null, unlike the two preview panes
        // above.
        return new PreviewsSettingsPage(PreviewsSettingsPage::Pane::shared, services.quaylineService,
                                        services.platform);
    case RerideSettingsPage::pageID:
        // The sidebar already leaves this row out where it is not offered; the check repeats the
        // rule for callers that ask for the page id directly.
        if (services.quaylineService && offersPage(services.platform, page))
            return new RerideSettingsPage(*services.quaylineService, appActions);
        break;
    default:
        break;
    }
    // Reached from each case whose services are absent and from unknown ids, so callers can use
    // the result without a null check.
    return new QWidget;
}

void SettingsView::rebuildKitView() {
    // Does nothing on the first call, when the pointer is null. Later it destroys the old kit's
    // view with its pages, which also takes it out of the layout; the QPointer clears itself.
    delete m_kitView;
    AppActionsProtocol* actions = m_appActions;
    // Points at the member, not at a copy, so the pages built later by the content callback may
    // keep references into it for as long as this view lives.
    const SettingsWindowServices* services = &m_services;
    // Marking all seen rebuilds the kit's view, which holds the button clicked: it waits for the next turn.
    auto markAllSeen = [this] {
        QMetaObject::invokeMethod(
            this, [this] { markAllSettingsSeen(); }, Qt::QueuedConnection);
    };
    const bool presentsSetupIntro = m_presentsSetupIntro;
    auto content = [actions, services, markAllSeen, presentsSetupIntro](qint64 page) {
        return makePage(page, actions, *services, markAllSeen, presentsSetupIntro);
    };
    // Empty rows mean that the catalog has not arrived, and the kit's view starts without search;
    // setSearchItems adds it later without a rebuild.
    if (m_searchItems.empty()) {
        m_kitView = new tunewell::SimpleSettingsView(m_currentPage, offeredTabs(m_services.platform), windowSize,
                                                     contentPadding, sidebarWidth, badgeRegistry(), content, this);
    } else {
        m_kitView = new tunewell::SimpleSettingsView(m_currentPage, offeredTabs(m_services.platform), m_searchItems,
                                                     &SettingsSearchCatalog::isAvailable, windowSize, contentPadding,
                                                     sidebarWidth, badgeRegistry(), content, this);
    }
    // Keeps the chosen page outside the kit's view, so that a rebuild opens on the page the user
    // was on.
    connect(m_kitView, &tunewell::SettingsView::currentPageChanged, this,
            [this](qint64 page) { m_currentPage = int(page); });
    m_layout->addWidget(m_kitView);
    // During construction the child appears together with its parent. After a rebuild in an open
    // window the parent is already visible, and Qt does not show a new child at once by itself.
    if (isVisible()) m_kitView->show();
}

bool SettingsView::focusSearchField() {
    auto* field = m_kitView ? qobject_cast<tunewell::SettingsSearchField*>(m_kitView->searchField()) : nullptr;
    // Before the catalog's rows arrive there is no field yet.
    if (!field) return false;
    field->lineEdit()->setFocus(Qt::ShortcutFocusReason);
    field->lineEdit()->selectAll();
    return true;
}

tunewell::SettingsNewBadgeRegistry* SettingsView::badgeRegistry() const {
    // The pointer is valid until m_newBadgeService is replaced, so whoever replaces the service
    // must first delete the kit's view or give it another registry.
    return m_newBadgeService ? &m_newBadgeService->registry() : nullptr;
}

void SettingsView::markAllSettingsSeen() {
    // The rows are marked before the new service is made below, so that it starts from the state
    // in which they are seen.
    SettingsNewBadgeService::markAllSeen(SettingsSearchCatalog::items());
    // The kit's view goes before the registry it holds.
    delete m_kitView;
    m_newBadgeService = std::make_unique<SettingsNewBadgeService>(SettingsSearchCatalog::items());
    // Its own delete finds the pointer already cleared and does nothing; the page comes back from
    // m_currentPage.
    rebuildKitView();
}

void SettingsView::setSearchItems(const std::vector<tunewell::SettingsSearchItem>& items) {
    // Only the search and the dots come with the rows: the page, its scroll and a pending target stay as they are.
    auto service = std::make_unique<SettingsNewBadgeService>(items);
    m_searchItems = items;
    // The new registry goes in while the old service is still alive. Moving the unique_ptr
    // afterwards does not move the service itself, so the address given here stays good.
    if (m_kitView) m_kitView->setNewBadgeRegistry(&service->registry());
    // The kit's view lets go of the registry before it goes.
    m_newBadgeService = std::move(service);
    if (m_kitView) m_kitView->setSearchItems(m_searchItems, &SettingsSearchCatalog::isAvailable);
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events also come when a window is restored or shown again; the page choice, the catalog
    // load and the update check belong to the first one.
    if (m_appeared) return;
    m_appeared = true;
    // The first match wins: the page given to the constructor, then a pending request, then Setup
    // while onboarding is incomplete, else page 0 from the constructor. With no initial page, a
    // request for 5 and onboarding incomplete, page 5 opens.
    if (m_initialPage) {
        m_currentPage = *m_initialPage;
    } else if (const std::optional<int> requested = m_navigation.requestedPage()) {
        m_currentPage = *requested;
    } else if (!SettingsStore::read(SettingsKeys::hasCompletedOnboarding())) {
        m_currentPage = setupPage;
    }
    // Applied after the choice, so that a page from any of these sources is replaced when this
    // desktop does not offer it.
    m_currentPage = offeredPage(m_currentPage);
    m_kitView->setCurrentPage(m_currentPage);
    // Started here and not in the constructor, so a view that is made but not shown costs no
    // build. Once a load has started, this does nothing for later views.
    CatalogLoad::shared().start(m_services.platform);
    if (m_services.checkForWidgetUpdates) m_services.checkForWidgetUpdates();
}

void SettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Taken out of the closed window, it waits for its deletion: no page request reaches it any more.
    if (!event->spontaneous()) disconnect(&m_navigation, nullptr, this, nullptr);
}

void SettingsView::requestedPageChanged() {
    const std::optional<int> requested = m_navigation.requestedPage();
    // A request made before the first show is left alone because showEvent reads it itself.
    // Clearing the request also signals, and then the current page stays.
    if (!requested || !m_appeared) return;
    m_currentPage = offeredPage(*requested);
    m_kitView->setCurrentPage(m_currentPage);
}

} // namespace quayline

#include "SettingsView.moc"
