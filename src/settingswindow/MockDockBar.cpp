/*
 * Lays sample icons and separators around the given face in one row and paints a rounded,
 * translucent bar behind them. The slot sets the size of icons and separators, while the face
 * brings its own. The dark palette is set on the bar, and children without colours of their own
 * inherit it.
 */
#include "settingswindow/MockDockBar.h"

#include "settingswindow/MockAppIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace quayline {

namespace {

QWidget* mockBarSeparator(double slot) {
    auto* line = new QWidget;
    line->setFixedSize(1, qRound(slot * 0.72));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255, qRound(0.22 * 255)));
    line->setPalette(palette);
    return line;
}

// The bar draws in the dark scheme: its face reads these colours as the primary text.
QPalette mockBarPalette(QPalette palette) {
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    return palette;
}

} // namespace

MockDockBar::MockDockBar(double slot, QWidget* face, QWidget* parent)
    : QWidget(parent)
    , m_face(face) {
    setPalette(mockBarPalette(palette()));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row->setSpacing(spacing);
    // Ties the bar to the size its contents ask for, so it grows and shrinks with the face.
    row->setSizeConstraint(QLayout::SetFixedSize);
    // Puts each sample into both m_icons and the row, so the order of the calls is the order in
    // the list and from left to right. Separators and the face stay out of the list.
    const auto icon = [&](const QColor& colour, const char* symbol) {
        auto* made = new MockAppIcon(colour, QString::fromLatin1(symbol), slot);
        m_icons << made;
        row->addWidget(made, 0, Qt::AlignVCenter);
    };
    icon(QColor(0, 122, 255), "safari.fill");
    icon(QColor(52, 199, 89), "message.fill");
    icon(QColor::fromRgbF(0.35f, 0.35f, 0.35f), "terminal.fill");
    row->addWidget(mockBarSeparator(slot), 0, Qt::AlignVCenter);
    // Adding the face makes it a child of the bar, which then deletes it. A null face is skipped
    // and leaves the two separators side by side.
    if (m_face) row->addWidget(m_face, 0, Qt::AlignVCenter);
    row->addWidget(mockBarSeparator(slot), 0, Qt::AlignVCenter);
    icon(QColor(255, 149, 0), "bird.fill");
    icon(QColor(175, 82, 222), "figure.walk");
}

void MockDockBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    // The thin dark material: a translucent dark fill over the desktop behind.
    painter.fillPath(shape, QColor(40, 40, 46, 150));
    constexpr double line = 0.75;
    painter.setPen(QPen(QColor(255, 255, 255, qRound(0.25 * 255)), line));
    // A pen paints half its width on each side of the path. Moving the path in by 0.375 keeps the
    // whole line inside the widget, and the radius shrinks to 19.625 to stay parallel to the
    // fill's edge.
    painter.drawRoundedRect(bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2), cornerRadius - line / 2,
                            cornerRadius - line / 2);
}

} // namespace quayline
