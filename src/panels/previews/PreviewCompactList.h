#pragma once

#include "core/SpringValueAnimation.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace quayline {

class PreviewCardPanelState;
class PreviewCompactRow;

// The preview panel's list for apps with many windows: one text row per window in place of the picture cards.
// Rows share the panel's card state (selection, hover, key hover and the card closures) and are rebuilt only
// when what they show changes. Main thread.
class PreviewCompactList : public QWidget {
    Q_OBJECT
public:
    static constexpr double scrollResponse = 0.125;
    static constexpr double scrollDamping = 0.85;

    struct Inputs {
        std::shared_ptr<PreviewCardPanelState> panel{};
        // The switcher's selected window; none elsewhere.
        std::optional<qint64> selectedWindowId{};
        // On when the list is the panel's own scrolling content (it scrolls through the panel's scroll proxy),
        // off inside a container that scrolls by itself.
        bool scrollsToSelection = true;
        // The list's window ids, each its own visual row, on every rebuild of the list.
        std::function<void(const QList<qint64>& windowIds)> onRowLayoutChange{};
        // How far down rows are built while the list does not yet see the scroll view it shows in: the most of it
        // the panel can show at first. None: every row.
        std::optional<double> initialViewHeight{};
    };

    explicit PreviewCompactList(Inputs inputs, QWidget* parent = nullptr);
    ~PreviewCompactList() override;

    // The panel's visible previews, in order.
    void setPreviews(const QList<WindowPreview>& previews);
    const QList<WindowPreview>& previews() const { return m_previews; }
    void setSelectedWindowId(std::optional<qint64> windowId);

    QList<PreviewCompactRow*> rows() const { return m_rows; }
    PreviewCompactRow* rowForWindow(qint64 windowId) const;

    // Centres the keyboard-selected row in the panel's scroll view, when the list scrolls at all.
    void scrollToSelection(bool animated);

    // Builds the content of the rows in view, and of those within half a view of it; rows further away only hold
    // their place until they come near.
    void realizeRowsInView();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshRows();
    void selectionMayHaveMoved();
    QScrollArea* enclosingScrollArea() const;
    // What a row not yet built holds: the height of a built one with as many lines and no buttons, else the measure
    // of a compact row.
    int placeholderHeight(bool twoLines) const;
    // True when a built row gave a new measure.
    bool measureRealizedRows();
    void holdPlaces();
    void watchScrollArea(QScrollArea* area);

    Inputs m_inputs;
    QList<WindowPreview> m_previews;
    QList<PreviewCompactRow*> m_rows;
    QVBoxLayout* m_layout = nullptr;
    std::optional<int> m_lastSelectedIndex;
    bool m_populated = false;
    SpringValueAnimation m_scroll;
    QPointer<QScrollArea> m_scrollingArea;
    // Held as plain widgets: the filter still sees the viewport's events while the scroll area is destroyed.
    QPointer<QWidget> m_watchedArea;
    QPointer<QWidget> m_watchedViewport;
    QMetaObject::Connection m_scrolled;
    std::optional<int> m_measuredHeights[2]; // one line, two lines
};

} // namespace quayline
