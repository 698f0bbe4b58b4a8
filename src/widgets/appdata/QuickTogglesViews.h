#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/appdata/QuickTogglesModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QPalette>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace quayline {

class WidgetPanelNotice;
class WidgetSwitchView;

// The rows × columns of a face's buttons and how many of them it shows.
struct QuickTogglesGrid {
    int rows = 1;
    int columns = 1;
    int shown = 1;
    bool operator==(const QuickTogglesGrid&) const = default;

    // The grid for `count` switches in a face of `size`: as many switches as fit in cells of at least 19 points,
    // of those the largest cells, with fewer empty cells than rows or columns. A face too small still shows one.
    static QuickTogglesGrid forFace(int count, const QSizeF& size);
    static constexpr double minimumCell = 19;
};

// One round switch of a face: the accent-filled circle when on, a faint one when off or not available, with the
// switch's symbol; the title under it where the cell has room. Pending, the circle is at 60 %; not available, all of
// it is at 40 % and it takes no clicks.
struct QuickToggleButton {
    QuickToggleKind kind = QuickToggleKind::wifi;
    std::optional<bool> isOn;
    bool isPending = false;
    double diameter = 0;
    double dim = 0; // the smaller side of the whole face
    bool showsLabel = false;

    QString symbolName() const { return QuickToggleKinds::symbolName(kind, isOn == true); }
    double opacity() const { return isOn ? 1.0 : 0.4; }
    double circleOpacity() const { return isPending ? 0.6 : 1.0; }
    // The circle inside its cell.
    QRectF circleRect(const QRectF& cell) const;
    void paint(QPainter& painter, const QRectF& cell, const QPalette& palette) const;
};

// The face: the shown switches in the grid, or the empty face when the options show none.
struct QuickTogglesDockView {
    std::vector<QuickToggleKind> kinds;
    QuickToggleStates states;
    std::set<QuickToggleKind> pending;
    WidgetLayout layout;

    QuickTogglesGrid grid() const;
    QSizeF cellSize() const;
    // Each drawn button with its cell, row by row.
    std::vector<std::pair<QuickToggleButton, QRectF>> buttons() const;
    // The switch of the button under a point of the face.
    std::optional<QuickToggleKind> kindAt(const QPointF& point) const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The face of a placed widget: its own model, read at once when it shows and every 10 seconds while it does; a
// click on a button flips its switch, and a button's hover text is its switch's title.
class QuickTogglesLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit QuickTogglesLiveView(const BuiltInWidgetContext& context, QObject* parent = nullptr);

    QuickTogglesModel& model() { return *m_model; }
    QuickTogglesDockView view(const QSizeF& size) const;
    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;
    // Over a button, its switch's title.
    std::optional<QString> tooltip(const QPointF& position) const override;

    static constexpr double refreshInterval = 10;

private:
    BuiltInWidgetContext m_context;
    QuickTogglesModel* m_model;
    QSizeF m_size;
    std::optional<QuickToggleKind> m_pressed;
};

// The panel: all seven switches with their state and a switch each, and the notice of a refused dark-mode change.
// It reads once when shown. `openAutomationSettings` gives the notice its button; none: no button.
class QuickTogglesPanel : public QWidget {
    Q_OBJECT
public:
    QuickTogglesPanel(QuickTogglesModel* model, bool isLive, std::function<void()> openAutomationSettings,
                      QWidget* parent = nullptr);

    QuickTogglesModel& model() { return *m_model; }
    WidgetSwitchView* switchView(QuickToggleKind kind) const;
    QLabel* stateLabel(QuickToggleKind kind) const;
    // Null while no dark-mode change was refused.
    WidgetPanelNotice* notice() const;

    // "On", "Off" or "Not available".
    static QString stateText(std::optional<bool> state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStates();

    QuickTogglesModel* m_model;
    bool m_isLive;
    bool m_refreshed = false;
    struct Row {
        QWidget* icon = nullptr;
        QLabel* state = nullptr;
        WidgetSwitchView* control = nullptr;
    };
    std::map<QuickToggleKind, Row> m_rows;
    QWidget* m_noticeSection = nullptr;
    WidgetPanelNotice* m_notice = nullptr;
};

} // namespace quayline
