/*
 * Builds a settings row from a widget stack by handing the base row a title, a count text and a
 * face widget. All three are worked out once, while the row is constructed, and the row keeps no
 * copy of the stack.
 */
#include "settingswindow/pages/WidgetStackListRow.h"

#include "core/SafeLocalizedFormat.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/WidgetSymbolFace.h"
#include "settingswindow/pages/WidgetStackPreviewCard.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsItemIcon.h"

#include <QCoreApplication>
#include <QPalette>
#include <QtMath>

namespace quayline {
namespace {

// Returns a newly made widget on each path and never null, so the base row needs no fallback of
// its own.
QWidget* stackRowFace(const WidgetStackConfig& stack, const MarketplaceWidgetDetailView::LivePreview& livePreview) {
    const std::optional<WidgetInstance> primary = WidgetStackPreviewCard::primaryInstance(stack);
    if (!primary) {
        auto* icon = tunewell::SettingsItemIcon::symbol(
            QStringLiteral("square.grid.2x2"), tunewell::primaryColor(QPalette(), tunewell::SettingsTint::glyph));
        icon->setFixedSize(22, 22);
        return icon;
    }
    const int span = WidgetStackConfig::slotCount(stack.slotSize);
    const QSize size(qCeil(WidgetPreviewRenderer::runWidth(span, WidgetStackListRow::faceSlot)),
                     qCeil(WidgetStackListRow::faceSlot));
    // A set callback may still return null, so the symbol face covers that case as well as a
    // missing callback.
    QWidget* face = livePreview ? livePreview(*primary, span, WidgetStackListRow::faceSlot, false) : nullptr;
    if (!face) face = new WidgetSymbolFace(primary->typeId, size);
    face->setFixedSize(size);
    return face;
}

} // namespace

// One has its own phrase because the format would give "1 widgets"; zero takes the plural, "0
// widgets".
QString WidgetStackListRow::widgetCount(int count) {
    if (count == 1) return QCoreApplication::translate("Quayline", "1 widget", "Widget stack row widget count");
    return SafeLocalizedFormat::format("%lld widgets", qint64(count));
}

WidgetStackListRow::WidgetStackListRow(const WidgetStackConfig& stack, bool showsChevron,
                                       const MarketplaceWidgetDetailView::LivePreview& livePreview, QWidget* parent)
    : tunewell::SettingsItemRow(stack.displayTitle(), widgetCount(int(stack.widgetInstances.size())), showsChevron,
                                stackRowFace(stack, livePreview), nullptr, parent) {}

} // namespace quayline
