#include "tunewell/SettingsEmptyState.h"

#include "core/SymbolCatalog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

namespace {

constexpr int symbolSide = 28;

QColor secondary(const QPalette& palette, double opacity) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(opacity);
    return colour;
}

QLabel* centredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

SettingsEmptyState::SettingsEmptyState(QString systemImage, QString title, std::optional<QString> subtitle,
                                       QWidget* parent)
    : QWidget(parent)
    , m_systemImage(std::move(systemImage))
    , m_title(centredLabel(title, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(6);

    auto* symbol = new QLabel(this);
    symbol->setAlignment(Qt::AlignHCenter);
    const qreal ratio = devicePixelRatioF();
    QPixmap image = QPixmap::fromImage(quayline::SymbolCatalog::render(
        m_systemImage, QSize(symbolSide, symbolSide), secondary(palette(), 0.5), ratio));
    image.setDevicePixelRatio(ratio);
    symbol->setPixmap(image);
    layout->addWidget(symbol);

    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    QPalette colours = m_title->palette();
    colours.setColor(QPalette::WindowText, secondary(colours, 0.76));
    m_title->setPalette(colours);
    layout->addWidget(m_title);

    if (subtitle) {
        m_subtitle = centredLabel(*subtitle, this);
        QFont font = m_subtitle->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        m_subtitle->setFont(font);
        colours.setColor(QPalette::WindowText, secondary(palette(), 0.6));
        m_subtitle->setPalette(colours);
        layout->addWidget(m_subtitle);
    }
}

QString SettingsEmptyState::title() const {
    return m_title->text();
}

std::optional<QString> SettingsEmptyState::subtitle() const {
    if (!m_subtitle) return std::nullopt;
    return m_subtitle->text();
}

} // namespace tunewell
