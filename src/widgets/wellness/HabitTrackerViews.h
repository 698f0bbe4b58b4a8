#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/wellness/HabitTrackerWidget.h"

#include <QDate>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace quayline {

// One habit's round mark: a green disc with a check when done, else a faint disc with the name's first letter.
struct HabitCheckCircle {
    QString name;
    bool isDone = false;
    double size = 0;

    double ringWidth() const;
    void paint(QPainter& painter, const QRectF& square, const QPalette& palette) const;
};

// The tile: today's marks, or a ring summary with the best streak, by the slot and the number of habits.
struct HabitTrackerDockView {
    enum class Arrangement { empty, ringSummary, tallList, wideList, tallSummary, wideSummary };

    QStringList habits;
    HabitTrackerState state;
    QDate date;
    WidgetLayout layout;

    Arrangement arrangement() const;
    int visibleHabitLimit() const;
    double compactCircleSize() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The tile as the module hands it out: its day moves to the present when the day changes and when it shows again.
class HabitTrackerLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    HabitTrackerLiveView(const BuiltInWidgetContext& context, std::shared_ptr<HabitTrackerStore> store,
                         QObject* parent = nullptr);
    const QDate& day() const { return m_day; }
    HabitTrackerDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;
    void moveToToday();

private:
    BuiltInWidgetContext m_context;
    QStringList m_habits;
    std::shared_ptr<HabitTrackerStore> m_store;
    QDate m_day;
};

// The panel: today's count and ring, then one row per habit with its last seven days and its streak.
class HabitTrackerPanelContent : public QWidget {
    Q_OBJECT
public:
    static constexpr double cell = 14;

    HabitTrackerPanelContent(QStringList habits, HabitTrackerState state, QDate date,
                             std::function<void(const QString&)> toggle, QWidget* parent = nullptr);
    void setState(HabitTrackerState state, QDate date);
    QString countText() const;
    // The habits' rows, drawn in one view, in list order; none without habits.
    int rowCount() const;
    // A row's rectangle in the content's coordinates; empty past the rows.
    QRect rowRect(int row) const;
    QWidget* rowsView() const;

private:
    class Header;
    class Rows;
    class RowsView;

    QStringList m_habits;
    HabitTrackerState m_state;
    QDate m_date;
    std::function<void(const QString&)> m_toggle;
    Header* m_header = nullptr;
    Rows* m_rows = nullptr;
};

// The panel over the instance's store. Its content is built when it first shows: the dock asks for a panel
// also only to learn whether there is one.
class HabitTrackerPanel : public QWidget {
    Q_OBJECT
public:
    HabitTrackerPanel(QStringList habits, std::shared_ptr<HabitTrackerStore> store, QWidget* parent = nullptr);
    // Builds the content now when it is not yet built.
    HabitTrackerPanelContent* content();
    bool isBuilt() const { return m_content != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList m_habits;
    std::shared_ptr<HabitTrackerStore> m_store;
    HabitTrackerPanelContent* m_content = nullptr;
};

} // namespace quayline
