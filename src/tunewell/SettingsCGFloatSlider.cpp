#include "tunewell/SettingsCGFloatSlider.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsToggle.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tunewell {

namespace {

constexpr double resetResponse = 0.2;
constexpr double rollResponse = 0.5;
constexpr double hoverResponse = 0.15;

// The small capsule captioned "Reset": 0.08 of the primary colour behind it while it can reset, 0.04 and the whole
// at 0.4 while it cannot (then it takes no clicks); 0.7 under the pointer, reached on the hover spring.
class SliderResetButton : public QPushButton {
public:
    SliderResetButton()
        //: Button that puts a slider back to its default value
        : QPushButton(QCoreApplication::translate("Tunewell", "Reset"))
        , m_hover(new SettingsMotion(0, this)) {
        m_hover->setObjectName(QStringLiteral("resetHover"));
        connect(m_hover, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
        setFont(settingsFont(font(), 11, QFont::Medium));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 6};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool canReset = isEnabled();
        painter.setOpacity(!canReset ? 0.4 : 1.0 - 0.3 * m_hover->value());
        const QRectF capsule(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(primaryColor(palette(), canReset ? 0.08 : 0.04));
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setPen(primaryColor(palette()));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    // Tracked also while it cannot reset; the opacity then stays at 0.4.
    void enterEvent(QEnterEvent* event) override {
        m_hover->animateTo(1, SettingsTiming::spring(hoverResponse));
        QPushButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        m_hover->animateTo(0, SettingsTiming::spring(hoverResponse));
        QPushButton::leaveEvent(event);
    }

private:
    SettingsMotion* m_hover; // how far the pointer's dimming has come
};

// Cut at its tail where the card is narrow, as the other cards' titles are.
SettingsElidedLabel* headline(const QString& title) {
    auto* label = new SettingsElidedLabel(title);
    label->setFont(settingsFont(label->font(), 13, QFont::DemiBold));
    label->setObjectName(QStringLiteral("settingsTitle"));
    return label;
}

} // namespace

SettingsCGFloatSlider::SettingsCGFloatSlider(const QString& title, const std::optional<QString>& description,
                                             Range range, const QString& valueFormat, bool showsValue, bool refusesZero,
                                             std::optional<double> defaultValue, QWidget* parent)
    : SettingsCGFloatSlider(Header::described, title, description, range, valueFormat, showsValue, refusesZero,
                            defaultValue, parent) {}

SettingsCGFloatSlider::SettingsCGFloatSlider(Header header, const QString& title,
                                             const std::optional<QString>& description, Range range,
                                             const QString& valueFormat, bool showsValue, bool refusesZero,
                                             std::optional<double> defaultValue, QWidget* parent)
    : QWidget(parent)
    , m_range(range)
    , m_valueFormat(valueFormat)
    , m_refusesZero(refusesZero)
    , m_defaultValue(defaultValue)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_valueLabel(new QLabel(this)) // owned also while the header leaves it out
    , m_reset(new SliderResetButton)
    , m_knob(new SettingsMotion(0, this))
    , m_shownValue(new SettingsMotion(0, this)) {
    m_knob->setObjectName(QStringLiteral("knobPosition"));
    m_shownValue->setObjectName(QStringLiteral("shownValue"));
    connect(m_knob, &SettingsMotion::valueChanged, this, [this](double position) {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(int(std::lround(position)));
    });
    connect(m_shownValue, &SettingsMotion::valueChanged, this, &SettingsCGFloatSlider::showValueText);
    if (m_range.step <= 0) m_range.step = 1;
    if (m_range.maximum < m_range.minimum) std::swap(m_range.minimum, m_range.maximum);
    m_slider->setRange(0, int(std::lround((m_range.maximum - m_range.minimum) / m_range.step)));
    m_slider->setAccessibleName(title);
    // Narrow enough that the card shrinks with the cards beside it.
    m_slider->setMinimumWidth(96);
    m_valueLabel->setTextFormat(Qt::PlainText);
    settingsTextTint(m_valueLabel, 0.76);

    auto* headerLine = new QHBoxLayout;
    headerLine->setContentsMargins(0, 0, 0, 0);
    if (header == Header::inlineValue) {
        headerLine->setSpacing(4);
        headerLine->addWidget(headline(title), 0, Qt::AlignVCenter);
        if (showsValue) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::VLine);
            divider->setFixedHeight(16);
            headerLine->addWidget(divider, 0, Qt::AlignVCenter);
            m_valueLabel->setFont(settingsFont(m_valueLabel->font(), 13, QFont::Normal));
            headerLine->addWidget(m_valueLabel, 0, Qt::AlignVCenter);
        }
        headerLine->addStretch(1);
    } else {
        const std::optional<QString> shownDescription =
            header == Header::alwaysDescribed ? std::optional<QString>(description.value_or(QString())) : description;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(headline(title));
        if (shownDescription && (header == Header::alwaysDescribed || !shownDescription->isEmpty())) {
            auto* text = new QLabel(*shownDescription);
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setObjectName(QStringLiteral("settingsDescription"));
            settingsTextTint(text, 0.76);
            texts->addWidget(text);
        }
        // The texts take the room the value and the reset capsule leave, wrapping and cutting inside it.
        headerLine->addLayout(texts, 1);
        m_valueLabel->setFont(settingsFont(m_valueLabel->font(), 15, QFont::Normal));
        headerLine->addWidget(m_valueLabel, 0, Qt::AlignVCenter);
    }
    m_valueLabel->setVisible(showsValue);
    headerLine->addWidget(m_reset, 0, Qt::AlignVCenter);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(headerLine);
    column->addWidget(m_slider);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsStyle(content, SettingsStyle{}));

    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (!m_defaultValue) return;
        // The default is written as it is, off the steps or not; a zero default still meets the guard.
        const double chosen = *m_defaultValue;
        // The knob and the value text move to the default together.
        display(chosen, true);
        m_value = chosen;
        updateText();
        updateReset();
        Q_EMIT valueChanged(chosen);
        guardZero(chosen);
    });
    // The first value is shown as it is; only later changes meet the zero guard.
    display(defaultValue.value_or(m_range.minimum));
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        // The user's drag takes over from a reset still moving the knob.
        m_knob->jumpTo(position);
        const double chosen = valueAt(position);
        m_value = chosen;
        updateText();
        updateReset();
        Q_EMIT valueChanged(chosen);
        guardZero(chosen);
    });
}

