#include "tunewell/SettingsScrollablePage.h"

#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsDisclosure.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsSearchHighlight.h"
#include "tunewell/SettingsSearchTargets.h"
#include "tunewell/SettingsViewMarks.h"

#include "core/SymbolCatalog.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tunewell {

namespace {
constexpr double scrollResponse = 0.3;
constexpr double hintResponse = 0.25;
constexpr int hintTop = 10;
} // namespace

// The page's background fading into transparency, laid over one edge of the viewport; takes no input.
class SettingsScrollablePage::EdgeFade : public QWidget {
public:
    EdgeFade(bool top, QWidget* parent)
        : QWidget(parent)
        , m_top(top) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor solid = palette().color(QPalette::Window);
        QColor clear = solid;
        clear.setAlpha(0);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_top ? solid : clear);
        gradient.setColorAt(1, m_top ? clear : solid);
        painter.fillRect(rect(), gradient);
    }

private:
    bool m_top;
};

// "This setting isn't visible right now…": a capsule floating over the top of the page, taking no input.
class SettingsScrollablePage::UnreachableTargetHint : public QWidget {
public:
    explicit UnreachableTargetHint(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 7, 12, 7);
        row->setSpacing(6);
        m_symbol = new QLabel;
        m_text = new QLabel(tr("This setting isn't visible right now. It may need another option or selection to "
                               "be enabled."));
        row->addWidget(m_symbol);
        row->addWidget(m_text);
        setAccessibleName(m_text->text());
        applyLook();
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) applyLook();
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(path, palette().color(QPalette::Window));
        painter.setPen(QPen(primaryColor(palette(), 0.14), 1));
        painter.drawPath(path);
    }

private:
    void applyLook() {
        const QColor tint = primaryColor(palette(), 0.76);
        QFont caption = settingsFont(font(), 11, QFont::Normal);
        m_text->setFont(caption);
        QPalette colours = m_text->palette();
        colours.setColor(QPalette::WindowText, tint);
        m_text->setPalette(colours);
        m_symbol->setPixmap(QPixmap::fromImage(
            quayline::SymbolCatalog::render(QStringLiteral("eye.slash"), QSize(12, 12), tint, devicePixelRatioF())));
    }

    QLabel* m_symbol;
    QLabel* m_text;
};

SettingsScrollablePage::SettingsScrollablePage(double fadeLength, int spacing, QWidget* parent)
    : QScrollArea(parent)
    , m_fadeLength(std::max(0.0, fadeLength)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setSpacing(spacing);
    m_rows->addStretch(1);
    setWidget(content);
    m_topFade = new EdgeFade(true, viewport());
    m_bottomFade = new EdgeFade(false, viewport());
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateFades(); });
    m_hint = new UnreachableTargetHint(this);
    m_hint->hide();
    m_hintFade = new QGraphicsOpacityEffect(m_hint);
    m_hint->setGraphicsEffect(m_hintFade);
    m_hintPresence = new SettingsMotion(0, this);
    m_hintPresence->setObjectName(QStringLiteral("hintPresence"));
    connect(m_hintPresence, &SettingsMotion::valueChanged, this, &SettingsScrollablePage::placeHint);
    m_scroll = new SettingsMotion(0, this);
    m_scroll->setObjectName(QStringLiteral("scrollPosition"));
    connect(m_scroll, &SettingsMotion::valueChanged, this,
            [this](double position) { verticalScrollBar()->setValue(int(std::lround(position))); });
    m_targetIDs = new SettingsSearchTargetIDsKey(content);
    connect(m_targetIDs, &SettingsSearchTargetIDsKey::changed, this, &SettingsScrollablePage::resolvePendingTarget);
    updateFades();
}

SettingsScrollablePage::~SettingsScrollablePage() {
    SettingsKit::cancel(m_pendingHintWork);
}

void SettingsScrollablePage::addRow(QWidget* row) {
    // Before the closing stretch, so the rows stay at the top.
    m_rows->insertWidget(m_rows->count() - 1, row);
}

int SettingsScrollablePage::spacing() const {
    return m_rows->spacing();
}

bool SettingsScrollablePage::scrollToSearchTarget(const QString& entryIdentifier) {
    if (!scrollToTarget(entryIdentifier)) return false;
    for (QWidget* view : settingsReachableSearchTargets(widget()))
        if (settingsSearchTargetOf(view) == entryIdentifier)
            if (auto* highlight = SettingsSearchHighlight::of(view)) highlight->light();
    return true;
}

QString SettingsScrollablePage::highlightedTarget() const {
    for (const auto* highlight : widget()->findChildren<SettingsSearchHighlight*>())
        if (highlight->isHighlighted()) return highlight->targetId();
    return {};
}

QWidget* SettingsScrollablePage::unreachableHint() const {
    return m_hint;
}

