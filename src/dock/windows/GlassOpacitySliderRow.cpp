/*
 * Builds a settings card whose slider, name and reset button mirror one stored value. A slider
 * move goes through setSliderPosition(), which writes to the store and then calls refresh();
 * refresh() sets the controls from the store with the slider's signals blocked, so the two do not
 * call each other in a circle. Slider positions index the given list, while sliderPosition() takes
 * its index from LiquidGlass, so the list must hold the available flavours in the same order.
 */
#include "dock/windows/GlassOpacitySliderRow.h"

#include "core/ScaledFont.h"
#include "kit/LiquidGlass.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

QLabel* secondaryLabel(const QString& text, double pointScale, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font = scaledFont(font, pointScale);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

// The key is held by reference and must outlive the row.
GlassOpacitySliderRow::GlassOpacitySliderRow(const SettingsKey<DockLiquidGlassFlavor>& key, const QString& title,
                                             const QString& description, std::vector<DockLiquidGlassFlavor> flavors,
                                             QWidget* parent)
    : QWidget(parent)
    , m_key(key)
    , m_flavors(std::move(flavors)) {
    // Returns before any control is built, so m_slider, m_nameLabel and m_resetButton stay null.
    // refresh() and paintEvent() test m_slider for this case.
    if (m_flavors.size() < 2) {
        setFixedSize(0, 0);
        hide();
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    QFont headline = titleLabel->font();
    headline.setBold(true);
    titleLabel->setFont(headline);
    texts->addWidget(titleLabel);
    texts->addWidget(secondaryLabel(description, 1.0, this));
    header->addLayout(texts);
    header->addStretch();
    m_nameLabel = secondaryLabel(QString(), 1.0, this);
    header->addWidget(m_nameLabel);
    m_resetButton = new QPushButton(QCoreApplication::translate("Quayline", "Reset", "Reset button title"), this);
    m_resetButton->setFlat(true);
    QFont small = m_resetButton->font();
    small.setPointSizeF(11);
    small.setWeight(QFont::Medium);
    m_resetButton->setFont(small);
    m_resetButton->setStyleSheet(QStringLiteral("QPushButton { padding: 3px 8px; border-radius: 9px; "
                                                "background: rgba(127, 127, 127, 20); }"));
    connect(m_resetButton, &QPushButton::clicked, this, &GlassOpacitySliderRow::resetToDefault);
    header->addWidget(m_resetButton);
    column->addLayout(header);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, int(m_flavors.size()) - 1);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { setSliderPosition(value); });
    column->addWidget(m_slider);

    auto* ends = new QHBoxLayout;
    ends->addWidget(secondaryLabel(
        QCoreApplication::translate("Quayline", "Clearer", "Glass opacity slider minimum label"), 0.85, this));
    ends->addStretch();
    ends->addWidget(secondaryLabel(
        QCoreApplication::translate("Quayline", "More Opaque", "Glass opacity slider maximum label"), 0.85, this));
    column->addLayout(ends);
    refresh();
}

DockLiquidGlassFlavor GlassOpacitySliderRow::flavor() const {
    return SettingsStore::read(m_key);
}

int GlassOpacitySliderRow::sliderPosition() const {
    return LiquidGlass::indexOfNearestAvailable(flavor());
}

void GlassOpacitySliderRow::setSliderPosition(double position) {
    const double rounded = std::round(position); // halves away from zero
    // The negated test also turns away NaN, which a plain check for below zero would let through
    // to the cast. With three flavours, 1.5 picks index 2, while 2.5 rounds to 3 and is refused.
    if (!(rounded >= 0) || rounded >= double(m_flavors.size())) return;
    const DockLiquidGlassFlavor chosen = m_flavors[std::size_t(rounded)];
    // Compared with the stored flavour, not the shown one: if the stored one is not available,
    // choosing the position already shown still writes.
    if (chosen == flavor()) return;
    SettingsStore::write(m_key, chosen);
    refresh();
}

DockLiquidGlassFlavor GlassOpacitySliderRow::shownFlavor() const {
    const int index = sliderPosition();
    // The index does not come from m_flavors, so it may lie outside a shorter list.
    if (index >= 0 && index < int(m_flavors.size())) return m_flavors[std::size_t(index)];
    return m_key.defaultValue();
}

void GlassOpacitySliderRow::resetToDefault() {
    SettingsStore::write(m_key, m_key.defaultValue());
    refresh();
}

// Goes by the stored flavour, so the button can appear even while the name shown is that of the
// default.
bool GlassOpacitySliderRow::showsResetButton() const {
    return flavor() != m_key.defaultValue();
}

void GlassOpacitySliderRow::refresh() {
    if (!m_slider) return;
    {
        // Unblocked, setValue() would report a change, and setSliderPosition() would overwrite a
        // stored but unavailable flavour with its nearest neighbour merely because the row was
        // refreshed.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(sliderPosition());
    }
    m_nameLabel->setText(OptionEnumeration<DockLiquidGlassFlavor>::label(shownFlavor()));
    m_resetButton->setVisible(showsResetButton());
}

void GlassOpacitySliderRow::paintEvent(QPaintEvent*) {
    if (!m_slider) return;
    // The settings card: a rounded rectangle of the text colour at 0.1 (dark) or 0.05 (light), stroked.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(dark ? 0.1f : 0.05f);
    QColor stroke = palette().color(QPalette::WindowText);
    stroke.setAlphaF(0.1f);
    QPainterPath card;
    // Half a pixel inwards keeps the stroke of width 1 inside the widget: at a width of 200 the
    // path runs from 0.5 to 199.5 and the stroke from 0 to 200.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(card, fill);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(card);
}

} // namespace quayline
