#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/wellness/StopwatchWidget.h"
#include "widgets/wellness/WellnessFace.h"

#include <QColor>
#include <QDateTime>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quayline {

class FocusButton;
class StopwatchTicking;
class WidgetPanelSection;

// The stopwatch's tile at one date: a ring that fills once a minute, in three arrangements by the slot.
struct StopwatchDockView {
    using Shape = WidgetLayout::Shape;

    StopwatchState state;
    QDateTime date;
    WidgetLayout layout;

    struct Content {
        Shape shape = Shape::compact;
        bool showsExtra = false; // the lap or the badge of a long slot
        double ringSize = 0;
        double minuteProgress = 0;
        QColor ringTint;
        bool showsTimeInRing = false; // compact and not reset; else the glyph
        QString timeText;
        QString statusText;
        std::optional<QString> lapLabel; // with laps in a long slot; else the badge
        QString lapTime;
    };

    Content content(const QPalette& palette) const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The tile as the module hands it out: the store's state, redrawn every second while it runs and is visible.
class StopwatchLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    StopwatchLiveView(const BuiltInWidgetContext& context, std::shared_ptr<StopwatchStore> store,
                      QObject* parent = nullptr);
    ~StopwatchLiveView() override;

    StopwatchDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::shared_ptr<StopwatchStore> m_store;
    StopwatchTicking* m_ticking = nullptr;
};

struct StopwatchPanelActions {
    std::function<void()> toggle;
    std::function<void()> lap;
    std::function<void()> reset;
};

// The panel's content: the time to the hundredth, Reset, Lap and Start/Pause, and the laps newest first with the
// fastest in green and the slowest in red; 25 redraws a second while running and shown. A fixed date freezes it;
// without actions the buttons do nothing.
class StopwatchPanelContent : public QWidget {
    Q_OBJECT
public:
    enum class LapHighlight { none, fastest, slowest };

    StopwatchPanelContent(StopwatchState state, std::optional<QDateTime> date,
                          std::optional<StopwatchPanelActions> actions, WellnessTimers timers,
                          QWidget* parent = nullptr);
    ~StopwatchPanelContent() override;

    void setState(StopwatchState state);
    QDateTime date() const;
    QString largeTimeText() const;
    FocusButton* resetButton() const { return m_reset; }
    FocusButton* lapButton() const { return m_lap; }
    FocusButton* toggleButton() const { return m_toggle; }
    bool showsLaps() const;
    // The lap rows as shown, the lap in progress first: number text, time text, highlight.
    struct LapRow {
        QString number;
        QString time;
        LapHighlight highlight = LapHighlight::none;
    };
    std::vector<LapRow> lapRows() const;
    // The splits' highlights by lap position: with two laps or more, the earliest fastest and slowest.
    static std::vector<LapHighlight> highlights(const std::vector<double>& laps);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class LargeTime;
    class LapList;

    void refresh();

    StopwatchState m_state;
    std::optional<QDateTime> m_fixedDate;
    std::optional<StopwatchPanelActions> m_actions;
    std::unique_ptr<WidgetVisibilityView> m_visibility;
    StopwatchTicking* m_ticking = nullptr;
    LargeTime* m_time = nullptr;
    FocusButton* m_reset = nullptr;
    FocusButton* m_lap = nullptr;
    FocusButton* m_toggle = nullptr;
    WidgetPanelSection* m_lapsSection = nullptr;
    LapList* m_lapList = nullptr;
};

// The panel over the instance's store, its buttons running the store's operations at the present.
class StopwatchPanel : public QWidget {
    Q_OBJECT
public:
    StopwatchPanel(std::shared_ptr<StopwatchStore> store, const BuiltInWidgetServices& services,
                   QWidget* parent = nullptr);
    StopwatchPanelContent* content() const { return m_content; }

private:
    std::shared_ptr<StopwatchStore> m_store;
    StopwatchPanelContent* m_content = nullptr;
};

} // namespace quayline
