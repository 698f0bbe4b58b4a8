/*
 * Builds the trailing part of a command row once, in the constructor, from left to right: menu
 * title, chevron, shortcut. Each step records what it showed in a member and the next step reads
 * that record, so the title has to be settled before the shortcut and the chevron.
 */
#include "panels/action/MenuCommandDetail.h"

#include "core/PlainToolTip.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace quayline {

namespace {

// Plain text format keeps a title with markup characters literal. The colour is worked out from
// the parent's palette at the time of the call, so parent must not be null.
QLabel* textLabel(const QString& text, WidgetForeground level, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(widgetFont(WidgetTextStyle::caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, widgetForeground(parent->palette(), level));
    label->setPalette(palette);
    label->setText(text);
    return label;
}

} // namespace

MenuCommandDetail::MenuCommandDetail(const MenuBarItem& item, std::optional<QString> menuTitle, CommandRowStyle style,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    if (style.showsMenuTitle && menuTitle) {
        m_shownMenuTitle = menuTitle;
        QLabel* title = textLabel(QString(), WidgetForeground::tertiary, this);
        // One line, cut at the tail when the row is narrow.
        constexpr int widest = 120;
        // The label is created empty because its own font has to be set before the text can be
        // measured. m_shownMenuTitle and the tooltip keep the full title.
        title->setText(title->fontMetrics().elidedText(*menuTitle, Qt::ElideRight, widest));
        title->setToolTip(plainToolTip(*menuTitle));
        stack->addWidget(title, 0, Qt::AlignVCenter);
    }
    if (style.showsShortcut) m_shownShortcut = item.shortcutDisplay();
    if (m_shownShortcut) {
        if (m_shownMenuTitle) {
            m_showsChevron = true;
            auto* chevron = new QLabel(this);
            // The image is drawn in device pixels and shown at its logical size: a side of 10 at
            // ratio 1.5 gives a 15 pixel image that still fills 10.
            const int side = int(std::lround(widgetTextSize(WidgetTextStyle::caption2)));
            const qreal ratio = devicePixelRatioF();
            QImage image = PanelSymbol::image(QStringLiteral("chevron.compact.right"), int(std::lround(side * ratio)),
                                              widgetForeground(palette(), WidgetForeground::quaternary));
            image.setDevicePixelRatio(ratio);
            chevron->setPixmap(QPixmap::fromImage(image));
            chevron->setFixedSize(side, side);
            stack->addWidget(chevron, 0, Qt::AlignVCenter);
        }
        stack->addWidget(textLabel(*m_shownShortcut, WidgetForeground::secondary, this), 0, Qt::AlignVCenter);
    }
}

} // namespace quayline
