#include "dock/cells/AppGroupHoverTitle.h"

#include "core/DominantColors.h"
#include "dock/DockAccentColor.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {
constexpr double dotSide = 6;
constexpr double dotGap = 5;
} // namespace

AppGroupHoverTitle::AppGroupHoverTitle(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_inputs.hoverState)
        connect(m_inputs.hoverState, &DockHoverStatusState::itemNameChanged, this, qOverload<>(&QWidget::update));
}

void AppGroupHoverTitle::setItems(std::vector<DockItem> items) {
    m_inputs.items = std::move(items);
    update();
}

std::optional<DockItem> AppGroupHoverTitle::shownMember() const {
    if (m_inputs.hoverState && m_inputs.hoverState->itemID()) {
        const QString& id = *m_inputs.hoverState->itemID();
        const auto found = std::find_if(m_inputs.items.begin(), m_inputs.items.end(),
                                        [&](const DockItem& item) { return item.id() == id; });
        if (found != m_inputs.items.end()) return *found;
    }
    return m_inputs.focusedMember ? m_inputs.focusedMember() : std::nullopt;
}

std::optional<QString> AppGroupHoverTitle::value() const {
    const auto member = shownMember();
    if (!member) return std::nullopt;
    return member->displayName();
}

QList<QColor> AppGroupHoverTitle::valueColors(const std::optional<DockItem>& member) const {
    if (!member) return {};
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || !manager->hasHighlightedAppGradient(m_inputs.groupID, m_inputs.profileId)) return {};
    if (m_colorCacheVersion != manager->customIconVersion()) {
        m_colorCacheVersion = manager->customIconVersion();
        m_colorCache.clear();
    }
    const QString id = member->id();
    if (const auto cached = m_colorCache.constFind(id); cached != m_colorCache.constEnd()) return *cached;
    const DockItemIconMetrics metrics;
    const DockItemIconPresentation presentation =
        member->kind == DockItem::Kind::app
            ? DockItemIconPresentation::forApp(m_platform, std::nullopt, *member, metrics.customIconScales,
                                               metrics.iconInsetPadding, metrics.dockIconSize)
            : DockItemIconPresentation::forItem(m_platform, *member, metrics.customIconScales, metrics.iconInsetPadding,
                                                metrics.dockIconSize);
    QList<QColor> colors;
    if (const SharedIconImage image = DockItemIconPresentation::makeImage(presentation); image && !image->isNull())
        colors = dominantColors(image->pixels, 4);
    m_colorCache.insert(id, colors);
    return colors;
}

QFont AppGroupHoverTitle::titleFont() const {
    QFont font = QGuiApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont AppGroupHoverTitle::valueFont() const {
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    return font;
}

QSize AppGroupHoverTitle::sizeHint() const {
    const double height = QFontMetricsF(titleFont()).height() + QFontMetricsF(valueFont()).height() + 2;
    return QSize(120, int(std::ceil(height)));
}

void AppGroupHoverTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = QGuiApplication::palette();
    const std::optional<DockItem> member = shownMember();
    const bool active = member.has_value();

    const QFontMetricsF titleMetrics(titleFont());
    const QString title = titleMetrics.elidedText(m_inputs.groupName, Qt::ElideRight, width() - dotSide - dotGap);
    const double titleWidth = titleMetrics.horizontalAdvance(title);
    const double lineWidth = dotSide + dotGap + titleWidth;
    const double left = (width() - lineWidth) / 2;
    const double titleHeight = titleMetrics.height();

    // The dot: the accent while a member is shown, else a dimmed secondary, a little smaller.
    QColor dot = active ? dockAccentColor(palette) : palette.color(QPalette::PlaceholderText);
    if (!active) dot.setAlphaF(0.55f);
    const double side = dotSide * (active ? 1.0 : 0.82);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(left + (dotSide - side) / 2, (titleHeight - side) / 2, side, side));

    painter.setFont(titleFont());
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(QRectF(left + dotSide + dotGap, 0, titleWidth + 1, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     title);

    if (!active) return;
    const QFontMetricsF valueMetrics(valueFont());
    const QString value = valueMetrics.elidedText(member->displayName(), Qt::ElideRight, width());
    const QRectF valueRect(0, titleHeight + 2, width(), valueMetrics.height());
    const QList<QColor> colors = valueColors(member);
    QPen pen(palette.color(QPalette::WindowText));
    if (colors.size() == 1) pen.setColor(colors.first());
    if (colors.size() > 1) {
        const double textWidth = valueMetrics.horizontalAdvance(value);
        QLinearGradient gradient(QPointF((width() - textWidth) / 2, 0), QPointF((width() + textWidth) / 2, 0));
        for (int i = 0; i < colors.size(); ++i)
            gradient.setColorAt(double(i) / (colors.size() - 1), colors[i]);
        pen.setBrush(gradient);
    }
    painter.setFont(valueFont());
    painter.setPen(pen);
    painter.drawText(valueRect, Qt::AlignCenter, value);
}

} // namespace quayline
