/*
 * Gives buttons a busy state in two ways. SettingsButtonLoading attaches to an existing button as
 * its child and event filter, swaps the title for a progress bar and swallows input until loading
 * ends. SettingsActionButton holds the state itself: setLoading() runs a repeating tick that turns
 * the spinner angle and repaints, paintLabel() draws from that angle, and event() drops presses
 * and keys. sizeHint() and paintLabel() both reserve room for the leading symbol or spinner, so
 * their widths must stay in step.
 */
#include "tunewell/SettingsButtonLoading.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsKit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>

namespace tunewell {

SettingsButtonLoading::SettingsButtonLoading(QAbstractButton* button)
    : QObject(button)
    , m_button(button) {
    button->installEventFilter(this);
}

// Repeated calls with the same state return early; a second true would otherwise save the already
// emptied text as the title and lose the real one.
void SettingsButtonLoading::setLoading(bool loading) {
    if (loading == m_loading) return;
    m_loading = loading;
    if (loading) {
        // The button keeps the width its title gave it.
        m_button->setMinimumWidth(m_button->sizeHint().width());
        // Saved before the text is cleared, and after the width is pinned, because the size hint
        // may shrink once the text is gone.
        m_title = m_button->text();
        m_button->setText(QString());
        if (!m_indicator) {
            m_indicator = new QProgressBar(m_button);
            m_indicator->setRange(0, 0); // busy, no end of its own
            m_indicator->setTextVisible(false);
            // Mouse events pass through the bar to the button, where the filter swallows them.
            m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_indicator->setAccessibleName(tr("Loading"));
        }
        place();
        m_indicator->show();
    } else {
        m_button->setText(m_title);
        m_button->setMinimumWidth(0);
        if (m_indicator) m_indicator->hide();
    }
}

void SettingsButtonLoading::place() {
    if (!m_indicator) return;
    // The bar is 16 to 40 wide with 8 free on each side where that fits: a button 50 wide gives
    // 34, one 80 wide gives 40 starting at x = 20.
    const QSize size(std::max(16, std::min(40, m_button->width() - 16)), 6);
    m_indicator->setGeometry(
        QRect(QPoint((m_button->width() - size.width()) / 2, (m_button->height() - size.height()) / 2), size));
}

bool SettingsButtonLoading::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_button) return false;
    // Runs before the loading check, so a hidden bar also stays centred; the resize itself still
    // reaches the button.
    if (event->type() == QEvent::Resize) place();
    if (!m_loading) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

SettingsActionButton::SettingsActionButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QPushButton(title, parent) {
    // Keeps Return in a dialog from triggering this button merely because it has focus or comes
    // first.
    setAutoDefault(false);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFont(buttonFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // Checked again at click time because a programmatic click() does not pass through
        // event(); an empty action is skipped, since calling it would throw.
        if (action && !isDimmed()) action();
    });
}

QFont SettingsActionButton::buttonFont() const {
    return settingsFont(QWidget::font(), 12, QFont::DemiBold);
}

void SettingsActionButton::setSystemImage(const std::optional<QString>& systemImage) {
    // No value and an empty string both mean no symbol.
    const QString name = systemImage.value_or(QString());
    if (name == m_systemImage) return;
    m_systemImage = name;
    updateGeometry();
    update();
}

void SettingsActionButton::setLoading(bool loading) {
    if (loading == m_loading) return;
    m_loading = loading;
    // The old tick is cancelled before a new one starts, so at most one drives the spinner; 0
    // marks none.
    SettingsKit::cancel(m_spinnerTicks);
    m_spinnerTicks = 0;
    if (loading)
        m_spinnerTicks = SettingsKit::every(std::chrono::milliseconds(80), this, [this] {
            // Twelve steps of 30 degrees make a turn, about 960 ms at 80 ms each.
            m_spinnerTurn = (m_spinnerTurn + 30) % 360;
            update();
        });
    setAccessibleDescription(loading ? tr("Loading") : QString());
    updateGeometry();
    update();
}

QSize SettingsActionButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    if (hasLeading()) width += spinnerSide + labelSpacing;
    // A text 60 wide with a symbol gives 60 + 14 + 8 + 32 = 114; the height never falls below 32.
    return {width + 32, std::max(32, std::max(metrics.height(), spinnerSide) + 16)};
}

void SettingsActionButton::paintLabel(QPainter& painter, const QRectF& bounds, const QColor& ink) const {
    const QFontMetrics metrics(font());
    const double textWidth = metrics.horizontalAdvance(text());
    const double width = textWidth + (hasLeading() ? spinnerSide + labelSpacing : 0);
    double x = bounds.center().x() - width / 2;
    const QRectF leading(x, bounds.center().y() - spinnerSide / 2.0, spinnerSide, spinnerSide);
    if (m_loading) {
        // A circular indicator at 0.6 of its natural 20 points.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QColor track = ink;
        track.setAlphaF(ink.alphaF() * 0.25f);
        // The inset of 1 keeps the 1.5 wide stroke inside the frame.
        const QRectF ring = leading.adjusted(1, 1, -1, -1);
        painter.setPen(QPen(track, 1.5));
        painter.drawEllipse(ring);
        painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the negated start
        // turns the quarter arc clockwise.
        painter.drawArc(ring, -m_spinnerTurn * 16, 90 * 16);
        painter.restore();
    } else if (!m_systemImage.isEmpty()) {
        painter.drawImage(
            leading, quayline::SymbolCatalog::render(m_systemImage, leading.size().toSize(), ink, devicePixelRatioF()));
    }
    if (hasLeading()) x += spinnerSide + labelSpacing;
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(QRectF(x, bounds.top(), textWidth + 1, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

bool SettingsActionButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        // Enter and HoverEnter can both arrive for one entry; the flag limits that to a single
        // repaint.
        if (!m_hovered) {
            m_hovered = true;
            update();
        }
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        if (m_hovered) {
            m_hovered = false;
            update();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_loading) return true;
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void SettingsActionButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // The size hint is measured from the font, so the layout must ask for it again.
    if (event->type() == QEvent::FontChange) updateGeometry();
}

} // namespace tunewell
