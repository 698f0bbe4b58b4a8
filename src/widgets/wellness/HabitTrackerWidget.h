#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QDate>
#include <QJsonObject>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace quayline {

// The names ticked off per local calendar day ("yyyy-MM-dd"), in the order ticked; no day's list is empty.
struct HabitTrackerState {
    std::map<QString, QStringList> done;

    QJsonObject toJson() const;
    static std::optional<HabitTrackerState> fromJson(const QJsonObject& object);
    bool operator==(const HabitTrackerState&) const = default;
};

using HabitTrackerStore = WidgetStateStore<HabitTrackerState>;

// The "habitTracker" widget: habits named in its options, ticked off per day in its panel, with streaks; the
// history is cut back to 370 days once it holds more than 400. Main thread.
class HabitTrackerWidget : public BuiltInWidgetModule {
public:
    static constexpr int streakLimit = 400;
    static constexpr std::size_t historyLimit = 400;
    static constexpr int keptDays = 370;

    QString id() const override { return QStringLiteral("habitTracker"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("checklist.checked"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static std::shared_ptr<HabitTrackerStore> store(const QString& instanceId);
    // The option's names trimmed, blank and repeated ones dropped, in the user's order.
    static QStringList habits(const WidgetOptionValues& options);
    static bool isDone(const QString& habit, const QDate& day, const HabitTrackerState& state);
    static qsizetype doneCount(const QStringList& habits, const QDate& day, const HabitTrackerState& state);
    // Consecutive days done up to `day` (or up to the day before, while `day` is not ticked yet), at most 400.
    static int streak(const QString& habit, const QDate& day, const HabitTrackerState& state);
    static int bestStreak(const QStringList& habits, const QDate& day, const HabitTrackerState& state);
    static void toggle(const QString& habit, const QDate& day, HabitTrackerStore& store);
    static QString tooltipText(const QStringList& habits, const HabitTrackerState& state, const QDate& today);
};

} // namespace quayline
