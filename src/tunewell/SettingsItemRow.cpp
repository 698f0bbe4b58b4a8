#include "tunewell/SettingsItemRow.h"

#include "core/PlainToolTip.h"
#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

SettingsItemRow::SettingsItemRow(const QString& title, const std::optional<QString>& subtitle, bool showsChevron,
                                 QWidget* icon, QWidget* accessory, QWidget* parent)
    : QWidget(parent)
    , m_titleText(title)
    , m_subtitleText(subtitle)
    , m_title(new QLabel)
    , m_icon(icon)
    , m_accessory(accessory) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    auto* handle = new QLabel;
    handle->setPixmap(
        quayline::SymbolCatalog::icon(QStringLiteral("line.3.horizontal"), primaryColor(palette(), 0.68)).pixmap(12, 12));
    layout->addWidget(handle);
    if (m_icon) layout->addWidget(m_icon);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 2, 0, 2);
    texts->setSpacing(2);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(settingsFont(m_title->font(), m_title->font().pointSizeF(), QFont::Medium));
    texts->addWidget(m_title);
    if (m_subtitleText) {
        m_subtitle = new QLabel;
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setFont(settingsFont(m_subtitle->font(), 10, QFont::Normal));
        QPalette secondary = m_subtitle->palette();
        secondary.setColor(QPalette::WindowText, primaryColor(palette(), 0.68));
        m_subtitle->setPalette(secondary);
        texts->addWidget(m_subtitle);
    }
    layout->addLayout(texts, 1);
    if (m_accessory) layout->addWidget(m_accessory);
    layout->addSpacing(4);
    if (showsChevron) {
        m_chevron = new QLabel;
        m_chevron->setPixmap(
            quayline::SymbolCatalog::icon(QStringLiteral("chevron.right"), primaryColor(palette(), 0.68)).pixmap(10, 10));
        layout->addWidget(m_chevron);
    }
    for (QLabel* label : {m_title, m_subtitle})
        if (label) label->setMinimumWidth(1); // lets a long text give way and be cut
    elide();
}

void SettingsItemRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

void SettingsItemRow::elide() {
    // One line each, cut at the tail; the full text stays available as the tooltip.
    const int width = std::max(0, m_title->width());
    m_title->setText(m_title->fontMetrics().elidedText(m_titleText, Qt::ElideRight, width > 0 ? width : 10000));
    if (m_subtitle)
        m_subtitle->setText(
            m_subtitle->fontMetrics().elidedText(*m_subtitleText, Qt::ElideRight, width > 0 ? width : 10000));
    setToolTip(quayline::plainToolTip(m_titleText));
}

} // namespace tunewell
