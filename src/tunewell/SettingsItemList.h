#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace tunewell {

// How a settings list takes its height.
enum class SettingsItemListSizing {
    fitToRows, // exactly as tall as its rows, not scrolling (the page around it scrolls)
    fill,      // as tall as its container allows, scrolling by itself
};

// The editable list of a settings page inside a rounded card: one row per item, reordered by dragging, deleted
// from a row's context menu when the owner handles deletion, with an optional selection, an empty state and an
// add control below the rows. The list never edits its items: it reports moves and deletions, and the owner
// passes the new items back with setItems.
//
// A filling list builds the rows in and near its view only (a profile may pin a hundred thousand items): the rest
// stand as room above and below them, as tall as the rows measured so far are on average, and the rows follow the
// scrolling.
class SettingsItemList : public QWidget {
    Q_OBJECT
public:
    static constexpr double fallbackRowHeight = 52;

    // Offsets of the dragged rows, and the offset (counted before the move) they go in front of.
    using MoveHandler = std::function<void(const std::set<int>& source, int destination)>;
    using DeleteHandler = std::function<void(const std::set<int>& offsets)>;
    // Builds the content of the row of one item identifier.
    using RowBuilder = std::function<QWidget*(const QString& identifier)>;
    // What a row shows, in a form that compares: a row whose identifier and key are unchanged is kept as it is.
    using RowKey = std::function<QByteArray(const QString& identifier)>;
    static constexpr double selectionResponse = 0.12;

    SettingsItemList(SettingsItemListSizing sizing, MoveHandler onMove, RowBuilder row, QWidget* parent = nullptr);

    SettingsItemListSizing sizing() const { return m_sizing; }
    // The rows for these identifiers, in display order. Without a row key every row is built anew; with one, the
    // rows whose key is unchanged are kept and only moved.
    void setItems(const QStringList& identifiers);
    void setRowKey(RowKey key) { m_rowKey = std::move(key); }
    // How many rows were built so far.
    int rowBuilds() const { return m_rowBuilds; }
    QStringList items() const { return m_items; }
    // The content of the row at this offset; none while that row is not built (a filling list's row out of view).
    QWidget* rowContent(int offset) const;
    // Where the row at this offset stands in the rows' area, built or not (an empty rectangle off the list).
    QRect rowRect(int offset) const;
    // How many rows stand built now.
    int builtRows() const { return int(m_holders.size()); }
    // The scroll area of a filling list; none for a fitting one.
    QScrollArea* scrollArea() const { return m_scroll; }

    // Without a delete handler rows have no "Remove" command.
    void setDeleteHandler(DeleteHandler onDelete);
    bool deletes() const { return bool(m_onDelete); }
    // The "Remove" command of a row: deletes the item with this identifier, when it is still listed.
    void removeItem(const QString& identifier);
    // The delete command (Delete or Backspace while the list has focus): deletes the selected item.
    void deleteSelection();

    // Without selection no row is highlighted and clicks select nothing.
    void setSelectionEnabled(bool enabled);
    std::optional<QString> selection() const { return m_selection; }
    void setSelection(const std::optional<QString>& identifier);

    // Shown instead of the rows while there are none; the list takes it.
    void setEmptyState(QWidget* emptyState);
    // Below the rows inside the card; the list takes it.
    void setAddControl(QWidget* addControl);

    // The height of the rows with `fitToRows`: the measured heights, the mean of them (or 52) for rows not
    // measured yet, plus 8.
    double estimatedHeight() const;
    // The height a fitting list gives its rows now: the estimate, with the rows coming in or leaving as tall as
    // they have come.
    int rowsHeight() const;
    // A row's laid-out height; heights of a point or less, and every height with `fill`, are not kept.
    void recordRowHeight(const QString& identifier, double height);
    // How many items' row heights the list keeps: of the items listed now only.
    std::size_t keptRowHeightsForTesting() const {
        return std::size_t(m_seenHeights.size()) + m_measuredRowHeights.size();
    }

    // While a row is dragged: the offset the rows would land in front of on release, none when they would stay.
    std::optional<int> dropDestination() const { return m_dropDestination; }
    QWidget& dropIndicator() const { return *m_dropIndicator; }
    // How much of its highlight a row shows, 0 to 1 (it moves on a spring when the selection changes).
    double selectionHighlight(const QString& identifier) const;

