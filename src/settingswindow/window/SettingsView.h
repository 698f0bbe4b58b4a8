#pragma once

#include "settingswindow/window/SettingsWindowServices.h"
#include "tunewell/SettingsSearch.h"
#include "tunewell/SettingsTab.h"
#include "tunewell/SettingsView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;
class QVBoxLayout;

namespace quayline {

class AppActionsProtocol;
class SettingsNavigationState;
class SettingsNewBadgeService;

// What fills the settings window: the kit's root view over the 17 tabs, the page switch that builds the shown
// page, and the search over the catalog once its rows have been built (off the main thread, once per run). One is
// made each time the window's content is built.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int setupPage = 14;
    static constexpr QSizeF windowSize{700, 500};
    static constexpr double contentPadding = 16;
    static constexpr double sidebarWidth = 200;

    SettingsView(AppActionsProtocol* appActions, SettingsWindowServices services, SettingsNavigationState& navigation,
                 std::optional<int> initialPage, bool presentsSetupIntro, QWidget* parent = nullptr);
    ~SettingsView() override;

    // The one thread the catalog's rows are built on.
    static QThreadPool& searchCatalogPool();
    // Tests only: once the load under way has ended, the next view starts the catalog's load again as the first
    // view of a run does, over its own desktop, and the catalog forgets the desktop it was given.
    static void restartSearchCatalogLoadForTesting();
    // The sidebar's rows in order, built once per run.
    static const QList<tunewell::SettingsTab>& settingsTabTable();
    // The rows this desktop offers: without a system Dock there is no app switcher of its own for Reride to ride.
    static QList<tunewell::SettingsTab> offeredTabs(const platform::Platform* platform);
    static bool offersPage(const platform::Platform* platform, qint64 page);
    // The page for `page`; an empty view for a page not built yet or an unknown id.
    // `markAllSeen` is the About page's action; none leaves its button without effect. `presentsSetupIntro` has the
    // Setup page show its permission preflight as it comes on screen.
    static QWidget* makePage(qint64 page, AppActionsProtocol* appActions, const SettingsWindowServices& services,
                             std::function<void()> markAllSeen = {}, bool presentsSetupIntro = false);

    int currentPage() const { return m_currentPage; }
    // The page asked for, or the first one where this desktop does not offer it.
    int offeredPage(int page) const;
    bool presentsSetupIntro() const { return m_presentsSetupIntro; }
    std::optional<int> initialPage() const { return m_initialPage; }
    const std::vector<tunewell::SettingsSearchItem>& searchItems() const { return m_searchItems; }
    tunewell::SimpleSettingsView& kitView() const { return *m_kitView; }
    // None until the catalog's rows have arrived.
    tunewell::SettingsNewBadgeRegistry* badgeRegistry() const;
    // The About page's action: every row seen, every dot gone.
    void markAllSettingsSeen();
    // Ctrl+F and the find key: the focus goes to the search field, its text selected. False while there is none.
    bool focusSearchField();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildKitView();
    void setSearchItems(const std::vector<tunewell::SettingsSearchItem>& items);
    void requestedPageChanged();

    AppActionsProtocol* m_appActions;
    SettingsWindowServices m_services;
    SettingsNavigationState& m_navigation;
    std::optional<int> m_initialPage;
    bool m_presentsSetupIntro;
    int m_currentPage;
    std::vector<tunewell::SettingsSearchItem> m_searchItems;
    std::unique_ptr<SettingsNewBadgeService> m_newBadgeService;
    QVBoxLayout* m_layout;
    QPointer<tunewell::SimpleSettingsView> m_kitView;
    bool m_appeared = false;
};

} // namespace quayline
