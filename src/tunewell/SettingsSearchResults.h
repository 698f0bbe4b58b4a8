#pragma once

#include "tunewell/SettingsSearch.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

class QGraphicsOpacityEffect;

namespace tunewell {

class SettingsMotion;

// A page as the search results need it: its id and its title, in sidebar order.
struct SettingsSearchPage {
    qint64 id = 0;
    QString title;

    bool operator==(const SettingsSearchPage&) const = default;
};

// The engine's hits grouped under the titles of their pages, the groups ordered by their best score and then in
// sidebar order; hits of pages not listed are left out. The list grows with its content up to 440 points and
// scrolls beyond (without scroll bars); with no hits it says that nothing matches the query. A click anywhere in
// a row hands its entry to `onSelect` and does nothing else. Follows the engine's results; a row whose hit stays
// listed stays the same row.
class SettingsSearchResults : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxHeight = 440;
    static constexpr int emptyStateHeight = 132;
    using OnSelect = std::function<void(const SettingsSearchItem&)>;

    struct Group {
        SettingsSearchPage page;
        std::vector<SettingsSearchResult> results; // in the engine's order
    };
    static std::vector<Group> groupedResults(const std::vector<SettingsSearchResult>& results,
                                             const std::vector<SettingsSearchPage>& pages);

    SettingsSearchResults(SettingsSearchEngine* engine, std::vector<SettingsSearchPage> pages, OnSelect onSelect,
                          QWidget* parent = nullptr);

    bool showsEmptyState() const;
    // Whether the list is taller than 440 points and scrolls.
    bool scrolls() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    // The rows' entries in the order shown, and the row of an entry (none when not shown).
    QStringList shownIds() const;
    QWidget* rowOf(const QString& id) const;
    QStringList groupTitles() const;
    // What the entry's row shows: its title, then its description and section where it has them.
    QStringList rowTexts(const QString& id) const;

private:
    class Row;

    // What the list shows: the groups' pages and their entries, in order.
    struct Shown {
        SettingsSearchPage page;
        std::vector<SettingsSearchItem> items;
        bool operator==(const Shown&) const = default;
    };

    void rebuild();
    void showEmptyState();
    QString emptyText(const QString& query) const;

    SettingsSearchEngine* m_engine;
    std::vector<SettingsSearchPage> m_pages;
    OnSelect m_onSelect;
    QVBoxLayout* m_layout;
    QScrollArea* m_scroll;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_lines = nullptr; // m_list's: group titles and rows, with the spacing between them
    std::vector<Row*> m_rows;       // in the order shown, all inside m_list
    std::vector<QLabel*> m_titles;  // the groups' titles, in order
    std::vector<Shown> m_shown;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyQuery = nullptr;
};

// The floating panel of search hits under the search field: a raised child of the view it is laid over (not a
// popup, which would take the keyboard from the field). It covers, draws and takes the pointer only in its panel
// (400 points wide, `topInset` points from the view's top and 12 from its leading edge, with its own border) and
// the shadow around it, so clicks elsewhere reach the views under it. It shows while the engine's query is not
// empty.
class SettingsSearchDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 400;
    static constexpr int leadingInset = 12;
    static constexpr int shadowReach = 26; // around the panel, for its shadow

    SettingsSearchDropdown(SettingsSearchEngine* engine, std::vector<SettingsSearchPage> pages, int topInset,
                           SettingsSearchResults::OnSelect onSelect, QWidget* over);
    ~SettingsSearchDropdown() override;

    SettingsSearchResults* results() const { return m_results; }
    // The panel in the coordinates of the view it lies over.
    QRect panelGeometry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void present();
    void place();
    void raiseOver();
    void showBackings();

    SettingsSearchEngine* m_engine;
    SettingsSearchResults* m_results;
    int m_topInset;
    QGraphicsOpacityEffect* m_fade = nullptr; // only while fading
    QPointer<QWidget> m_backings[2];
    bool m_raising = false;
    SettingsMotion* m_presence; // 0 gone, 1 shown
};

} // namespace tunewell
