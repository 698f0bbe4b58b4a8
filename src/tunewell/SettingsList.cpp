/*
 * Provides the parts of an editable settings list: a row that swaps its chevron for a delete
 * button under the pointer, a panel that puts list and detail side by side, and helpers for a list
 * view's look. In the row, setters and pointer events change flags, updateTrailing turns them into
 * widget visibility, and fill turns them into the colour that paintEvent draws. Symbols are
 * pixmaps with their colour baked in, so they are drawn again when the palette changes.
 */
#include "tunewell/SettingsList.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <cmath>

namespace tunewell {

namespace {
QPixmap symbolPixmap(const QString& name, int points, const QColor& colour, qreal ratio) {
    // The ratio is set on the pixmap so that labels size it in logical units: at ratio 2, an image
    // 22 pixels wide is laid out 11 wide.
    QPixmap image = QPixmap::fromImage(quayline::SymbolCatalog::render(name, QSize(points, points), colour, ratio));
    image.setDevicePixelRatio(ratio);
    return image;
}
} // namespace

SettingsReorderableRow::SettingsReorderableRow(double horizontalPadding, bool isSelected, bool showDragHandle,
                                               bool showChevron, bool drawsBackground, std::function<void()> onDelete,
                                               QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_horizontalPadding(horizontalPadding)
    , m_isSelected(isSelected)
    , m_showDragHandle(showDragHandle)
    , m_showChevron(showChevron)
    , m_drawsBackground(drawsBackground)
    , m_onDelete(std::move(onDelete))
    , m_content(content)
    , m_layout(new QHBoxLayout(this))
    , m_handle(new QLabel)
    , m_delete(new QToolButton)
    , m_chevron(new QLabel) {
    setAttribute(Qt::WA_Hover);
    m_layout->setSpacing(spacing);
    m_layout->addWidget(m_handle, 0, Qt::AlignVCenter);
    if (m_content) m_layout->addWidget(m_content, 0, Qt::AlignVCenter);
    // Takes the spare width, keeping the content at its own size and the delete button and chevron
    // at the trailing edge.
    m_layout->addStretch(1);
    m_delete->setAutoRaise(true);
    m_delete->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_delete->setCursor(Qt::ArrowCursor);
    // Looks the handler up at the click, so setOnDelete can replace it without connecting again.
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_onDelete) m_onDelete();
    });
    m_layout->addWidget(m_delete, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // Sets the vertical margins too, so it is needed even for a padding of zero.
    setHorizontalPadding(horizontalPadding);
    drawSymbols();
    m_handle->setVisible(m_showDragHandle);
    updateTrailing();
}

void SettingsReorderableRow::setHorizontalPadding(double padding) {
    m_horizontalPadding = padding;
    // Layout margins are whole numbers: a padding of 7.5 gives margins of 8, while
    // horizontalPadding() still returns 7.5.
    const int side = int(std::lround(padding));
    m_layout->setContentsMargins(side, verticalPadding, side, verticalPadding);
}

void SettingsReorderableRow::setSelected(bool selected) {
    if (m_isSelected == selected) return;
    m_isSelected = selected;
    update();
}

void SettingsReorderableRow::setShowDragHandle(bool show) {
    m_showDragHandle = show;
    m_handle->setVisible(show);
}

void SettingsReorderableRow::setShowChevron(bool show) {
    m_showChevron = show;
    updateTrailing();
}

void SettingsReorderableRow::setDrawsBackground(bool draws) {
    if (m_drawsBackground == draws) return;
    m_drawsBackground = draws;
    update();
}

void SettingsReorderableRow::setOnDelete(std::function<void()> onDelete) {
    m_onDelete = std::move(onDelete);
    // Under the pointer, gaining or losing a handler swaps the button and the chevron at once.
    updateTrailing();
}

// The order of the tests sets the priority: no background beats everything, and selection beats
// hover. A selected row under the pointer in a dark appearance gets the accent at 0.34, not the
// hover fill at 0.14.
QColor SettingsReorderableRow::fill() const {
    if (!m_drawsBackground) return Qt::transparent;
    const bool dark = isDarkAppearance(palette());
    if (m_isSelected) return accentColor(palette(), dark ? 0.34 : 0.22);
    if (m_isHovered) return primaryColor(palette(), dark ? 0.14 : 0.09);
    return Qt::transparent;
}

void SettingsReorderableRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void SettingsReorderableRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

// Hover affects both the trailing widgets and the fill, hence the two updates.
void SettingsReorderableRow::setHovered(bool hovered) {
    if (m_isHovered == hovered) return;
    m_isHovered = hovered;
    updateTrailing();
    update();
}

// Shows at most one of the two. A hovered row without a delete handler keeps its chevron, and a
// hovered row with one hides it.
void SettingsReorderableRow::updateTrailing() {
    const bool deletes = m_isHovered && m_onDelete;
    m_delete->setVisible(deletes);
    m_chevron->setVisible(!deletes && m_showChevron);
}

void SettingsReorderableRow::paintEvent(QPaintEvent*) {
    const QColor colour = fill();
    // Nothing to fill, so whatever lies behind the row shows through.
    if (colour.alpha() == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, colour);
}

void SettingsReorderableRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) drawSymbols();
}

void SettingsReorderableRow::drawSymbols() {
    const qreal ratio = devicePixelRatioF();
    const QColor glyph = primaryColor(palette(), SettingsTint::glyph);
    m_handle->setPixmap(symbolPixmap(QStringLiteral("line.3.horizontal"), 11, glyph, ratio));
    m_chevron->setPixmap(symbolPixmap(QStringLiteral("chevron.right"), 9, glyph, ratio));
    // The red is fixed, unlike the other two glyphs, whose colour comes from the palette.
    m_delete->setIcon(quayline::SymbolCatalog::icon(QStringLiteral("xmark"), QColor(0xff, 0x3b, 0x30)));
    m_delete->setIconSize(QSize(9, 9));
}

SettingsListDetailPanel::SettingsListDetailPanel(int listWidth, Height height, QWidget* list, QWidget* detail,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_list(list)
    , m_detail(detail) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    if (m_list) {
        m_list->setFixedWidth(listWidth);
        layout->addWidget(m_list, 0, Qt::AlignTop);
    } else {
        // An empty stretch of the list's width stands in for a missing list, so the detail does
        // not slide to the leading edge.
        layout->addSpacing(listWidth);
    }
    if (m_detail) layout->addWidget(m_detail, 1, Qt::AlignTop);
    // Each limit applies only if given; with neither, the height is left to the content and the
    // surrounding layout.
    if (height.fixed) setFixedHeight(*height.fixed);
    if (height.minimum) setMinimumHeight(*height.minimum);
}

void settingsListStyle(QAbstractScrollArea* list, int padding) {
    if (!list) return;
    list->setFrameShape(QFrame::NoFrame);
    // The viewport is a widget of its own inside the scroll area, so the background has to be
    // turned off on both.
    list->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    list->setContentsMargins(padding, padding, padding, padding);
}

QColor settingsListRowBackground(const QPalette& palette, bool selected) {
    return selected ? accentColor(palette, 0.16) : QColor(Qt::transparent);
}

} // namespace tunewell
