/*
 * Lays out and paints a capsule-shaped row of segments and keeps a page container in step with the
 * chosen one. Segment rectangles are not stored: painting, hit testing and the raised capsule's
 * target work them out from the items, the font and m_selection. The capsule alone has a position
 * of its own, which m_glide moves between m_glideFrom and m_glideTo. A click moves the bar first
 * and then emits `pressed`, which the page turns into a sub-page switch; the owner's selection and
 * a scroll target reach that same switch.
 */
#include "tunewell/SettingsTabBar.h"

#include "core/SymbolCatalog.h"
#include "tunewell/ScaledAnimation.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsPageContainer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tunewell {

namespace {
constexpr int segmentPaddingX = 10;
constexpr int segmentPaddingY = 5;
constexpr int iconPoints = 10;
constexpr int iconTitleSpacing = 4;
constexpr double titlePoints = 12;
constexpr std::chrono::milliseconds glideDuration{180};

QEasingCurve pageSwitchCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // One cubic from the implicit start (0, 0); the end point has to be (1, 1) for the eased
    // progress to finish at 1.
    curve.addCubicBezierSegment(QPointF(0.2, 0), QPointF(0, 1), QPointF(1, 1));
    return curve;
}

// A corner radius of half the height makes both ends semicircles. fillPath uses neither the
// painter's pen nor its brush, so callers need not set them.
void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& colour) {
    QPainterPath path;
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(path, colour);
}
} // namespace

SettingsTabBar::SettingsTabBar(qint64 selection, const QList<SettingsTabBarItem>& items, QWidget* parent)
    : QWidget(parent)
    , m_selection(selection)
    , m_items(items)
    , m_glide(new SettingsMotion(1, this)) {
    // Without tracking, move events arrive only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_glide, &SettingsMotion::valueChanged, this, [this](double progress) {
        // Each edge is mixed separately, so the capsule changes width as it travels: a left edge
        // going from 3 to 63 stands at 33 when progress is 0.5.
        const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
        m_capsule =
            QRectF(QPointF(mix(m_glideFrom.left(), m_glideTo.left()), mix(m_glideFrom.top(), m_glideTo.top())),
                   QPointF(mix(m_glideFrom.right(), m_glideTo.right()), mix(m_glideFrom.bottom(), m_glideTo.bottom())));
        update();
    });
    m_capsule = m_glideFrom = m_glideTo = capsuleTarget();
}

SettingsTabBar::~SettingsTabBar() = default;

void SettingsTabBar::setSelection(qint64 id) {
    if (id == m_selection) return;
    // The capsule as drawn now, not the old segment: a change in the middle of a glide carries on
    // from where the capsule is.
    const QRectF from = m_capsule;
    m_selection = id;
    // The selected title is set in a heavier weight, so a new selection can change the bar's
    // preferred width. For the same reason the target below is computed only after m_selection has
    // changed.
    updateGeometry();
    const QRectF to = capsuleTarget();
    // Both ends are stored before the motion is touched, because its valueChanged handler reads
    // them.
    m_glideFrom = from;
    m_glideTo = to;
    // Nothing to glide from or to: the capsule is simply there.
    if (from.isEmpty() || to.isEmpty() || !isVisible()) {
        m_glideFrom = to;
        m_glide->jumpTo(1);
        return;
    }
    m_glide->jumpTo(0);
    m_glide->animateTo(1,
                       SettingsTiming::along(std::chrono::duration<double>(glideDuration).count(), pageSwitchCurve()));
}

// Measures with the weight the title is painted in, so selecting a segment can shift those after
// it. A title 40 wide with an icon gives 40 + 10 + 4 + 2 * 10 = 74.
QSize SettingsTabBar::segmentSize(int index) const {
    const SettingsTabBarItem& item = m_items.at(index);
    const bool selected = item.id == m_selection;
    const QFontMetrics title(settingsFont(font(), titlePoints, selected ? QFont::DemiBold : QFont::Normal));
    int width = title.horizontalAdvance(item.title);
    if (item.icon) width += iconPoints + iconTitleSpacing;
    return {width + 2 * segmentPaddingX, std::max(title.height(), iconPoints) + 2 * segmentPaddingY};
}

