/*
 * Builds one row of the pinned items list from a single set of inputs: a title, an optional
 * subtitle, an icon picture and an optional badge for the dock edge. The constructor works out all
 * four and hands them to the base row, then keeps pointers to the badge and the custom icon mark.
 * Title, subtitle and icon each resolve the widget stack through the same helper, so they agree on
 * which stack the row stands for. Pictures and colours are drawn once, while the row is being
 * built.
 */
#include "settingswindow/pages/DockPinnedItemRow.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "dock/icon/DockItemIcon.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "settingswindow/pages/SettingsAppGroupIconThumbnail.h"
#include "settingswindow/pages/WidgetStackPreviewCard.h"
#include "tunewell/SettingsAppearance.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace quayline {

namespace {

// The text and the comment together pick the translation, so both must match the catalogue entry;
// a text with no translation comes back as it is.
QString pinnedRowText(const char* text, const char* comment) {
    return QCoreApplication::translate("Quayline", text, comment);
}

// The stack a row stands for: the one handed in, else the one a stack reference names.
std::optional<WidgetStackConfig> rowStack(const DockItem& item, const std::optional<WidgetStackConfig>& definition) {
    // A definition handed in wins without a look at the item's kind. The manager is asked only for
    // a stack reference, and with no manager the result is empty, so callers fall back to the
    // item's own name and type.
    if (definition) return definition;
    if (item.kind != DockItem::Kind::widgetStackReference) return std::nullopt;
    const DockProfileManager* manager = DockProfileManager::shared();
    return manager ? manager->widgetStack(item.itemId) : std::nullopt;
}

// The pixmap is sized in device pixels but drawn on in points: a side of 22 at a ratio of 2 gives
// 44 by 44 pixels. The fill is needed because a new pixmap starts with undefined content.
QPixmap blankIcon(qreal pixelRatio) {
    QPixmap pixmap(QSize(DockPinnedItemRow::iconSide, DockPinnedItemRow::iconSide) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap rowIconPixmap(const DockPinnedItemRow::Inputs& in, const std::optional<WidgetStackConfig>& stack) {
    constexpr int side = DockPinnedItemRow::iconSide;
    QPixmap pixmap = blankIcon(in.pixelRatio);
    if (!in.platform) return pixmap;
    if (in.item.kind == DockItem::Kind::appGroup) {
        // The thumbnail is a widget that paints itself into the pixmap, so this branch returns
        // before the painter below is opened: a pixmap takes one painter at a time. Drawing only
        // the children leaves out the widget's background and keeps the pixmap transparent around
        // them.
        SettingsAppGroupIconThumbnail thumbnail(*in.platform, {in.item, in.item.items, in.metrics, double(side)});
        thumbnail.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (stack) {
        // A stack shows its own symbol in the slot, never a picture of its widgets.
        DockItemIconPresentation presentation;
        presentation.content = DockItemIconPresentation::Content::symbol;
        presentation.symbolName = stack->iconSymbol();
        presentation.customIconInsetPadding = in.metrics.iconInsetPadding;
        presentation.customIconBaseSize = in.metrics.dockIconSize;
        DockItemIcon::paint(painter, QRectF(0, 0, side, side), presentation,
                            DockItemIcon::CustomIconRenderMode::dockSlot, in.colorScheme);
        return pixmap;
    }
    ResolvedDockItemIcon::Inputs inputs;
    inputs.item = in.item;
    inputs.size = side;
    inputs.metrics = in.metrics;
    inputs.renderMode = DockItemIcon::CustomIconRenderMode::dockSlot;
    inputs.colorScheme = in.colorScheme;
    ResolvedDockItemIcon icon(*in.platform, std::move(inputs));
    icon.setFrame(QRectF(0, 0, side, side));
    icon.paint(painter);
    return pixmap;
}

} // namespace

QString DockPinnedItemRow::stackSizeSummary(const WidgetStackConfig& stack) {
    // The size in the words of the Stacks page's size control.
    const QString size = WidgetStackPreviewCard::sizeName(stack.slotSize);
    // The count is widened to 64 bits to match %lld. One widget takes the singular text; zero
    // takes the plural, "0 widgets".
    const auto count = qint64(stack.widgetInstances.size());
    const QString widgets = count == 1 ? SafeLocalizedFormat::format("%lld widget", count)
                                       : SafeLocalizedFormat::format("%lld widgets", count);
    return size + QStringLiteral(" \u00B7 ") + widgets;
}

QString DockPinnedItemRow::titleOf(const DockItem& item, const std::optional<WidgetStackConfig>& definition) {
    // Kinds with a fixed name are settled before any stack is looked up, so a definition handed in
    // does not change their title.
    switch (item.kind) {
    case DockItem::Kind::runningAppsAnchor:
        return pinnedRowText("Running Apps & Minimized Windows", "Pinned item display name");
    case DockItem::Kind::handoffAnchor:
        return pinnedRowText("Handoff Tile", "Pinned item display name");
    case DockItem::Kind::separator:
        return pinnedRowText("Separator", "Pinned item display name");
    case DockItem::Kind::spacer:
        return pinnedRowText("Spacer", "Pinned item display name");
    default:
        break;
    }
    if (const std::optional<WidgetStackConfig> stack = rowStack(item, definition)) return stack->displayTitle();
    return item.displayName();
}

std::optional<QString> DockPinnedItemRow::subtitleOf(const DockItem& item,
                                                     const std::optional<WidgetStackConfig>& definition) {
    if (const std::optional<WidgetStackConfig> stack = rowStack(item, definition)) return stackSizeSummary(*stack);
    switch (item.kind) {
    case DockItem::Kind::separator:
    case DockItem::Kind::spacer:
        return std::nullopt;
    case DockItem::Kind::appGroup:
        // Only a count of exactly one takes the singular text; an empty group reads "0 Apps".
        if (item.items.size() == 1) return pinnedRowText("App Group \u2022 1 App", "Singular app group row subtitle");
        return SafeLocalizedFormat::format("App Group \u2022 %lld Apps", qint64(item.items.size()));
    default:
        return item.typeName();
    }
}

QLabel* DockPinnedItemRow::makeIcon(const Inputs& in) {
    const std::optional<WidgetStackConfig> stack = rowStack(in.item, in.widgetStackDefinition);
    auto* picture = new QLabel;
    picture->setFixedSize(iconSide, iconSide);
    picture->setPixmap(rowIconPixmap(in, stack));
    // The mark is only for a single item whose custom icon path resolves; stacks and groups are
    // drawn by other means and go without it.
    if (stack || in.item.kind == DockItem::Kind::appGroup || !resolvedCustomIconPath(in.item)) return picture;
    // On the icon's bottom-trailing corner, over whatever the picture shows there; inside the 22 points, which
    // would cut a mark standing beyond them.
    constexpr int markSide = 7;
    // As a child of the picture, the mark is deleted with it, and the constructor finds it there
    // by its object name, so the two names must stay the same.
    auto* mark = new QLabel(picture);
    mark->setObjectName(QStringLiteral("pinnedItemCustomIconMark"));
    mark->setFixedSize(markSide, markSide);
    mark->setPixmap(QPixmap::fromImage(
        SymbolCatalog::render(QStringLiteral("paintbrush.fill"), QSize(markSide, markSide),
                              tunewell::primaryColor(QPalette(), tunewell::SettingsTint::glyph), in.pixelRatio)));
    // With a side of 22 and a mark of 7 this is 15, so the mark covers 15 to 22 both ways and ends
    // flush with the corner.
    mark->move(iconSide - markSide, iconSide - markSide);
    return picture;
}

QLabel* DockPinnedItemRow::makeEdgeBadge(const Inputs& in) {
    // The centre is the plain case and gets no badge, so the row is built with a null accessory.
    if (in.zone == DockZonePlacement::center) return nullptr;
    auto* badge = new QLabel;
    badge->setObjectName(QStringLiteral("pinnedItemEdgeBadge"));
    badge->setPixmap(QPixmap::fromImage(SymbolCatalog::render(
        in.zone == DockZonePlacement::leading ? QStringLiteral("arrow.left.to.line")
                                              : QStringLiteral("arrow.right.to.line"),
        QSize(9, 9), tunewell::primaryColor(QPalette(), tunewell::SettingsTint::secondary), in.pixelRatio)));
    badge->setContentsMargins(5, 2, 5, 2);
    const QColor fill = tunewell::primaryColor(QPalette(), 0.06);
    // The selector names the badge, so the fill does not spread to its tooltip, which takes on the
    // widget's style sheet. The alpha is written as a fraction from 0 to 1, unlike the three
    // colour parts, which run to 255.
    badge->setStyleSheet(QStringLiteral("QLabel#pinnedItemEdgeBadge { background: rgba(%1, %2, %3, %4); "
                                        "border-radius: 6px; }")
                             .arg(fill.red())
                             .arg(fill.green())
                             .arg(fill.blue())
                             .arg(fill.alphaF()));
    badge->setToolTip(OptionEnumeration<DockZonePlacement>::label(in.zone));
    return badge;
}

// The helpers run before the base exists, so they must work from the inputs and not from the row's
// members. The cast relies on the accessory being the label made by makeEdgeBadge; a different
// widget type there needs a change here too. The mark pointer is null when the icon carries no
// mark, so check it before use.
DockPinnedItemRow::DockPinnedItemRow(const Inputs& in, QWidget* parent)
    : tunewell::SettingsItemRow(titleOf(in.item, in.widgetStackDefinition),
                                subtitleOf(in.item, in.widgetStackDefinition), in.showsChevron, makeIcon(in),
                                makeEdgeBadge(in), parent)
    , m_edgeBadge(static_cast<QLabel*>(accessory()))
    , m_customIconMark(icon()->findChild<QLabel*>(QStringLiteral("pinnedItemCustomIconMark"))) {}

} // namespace quayline
