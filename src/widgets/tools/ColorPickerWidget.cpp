/*
 * Connects the colour picker to the widget framework and runs the screen pick behind it. A tap, or
 * the panel's Pick button, calls the sampler's start() with a format; the picker later calls back,
 * and handleSelection() records the colour and copies its text, after which tile and panel follow
 * through the recents store. Two file-wide counters tell the sampler's own pick from one begun by
 * another tool and from an earlier one it has replaced.
 */
#include "widgets/tools/ColorPickerWidget.h"

#include "platform/ScreenPicker.h"
#include "widgets/tools/ColorPickerViews.h"
#include "widgets/tools/ToolWidgetsPlatform.h"
#include "widgets/tools/ToolWidgetTexts.h"

#include <QCoreApplication>

namespace quayline {

namespace {

// The sampler under way: the number of the start that began it, 0 while none of ours runs.
quint64 runningSampler = 0;
// Grows with each start and is raised before use, so numbers begin at 1 and 0 stays free to mean
// none.
quint64 startedSamplers = 0;

} // namespace

QString ColorPickerWidget::name() const {
    //: Widget name
    return pickerText("Color Picker");
}

QStringList ColorPickerWidget::keywords() const {
    //: Widget search keyword
    return {pickerText("eyedropper"), pickerText("hex"), pickerText("color"), pickerText("sampler")};
}

// The stored choice is a format's raw value, the same string formatOf() reads back under the same
// "format" key. The default given here and the fallback there are both hex and must be changed
// together.
std::vector<WidgetOptionDescriptor> ColorPickerWidget::optionDescriptors() const {
    std::vector<WidgetOptionChoice> choices;
    for (PickedColorFormat format : PickedColorFormats::all())
        choices.push_back({PickedColorFormats::rawValue(format), PickedColorFormats::title(format)});
    //: Color picker widget option
    return {WidgetOptionDescriptor{QStringLiteral("format"),
                                   pickerText("Copy Format"),
                                   WidgetOptionDescriptor::Choice{choices, QStringLiteral("hex")},
                                   std::nullopt,
                                   {}}};
}

// A missing option, one that is not a string and an unknown name all end in hex, so callers need
// no check.
PickedColorFormat ColorPickerWidget::formatOf(const BuiltInWidgetContext& context) {
    const auto value = context.options.value(QStringLiteral("format"));
    const auto text = value ? value->stringValue() : std::nullopt;
    return (text ? PickedColorFormats::fromRawValue(*text) : std::nullopt).value_or(PickedColorFormat::hex);
}

std::unique_ptr<BuiltInWidgetFace> ColorPickerWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<ColorPickerLiveView>(context);
}

// The format is read when the tap is made, not when it is performed.
BuiltInWidgetTap ColorPickerWidget::tap(const BuiltInWidgetContext& context) const {
    const PickedColorFormat format = formatOf(context);
    return BuiltInWidgetTap::perform([format] { ColorPickerSampler::start(format); });
}

QWidget* ColorPickerWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    return new ColorPickerPanel(formatOf(context), std::move(dismiss));
}

std::optional<QString> ColorPickerWidget::tooltip(const BuiltInWidgetContext& context) const {
    const auto& colours = ColorPickerRecents::store()->value();
    //: Color picker widget tooltip
    if (colours.empty()) return pickerText("Click to pick a color from the screen");
    return PickedColorFormats::format(formatOf(context), colours.front());
}

// Without a picker this returns quietly and completion is not called.
void ColorPickerSampler::start(PickedColorFormat format, std::function<void()> completion) {
    platform::ScreenPicker* picker = ToolWidgetsPlatform::screenPicker();
    if (!picker) return;
    // The newest start wins: the pick it replaces ends as cancelled, copying nothing. Another tool's pick (a
    // screenshot's) is left to finish.
    if (runningSampler != 0 && picker->isPicking()) picker->cancel();
    // Taken after the cancel, so a callback from the replaced pick still carries the old number.
    // If pick 1 reports late while pick 2 runs, 1 differs from runningSampler and the mark of pick
    // 2 survives.
    const quint64 sampler = ++startedSamplers;
    auto picked = [format, completion = std::move(completion), sampler](const platform::ScreenPick& pick) {
        if (runningSampler == sampler) runningSampler = 0;
        std::optional<PickedColor> colour;
        if (pick.outcome == platform::ScreenPick::Outcome::picked && pick.color && pick.color->isValid()) {
            // Converts a colour given in another model, such as HSV, before its components are
            // read.
            const QColor rgb = pick.color->toRgb();
            colour = PickedColor{rgb.redF(), rgb.greenF(), rgb.blueF()};
        }
        handleSelection(colour, format, completion);
    };
    // Marked ours before it starts: a picker that refuses at once has finished (and cleared it) by the time `pick`
    // returns.
    runningSampler = sampler;
    const bool started = picker->pick(platform::ScreenPicker::Mode::pixel, std::move(picked));
    // Covers a picker that refuses without calling back; the comparison leaves a newer start's
    // mark alone.
    if (!started && runningSampler == sampler) runningSampler = 0;
}

// A cancelled pick returns before anything is recorded, copied or completed.
void ColorPickerSampler::handleSelection(const std::optional<PickedColor>& colour, PickedColorFormat format,
                                         const std::function<void()>& completion) {
    if (!colour) return;
    ColorPickerRecents::record(colour->red, colour->green, colour->blue);
    ToolWidgetsPlatform::copyText(PickedColorFormats::format(format, *colour));
    if (completion) completion();
}

} // namespace quayline
