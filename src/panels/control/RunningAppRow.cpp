/*
 * Puts one running app on screen as a drawer action row with an icon and, trailing, a status
 * cluster. The constructor reads spacing and text style once and uses the same pair for the inner
 * row and the widget's fixed height, so the two agree. Focus shows twice: as a tint fixed at
 * construction and as a background drawn on each paint.
 */
#include "panels/control/RunningAppRow.h"

#include "dock/bar/DockNodeCanvas.h"
#include "dock/icon/MemoizedDockItemIcon.h"
#include "kit/DockAccentColor.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelSpacingMetrics.h"
#include "kit/PanelTextStyle.h"
#include "kit/WidgetTextStyle.h"
#include "panels/control/RunningAppStatusCluster.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {

constexpr double focusedBackgroundOpacity = 0.14;

// An application's own picture in the icon slot, for an app that pinning would not make an item of.
class FallbackIconView : public QWidget {
public:
    explicit FallbackIconView(QImage image)
        : m_image(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // A null image leaves the slot blank; any other is stretched over the whole slot, whatever
        // its proportions.
        if (m_image.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_image);
    }

private:
    QImage m_image;
};

// The canvas, the icon's input size and its frame all use iconSize, so the icon's frame covers the
// canvas exactly; change them together.
QWidget* iconViewFor(const platform::Platform& platform, const RunningAppRow::Inputs& inputs,
                     platform::ColorScheme scheme) {
    if (!inputs.entry.item) return new FallbackIconView(inputs.entry.fallbackIcon);
    auto* canvas = new DockNodeCanvas;
    canvas->setContentSize(QSizeF(RunningAppRow::iconSize, RunningAppRow::iconSize));
    auto& icon = canvas->root().emplaceChild<MemoizedDockItemIcon>(
        platform,
        MemoizedDockItemIcon::Inputs{*inputs.entry.item, RunningAppRow::iconSize, inputs.iconMetrics, scheme});
    icon.setFrame(QRectF(0, 0, RunningAppRow::iconSize, RunningAppRow::iconSize));
    return canvas;
}

} // namespace

double RunningAppRow::rowHeight(const PanelSpacingMetrics& spacing, const PanelTextStyle& textStyle) {
    const double padding = spacing.isNativeMenu ? spacing.spacing / 2 + 1 : spacing.spacing;
    // The text line grows with the scale but is never below 22. With spacing 8 outside the native
    // menu, scale 1 gives k = 1.13 and 16 + 24.86 = 40.86, while scale 0.8 gives k = 0.904 and 16
    // + 22 = 38.
    const double k = 1.13 * textStyle.scale;
    const double textLine = k >= 1 ? 22 * k : 22;
    return 2 * padding + textLine;
}

// Must set up its spacing as the constructor does, or callers would get a height that differs from
// a real row's.
double RunningAppRow::currentRowHeight() {
    PanelSpacingMetrics spacing;
    spacing.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    spacing.isNativeMenu = false;
    return rowHeight(spacing, DrawerActionRow::currentPanelTextStyle());
}

RunningAppRow::RunningAppRow(const platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    PanelSpacingMetrics spacing;
    spacing.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    spacing.isNativeMenu = false;
    const PanelTextStyle textStyle = DrawerActionRow::currentPanelTextStyle();

    m_cluster = new RunningAppStatusCluster(m_inputs.entry.id, m_inputs.isOpen);
    m_iconView = iconViewFor(platform, m_inputs, colorSchemeOf(palette()));
    DrawerActionRow::Options options;
    if (m_inputs.isFocused) options.tint = dockAccentColor(palette());
    options.iconSize = iconSize;
    options.panelTextStyle = textStyle;
    options.trailing = m_cluster;
    options.iconView = m_iconView;
    m_row = new DrawerActionRow(m_inputs.entry.name, std::nullopt, spacing, m_inputs.action, options, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
    setFixedHeight(int(std::ceil(rowHeight(spacing, textStyle))));
}

RunningAppRow::~RunningAppRow() = default;

// Qt paints a parent before its children, so this fill ends up behind m_row.
void RunningAppRow::paintEvent(QPaintEvent*) {
    if (!m_inputs.isFocused) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The corner follows the panel's but stays at least 6: a panel radius of 24 gives 14, one of
    // 12 gives 6.
    const double radius = std::max(6.0, SettingsStore::read(SettingsKeys::panelCornerRadius()) - 10);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), radius, radius);
    QColor fill = dockAccentColor(palette());
    fill.setAlphaF(float(focusedBackgroundOpacity));
    painter.fillPath(background, fill);
}

} // namespace quayline
