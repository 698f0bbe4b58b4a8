#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QDateTime>
#include <QJsonObject>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

// Glasses per local calendar day ("yyyy-MM-dd"), and when the last one was added.
struct DrinkWaterState {
    std::map<QString, qint64> days;
    std::optional<QDateTime> lastDrinkAt;

    qint64 count(const QDate& day) const;

    QJsonObject toJson() const;
    static std::optional<DrinkWaterState> fromJson(const QJsonObject& object);
    bool operator==(const DrinkWaterState&) const = default;
};

using DrinkWaterStore = WidgetStateStore<DrinkWaterState>;

// One instance's options as its views and actions use them.
struct DrinkWaterSettings {
    QString instanceId;
    qint64 goal = 8;             // at least 1
    qint64 reminderMinutes = 60; // at least 0; 0: no reminders

    static DrinkWaterSettings of(const BuiltInWidgetContext& context);
    bool operator==(const DrinkWaterSettings&) const = default;
};

// The "drinkWater" widget: a click logs a glass; daily reminders between 9:00 and 21:00 fall on the last glass's
// time of day and every interval before and after it. Main thread.
class DrinkWaterWidget : public BuiltInWidgetModule {
public:
    static constexpr qint64 dayLimit = 99;
    static constexpr std::size_t historyLimit = 40; // more entries cut the history back to 31 days
    static constexpr int keptDays = 31;
    static constexpr int reminderLimit = 32;

    QString id() const override { return QStringLiteral("drinkWater"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("drop.fill"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
    void pruneInstances(const QSet<QString>& keeping) const override;

    static std::shared_ptr<DrinkWaterStore> store(const QString& instanceId);
    static QString notificationPrefix(const QString& instanceId) {
        return QStringLiteral("quayline.focus.water.") + instanceId;
    }
    static QString tooltipText(const DrinkWaterState& state, qint64 goal, const QDateTime& now);

    static void addGlass(DrinkWaterStore& store, const QString& instanceId, qint64 reminderMinutes,
                         const QDateTime& now);
    static void removeGlass(DrinkWaterStore& store, const QDateTime& now);
    static void resetDay(DrinkWaterStore& store, const QDateTime& now);
    // Minutes since midnight, 9:00 to 21:00.
    static std::vector<int> reminderTimes(const DrinkWaterState& state, qint64 reminderMinutes);
    static void scheduleReminders(const DrinkWaterState& state, const QString& instanceId, qint64 reminderMinutes);
};

} // namespace quayline
