/*
 * Shows a tool's name and state as a rounded button and opens the guide's address on a click. A
 * new prerequisite enters through setPrerequisite(), whose call to refresh() brings the enabled
 * state, tooltip, spinner timer and geometry in line with it. The timer only advances a step
 * counter and asks for a repaint; paintEvent() turns the counter into an angle. sizeHint() and
 * paintEvent() use the same insets and nameFont(), so they must change together or the name no
 * longer fits.
 */
#include "widgets/framework/marketplace/PrerequisiteChip.h"

#include "core/PlainToolTip.h"
#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelPalette.h"
#include "platform/FileViewer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace quayline {

namespace {

constexpr int horizontalInset = 8;
constexpr int verticalInset = 4;
constexpr int spacing = 5;
constexpr int markSide = 11;

QString helpText(WidgetPrerequisite::State state) {
    switch (state) {
    case WidgetPrerequisite::State::checking:
        return QCoreApplication::translate("MarketplaceBuildHero", "Checking");
    case WidgetPrerequisite::State::installed:
        return QCoreApplication::translate("MarketplaceBuildHero", "Installed");
    case WidgetPrerequisite::State::missing:
        return QCoreApplication::translate("MarketplaceBuildHero",
                                           "Not installed. Open the guide's Prerequisites section.");
    }
    // Reached only by a value outside the three enumerators. With no default label, a compiler can
    // warn when a state is added.
    return {};
}

} // namespace

PrerequisiteChip::PrerequisiteChip(WidgetPrerequisite prerequisite, QUrl prerequisitesUrl,
                                   platform::FileViewer& fileViewer, QWidget* parent)
    : QAbstractButton(parent)
    , m_prerequisitesUrl(std::move(prerequisitesUrl)) {
    setCursor(Qt::PointingHandCursor);
    // Twelve steps of 80 ms make one turn in 960 ms.
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_spinStep = (m_spinStep + 1) % 12;
        QWidget::update();
    });
    // The state is read at the click, so this one connection serves later prerequisites too.
    // `fileViewer` is captured by reference and must outlive the chip.
    connect(this, &QAbstractButton::clicked, this, [this, &fileViewer] {
        if (m_prerequisite.state == WidgetPrerequisite::State::missing && m_prerequisitesUrl.isValid())
            fileViewer.openWithDefaultApplication(m_prerequisitesUrl, {});
    });
    // Comes last because refresh() reads m_prerequisitesUrl and drives the timer set up above.
    setPrerequisite(std::move(prerequisite));
}

void PrerequisiteChip::setPrerequisite(WidgetPrerequisite prerequisite) {
    m_prerequisite = std::move(prerequisite);
    refresh();
}

void PrerequisiteChip::refresh() {
    const bool missing = m_prerequisite.state == WidgetPrerequisite::State::missing;
    setEnabled(missing && m_prerequisitesUrl.isValid());
    setToolTip(plainToolTip(helpText(m_prerequisite.state)));
    setAccessibleName(m_prerequisite.name);
    // m_spinStep is not reset, so a chip that returns to checking resumes at the angle where it
    // stopped.
    if (m_prerequisite.state == WidgetPrerequisite::State::checking)
        m_spin.start();
    else
        m_spin.stop();
    // A new name can change the width, as when CMake gains its version, so the layout must ask for
    // sizeHint() again.
    updateGeometry();
    QWidget::update();
}

QFont PrerequisiteChip::nameFont() const {
    QFont font = this->font();
    font = scaledFont(font, 0.85);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize PrerequisiteChip::sizeHint() const {
    const QFontMetrics metrics(nameFont());
    // A name 60 wide gives 16 + 11 + 5 + 60 = 92; paintEvent() then has 92 - 19 - 5 - 8 = 60 left
    // for it.
    const int width = horizontalInset * 2 + markSide + spacing + metrics.horizontalAdvance(m_prerequisite.name);
    return {width, std::max(markSide, metrics.height()) + verticalInset * 2};
}

// Leaves the corners outside the capsule dead: in a chip 100 by 24 the radius is 12, and the point
// (1, 1) lies about 15.6 from the corner's centre (12, 12).
bool PrerequisiteChip::hitButton(const QPoint& position) const {
    QPainterPath capsule;
    const QRectF bounds = rect();
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    return capsule.contains(position);
}

void PrerequisiteChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A chip that takes no clicks is not greyed out: it only reports.
    const QColor primary = palette().color(QPalette::Active, QPalette::WindowText);
    // Half the 0.5 pen's width, so that the outline is not cut off at the widget's edge.
    const QRectF capsule = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    const double radius = capsule.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelPalette::scaledAlpha(primary, 0.06));
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setPen(QPen(PanelPalette::scaledAlpha(primary, 0.18), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule, radius, radius);

    const QRectF mark(horizontalInset, (height() - markSide) / 2.0, markSide, markSide);
    switch (m_prerequisite.state) {
    case WidgetPrerequisite::State::checking: {
        painter.setPen(QPen(PanelPalette::scaledAlpha(primary, 0.6), 1.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock, so the
        // negative start turns the spinner clockwise. Step 3 gives -1440, or -90 degrees: six
        // o'clock. The 270 degree span leaves a quarter open.
        painter.drawArc(mark.adjusted(1, 1, -1, -1), -m_spinStep * 30 * 16, 270 * 16);
        break;
    }
    case WidgetPrerequisite::State::installed:
        painter.drawImage(mark,
                          SymbolCatalog::render(QStringLiteral("checkmark.circle.fill"), QSize(markSide, markSide),
                                                QColor(0x34, 0xc7, 0x59), devicePixelRatioF()));
        break;
    case WidgetPrerequisite::State::missing:
        painter.drawImage(mark, SymbolCatalog::render(QStringLiteral("arrow.down.circle"), QSize(markSide, markSide),
                                                      dockAccentColor(palette()), devicePixelRatioF()));
        break;
    }

    const bool missing = m_prerequisite.state == WidgetPrerequisite::State::missing;
    painter.setFont(nameFont());
    painter.setPen(missing ? primary : PanelPalette::scaledAlpha(primary, 0.76));
    const QRectF text(mark.right() + spacing, 0, width() - mark.right() - spacing - horizontalInset, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_prerequisite.name);
}

} // namespace quayline