bool SettingsScrollablePage::scrollToTarget(const QString& target) {
    if (target.isEmpty()) return false;
    QWidget* view = nullptr;
    for (QWidget* reachable : settingsReachableSearchTargets(widget()))
        if (settingsSearchTargetOf(reachable) == target) {
            view = reachable;
            break;
        }
    if (!view) return false;
    // A row inside a collapsed block can only be shown with the block open.
    bool opened = false;
    for (QWidget* around = view->parentWidget(); around && around != widget(); around = around->parentWidget()) {
        if (auto* section = qobject_cast<SettingsAdvancedSection*>(around); section && !section->isExpanded()) {
            section->setExpanded(true, false);
            opened = opened || section->isExpanded();
        }
        if (auto* card = qobject_cast<SettingsDisclosure*>(around); card && !card->isExpanded()) {
            card->expandForSearch();
            opened = opened || card->isExpanded();
        }
    }
    // The page grows by what opened only once its layouts have run: measured now, the row would lie past the old
    // end of the scroll range and the page would stop short of it.
    if (opened) {
        scheduleScroll(scrollOnChangeDelay, target);
        return true;
    }
    widget()->adjustSize();
    const int centre = view->mapTo(widget(), QPoint(0, view->height() / 2)).y();
    QScrollBar* bar = verticalScrollBar();
    const int destination = std::clamp(centre - viewport()->height() / 2, bar->minimum(), bar->maximum());
    // From where the page stands now, also when the user scrolled since the last motion.
    if (!m_scroll->isMoving()) m_scroll->jumpTo(bar->value());
    m_scroll->animateTo(destination, SettingsTiming::spring(scrollResponse));
    return true;
}

void SettingsScrollablePage::scheduleScroll(std::chrono::milliseconds delay, const QString& target) {
    SettingsKit::after(delay, this, [this, target] { scrollToTarget(target); });
}

void SettingsScrollablePage::settingsScrollTargetChanged(const std::optional<QString>& target) {
    // A page off screen picks the target up when it comes on.
    if (!target || !isVisible()) return;
    scheduleScroll(scrollOnChangeDelay, *target);
    scheduleHint(*target);
}

void SettingsScrollablePage::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    placeHint();
    const std::optional<QString> target = settingsScrollTarget(this);
    if (!target) return;
    scheduleScroll(scrollOnAppearDelay, *target);
    scheduleHint(*target);
}

void SettingsScrollablePage::hideEvent(QHideEvent* event) {
    QScrollArea::hideEvent(event);
    cancelPendingHint();
}

void SettingsScrollablePage::scheduleHint(const QString& target) {
    SettingsKit::cancel(m_pendingHintWork);
    m_pendingHintWork = 0;
    if (settingsSearchTargetIDs(widget()).contains(target)) {
        m_pendingTarget.reset();
        return;
    }
    m_pendingTarget = target;
    m_pendingHintWork = SettingsKit::after(reachabilityDelay, this, [this, target] { showHintIfUnreachable(target); });
}

void SettingsScrollablePage::showHintIfUnreachable(const QString& target) {
    if (m_pendingTarget != target) return;
    m_pendingTarget.reset();
    m_pendingHintWork = 0;
    if (settingsSearchTargetIDs(widget()).contains(target)) {
        scrollToTarget(target);
        return;
    }
    const std::int64_t generation = ++m_hintGeneration;
    setShowsUnreachableHint(true);
    SettingsKit::after(hintDuration, this, [this, generation] {
        if (m_hintGeneration == generation) setShowsUnreachableHint(false);
    });
}

void SettingsScrollablePage::resolvePendingTarget(const QSet<QString>& mounted) {
    if (!m_pendingTarget || !mounted.contains(*m_pendingTarget)) return;
    const QString target = *m_pendingTarget;
    m_pendingTarget.reset();
    SettingsKit::cancel(m_pendingHintWork);
    m_pendingHintWork = 0;
    if (m_showsUnreachableHint) {
        ++m_hintGeneration;
        setShowsUnreachableHint(false);
    }
    scheduleScroll(scrollOnChangeDelay, target);
}

void SettingsScrollablePage::cancelPendingHint() {
    SettingsKit::cancel(m_pendingHintWork);
    m_pendingHintWork = 0;
    m_pendingTarget.reset();
}

void SettingsScrollablePage::setShowsUnreachableHint(bool shows) {
    m_showsUnreachableHint = shows;
    m_hintPresence->animateTo(shows ? 1 : 0, SettingsTiming::spring(hintResponse));
    placeHint();
}

// The hint moves in from above the top edge as it fades in, and back out as it goes.
void SettingsScrollablePage::placeHint() {
    if (!m_hintPresence) return;
    const double presence = std::clamp(m_hintPresence->value(), 0.0, 1.0);
    m_hint->setVisible(m_showsUnreachableHint || presence > 0);
    if (m_hint->isHidden()) return;
    const QSize size = m_hint->sizeHint().boundedTo(QSize(std::max(0, width() - 16), height()));
    const int top = int(std::lround(hintTop - (1 - presence) * (hintTop + size.height())));
    m_hint->setGeometry((width() - size.width()) / 2, top, size.width(), size.height());
    m_hintFade->setOpacity(presence);
    m_hint->raise();
}

bool SettingsScrollablePage::showsTopFade() const {
    return !m_topFade->isHidden();
}

bool SettingsScrollablePage::showsBottomFade() const {
    return !m_bottomFade->isHidden();
}

void SettingsScrollablePage::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateFades();
    placeHint();
}

void SettingsScrollablePage::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    updateFades();
}

void SettingsScrollablePage::updateFades() {
    const int length = int(std::round(m_fadeLength));
    const QScrollBar* bar = verticalScrollBar();
    const QRect area = viewport()->rect();
    m_topFade->setGeometry(0, 0, area.width(), length);
    m_bottomFade->setGeometry(0, area.height() - length, area.width(), length);
    m_topFade->setVisible(length > 0 && bar->value() > bar->minimum());
    m_bottomFade->setVisible(length > 0 && bar->value() < bar->maximum());
    m_topFade->raise();
    m_bottomFade->raise();
}

} // namespace tunewell
