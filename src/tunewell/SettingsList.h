#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace tunewell {

// One row of a reorderable settings list: an optional drag handle, the content, and at the trailing edge the
// red delete button while the pointer is over a row that can delete, else an optional chevron. It can draw its
// own rounded selection and hover fill (radius 6). The whole row takes the pointer; dragging is the list's.
class SettingsReorderableRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 8;
    static constexpr int verticalPadding = 6;
    static constexpr double cornerRadius = 6;

    SettingsReorderableRow(double horizontalPadding, bool isSelected, bool showDragHandle, bool showChevron,
                           bool drawsBackground, std::function<void()> onDelete, QWidget* content,
                           QWidget* parent = nullptr);

    double horizontalPadding() const { return m_horizontalPadding; }
    void setHorizontalPadding(double padding);
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    bool showsDragHandle() const { return m_showDragHandle; }
    void setShowDragHandle(bool show);
    bool showsChevron() const { return m_showChevron; }
    void setShowChevron(bool show);
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);
    void setOnDelete(std::function<void()> onDelete);
    QWidget* content() const { return m_content; }

    bool isHovered() const { return m_isHovered; }
    // What the row is filled with now; clear without a background or when neither selected nor hovered.
    QColor fill() const;
    QToolButton* deleteButton() const { return m_delete; }
    QLabel* chevron() const { return m_chevron; }
    QLabel* dragHandle() const { return m_handle; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void updateTrailing();
    void drawSymbols();

    double m_horizontalPadding;
    bool m_isSelected;
    bool m_showDragHandle;
    bool m_showChevron;
    bool m_drawsBackground;
    std::function<void()> m_onDelete;
    QWidget* m_content;
    bool m_isHovered = false;
    QHBoxLayout* m_layout;
    QLabel* m_handle;
    QToolButton* m_delete;
    QLabel* m_chevron;
};

// A two-column editor: the list exactly `listWidth` wide, the detail taking the rest, 16 points apart and both
// at the top; exactly `fixedHeight` tall, or at least `minHeight`.
class SettingsListDetailPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 16;

    struct Height {
        std::optional<int> fixed;
        std::optional<int> minimum;
    };

    SettingsListDetailPanel(int listWidth, Height height, QWidget* list, QWidget* detail, QWidget* parent = nullptr);

    QWidget* list() const { return m_list; }
    QWidget* detail() const { return m_detail; }

private:
    QWidget* m_list;
    QWidget* m_detail;
};

// The kit's list look for a list view: no frame or background of its own, padded by `padding` on every side.
void settingsListStyle(QAbstractScrollArea* list, int padding);
// A list row's background: the accent at 0.16 when selected, clear otherwise.
QColor settingsListRowBackground(const QPalette& palette, bool selected);

} // namespace tunewell