void SettingsCGFloatSlider::guardZero(double written) {
    if (!m_refusesZero || written != 0) return;
    const double kept = m_range.minimum > 0 ? m_range.minimum : 1;
    display(kept);
    Q_EMIT valueChanged(kept);
}

int SettingsCGFloatSlider::positionOf(double value) const {
    if (!std::isfinite(value)) value = m_range.minimum;
    const double clamped = std::clamp(value, m_range.minimum, m_range.maximum);
    return int(std::lround((clamped - m_range.minimum) / m_range.step));
}

double SettingsCGFloatSlider::valueAt(int position) const {
    return std::min(m_range.maximum, m_range.minimum + position * m_range.step);
}

void SettingsCGFloatSlider::setTitle(const QString& title) {
    if (auto* label = findChild<SettingsElidedLabel*>(QStringLiteral("settingsTitle"))) label->setFullText(title);
    m_slider->setAccessibleName(title);
}

QString SettingsCGFloatSlider::title() const {
    const auto* label = findChild<SettingsElidedLabel*>(QStringLiteral("settingsTitle"));
    return label ? label->fullText() : QString();
}

double SettingsCGFloatSlider::value() const {
    return m_value;
}

void SettingsCGFloatSlider::setValue(double value) {
    display(value);
    // A value the binding brings while the slider is on screen meets the guard; one given to a slider not yet
    // shown (a page built on a stored 0) is only shown.
    if (isVisible()) guardZero(value);
}

void SettingsCGFloatSlider::display(double value, bool animated) {
    if (animated && isVisible()) {
        m_knob->jumpTo(m_slider->value());
        m_knob->animateTo(positionOf(value), SettingsTiming::spring(resetResponse));
    } else {
        m_knob->jumpTo(positionOf(value));
    }
    m_value = std::isfinite(value) ? std::clamp(value, m_range.minimum, m_range.maximum) : m_range.minimum;
    updateText();
    updateReset();
}

void SettingsCGFloatSlider::setDefaultValue(std::optional<double> defaultValue) {
    m_defaultValue = defaultValue;
    updateReset();
}

void SettingsCGFloatSlider::updateReset() {
    m_reset->setVisible(m_defaultValue.has_value());
    m_reset->setEnabled(m_defaultValue && *m_defaultValue != m_value);
}

QString SettingsCGFloatSlider::valueText() const {
    return m_valueLabel->text();
}

void SettingsCGFloatSlider::slideTo(double value) {
    m_slider->setValue(positionOf(value));
}

// The digits roll to a new value on their spring; a slider not on screen shows the value at once.
void SettingsCGFloatSlider::updateText() {
    if (isVisible())
        m_shownValue->animateTo(m_value, SettingsTiming::spring(rollResponse));
    else
        m_shownValue->jumpTo(m_value);
    showValueText();
}

void SettingsCGFloatSlider::showValueText() {
    // At rest the text is the value's own, not the spring's last sample of it.
    const double shown = m_shownValue->isMoving() ? m_shownValue->value() : m_value;
    m_valueLabel->setText(QString::asprintf(m_valueFormat.toUtf8().constData(), shown));
}

} // namespace tunewell
