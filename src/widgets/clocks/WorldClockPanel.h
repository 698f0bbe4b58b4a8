#pragma once

#include "widgets/clocks/WorldClockEntry.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class WidgetTimeline;
class WidgetVisibilityView;

// The world clock's popover: one row per configured city with its day or night symbol, the city and how it stands
// to the local time, and its time; it reads the cities again at every full minute while it is shown.
class WorldClockPanel : public QWidget {
    Q_OBJECT
public:
    using Entries = std::function<std::vector<WorldClockEntry>(const QDateTime&)>;

    static constexpr double panelWidth = 280;
    static constexpr double panelMaxWidth = 360;
    static constexpr int maxListHeight = 360;
    static constexpr int rowHeight = 40;

    // Without a clock and scheduler the panel shows the present moment once.
    WorldClockPanel(Entries entries, const platform::Clock* clock, platform::Scheduler* scheduler,
                    QWidget* parent = nullptr);
    ~WorldClockPanel() override;

    const std::vector<WorldClockEntry>& shownEntries() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh(const QDateTime& date);

    Entries m_entries;
    std::unique_ptr<WidgetVisibilityView> m_visibility;
    WidgetTimeline* m_timeline = nullptr;
    class Rows;
    Rows* m_rows = nullptr;
};

} // namespace quayline