// Adds up the segments before this one: after widths 60 and 50, index 2 starts at 3 + 60 + 2 + 50
// + 2 = 117. An index out of range gives an empty rectangle.
QRect SettingsTabBar::segmentRect(int index) const {
    if (index < 0 || index >= m_items.size()) return {};
    int x = padding;
    for (int i = 0; i < index; ++i)
        x += segmentSize(i).width() + spacing;
    const QSize size = segmentSize(index);
    return {QPoint(x, (height() - size.height()) / 2), size};
}

// The spacing counts only between segments: widths 60 and 50 give 60 + 2 + 50 + 2 * 3 = 118.
QSize SettingsTabBar::sizeHint() const {
    int width = 0;
    int height = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QSize size = segmentSize(i);
        width += size.width() + (i > 0 ? spacing : 0);
        height = std::max(height, size.height());
    }
    // Without items the bar still keeps the height of one line of title.
    if (height == 0)
        height = QFontMetrics(settingsFont(font(), titlePoints, QFont::Normal)).height() + 2 * segmentPaddingY;
    return {width + 2 * padding, height + 2 * padding};
}

// The first match wins if ids repeat; -1 means the selection names no item, which is allowed.
int SettingsTabBar::selectedIndex() const {
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).id == m_selection) return i;
    return -1;
}

// With no selected item the rectangle is empty, which paintEvent takes as no capsule and
// setSelection as no glide.
QRectF SettingsTabBar::capsuleTarget() const {
    const int selected = selectedIndex();
    return selected < 0 ? QRectF() : QRectF(segmentRect(selected));
}

std::optional<int> SettingsTabBar::segmentAt(QPoint point) const {
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect rect = segmentRect(i);
        // The capsule's shape, not its box: the rounded ends are the hit area.
        QPainterPath capsule;
        capsule.addRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
        if (capsule.contains(point)) return i;
    }
    return std::nullopt;
}

// Painted from back to front: bar, border, hover, the capsule's shadow, the capsule, then icons
// and titles, which would be hidden if drawn any earlier.
void SettingsTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool dark = isDarkAppearance(pal);
    // Inset by half the 0.75 pen width, so the border's outer edge stays inside the widget instead
    // of being clipped.
    const QRectF bar = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
    fillCapsule(painter, bar, primaryColor(pal, dark ? 0.045 : 0.025));
    QPainterPath border;
    border.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    painter.setPen(QPen(primaryColor(pal, 0.22), 0.75));
    painter.drawPath(border);
    painter.setPen(Qt::NoPen);

    // The index stays valid because it comes from segmentAt and the items are not changed after
    // construction. The selected segment gets no hover fill, since the raised capsule marks it.
    if (m_hovered && m_items.at(*m_hovered).id != m_selection)
        fillCapsule(painter, segmentRect(*m_hovered), primaryColor(pal, dark ? 0.14 : 0.09));
    if (!m_capsule.isEmpty()) {
        // The shadow is the same shape one unit lower in black, its alpha 0.08 * 255 rounded to
        // 20.
        fillCapsule(painter, m_capsule.translated(0, 1), QColor(0, 0, 0, int(std::lround(0.08 * 255))));
        fillCapsule(painter, m_capsule, pal.color(QPalette::Base));
    }

    for (int i = 0; i < m_items.size(); ++i) {
        const SettingsTabBarItem& item = m_items.at(i);
        const bool selected = item.id == m_selection;
        const QColor colour = primaryColor(pal, selected ? 1 : 0.76);
        QRectF content =
            QRectF(segmentRect(i)).adjusted(segmentPaddingX, segmentPaddingY, -segmentPaddingX, -segmentPaddingY);
        if (item.icon) {
            const QImage symbol =
                quayline::SymbolCatalog::render(*item.icon, QSize(iconPoints, iconPoints), colour, devicePixelRatioF());
            if (!symbol.isNull())
                painter.drawImage(
                    QRectF(content.left(), content.center().y() - iconPoints / 2.0, iconPoints, iconPoints), symbol);
            // The title moves over even when no symbol could be rendered, matching the width
            // segmentSize reserved for the icon.
            content.setLeft(content.left() + iconPoints + iconTitleSpacing);
        }
        painter.setFont(settingsFont(font(), titlePoints, selected ? QFont::DemiBold : QFont::Normal));
        painter.setPen(colour);
        painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.title);
        painter.setPen(Qt::NoPen);
    }
}

