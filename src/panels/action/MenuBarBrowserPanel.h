#pragma once

#include "core/SpringValueAnimation.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "kit/PanelSpacingMetrics.h"
#include "panels/action/CommandRowStyle.h"
#include "services/menus/MenuBarItem.h"

#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

class MenuCommandListSection;
class MenuCommandRow;
class MenuCommandsModel;
class PanelSearchTextField;

// The child panel of an app's whole menu bar: its top-level menus as categories that open into trees of their items,
// a search over every menu, and the app's pinned or recent commands above. Choosing a command runs it in the app
// and closes the parent panel. While shown it takes Ctrl+K (to the search field) and Escape (back out of a
// category, then the search, then this panel) ahead of the panel below it.
class MenuBarBrowserPanel : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        MenuCommandsModel* commands = nullptr;
        KeyboardInputRouter* keyboardInputRouter = nullptr;
        int childPanelDepth = 0;
        std::function<void()> onDismiss;
        CommandRowStyle rowStyle;
        // Closes the child panels from a depth on; none: the shared panel host's, animated.
        std::function<void(int depth)> dismissChildPanels;
    };

    struct SearchResult {
        QUuid id;
        MenuBarItem item;
        QString menuTitle;
    };

    enum class ContentState { loading, browse, category, results };

    static constexpr double width = 300;
    static constexpr double maxWidth = 360;
    static constexpr double animationResponse = 0.2;
    static constexpr double animationDampingFraction = 0.85;
    static constexpr int treeDepthShown = 2; // submenu rows deeper than this open without showing children

    explicit MenuBarBrowserPanel(Inputs inputs, QWidget* parent = nullptr);
    ~MenuBarBrowserPanel() override;

    // Every item below the top-level menus whose title holds the query, lower-cased, in menu order, depth first.
    static std::vector<SearchResult> searchResults(const MenuBarSnapshot& snapshot, const QString& searchText);
    // The browser animation at the stored `globalAnimationSpeed`: none from 3.99 on.
    static std::optional<double> scaledAnimationResponse();

    ContentState contentState() const;
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const std::optional<MenuBarItem>& selectedCategory() const { return m_selectedCategory; }
    const QSet<QUuid>& expandedMenuIds() const { return m_expandedMenuIds; }
    void selectCategory(const MenuBarItem& menu);
    void closeCategory();
    void toggleExpanded(const QUuid& id);
    // The response of the last category or expansion change; none when it happened at once.
    std::optional<double> lastAnimationResponse() const { return m_lastAnimationResponse; }

    bool handleKey(const platform::KeyTapEvent& event);
    bool holdsKeyRegistration() const { return m_keyRegistration && !m_keyRegistration->isCancelled(); }
    bool searchFocusRequested() const { return m_searchFocused; }

    PanelSearchTextField* searchField() const { return m_searchField; }
    QWidget* clearButton() const { return m_clearButton; }
    QWidget* content() const { return m_content; }
    // Browse view: the pinned or recent commands; null elsewhere.
    MenuCommandListSection* commandList() const { return m_commandList; }
    // The rows of the view shown: menus in the browse view, results, or the category's tree rows (with the back
    // row first), by their titles.
    QStringList rowTitles() const;
    // A row of the shown view by title: a DrawerActionRow, MenuItemActionRow or MenuCommandRow; null when none.
    QWidget* rowTitled(const QString& title) const;
    // Triggers the row titled so, as a click does; false without one.
    bool triggerRow(const QString& title);

    // The chords the browser takes, named to the key taps while it shows.
    static QList<platform::KeyChord> interceptedKeys();
    static constexpr quint32 searchKeyCode = 40; // K: Ctrl+K focuses the search
    static constexpr quint32 escapeKeyCode = 53;

private:
    void rebuildContent();
    QWidget* makeLoadingView();
    QWidget* makeResultsView();
    QWidget* makeBrowseView();
    QWidget* makeCategoryView();
    QWidget* makeTreeRows(const std::vector<MenuBarItem>& items, const QString& menuTitle, int depth,
                          const PanelSpacingMetrics& metrics);
    void animateContent(QWidget* widget);
    void fadeIn(QWidget* widget);
    void registerKeyHandler();
    void unregisterKeyHandler();
    void focusSearch();
    void dismissThisPanel();

    Inputs m_inputs;
    // The app panel's model; the browser may stay open a moment after that panel has gone.
    QPointer<MenuCommandsModel> m_model;
    PanelSpacingMetrics m_metrics;
    QString m_searchText;
    std::optional<MenuBarItem> m_selectedCategory;
    QSet<QUuid> m_expandedMenuIds;
    std::unique_ptr<KeyboardInputRouter::Registration> m_keyRegistration;
    QPointer<KeyboardInputRouter> m_interceptingRouter;
    bool m_searchFocused = false;
    std::optional<double> m_lastAnimationResponse;
    bool m_animateNextContent = false;
    std::optional<QUuid> m_toggledId;
    SpringValueAnimation m_contentOpacity{1};

    PanelSearchTextField* m_searchField = nullptr;
    QWidget* m_clearButton = nullptr;
    QWidget* m_contentHolder = nullptr;
    QWidget* m_content = nullptr;
    MenuCommandListSection* m_commandList = nullptr;
    // Titled rows of the view shown, in order.
    QList<QPair<QString, QPointer<QWidget>>> m_rows;
};

} // namespace quayline
