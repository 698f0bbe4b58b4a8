/*
 * Builds a clickable row from an icon slot, a column of texts and an optional trailing widget,
 * then handles its hovering and clicks. The constructor settles the layout, fonts and colours
 * once. After that, pointer events go through setHovered() and trigger(), which code can also call
 * directly, so both routes behave alike.
 */
#include "panels/kit/DrawerActionRow.h"

#include "model/ProfileKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/SettingsStore.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

// The constructor takes these values once, so a row already built keeps its style when the
// settings change.
PanelTextStyle DrawerActionRow::currentPanelTextStyle() {
    return {SettingsStore::read(SettingsKeys::panelTextScale()), SettingsStore::read(SettingsKeys::panelTextColor())};
}

DrawerActionRow::DrawerActionRow(QString title, std::optional<QString> iconName, PanelSpacingMetrics spacingMetrics,
                                 std::function<void()> action, Options options, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_iconName(std::move(iconName))
    , m_spacingMetrics(spacingMetrics)
    , m_action(std::move(action))
    , m_panelTextStyle(options.panelTextStyle.value_or(currentPanelTextStyle()))
    , m_isDestructive(options.isDestructive) {
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_title);
    auto* row = new QHBoxLayout(this);
    const int padding = int(std::lround(options.verticalPadding.value_or(4)));
    row->setContentsMargins(int(m_spacingMetrics.spacing), padding, int(m_spacingMetrics.spacing), padding);
    row->setSpacing(int(std::lround(m_spacingMetrics.spacing)));
    // Rounded to whole pixels: a size of 22 at a scale of 0.8 gives 17.6, so a side of 18.
    const int iconSide = int(std::lround(options.iconSize * options.iconScale));
    if (options.iconView) {
        options.iconView->setParent(this);
        options.iconView->setFixedSize(iconSide, iconSide);
        // The condition also sets `m_showsSymbol`, which therefore stays false when an icon view
        // fills the slot. The branch is entered without a symbol too if the metrics reserve an
        // icon column; the label is then empty but keeps the title in line with rows that have
        // icons.
        row->addWidget(options.iconView);
    } else if (m_showsSymbol = m_iconName && (!m_spacingMetrics.isNativeMenu || options.keepsSymbolInMenus);
               m_showsSymbol || m_spacingMetrics.reservesIconColumn) {
        auto* icon = new QLabel(this);
        icon->setFixedSize(iconSide, iconSide);
        if (m_showsSymbol) icon->setPixmap(QIcon::fromTheme(*m_iconName).pixmap(iconSide, iconSide));
        row->addWidget(icon);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(m_title, this);
    // Plain text keeps a title that contains markup characters from being rendered as rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont font = options.titleFont.value_or(titleLabel->font());
    // Only the default font follows the text scale: 1.25 gives 16.25, so 16 pixels. The lower
    // bound of 1 is there because Qt takes only pixel sizes above zero.
    if (!options.titleFont) font.setPixelSize(std::max(1, int(std::lround(13.0 * m_panelTextStyle.scale))));
    titleLabel->setFont(font);
    QPalette palette = titleLabel->palette();
    // The first match wins: destructive red, then the row's tint, then the panel text colour. With
    // none of them the label keeps its palette colour.
    if (options.isDestructive)
        palette.setColor(QPalette::WindowText, QColor(220, 60, 50));
    else if (options.tint)
        palette.setColor(QPalette::WindowText, *options.tint);
    else if (m_panelTextStyle.color)
        palette.setColor(QPalette::WindowText,
                         QColor::fromRgbF(float(m_panelTextStyle.color->red), float(m_panelTextStyle.color->green),
                                          float(m_panelTextStyle.color->blue)));
    titleLabel->setPalette(palette);
    texts->addWidget(titleLabel);
    if (options.subtitle) {
        auto* subtitle = new QLabel(*options.subtitle, this);
        subtitle->setTextFormat(Qt::PlainText);
        if (options.subtitleFont) subtitle->setFont(*options.subtitleFont);
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
    m_trailing = options.trailing;
    // True only with a trailing widget, which lets setHovered() use the pointer without a check of
    // its own.
    m_revealsTrailingOnHover = options.revealsTrailingOnHover && m_trailing;
    if (m_trailing) {
        row->addWidget(m_trailing);
        if (m_revealsTrailingOnHover) {
            // Keeps its room while hidden, so the title does not jump under the pointer.
            QSizePolicy policy = m_trailing->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            m_trailing->setSizePolicy(policy);
            m_trailing->setVisible(false);
        }
    }
}

void DrawerActionRow::trigger() {
    if (isEnabled() && m_action) m_action();
}

void DrawerActionRow::mouseReleaseEvent(QMouseEvent* event) {
    // A press may be dragged off the row before the release; checking the position makes that
    // cancel the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) trigger();
}

void DrawerActionRow::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void DrawerActionRow::leaveEvent(QEvent*) {
    setHovered(false);
}

// Does not compare with the previous state, so repeating a value notifies again. The callback
// comes last and finds isHovered() and the trailing widget already updated.
void DrawerActionRow::setHovered(bool hovered) {
    m_isHovered = hovered;
    if (m_revealsTrailingOnHover) m_trailing->setVisible(hovered);
    update();
    if (m_onHoverChanged) m_onHoverChanged(hovered);
}

void DrawerActionRow::paintEvent(QPaintEvent*) {
    // A disabled row still records hovering but shows no highlight, in line with trigger()
    // ignoring it.
    if (!m_isHovered || !isEnabled()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double radius = m_spacingMetrics.isNativeMenu ? 4 : 8;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    QColor highlight = palette().color(QPalette::Highlight);
    highlight.setAlphaF(0.25);
    painter.fillPath(path, highlight);
}

} // namespace quayline
