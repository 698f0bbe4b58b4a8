#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace quayline {

enum class PostureReminderKind { posture, stretch, eyes };

QString postureKindRawValue(PostureReminderKind kind);
std::optional<PostureReminderKind> postureKindFromRawValue(const QString& raw);
QString postureKindTitle(PostureReminderKind kind);
QString postureKindShortTitle(PostureReminderKind kind);
QString postureKindSymbol(PostureReminderKind kind);
QColor postureKindColour(PostureReminderKind kind);
QString postureKindTip(PostureReminderKind kind);

// One instance's options: the kind and the interval (whole minutes, at least 1).
struct PostureSettings {
    QString instanceId;
    PostureReminderKind kind = PostureReminderKind::posture;
    qint64 minutes = 30;

    static PostureSettings of(const BuiltInWidgetContext& context);
    qint64 intervalSeconds() const { return minutes * 60; }
    bool operator==(const PostureSettings&) const = default;
};

// The reminder grid: reminders fall on `anchor` + n × interval; a pause moves the anchor to its end.
struct PostureState {
    std::optional<QDateTime> anchor;
    std::optional<QDateTime> pausedUntil;
    qint64 scheduledMinutes = 0;
    QString scheduledKind;

    bool isPaused(const QDateTime& now) const { return pausedUntil && *pausedUntil > now; }
    QDateTime nextReminder(const QDateTime& now, qint64 intervalSeconds) const;
    // 1 just after a reminder, falling towards 0 as the next one nears.
    double remainingFraction(const QDateTime& now, qint64 intervalSeconds) const;

    QJsonObject toJson() const;
    static std::optional<PostureState> fromJson(const QJsonObject& object);
    bool operator==(const PostureState&) const = default;
};

using PostureStore = WidgetStateStore<PostureState>;

// The "posture" widget, the break reminder: posture, stretch or eye breaks repeat at their interval as repeating
// notifications; a click restarts the countdown, the panel pauses it for an hour. Main thread.
class PostureWidget : public BuiltInWidgetModule {
public:
    static constexpr qint64 pauseSeconds = 3600;

    QString id() const override { return QStringLiteral("posture"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("figure.stand"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
    void pruneInstances(const QSet<QString>& keeping) const override;

    static std::shared_ptr<PostureStore> store(const QString& instanceId);
    static QString notificationPrefix(const QString& instanceId) {
        return QStringLiteral("quayline.focus.posture.") + instanceId;
    }
    static void restart(PostureStore& store, const PostureSettings& settings, const QDateTime& now);
    static void sync(PostureStore& store, const PostureSettings& settings, const QDateTime& now);
    static void setPaused(bool paused, PostureStore& store, const PostureSettings& settings, const QDateTime& now);
    static QString tooltipText(const PostureState& state, const PostureSettings& settings, const QDateTime& now);
};

// Whole minutes left, rounded up: "%lldm", or "%lldh %lldm" from an hour on.
QString postureDurationText(double seconds);

} // namespace quayline
