#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/system/SystemProcessReader.h"

#include <QImage>

class QPainter;
class QPalette;

namespace quayline {

class TopAppsSampler;

// One app as the top apps views show it.
struct TopAppItem {
    QString id;
    QString name;
    std::optional<QImage> icon; // none for a process of no application
    double cpuPercent = 0;
    std::uint64_t memory = 0;

    // "4.3%", "42%", "250%": one decimal below 10.
    QString cpuText() const;
    // The primary text below 75 %, orange from 75, red from 90.
    QColor cpuColor(const QPalette& palette) const;
    bool operator==(const TopAppItem&) const = default;
};

// An app's icon in an s × s square; without one, a rounded square holding a terminal glyph.
void paintTopAppIcon(QPainter& painter, const std::optional<QImage>& icon, const QRectF& square, const QPalette& palette);

// The face: the busiest one, two or three apps (as the slot's length along the dock allows), each its icon over
// its share; the empty state until a list came.
struct TopAppsWidgetView {
    std::optional<std::vector<TopAppItem>> items;
    WidgetLayout layout;

    enum class Arrangement { square, wide, tall };
    int shownCount() const;
    Arrangement arrangement() const;
    // Whether painting `other` draws what this draws: the shown apps' icons, shares as written and their colours.
    bool drawsSameAs(const TopAppsWidgetView& other, const QPalette& palette) const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The sampler's list as items, their icons from its cache (filled here on a miss); none while it has no list.
std::optional<std::vector<TopAppItem>> topAppItems(TopAppsSampler& sampler);

// The "topApps" widget: which applications keep the processor busiest, its hover text the busiest one, a click
// opening the desktop's system monitor, its panel up to eight apps with their memory and share.
class TopAppsWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("topApps"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("chart.bar.xaxis"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::system; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // "Editor is using 42% CPU"
    static QString tooltipText(const SystemAppUsage& busiest);

    static constexpr double interval = 3;
};

} // namespace quayline
