/*
 * Lays out one settings row entirely in the constructor: handle, icon, texts, accessory and
 * chevron go from the leading to the trailing edge of a horizontal layout. A null icon or
 * accessory, or an absent subtitle, adds no widget, and the matching accessor then returns null.
 * The title's font is settled first, because the subtitle's size is derived from it.
 */
#include "tunewell/SettingsItemRow.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsShownText.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tunewell {

SettingsItemRow::SettingsItemRow(const QString& title, const std::optional<QString>& subtitle, bool showsChevron,
                                 QWidget* icon, QWidget* accessory, QWidget* parent)
    : QWidget(parent)
    , m_titleText(title)
    , m_subtitleText(subtitle)
    , m_title(new SettingsElidedLabel(title))
    , m_icon(icon)
    , m_accessory(accessory) {
    // Installed on the row, so widgets added to it become the row's children and are deleted with
    // it.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    auto* handle = new QLabel;
    handle->setPixmap(quayline::SymbolCatalog::icon(QStringLiteral("line.3.horizontal"), primaryColor(palette(), 0.68))
                          .pixmap(12, 12));
    layout->addWidget(handle);
    if (m_icon) layout->addWidget(m_icon);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 2, 0, 2);
    texts->setSpacing(2);
    QFont body = m_title->font();
    body.setWeight(QFont::Medium);
    m_title->setFont(body);
    texts->addWidget(m_title);
    // A subtitle that is present but empty still gets its label; only nullopt leaves it out.
    if (m_subtitleText) {
        m_subtitle = new SettingsElidedLabel(*m_subtitleText);
        m_subtitle->setFont(settingsFont(body, subtitlePixels(body), QFont::Normal));
        QPalette secondary = m_subtitle->palette();
        secondary.setColor(QPalette::WindowText, primaryColor(palette(), 0.68));
        m_subtitle->setPalette(secondary);
        texts->addWidget(m_subtitle);
    }
    // The texts alone stretch, which pushes the accessory and chevron to the trailing edge.
    layout->addLayout(texts, 1);
    if (m_accessory) layout->addWidget(m_accessory);
    layout->addSpacing(4);
    if (showsChevron) {
        m_chevron = new QLabel;
        m_chevron->setPixmap(
            quayline::SymbolCatalog::icon(QStringLiteral("chevron.right"), primaryColor(palette(), 0.68))
                .pixmap(10, 10));
        layout->addWidget(m_chevron);
    }
    for (QLabel* label : {static_cast<QLabel*>(m_title), static_cast<QLabel*>(m_subtitle)})
        if (label) label->setMinimumWidth(1); // lets a long text give way and be cut
    setToolTip(shownToolTip(m_titleText));
}

QLabel* SettingsItemRow::titleLabel() const {
    return m_title;
}

QLabel* SettingsItemRow::subtitleLabel() const {
    return m_subtitle;
}

double SettingsItemRow::subtitlePixels(const QFont& title) {
    // The second caption beside the body text: ten points to thirteen, never as large as the title.
    const int titlePixels = QFontInfo(title).pixelSize();
    // A 13-pixel title gives 10. The cap matters at 2 pixels, where rounding 1.54 would give 2 and
    // the cap makes it 1; the floor matters at 1 pixel, where the cap alone would give 0.
    return std::max(1.0, std::min(titlePixels - 1.0, std::round(titlePixels * 10.0 / 13.0)));
}

} // namespace tunewell
