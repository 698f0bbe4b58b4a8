#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>

class QScrollArea;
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
class SettingsItemList : public QWidget {
    Q_OBJECT
public:
    static constexpr double fallbackRowHeight = 52;

    // Offsets of the dragged rows, and the offset (counted before the move) they go in front of.
    using MoveHandler = std::function<void(const std::set<int>& source, int destination)>;
    using DeleteHandler = std::function<void(const std::set<int>& offsets)>;
    // Builds the content of the row of one item identifier.
    using RowBuilder = std::function<QWidget*(const QString& identifier)>;

    SettingsItemList(SettingsItemListSizing sizing, MoveHandler onMove, RowBuilder row, QWidget* parent = nullptr);

    SettingsItemListSizing sizing() const { return m_sizing; }
    // Rebuilds the rows for these identifiers, in display order.
    void setItems(const QStringList& identifiers);
    QStringList items() const { return m_items; }
    QWidget* rowContent(int offset) const;

    // Without a delete handler rows have no "Remove" command.
    void setDeleteHandler(DeleteHandler onDelete);
    bool deletes() const { return bool(m_onDelete); }
    // The "Remove" command of a row: deletes the item with this identifier, when it is still listed.
    void removeItem(const QString& identifier);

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
    // A row's laid-out height; heights of a point or less, and every height with `fill`, are not kept.
    void recordRowHeight(const QString& identifier, double height);

Q_SIGNALS:
    void selectionChanged(const std::optional<QString>& identifier);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class RowHolder;
    friend class RowHolder;

    void rebuild();
    void applyHeight();
    void dragFinished(int source, int releaseY);
    void select(const QString& identifier);
    void showContextMenu(const QString& identifier, const QPoint& globalPosition);

    SettingsItemListSizing m_sizing;
    MoveHandler m_onMove;
    DeleteHandler m_onDelete;
    RowBuilder m_row;
    QStringList m_items;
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