void SettingsTabBar::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<int> hovered = segmentAt(event->position().toPoint());
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    update();
}

void SettingsTabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<int> segment = segmentAt(event->position().toPoint());
    if (!segment) return;
    const qint64 id = m_items.at(*segment).id;
    // The bar is updated before the signal, so a listener that asks for selection() gets the new
    // id.
    setSelection(id);
    Q_EMIT pressed(id);
}

void SettingsTabBar::leaveEvent(QEvent*) {
    if (!m_hovered) return;
    m_hovered.reset();
    update();
}

void SettingsTabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resting capsule is placed anew, as segments are centred in the widget's height, which the
    // constructor's layout could not know yet. During a glide the motion keeps control of it.
    if (!m_glide->isMoving()) m_capsule = m_glideFrom = m_glideTo = capsuleTarget();
}

SettingsTabbedPage::SettingsTabbedPage(qint64 selection, const QList<SettingsTabBarItem>& items,
                                       const QMap<QString, qint64>& searchTargetMapping, SubPageBuilder content,
                                       QWidget* parent)
    : QWidget(parent)
    , m_searchTargetMapping(searchTargetMapping)
    , m_content(std::move(content))
    , m_bar(new SettingsTabBar(selection, items, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(4);
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    // Created in the body, after m_content and m_bar are set, as the builder given here reads
    // m_content. Without a content function it returns null.
    m_subPages = new SettingsPageContainer(
        selection, [this](std::int64_t sub) { return m_content ? m_content(sub) : nullptr; }, this);
    column->addWidget(m_subPages, 1);
    connect(m_bar, &SettingsTabBar::pressed, this, &SettingsTabbedPage::choose);
}

QWidget* SettingsTabbedPage::subPage() const {
    return m_subPages->pageView();
}

void SettingsTabbedPage::setSelection(qint64 id) {
    // The result is dropped on purpose: a change by the owner is not reported back to it.
    showSubPage(id);
}

void SettingsTabbedPage::choose(qint64 id) {
    if (showSubPage(id)) Q_EMIT selectionChanged(id);
}

// Compares with the container's page, not the bar's selection: after a click the bar already holds
// the new id, so asking the bar would never show a difference.
bool SettingsTabbedPage::showSubPage(qint64 id) {
    m_bar->setSelection(id);
    if (id == m_subPages->currentPage()) return false;
    m_subPages->setCurrentPage(id);
    return true;
}

void SettingsTabbedPage::settingsScrollTargetChanged(const std::optional<QString>& target) {
    applyScrollTarget(target);
}

void SettingsTabbedPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown by a hit that chose a setting here: the target is already in force.
    applyScrollTarget(settingsScrollTarget(this));
}

// Names without a mapping are ignored, as are those mapped to the sub-page already selected. Going
// through choose() means the owner hears of the switch by selectionChanged.
void SettingsTabbedPage::applyScrollTarget(const std::optional<QString>& target) {
    if (!target) return;
    const auto mapped = m_searchTargetMapping.constFind(*target);
    if (mapped == m_searchTargetMapping.cend() || *mapped == selection()) return;
    choose(*mapped);
}

} // namespace tunewell
