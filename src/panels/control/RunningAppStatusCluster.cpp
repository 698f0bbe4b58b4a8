/*
 * Shows a process's window count and hidden mark, read from the paneforge state for its pid and
 * refreshed on that state's change signal. Layout runs from the right edge inwards: chevron,
 * capsule, then the mark, each placed from the one before. sizeHint adds up the same pieces, so a
 * padding or gap changed in one place must change in the other. The chevron is a child widget,
 * while the capsule and mark are painted here.
 */
#include "panels/control/RunningAppStatusCluster.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/PanelDisclosureChevron.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quayline {
namespace {

constexpr double spacing = 6;
constexpr double capsuleHorizontalPadding = 6;
constexpr double capsuleVerticalPadding = 1.5;
const QString hiddenSymbol = QStringLiteral("eye.slash");

QFont countFont(const QFont& base) {
    return widgetFont(WidgetTextStyle::caption2, QFont::DemiBold, base);
}

double markSide() {
    return widgetTextSize(WidgetTextStyle::caption2) + 2;
}

} // namespace

RunningAppStatusCluster::RunningAppStatusCluster(std::int32_t pid, bool isOpen, QWidget* parent)
    : QWidget(parent)
    , m_pid(pid)
    , m_chevron(new PanelDisclosureChevron(isOpen, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without a facade or a state for this pid the count stays 0, the hidden mark stays off and no
    // signal is connected.
    if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) {
        m_state = facade->appState(pid);
        if (m_state)
            connect(m_state.data(), &paneforge::AppWindowState::windowVersionChanged, this,
                    &RunningAppStatusCluster::refresh);
    }
    refresh();
    // capsuleRect reads the chevron's width, so the chevron needs its geometry before the first
    // paint.
    placeChevron();
}

RunningAppStatusCluster::~RunningAppStatusCluster() = default;

bool RunningAppStatusCluster::isOpen() const {
    return m_chevron->isOpen();
}

void RunningAppStatusCluster::setOpen(bool open) {
    m_chevron->setOpen(open);
}

QString RunningAppStatusCluster::countText() const {
    return SafeLocalizedFormat::format("%lld", qlonglong(m_windowCount));
}

void RunningAppStatusCluster::refresh() {
    const int count = m_state ? m_state->windowCount() : 0;
    const bool hidden = m_state && m_state->allWindowsOwnerHidden();
    // Skips the layout work when a window change leaves both values as they were.
    if (count == m_windowCount && hidden == m_showsHiddenMark) return;
    m_windowCount = count;
    m_showsHiddenMark = hidden;
    updateGeometry();
    // Going from 3 to 4 windows may leave the size unchanged, so the repaint is asked for
    // separately from the new layout.
    update();
}

QRectF RunningAppStatusCluster::capsuleRect() const {
    const QFontMetricsF metrics(countFont(font()));
    const QSizeF size(std::ceil(metrics.horizontalAdvance(countText())) + 2 * capsuleHorizontalPadding,
                      std::ceil(metrics.height()) + 2 * capsuleVerticalPadding);
    // At width 60, with a chevron 10 wide and a capsule 20 wide, x is 60 - 10 - 6 - 20 = 24.
    const double x = width() - m_chevron->width() - spacing - size.width();
    return QRectF(QPointF(x, (height() - size.height()) / 2), size);
}

QRectF RunningAppStatusCluster::markRect() const {
    const double side = markSide();
    return QRectF(capsuleRect().left() - spacing - side, (height() - side) / 2, side, side);
}

QSize RunningAppStatusCluster::sizeHint() const {
    const QFontMetricsF metrics(countFont(font()));
    const QSize chevron = m_chevron->sizeHint();
    double width =
        std::ceil(metrics.horizontalAdvance(countText())) + 2 * capsuleHorizontalPadding + spacing + chevron.width();
    if (m_showsHiddenMark) width += markSide() + spacing;
    // The mark's side counts even while the mark is off, so showing it changes the width alone.
    const double height =
        std::max({std::ceil(metrics.height()) + 2 * capsuleVerticalPadding, markSide(), double(chevron.height())});
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void RunningAppStatusCluster::changeEvent(QEvent* event) {
    // The count's font is derived from the widget's, so a new font can change the size hint.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

void RunningAppStatusCluster::resizeEvent(QResizeEvent*) {
    placeChevron();
}

void RunningAppStatusCluster::placeChevron() {
    const QSize chevron = m_chevron->sizeHint();
    m_chevron->setGeometry(width() - chevron.width(), (height() - chevron.height()) / 2, chevron.width(),
                           chevron.height());
}

void RunningAppStatusCluster::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    const QRectF capsule = capsuleRect();
    QPainterPath outline;
    outline.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.1f);
    painter.fillPath(outline, fill);
    painter.setFont(countFont(font()));
    painter.setPen(secondary);
    painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, countText());
    if (m_showsHiddenMark) PanelSymbol::paint(painter, hiddenSymbol, markRect(), secondary);
}

} // namespace quayline
