#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {

// What an application's launcher entry shows: a count (when made visible), a progress (0 to 1, when made
// visible) and an urgent mark.
struct LauncherBadge {
    std::optional<qint64> count{};
    std::optional<double> progress{};
    bool urgent = false;

    bool isEmpty() const { return !count && !progress && !urgent; }
    bool operator==(const LauncherBadge&) const = default;
};

// Badges that applications push for themselves, per application id (the bundle identifier: the
// desktop-file id on x11). Queries from any thread; the signal comes on the main thread.
class BadgeSource : public QObject {
    Q_OBJECT
public:
    ~BadgeSource() override = default;

    // False where nothing can deliver badges (no session bus): every answer is empty.
    virtual bool isAvailable() const = 0;
    // Nothing when the application shows no badge.
    virtual std::optional<LauncherBadge> badge(const QString& appId) const = 0;

    // The badge's text: the count, "" for a badge without text (urgent only), nothing without a badge.
    // A progress alone is no badge.
    virtual std::optional<QString> badgeLabel(const QString& appId) const {
        const auto shown = badge(appId);
        if (!shown) return std::nullopt;
        if (shown->count) return QString::number(*shown->count);
        if (shown->urgent) return QString();
        return std::nullopt;
    }

Q_SIGNALS:
    void badgeChanged(const QString& appId);

protected:
    BadgeSource() = default;
};

} // namespace platform
