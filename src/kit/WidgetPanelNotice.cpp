/*
 * Builds a column of symbol, title, optional detail and optional button once, in the constructor;
 * the parts are children of the notice and are not rebuilt later. The content is kept as a member
 * because the button reads its action from there at each click. After construction only the
 * detail's colour needs upkeep, which changeEvent passes on to applyDetailColour.
 */
#include "kit/WidgetPanelNotice.h"

#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // QLabel would otherwise guess the format and could render a text that looks like markup as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

WidgetPanelNotice::WidgetPanelNotice(Content content, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content)) {
    const int vertical = int(std::lround(m_content.verticalPadding));
    const int horizontal = int(std::lround(m_content.horizontalPadding));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    layout->setSpacing(spacing);

    m_symbol = new WidgetSymbolView(m_content.symbol, WidgetTextStyle::title2, WidgetForeground::secondary, this);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);

    m_title = plainLabel(m_content.title, widgetFont(WidgetTextStyle::callout, QFont::DemiBold, font()), this);
    layout->addWidget(m_title);

    if (m_content.detail) {
        m_detail = plainLabel(*m_content.detail, widgetFont(WidgetTextStyle::caption, QFont::Normal, font()), this);
        // Never cut short: it grows to its full height at the width it is given.
        m_detail->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        layout->addWidget(m_detail);
    }

    if (m_content.actionTitle && m_content.action) {
        // This adds to the layout's own spacing, so the button stands 6 + 2 = 8 below the text
        // above it.
        layout->addSpacing(spaceAboveButton);
        // "&" would mark a shortcut: the caption is shown as it is.
        m_button =
            new QPushButton(QString(*m_content.actionTitle).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
        m_button->setFont(widgetFont(WidgetTextStyle::caption, QFont::Normal, font()));
        connect(m_button, &QPushButton::clicked, this, [this] {
            if (m_content.action) m_content.action();
        });
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyDetailColour();
}

void WidgetPanelNotice::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyDetailColour();
}

// The detail label gets a palette entry of its own, which no longer follows the notice's palette,
// so the colour has to be worked out again after each palette change. The new palette goes to the
// label and not to the notice, so changeEvent is not entered again from here. Without a detail
// there is nothing to colour.
void WidgetPanelNotice::applyDetailColour() {
    if (!m_detail) return;
    QPalette secondary = m_detail->palette();
    secondary.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
    m_detail->setPalette(secondary);
}

} // namespace quayline
