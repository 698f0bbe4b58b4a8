/*
 * Lays out and paints one gallery card and turns pointer events into a highlight and an open
 * action. The full title and subtitle are kept apart from the labels, which show texts cut by
 * layOutTexts; an event filter on the labels cuts them anew whenever their width changes. Enter
 * and leave events go through setHovered, whose animation drives the highlight strength that
 * paintEvent reads. Press and release work as a pair: the release opens the card only if it ends
 * inside it.
 */
#include "widgets/framework/WidgetGalleryCard.h"

#include "tunewell/ScaledAnimation.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace quayline {

namespace {

// The well behind a centred preview.
class PreviewWell : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath well;
        well.addRoundedRect(QRectF(rect()), WidgetGalleryCard::wellRadius, WidgetGalleryCard::wellRadius);
        painter.fillPath(well, tunewell::primaryColor(palette(), 0.06));
    }
};

} // namespace

// The labels, the well, the preview and the footer are made without a parent here and become
// children of the card, or of the well, through the layouts. Preview and footer may both be null.
// A subtitle line count below 1 is raised to 1, so the reserved height is never zero.
WidgetGalleryCard::WidgetGalleryCard(const QString& title, const QString& subtitle, int subtitleLines,
                                     bool previewFillsWell, std::function<void()> onOpen, QWidget* preview,
                                     QWidget* footer, QWidget* parent)
    : QWidget(parent)
    , m_titleText(title)
    , m_subtitle(subtitle)
    , m_subtitleLines(std::max(1, subtitleLines))
    , m_onOpen(std::move(onOpen))
    , m_well(nullptr)
    , m_preview(preview)
    , m_footer(footer)
    , m_title(new QLabel(title))
    , m_subtitleLabel(new QLabel)
    , m_highlightAnimation(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_Hover);
    m_highlightAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step stores the strength and asks for a repaint; paintEvent does no timing of
    // its own.
    connect(m_highlightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_highlight = value.toDouble();
        update();
    });
    const tunewell::SettingsStyle style;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(style.horizontalPadding, style.verticalPadding, style.horizontalPadding,
                               style.verticalPadding);
    column->setSpacing(spacing);
    // A preview that fills the well goes straight into the column, and m_well stays null.
    if (previewFillsWell) {
        if (m_preview) column->addWidget(m_preview);
    } else {
        m_well = new PreviewWell;
        auto* centred = new QHBoxLayout(m_well);
        centred->setContentsMargins(0, wellVerticalInset, 0, wellVerticalInset);
        centred->addStretch(1);
        if (m_preview) centred->addWidget(m_preview);
        centred->addStretch(1);
        column->addWidget(m_well);
    }
    // Widget names may come from installed marketplace bundles.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(tunewell::settingsFont(m_title->font(), 13, QFont::DemiBold));
    m_subtitleLabel->setTextFormat(Qt::PlainText);
    m_subtitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette muted = m_subtitleLabel->palette();
    muted.setColor(QPalette::WindowText, tunewell::primaryColor(muted, 0.76));
    m_subtitleLabel->setPalette(muted);
    // The lines are reserved even for a shorter subtitle, so cards of a row line up.
    m_subtitleLabel->setFixedHeight(QFontMetrics(m_subtitleLabel->font()).lineSpacing() * m_subtitleLines);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitleLabel);
    column->addLayout(texts);
    if (m_footer) column->addWidget(m_footer);
    // Mouse events over the texts pass through to the card, so a click there opens it too.
    for (QLabel* label : {m_title, m_subtitleLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Cut texts must not widen the labels that cut them.
    for (QLabel* label : {m_title, m_subtitleLabel}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->installEventFilter(this);
    }
    // A first cut with the provisional widths; the resize events of the layout bring the real
    // ones.
    layOutTexts();
}

QString WidgetGalleryCard::shownTitle() const {
    return m_title->text();
}

QString WidgetGalleryCard::shownSubtitle() const {
    return m_subtitleLabel->text();
}

// Cuts from the full strings rather than from what the labels show, so a card that grows wider
// gets its words back.
void WidgetGalleryCard::layOutTexts() {
    m_title->setText(
        QFontMetrics(m_title->font()).elidedText(m_titleText, Qt::ElideRight, std::max(1, m_title->width())));
    const QFontMetrics metrics(m_subtitleLabel->font());
    const int width = std::max(1, m_subtitleLabel->width());
    // Fills the lines word by word and cuts the last one; a word wider than a line is cut too. Line breaks of
    // the text count as spaces, so they cannot add lines.
    QStringList lines;
    QString rest = m_subtitle.simplified();
    // Each round fills one line. The last permitted line, or a rest that fits, takes everything
    // left and ends the loop.
    while (!rest.isEmpty() && lines.size() < m_subtitleLines) {
        if (lines.size() == m_subtitleLines - 1 || metrics.horizontalAdvance(rest) <= width) {
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        int cut = int(rest.size());
        // Steps back one space at a time until the piece fits. For "Quick notes for you", with
        // room for "Quick notes", cut goes from 19 to 15 to 11, and "for you" is left for the next
        // line.
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width)
            cut = int(rest.lastIndexOf(u' ', cut - 1));
        if (cut <= 0) {
            // No space before the edge: the first word alone is too wide.
            cut = int(rest.indexOf(u' '));
            // The rest is one single word: it takes this line, cut, and nothing is left.
            if (cut < 0) cut = int(rest.size());
        }
        // Text that fits comes back from elidedText unchanged, so just an overlong word gets an
        // ellipsis here.
        lines << metrics.elidedText(rest.left(cut), Qt::ElideRight, width);
        // Removes the space at the cut. A rest that began with a space would spoil the search for
        // the first word's end.
        rest = rest.mid(cut).trimmed();
    }
    m_subtitleLabel->setText(lines.join(u'\n'));
}

bool WidgetGalleryCard::eventFilter(QObject* watched, QEvent* event) {
    // The lines are cut to the width the texts get.
    if ((watched == m_subtitleLabel || watched == m_title) && event->type() == QEvent::Resize) layOutTexts();
    // The event is passed on, not swallowed, so the labels still handle their own resize.
    return QWidget::eventFilter(watched, event);
}

void WidgetGalleryCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const tunewell::SettingsStyle style;
    tunewell::paintSettingsStyle(painter, QRectF(rect()), style, palette());
    // Hovering is tracked for every card, but one without an open action is not tinted.
    if (m_highlight > 0 && m_onOpen) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(card, tunewell::primaryColor(palette(), 0.04 * m_highlight));
    }
}

