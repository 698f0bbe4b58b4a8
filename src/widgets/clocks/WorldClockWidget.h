#pragma once

#include "widgets/clocks/WorldClockEntry.h"
#include "widgets/framework/BuiltInWidgetModule.h"

#include <vector>

namespace quayline {

// The clock's "World Clock" style ("worldClock"): one tile per city of the option "timeZones", as many as the
// widget spans; a click lists them all in a panel.
class WorldClockWidget : public BuiltInWidgetModule {
public:
    static const QStringList& defaultTimeZones();

    QString id() const override { return QStringLiteral("worldClock"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("globe"); }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    bool fillsSlot() const override { return true; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The cities of the option in order, those naming no zone left out; the local zone alone when none is left.
    static std::vector<WorldClockEntry> entries(const WidgetOptionValues& options, const QDateTime& date,
                                                const QTimeZone& local = QTimeZone::systemTimeZone());
    // "New York 9:05 PM · London 2:05 AM · …".
    static QString tooltipText(const std::vector<WorldClockEntry>& entries);
};

} // namespace quayline
