#pragma once

#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsSearch.h"
#include "tunewell/SettingsTab.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

namespace tunewell {

class SettingsPageContainer;
class SettingsSidebar;

// The whole content of the settings window: the sidebar of pages (with the search field above it) on the left,
// the current page's title over the page on the right, and the search drop-down floating over both. It performs
// every page switch (sidebar, chosen search hit, a page's settingsNavigate) and holds the scroll target, the
// setting the shown page must bring into view, for one second after a hit or a navigation names one.
//
// The current page is the caller's: setCurrentPage shows it silently, currentPageChanged tells of the user's
// switches. Pages are built by `content` on every switch (the old one is deleted). Given search items, the view
// makes its own search engine, field and drop-down; with none there is no search.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget*(qint64 page)>;
    using HeaderBuilder = std::function<QWidget*()>;

    // The window's title bar lies outside the content, so no strip is kept clear above the sidebar.
    static constexpr int titlebarHeight = 0;
    // Where the drop-down starts below the view's top edge.
    static constexpr int searchDropdownTopInset = titlebarHeight + 40;
    static constexpr std::chrono::milliseconds scrollTargetLifetime{1000};

    SettingsView(qint64 currentPage, const QList<SettingsTab>& tabs, std::vector<SettingsSearchItem> searchItems,
                 SettingsSearchEngine::Filter searchFilter, QSizeF windowSize, double contentPadding,
                 double sidebarWidth, HeaderBuilder header, PageBuilder content, QWidget* parent = nullptr);
    SettingsView(qint64 currentPage, const QList<SettingsTab>& tabs, QSizeF windowSize, double contentPadding,
                 double sidebarWidth, HeaderBuilder header, PageBuilder content, QWidget* parent = nullptr);
    ~SettingsView() override;

    qint64 currentPage() const { return m_currentPage; }
    // Shows the page (building it anew when it changes); emits nothing.
    void setCurrentPage(qint64 page);
    const QList<SettingsTab>& tabs() const { return m_tabs; }
    QSizeF windowSize() const { return m_windowSize; }
    // The page shown now, as `content` built it.
    QWidget* page() const;
    // None when the view was given no search items.
    SettingsSearchEngine* searchEngine() const { return m_searchEngine; }
    SettingsSidebar* sidebar() const { return m_sidebar; }
    // The title shown over the page; empty when no tab has the current page's id.
    QString pageTitle() const;

    // Puts a search on this view: its field goes above the sidebar; its drop-down is kept over the view, raised
    // (it places its own panel from searchDropdownTopInset and lets clicks elsewhere through); `clearQuery` empties
    // the query when a hit is chosen. The view owns both widgets.
    void setSearch(QWidget* field, QWidget* dropdown, std::function<void()> clearQuery);
    QWidget* searchField() const { return m_searchField; }
    // Puts the search over `items` on a view made without any, leaving the page and the scroll target as they are.
    // Nothing changes for an empty list or a view that has its search.
    void setSearchItems(std::vector<SettingsSearchItem> items, SettingsSearchEngine::Filter filter);
    QWidget* searchDropdown() const { return m_searchDropdown; }

    // A chosen search hit: marks the page being left seen, shows the hit's page, empties the query and makes the
    // hit's setting the scroll target.
    void chooseSearchHit(qint64 tab, QString settingID);
    // What settingsNavigate does for the pages inside: shows the page and makes `settingID` (none clears it) the
    // scroll target.
    void navigate(qint64 page, std::optional<QString> settingID);

    std::optional<QString> scrollTarget() const { return m_scrollTarget; }

    // The root view around `view` (itself included); none outside one.
    static SettingsView* enclosing(const QWidget* view);

Q_SIGNALS:
    // The user (sidebar, search, a page's navigation) switched to the page.
    void currentPageChanged(qint64 page);
    void scrollTargetChanged();

protected:
    // For SimpleSettingsView: a sidebar with the dots of `registry`, page switches and leaving marked on it.
    SettingsView(qint64 currentPage, const QList<SettingsTab>& tabs, std::vector<SettingsSearchItem> searchItems,
                 SettingsSearchEngine::Filter searchFilter, QSizeF windowSize, double contentPadding,
                 double sidebarWidth, SettingsNewBadgeRegistry* ownRegistry, HeaderBuilder header, PageBuilder content,
                 QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The registry that switches from the sidebar mark: the view's own for SimpleSettingsView, else the current.
    virtual SettingsNewBadgeRegistry* sidebarRegistry() const;
    virtual void appeared();
    virtual void disappeared();

    QPointer<SettingsNewBadgeRegistry> m_ownRegistry;

private:
    void switchPage(qint64 page);
    void markLeaving(qint64 page, SettingsNewBadgeRegistry* registry) const;
    void setScrollTarget(const std::optional<QString>& target);
    void showTitle();
    void makeSearch(std::vector<SettingsSearchItem> items, SettingsSearchEngine::Filter filter);

    qint64 m_currentPage;
    QList<SettingsTab> m_tabs;
    QSizeF m_windowSize;
    PageBuilder m_content;
    std::optional<QString> m_scrollTarget;
    std::function<void()> m_clearQuery;
    QVBoxLayout* m_sidebarColumn = nullptr;
    SettingsSidebar* m_sidebar = nullptr;
    class ContentTitle;
    ContentTitle* m_title = nullptr;
    SettingsPageContainer* m_pages = nullptr;
    SettingsSearchEngine* m_searchEngine = nullptr;
    QPointer<QWidget> m_searchField;
    QPointer<QWidget> m_searchDropdown;
    bool m_shown = false;
};

// The settings window's root view with new-setting dots: it publishes its registry as the current one while it is
// built or shown, and marks the page shown seen when it leaves the screen.
class SimpleSettingsView : public SettingsView {
    Q_OBJECT
public:
    SimpleSettingsView(qint64 currentPage, const QList<SettingsTab>& tabs, std::vector<SettingsSearchItem> searchItems,
                       SettingsSearchEngine::Filter searchFilter, QSizeF windowSize, double contentPadding,
                       double sidebarWidth, SettingsNewBadgeRegistry* newBadgeRegistry, PageBuilder content,
                       QWidget* parent = nullptr);
    SimpleSettingsView(qint64 currentPage, const QList<SettingsTab>& tabs, QSizeF windowSize, double contentPadding,
                       double sidebarWidth, SettingsNewBadgeRegistry* newBadgeRegistry, PageBuilder content,
                       QWidget* parent = nullptr);
    ~SimpleSettingsView() override;

    SettingsNewBadgeRegistry* newBadgeRegistry() const { return m_ownRegistry; }
    // The registry that came after the view was made: the sidebar's and the shown page's dots follow it, and it is
    // published in the place of the one before.
    void setNewBadgeRegistry(SettingsNewBadgeRegistry* registry);

protected:
    SettingsNewBadgeRegistry* sidebarRegistry() const override { return m_ownRegistry; }
    void appeared() override;
    void disappeared() override;

private:
    // Whether this view published its registry and has not left the screen since.
    bool m_publishes = false;
};

// One content view on the settings material, with `contentPadding` on every side: no sidebar, title or search.
class MinimalSettingsView : public QWidget {
    Q_OBJECT
public:
    MinimalSettingsView(const std::function<QWidget*()>& content, QSizeF windowSize, double contentPadding,
                        QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QSizeF windowSize() const { return m_windowSize; }

private:
    QWidget* m_content;
    QSizeF m_windowSize;
};

} // namespace tunewell
