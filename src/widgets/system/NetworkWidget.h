#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetModule.h"

#include <QPalette>

#include <optional>
#include <vector>

class QPainter;

namespace quayline {

class NetworkSampler;

enum class NetworkWidgetStyle { both, download, upload, chart };

// What a network face draws, taken from the sampler at each paint.
struct NetworkSnapshot {
    std::optional<double> download;
    std::optional<double> upload;
    std::vector<double> downloadHistory;
    std::vector<double> uploadHistory;
    double peak = 65536;

    static NetworkSnapshot of(const NetworkSampler* sampler);
};

// The network face in one of its four styles, laid out as compact, wide or tall by the slot.
struct NetworkWidgetView {
    NetworkSnapshot snapshot;
    NetworkWidgetStyle style = NetworkWidgetStyle::both;
    WidgetLayout layout;

    // The slot's length along the dock exceeds 2.5 short sides.
    bool hasRoomForChart() const;
    // Whether painting `other` draws what this draws: the rates as written and, where a chart shows, the history.
    bool drawsSameAs(const NetworkWidgetView& other) const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The "network" widget: download and upload rates of the hardware interfaces, as both rates, one of them or a chart
// of both; its hover text both rates.
class NetworkWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("network"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("arrow.up.arrow.down"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::system; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // Its exact raw value, else both.
    static NetworkWidgetStyle style(const WidgetOptionValues& options);
    // "–" without a rate.
    static QString numberText(const std::optional<double>& rate);
    static QString unitText(const std::optional<double>& rate);
    static QString rateText(const std::optional<double>& rate);
    // "Download 1.2 MB/s, Upload 80 KB/s"
    static QString tooltipText(double download, double upload);
};

} // namespace quayline
