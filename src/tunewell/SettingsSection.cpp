#include "tunewell/SettingsSection.h"

#include "tunewell/SettingsAppearance.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tunewell {

// The section's larger, fainter card around the smaller cards of its rows.
class SettingsSection::Body : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const bool dark = isDarkAppearance(palette());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr qreal line = 1;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), bodyCornerRadius, bodyCornerRadius);
        painter.fillPath(shape, primaryColor(palette(), dark ? 0.05 : 0.03));
        // Inset by half the line, so the whole border lies inside the shape.
        const QRectF inside = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setPen(QPen(primaryColor(palette(), dark ? 0.11 : 0.08), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inside, bodyCornerRadius - line / 2, bodyCornerRadius - line / 2);
    }
};

SettingsSection::SettingsSection(const std::optional<QString>& title, QWidget* parent)
    : QWidget(parent)
    , m_body(new Body) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    if (title) {
        m_title = new SettingsTintedLabel(*title, SettingsTint::secondary);
        m_title->setContentsMargins(titleIndent, 0, 0, 0);
        m_title->setFont(settingsFont(m_title->font(), 11, QFont::Normal)); // the subheadline style
        layout->addWidget(m_title);
    }
    m_rows = new QVBoxLayout(m_body);
    m_rows->setContentsMargins(bodyPadding, bodyPadding, bodyPadding, bodyPadding);
    m_rows->setSpacing(spacing);
    layout->addWidget(m_body);
}

QString SettingsSection::title() const {
    return m_title ? m_title->text() : QString();
}

void SettingsSection::addRow(QWidget* row) {
    m_rows->addWidget(row);
}

SettingsGroup::SettingsGroup(int spacing, bool highlighted, QWidget* parent)
    : SettingsCard({14, highlighted, 10, 8}, parent)
    , m_views(new QVBoxLayout(this)) {
    m_views->setContentsMargins(0, 0, 0, 0);
    m_views->setSpacing(spacing);
}

void SettingsGroup::addView(QWidget* view) {
    m_views->addWidget(view);
}

SettingsSubsetting::SettingsSubsetting(int indent, QWidget* parent)
    : QWidget(parent)
    , m_indent(indent)
    , m_views(new QVBoxLayout) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(indent);
    m_views->setContentsMargins(0, 0, 0, 0);
    m_views->setSpacing(8);
    layout->addLayout(m_views, 1);
}

void SettingsSubsetting::addView(QWidget* view) {
    m_views->addWidget(view);
}

SettingsDivider::SettingsDivider(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, padding, 0, padding);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
}

SettingsSpacer::SettingsSpacer(std::optional<int> minHeight, QWidget* parent)
    : QWidget(parent)
    , m_minHeight(minHeight) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setMinimumHeight(minHeight.value_or(0));
}

} // namespace tunewell
