#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/wellness/DrinkWaterWidget.h"

#include <QDate>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace quayline {

class FocusButton;
class WidgetSymbolView;

QColor waterBlue();
QColor waterCyan();

// The tumbler and its water: `progress` of the goal (above 1 is full), drawn `height` high and 0.78 × as wide,
// centred in the rectangle.
struct WaterGlassView {
    double progress = 0;
    double height = 0;

    QRectF frame(const QRectF& rect) const;
    static QPainterPath glassShape(const QRectF& rect);
    static QPainterPath surfaceShape(const QRectF& rect, double level);
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// The tile for a count and a goal: square, tall or wide by the slot, with drops or a bar in long slots.
struct DrinkWaterDockView {
    using Shape = WidgetLayout::Shape;

    qint64 count = 0;
    qint64 goal = 8;
    WidgetLayout layout;

    double progress() const;
    bool showsProgressElement() const;
    // Drops per row; 0: the bar.
    qint64 dropsPerRow() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The tile as the module hands it out: the count of its day, which moves to the present when the day changes and
// when the face shows again; it schedules the reminders when first shown and whenever the last glass changes.
class DrinkWaterLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    DrinkWaterLiveView(const BuiltInWidgetContext& context, std::shared_ptr<DrinkWaterStore> store,
                       QObject* parent = nullptr);
    ~DrinkWaterLiveView() override;

    const QDate& day() const { return m_day; }
    DrinkWaterDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void moveToToday();
    void scheduleSoon();

    BuiltInWidgetContext m_context;
    DrinkWaterSettings m_settings;
    std::shared_ptr<DrinkWaterStore> m_store;
    QDate m_day;
    bool m_scheduledOnce = false;
    std::optional<QDateTime> m_scheduledFor;
};

struct DrinkWaterPanelActions {
    std::function<void()> add;
    std::function<void()> remove;
    std::function<void()> reset;
};

// The panel's content: the glass with the count, remove and Add Glass, the last seven days and the reminder
// line with Reset Today.
class DrinkWaterPanelContent : public QWidget {
    Q_OBJECT
public:
    DrinkWaterPanelContent(DrinkWaterState state, qint64 goal, qint64 reminderMinutes, QDate date,
                           std::optional<DrinkWaterPanelActions> actions, QWidget* parent = nullptr);

    void setState(DrinkWaterState state, QDate date);
    qint64 count() const { return m_state.count(m_date); }
    QString countText() const;
    QString captionText() const;
    QString reminderText() const;
    FocusButton* removeButton() const { return m_remove; }
    FocusButton* addButton() const { return m_add; }
    QPushButton* resetButton() const { return m_reset; }

private:
    class Glass;
    class Chart;

    void refresh();

    DrinkWaterState m_state;
    qint64 m_goal;
    qint64 m_reminderMinutes;
    QDate m_date;
    std::optional<DrinkWaterPanelActions> m_actions;
    Glass* m_glass = nullptr;
    Chart* m_chart = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_caption = nullptr;
    FocusButton* m_remove = nullptr;
    FocusButton* m_add = nullptr;
    QPushButton* m_reset = nullptr;
};

class DrinkWaterPanel : public QWidget {
    Q_OBJECT
public:
    DrinkWaterPanel(std::shared_ptr<DrinkWaterStore> store, DrinkWaterSettings settings, QWidget* parent = nullptr);
    DrinkWaterPanelContent* content() const { return m_content; }

private:
    std::shared_ptr<DrinkWaterStore> m_store;
    DrinkWaterPanelContent* m_content = nullptr;
};

} // namespace quayline
