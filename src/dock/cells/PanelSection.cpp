/*
 * Builds one group of a panel as a column: an optional small header, the content, and an optional
 * darker background.
 */
#include "dock/cells/PanelSection.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

PanelSection::PanelSection(PanelSpacingMetrics spacingMetrics, std::optional<QString> header, bool borderless,
                           bool darkened, std::optional<QMargins> contentInsets, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_header(std::move(header))
    , m_content(content) {
    auto* layout = new QVBoxLayout(this);
    // A spacing of 8 gives an inset of 4, or 0 when borderless; explicit content insets replace
    // either one.
    const int inset = borderless ? 0 : int(std::lround(spacingMetrics.spacing / 2));
    layout->setContentsMargins(contentInsets.value_or(QMargins(inset, inset, inset, inset)));
    layout->setSpacing(int(std::lround(spacingMetrics.spacing / 2)));
    if (m_header) {
        auto* title = new QLabel(*m_header, this);
        QFont font = title->font();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        title->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(title);
    }
    // Without content the section holds at most its header.
    if (content) layout->addWidget(content);
    if (darkened) {
        // The window colour is painted only with this on; the shade itself is set on this widget's
        // own palette.
        setAutoFillBackground(true);
        QPalette shade = palette();
        shade.setColor(QPalette::Window, shade.color(QPalette::Window).darker(110));
        setPalette(shade);
    }
}

} // namespace quayline
