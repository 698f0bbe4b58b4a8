/*
 * Paints the card's fill and border itself and places its two children, the clipped preview and
 * the title label, by hand instead of through a layout. setSelected() restyles the title at once
 * and starts the spring; each spring step asks for a repaint, and paintEvent() turns the current
 * amount into colours and border width. place() must run again whenever the card's size or the
 * title's font changes, because the title is cut to fit.
 */
#include "settingswindow/controls/SettingsChoiceCard.h"

#include "tunewell/SettingsAppearance.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quayline {

// The rounded area the preview is drawn in: its child is centred at its own size, or stretched when it asks to
// expand, and clipped to the corner radius.
class SettingsChoiceCard::PreviewClip : public QWidget {
public:
    explicit PreviewClip(QWidget* parent)
        : QWidget(parent) {}

    // The preview ignores the mouse, so a click on the drawing falls through to this plain widget
    // and on to the card, which is the button.
    void hold(QWidget* preview) {
        m_preview = preview;
        preview->setParent(this);
        preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        place();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // A mask also cuts what the child widget paints, which rounded painting here would not do.
        // It depends on the size, so it is rebuilt at each resize.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), previewCornerRadius, previewCornerRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
        place();
    }

private:
    void place() {
        if (!m_preview) return;
        const QSizePolicy policy = m_preview->sizePolicy();
        // A preview without a valid size hint keeps the size it already has. Only a policy with
        // the expand flag stretches it, for each direction separately.
        QSize size = m_preview->sizeHint().isValid() ? m_preview->sizeHint() : m_preview->size();
        if (policy.horizontalPolicy() & QSizePolicy::ExpandFlag) size.setWidth(width());
        if (policy.verticalPolicy() & QSizePolicy::ExpandFlag) size.setHeight(height());
        // In an area 100 wide, a preview 60 wide starts at 20; one 120 wide starts at -10 and
        // loses 10 on either side to the mask.
        m_preview->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }

    QWidget* m_preview = nullptr;
};

SettingsChoiceCard::SettingsChoiceCard(const QString& title, QWidget* preview, int previewHeight, QWidget* parent)
    : QAbstractButton(parent)
    , m_previewArea(new PreviewClip(this))
    , m_preview(preview)
    , m_title(new QLabel(title, this))
    , m_previewHeight(previewHeight) {
    // The button keeps the full title while the label may show a cut one; place() always cuts from
    // text(), so the title comes back when the card widens.
    setText(title);
    setAccessibleName(title);
    setCheckable(true); // read out as the selected card
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    static_cast<PreviewClip*>(m_previewArea)->hold(preview);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    styleTitle();
    connect(&m_amount, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void SettingsChoiceCard::setSelected(bool selected) {
    // Telling a card its present state again does not restart the spring.
    if (m_selected == selected) return;
    m_selected = selected;
    // nextCheckState() is empty, so a click does not toggle the button; the checked state is
    // brought into line here.
    setChecked(selected);
    styleTitle();
    m_amount.animateTo(selected ? 1 : 0, SpringValueAnimation::scaledResponse(response), dampingFraction);
    update();
}

QRect SettingsChoiceCard::previewArea() const {
    return m_previewArea->geometry();
}

// With a preview height of 60 and a title 15 high this gives 12 + 60 + 6 + 15 = 93, the same sum
// place() divides up. A preview without a valid hint counts as 40 wide.
QSize SettingsChoiceCard::sizeHint() const {
    const int titleHeight = m_title->sizeHint().height();
    const int previewWidth = m_preview->sizeHint().isValid() ? m_preview->sizeHint().width() : 40;
    return {qMax(previewWidth, m_title->sizeHint().width()) + 2 * padding,
            2 * padding + m_previewHeight + spacing + titleHeight};
}

QSize SettingsChoiceCard::minimumSizeHint() const {
    // Narrow enough for any number of cards in one row: the title is cut, the preview clipped.
    return {2 * padding + 1, sizeHint().height()};
}

void SettingsChoiceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A damping fraction below 1 lets the spring overshoot; 1.01 is drawn as 1, which keeps the
    // colour mix and the border width in range.
    const double amount = qBound(0.0, m_amount.value(), 1.0);
    const QColor fill = tunewell::primaryColor(palette(), 0.02 + 0.04 * amount);
    const QColor border =
        tunewell::mixColors(tunewell::primaryColor(palette(), 0.18), tunewell::accentColor(palette()), amount);
    const double borderWidth = 1 + amount;
    const QRectF bounds = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    // Inside the edge, so the ring does not grow the card.
    const double inset = borderWidth / 2;
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    // When selected, the pen is 2 wide and the inset 1, so the line runs at radius 12 and its
    // outer edge meets the fill's radius of 13.
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
}

void SettingsChoiceCard::resizeEvent(QResizeEvent*) {
    place();
}

void SettingsChoiceCard::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The label holds a colour worked out from the card's palette, so it has to be worked out
    // again when that palette changes.
    if (event->type() == QEvent::PaletteChange) styleTitle();
}

void SettingsChoiceCard::styleTitle() {
    m_title->setFont(tunewell::settingsFont(font(), titlePoints, m_selected ? QFont::DemiBold : QFont::Normal));
    QPalette colours = m_title->palette();
    colours.setColor(QPalette::WindowText,
                     tunewell::primaryColor(palette(), m_selected ? 1 : tunewell::SettingsTint::secondary));
    m_title->setPalette(colours);
    // The weight changes the width of the text, so the cut has to be made anew.
    place();
}

void SettingsChoiceCard::place() {
    // A card narrower than its paddings would give a negative width: 10 - 12 becomes 0.
    const int inner = qMax(0, width() - 2 * padding);
    m_previewArea->setGeometry(padding, padding, inner, m_previewHeight);
    const int titleTop = padding + m_previewHeight + spacing;
    m_title->setGeometry(padding, titleTop, inner, qMax(0, height() - titleTop - padding));
    // One line, cut at the card's edge.
    m_title->setText(m_title->fontMetrics().elidedText(text(), Qt::ElideRight, inner));
}

} // namespace quayline
