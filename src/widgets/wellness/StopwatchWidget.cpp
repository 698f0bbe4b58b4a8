/*
 * Ties the stopwatch widget to its store: the tile, the click, the panel and the tooltip each
 * reach the state through store() with the instance id. The texts are worked out from a state and
 * a date passed in, which keeps them independent of the clock.
 */
#include "widgets/wellness/StopwatchWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "widgets/wellness/StopwatchViews.h"
#include "widgets/wellness/WellnessFace.h"

#include <QCoreApplication>

#include <cmath>

namespace quayline {

namespace {

QString stopwatchText(const char* text) {
    return QCoreApplication::translate("Stopwatch", text);
}

} // namespace

QString StopwatchWidget::name() const {
    //: Widget name
    return stopwatchText("Stopwatch");
}

QStringList StopwatchWidget::keywords() const {
    //: Widget search keyword
    return {stopwatchText("lap"), stopwatchText("chronograph"), stopwatchText("elapsed")};
}

// The one place that sets the key and the default state, so all users of an instance agree on
// them.
std::shared_ptr<StopwatchStore> StopwatchWidget::store(const QString& instanceId) {
    return StopwatchStore::store(instanceId, QStringLiteral("stopwatch"), {});
}

QString StopwatchWidget::statusText(const StopwatchState& state) {
    //: Stopwatch status when reset
    if (state.isReset()) return stopwatchText("Ready");
    //: Stopwatch status while running
    if (state.isRunning()) return stopwatchText("Running");
    //: Stopwatch or timer status while paused
    return stopwatchText("Paused");
}

QString StopwatchWidget::tooltipText(const StopwatchState& state, const QDateTime& now) {
    const QString time = formatDurationSeconds(state.elapsed(now), true);
    // A reset stopwatch shows just the widget's name, without a time.
    if (state.isRunning()) return SafeLocalizedFormat::format("Stopwatch %@, running", time);
    //: Widget name
    if (state.isReset()) return stopwatchText("Stopwatch");
    return SafeLocalizedFormat::format("Stopwatch %@, paused", time);
}

std::unique_ptr<BuiltInWidgetFace> StopwatchWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<StopwatchLiveView>(context, store(context.instanceId));
}

BuiltInWidgetTap StopwatchWidget::tap(const BuiltInWidgetContext& context) const {
    // The click can come after `context` is gone, so the id is copied and the store looked up when
    // it happens.
    const QString instanceId = context.instanceId;
    return BuiltInWidgetTap::perform([instanceId] { StopwatchState::startOrPause(*store(instanceId), wellnessNow()); });
}

QWidget* StopwatchWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new StopwatchPanel(store(context.instanceId), context.services);
}

std::optional<QString> StopwatchWidget::tooltip(const BuiltInWidgetContext& context) const {
    return tooltipText(store(context.instanceId)->value(), wellnessNow());
}

// Truncates, so 75.238 gives 7523 hundredths and ends in ".23", and 59.999 ends in ".99". Negative
// and non-finite input becomes 0 first, which also keeps the conversion to int defined.
QString stopwatchHundredthsText(double seconds) {
    const double shown = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    const double hundredths = std::fmod(std::floor(shown * 100), 100);
    return formatDurationSeconds(shown, true) + QStringLiteral(".%1").arg(int(hundredths), 2, 10, QLatin1Char('0'));
}

} // namespace quayline