void WidgetGalleryCard::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release that opens comes back to the card.
    if (event->button() == Qt::LeftButton && m_onOpen)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void WidgetGalleryCard::mouseReleaseEvent(QMouseEvent* event) {
    // Having accepted the press, the card also gets a release outside its edges; such a release
    // does not open it, so a click can be called off by dragging away.
    if (event->button() != Qt::LeftButton || !m_onOpen || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_onOpen();
}

void WidgetGalleryCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void WidgetGalleryCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

void WidgetGalleryCard::setHovered(bool hovered) {
    // A repeated enter or leave must not restart a running animation.
    if (m_isHovered == hovered) return;
    m_isHovered = hovered;
    m_highlightAnimation->stop();
    const double target = hovered ? 1 : 0;
    const std::optional<std::chrono::milliseconds> duration =
        tunewell::scaledAnimationDuration(std::chrono::milliseconds(150));
    // With no duration, or one of zero, the highlight jumps to its end value at once.
    if (!duration || duration->count() <= 0) {
        m_highlight = target;
        update();
        return;
    }
    m_highlightAnimation->setDuration(int(duration->count()));
    // Starts from the strength shown now, so a change of direction does not jump: leaving at 0.4
    // fades from 0.4 to 0, not from 1.
    m_highlightAnimation->setStartValue(m_highlight);
    m_highlightAnimation->setEndValue(target);
    m_highlightAnimation->start();
}

} // namespace quayline