    // The owner's next change of the items animates: rows that come in grow from nothing to their height, rows
    // that leave shrink away and then go, and the rows around them slide, on the spring (response in seconds,
    // damping fraction) as `globalAnimationSpeed` scales it now; at a speed that skips animations, and when no
    // change of the rows follows within a second, the next change applies at once. Call it just before the edit
    // that the owner passes back with setItems.
    void animateNextChange(double response, double dampingFraction);
    // Whether rows are still coming in or leaving.
    bool isAnimatingRows() const;
    // How much of its height the row of an identifier shows: 1 at rest, less while it comes in or leaves, 0 for
    // an identifier without a row.
    double rowPresence(const QString& identifier) const;

Q_SIGNALS:
    void selectionChanged(const std::optional<QString>& identifier);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RowHolder;
    friend class RowHolder;

    // Builds the rows of the offsets [first, end) (all of a fitting list) and lets go of the others. With
    // `itemsChanged` the rows are compared by their keys, else the items are as they were and only the range moved.
    void rebuild(bool itemsChanged);
    // The offsets a filling list builds: those in view now and half a view around them.
    std::pair<int, int> wantedRange() const;
    // Whether the rows in view are all built.
    bool coversView() const;
    // Builds the rows that scrolled (or were resized) into view, keeping the rows in view where they stand.
    void followView();
    // A filling list's offset whose row stands at `y` in the rows' area (the nearest at the ends).
    int offsetAt(qint64 y) const;
    qint64 rowTop(int offset) const;
    // The places of a filling list's rows from the heights measured so far.
    void placeRows();
    // Keeps the laid-out height of a built row of a filling list; with `place` the rows' places follow.
    void measureRow(RowHolder* row, bool place = true);
    void rowReleased(RowHolder* row);
    void applyHeight();
    void showRowsOrEmptyState();
    void rowLeft(RowHolder* row);
    int destinationAt(int y) const;
    void dragMoved(int source, int y);
    void dragFinished(int source, int releaseY);
    void highlightSelection();
    void select(const QString& identifier);
    void showContextMenu(const QString& identifier, const QPoint& globalPosition);

    SettingsItemListSizing m_sizing;
    MoveHandler m_onMove;
    DeleteHandler m_onDelete;
    RowBuilder m_row;
    RowKey m_rowKey;
    // The spring (scaled response, damping fraction) the next change runs on, and the kit time it was asked at.
    struct PendingAnimation {
        double response;
        double dampingFraction;
        double askedAt;
    };
    std::optional<PendingAnimation> m_pendingAnimation;
    // The rows built, of the offsets from m_firstBuilt on, in order; rows that are leaving stand in the layout only.
    std::vector<RowHolder*> m_holders;
    int m_firstBuilt = 0;
    // The items the rows were last built for.
    QStringList m_holderIdentifiers;
    std::vector<RowHolder*> m_leaving;
    // A pressed row that scrolled out of the built range: kept, out of sight, until the press ends.
    RowHolder* m_pressedAway = nullptr;
    // Of a filling list: the heights of the rows measured so far by identifier, each offset's height (-1 while not
    // measured) and the offsets' tops from the first row's (one more, the rows' whole height).
    QHash<QString, int> m_seenHeights;
    qint64 m_seenTotal = 0;
    qint64 m_guess = qint64(fallbackRowHeight);
    bool m_guessMeasured = false;
    std::vector<int> m_heights;
    std::vector<qint64> m_tops;
    QSpacerItem* m_above = nullptr;
    QSpacerItem* m_below = nullptr;
    bool m_following = false;
    int m_rowBuilds = 0;
    QStringList m_items;
    std::optional<int> m_dropDestination;
    QWidget* m_dropIndicator;
    bool m_selects = false;
    std::optional<QString> m_selection;
    std::map<QString, double> m_measuredRowHeights;
    QWidget* m_rowsArea;
    QVBoxLayout* m_rows;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_emptyState = nullptr;
    QWidget* m_addControl = nullptr;
    QVBoxLayout* m_layout;
};

} // namespace tunewell
