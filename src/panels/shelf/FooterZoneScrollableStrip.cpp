/*
 * Lays widgets out in a row or column inside a scroll area, feathers the ends that can scroll
 * further and clips the area to a rounded shape. Changes of items, configuration or size lead to
 * relayout, which measures the content, sizes the document, places the items through the motion
 * object and then sets the feather targets. Scroll edge reports set the same targets; two springs
 * run towards them, and their value changes rebuild the mask. Scrollability, slack and feathers
 * are judged by the sizes relayout stored last, so those must be up to date before they are asked
 * for.
 */
#include "panels/shelf/FooterZoneScrollableStrip.h"

#include "core/SpringValueAnimation.h"
#include "kit/BrushMaskEffect.h"
#include "kit/DockCardBackground.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quayline {

namespace {

QSize itemSize(const QWidget* item) {
    // A widget without a size hint of its own reports -1 × -1, which comes out here as its minimum
    // size, 0 × 0 by default, so it cannot shorten the strip. Measuring and placing both use this
    // size.
    return item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize()).expandedTo({0, 0});
}

int rounded(double value) {
    return int(std::lround(value));
}

} // namespace

FooterZoneScrollableStrip::FooterZoneScrollableStrip(FooterZoneScrollConfiguration configuration, QWidget* parent)
    : QWidget(parent)
    , m_clipped(false)
    , m_configuration(configuration) {
    build();
}

FooterZoneScrollableStrip::FooterZoneScrollableStrip(Clipped, FooterZoneScrollConfiguration configuration,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_clipped(true)
    , m_configuration(configuration) {
    build();
}

FooterZoneScrollableStrip::~FooterZoneScrollableStrip() = default;

void FooterZoneScrollableStrip::build() {
    setAttribute(Qt::WA_TranslucentBackground);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidgetResizable(false);
    m_area->setAutoFillBackground(false);
    m_area->viewport()->setAutoFillBackground(false);
    m_document = new QWidget();
    m_document->setAutoFillBackground(false);
    m_motion = new ChildSlotMotion(itemSpringResponse, this);
    m_area->setWidget(m_document);
    // QScrollArea::setWidget turns the document's background fill on, so it has to be turned off
    // again after that call, or the document would paint over what lies behind it.
    m_document->setAutoFillBackground(false);
    m_area->viewport()->installEventFilter(this);
    m_area->installEventFilter(this);
    m_document->installEventFilter(this);

    // The effect stays off while neither end fades: the items then draw straight, without offscreen compositing.
    m_effect = new BrushMaskEffect();
    m_effect->setEnabled(false);
    m_area->viewport()->setGraphicsEffect(m_effect);
    m_leading = new SpringValueAnimation(0, this);
    m_trailing = new SpringValueAnimation(0, this);
    connect(m_leading, &SpringValueAnimation::valueChanged, this, &FooterZoneScrollableStrip::updateMask);
    connect(m_trailing, &SpringValueAnimation::valueChanged, this, &FooterZoneScrollableStrip::updateMask);
    // Comes last, because it runs relayout, which needs the document, the motion, the effect and
    // both springs to exist.
    applyConfiguration();
}

void FooterZoneScrollableStrip::setConfiguration(const FooterZoneScrollConfiguration& configuration) {
    if (configuration == m_configuration) return;
    const bool axisChanged = configuration.isVertical() != m_configuration.isVertical();
    m_configuration = configuration;
    if (axisChanged) {
        // The reported edges and scroll offsets belong to the old axis; an offset left there would
        // keep the items shifted in a direction the strip no longer scrolls.
        m_scrollEdges.reset();
        m_area->horizontalScrollBar()->setValue(0);
        m_area->verticalScrollBar()->setValue(0);
    }
    applyConfiguration();
}

void FooterZoneScrollableStrip::applyConfiguration() {
    const FooterZoneScrollConfiguration& c = m_configuration;
    const bool vertical = c.isVertical();
    // The tracking is bound to one axis, so each configuration gets a new one; the old one goes
    // first, so that two never report to the same strip.
    delete m_tracking;
    m_tracking = scrollEdgeTracking(m_area, vertical ? Qt::Vertical : Qt::Horizontal, edgeThresholds,
                                    [this](ScrollEdges edges) { edgesReported(edges); });

    const QSizePolicy::Policy along = QSizePolicy::Expanding;
    const QSizePolicy::Policy across = c.fixesCrossAxis ? QSizePolicy::Fixed : QSizePolicy::Preferred;
    setSizePolicy(vertical ? across : along, vertical ? along : across);
    // Lifts the limits of the previous configuration. Without this, a column fixed to a width of
    // 56 (icon 48, padding 4 on both sides) would keep that width after becoming a row.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (c.fixesCrossAxis) {
        const int cross = rounded(c.fixedCrossLength());
        if (vertical)
            setFixedWidth(cross);
        else
            setFixedHeight(cross);
    }
    if (m_clipped) {
        // Its ideal and largest length are the visible slots'; nothing is set across unless fixed.
        if (const std::optional<double> length = c.viewportLength()) {
            if (vertical)
                setMaximumHeight(rounded(*length));
            else
                setMaximumWidth(rounded(*length));
        }
    }
    updateGeometry();
    relayout();
    update();
}

void FooterZoneScrollableStrip::setItemTransition(double springResponse,
                                                  std::function<double(const QWidget*)> transitionScale) {
    m_motion->setResponse(springResponse);
    m_transitionScale = std::move(transitionScale);
}

void FooterZoneScrollableStrip::setItems(std::vector<QWidget*> items) {
    // Items that left fade out where they stand, taking no input, and are deleted then; the first items of a
    // strip simply appear.
    std::vector<ChildSlotMotion::Departure> departures;
    for (QWidget* old : m_items) {
        // Items are matched by pointer: a caller keeps an item by passing the same widget again,
        // while a new widget with equal content makes the old one fade out.
        if (std::find(items.begin(), items.end(), old) != items.end()) continue;
        old->setAttribute(Qt::WA_TransparentForMouseEvents);
        old->setAcceptDrops(false);
        departures.push_back({old, transitionScaleOf(old), [](QWidget* gone) { gone->deleteLater(); }});
    }
    const bool changed = !departures.empty() || items != m_items;
    // Uses the flag before the next line updates it, so the first non-empty list is placed without
    // animation. A strip that was emptied and then filled again does animate.
    m_animatesNextPlacement = changed && m_hasHadItems;
    m_hasHadItems = m_hasHadItems || !items.empty();
    m_items = std::move(items);
    for (QWidget* item : m_items) {
        // The document becomes the item's parent and thereby its owner. Changing the parent hides
        // a widget, so show has to follow.
        if (item->parentWidget() != m_document) item->setParent(m_document);
        item->show();
    }
    m_departures = std::move(departures);
    updateGeometry();
    relayout();
}

double FooterZoneScrollableStrip::transitionScaleOf(const QWidget* item) const {
    return m_transitionScale ? m_transitionScale(item) : 1.0;
}

void FooterZoneScrollableStrip::placeItems(double leading, int padding, const QSize& document) {
    // The items keep their own lengths, packed from the leading end and centred across.
    const FooterZoneScrollConfiguration& c = m_configuration;
    const bool vertical = c.isVertical();
    const int spacing = rounded(c.itemSpacing);
    const int inner = (vertical ? document.width() : document.height()) - 2 * padding;
    std::vector<ChildSlotMotion::Place> places;
    places.reserve(m_items.size());
    // With padding 4, no slack and spacing 2, two items of 48 start at 4 and 54.
    int along = rounded(leading);
    for (QWidget* item : m_items) {
        const QSize size = itemSize(item);
        if (item->size() != size) item->resize(size);
        const int itemAcross = vertical ? size.width() : size.height();
        // In a row 56 high with padding 4, inner is 48 and an item 40 high sits at 4 + 4 = 8. An
        // item larger than inner gets a negative offset and reaches into the padding on both
        // sides.
        const int across = padding + (inner - itemAcross) / 2;
        places.push_back({item, vertical ? QPoint(across, along) : QPoint(along, across), transitionScaleOf(item)});
        along += (vertical ? size.height() : size.width()) + spacing;
    }
    // A layout pass during a running motion stays animated, so it does not cut that motion short.
    // The flag serves one placement; a later plain resize puts the items in place at once.
    const bool animated = m_animatesNextPlacement || m_motion->isMoving();
    m_animatesNextPlacement = false;
    // The exchange empties the list, so each departing item is handed to the motion once and a
    // repeated layout pass does not send it off again.
    m_motion->place(places, std::exchange(m_departures, {}), animated);
}

QSizeF FooterZoneScrollableStrip::measuredContent() const {
    const FooterZoneScrollConfiguration& c = m_configuration;
    const bool vertical = c.isVertical();
    double along = 0;
    double across = 0;
    for (const QWidget* item : m_items) {
        const QSize size = itemSize(item);
        along += vertical ? size.height() : size.width();
        across = std::max<double>(across, vertical ? size.width() : size.height());
    }
    // The size is unsigned, so without the check an empty strip would wrap to a huge number of
    // gaps. Spacing is rounded as in placeItems. Two items of 48 with spacing 2 and padding 4
    // measure 96 + 2 + 8 = 106.
    if (m_items.size() > 1) along += double(m_items.size() - 1) * rounded(c.itemSpacing);
    along += 2 * c.contentPadding;
    across += 2 * c.contentPadding;
    return vertical ? QSizeF(across, along) : QSizeF(along, across);
}

bool FooterZoneScrollableStrip::isScrollable() const {
    const FooterZoneScrollConfiguration& c = m_configuration;
    // Up to half a pixel too much still counts as fitting, so fractional lengths do not start
    // scrolling: 300.4 in a viewport of 300 rests, 300.6 scrolls.
    return c.axisLength(m_contentSize) - c.axisLength(m_viewportSize) > 0.5;
}

double FooterZoneScrollableStrip::leadingSlack() const {
    const FooterZoneScrollConfiguration& c = m_configuration;
    if (c.leadingSlackFraction <= 0 || isScrollable()) return 0;
    // A viewport of 200 with content of 106 leaves 94 free; a fraction of 0.5 puts 47 before the
    // items.
    return c.leadingSlackFraction * std::max(0.0, c.axisLength(m_viewportSize) - c.axisLength(m_contentSize));
}

bool FooterZoneScrollableStrip::leadingFeatherShown() const {
    return isScrollable() && m_scrollEdges && m_scrollEdges->canScrollLeading;
}

bool FooterZoneScrollableStrip::trailingFeatherShown() const {
    // Before the first edge report the strip is taken to rest at its start: content that overflows
    // is feathered at the trailing end, and not at the leading end.
    return isScrollable() && (!m_scrollEdges || m_scrollEdges->canScrollTrailing);
}

void FooterZoneScrollableStrip::relayout() {
    // Setting the area's geometry below resizes the viewport, and that event comes back here
    // through eventFilter. The nested call can be dropped, because the viewport's size is read
    // after the geometry is set.
    if (m_relayingOut) return;
    m_relayingOut = true;
    const FooterZoneScrollConfiguration& c = m_configuration;
    const bool vertical = c.isVertical();
    m_area->setGeometry(rect());
    const QSizeF viewport = m_area->viewport()->size();
    const QSizeF content = measuredContent();
    // Stored only when they differ, so that layout passes that repeat a size change nothing.
    if (viewport != m_viewportSize) m_viewportSize = viewport;
    if (content != m_contentSize) m_contentSize = content;

    // Has to follow the two assignments above, since the slack is computed from the stored sizes
    // and not from the local ones.
    const double slack = leadingSlack();
    const int padding = rounded(c.contentPadding);
    const int leading = padding + rounded(slack);
    // The document is at least as long as the viewport: content 106 plus slack 47 makes 153, so in
    // a viewport of 200 it becomes 200. Longer content sets the length itself, and then the slack
    // is 0.
    const double along = std::max(c.axisLength(content) + slack, c.axisLength(viewport));
    const double across = c.crossLength(viewport);
    const QSize document = vertical ? QSize(rounded(across), rounded(along)) : QSize(rounded(along), rounded(across));
    if (m_document->size() != document) m_document->resize(document);
    placeItems(leading, padding, document);
    if (!isScrollable()) {
        // Scrolling is off while everything fits: the items rest at the start.
        m_area->horizontalScrollBar()->setValue(0);
        m_area->verticalScrollBar()->setValue(0);
    }
    m_area->setMask(QRegion(clipShape().toFillPolygon().toPolygon()));
    m_relayingOut = false;
    updateFeatherTargets();
}

void FooterZoneScrollableStrip::edgesReported(const ScrollEdges& edges) {
    if (m_scrollEdges && *m_scrollEdges == edges) return;
    m_scrollEdges = edges;
    updateFeatherTargets();
}

void FooterZoneScrollableStrip::updateFeatherTargets() {
    const double depth = m_configuration.featherDepth();
    const std::optional<double> response = SpringValueAnimation::scaledResponse(featherSpringResponse);
    const double leading = leadingFeatherShown() ? depth : 0;
    const double trailing = trailingFeatherShown() ? depth : 0;
    // Only a new target starts a spring. Layout passes end here too, and would otherwise start a
    // running feather over again.
    if (m_leading->target() != leading) m_leading->animateTo(leading, response, 1);
    if (m_trailing->target() != trailing) m_trailing->animateTo(trailing, response, 1);
    // Called even when no spring starts, because the mask also depends on the viewport's rectangle
    // and the dock position.
    updateMask();
}

std::optional<FeatheredEdgeMask> FooterZoneScrollableStrip::featherMask() const {
    const double depth = m_configuration.featherDepth();
    // When the icon size drops, a spring may still stand above the new depth, which is 57.6 for an
    // icon of 48 at scale 1.2. The inner max keeps the clamp's bounds in order should the depth be
    // negative.
    const double leading = std::clamp(m_leading->value(), 0.0, std::max(0.0, depth));
    const double trailing = std::clamp(m_trailing->value(), 0.0, std::max(0.0, depth));
    if (leading <= 0.5 && trailing <= 0.5) return std::nullopt;
    FeatheredEdgeMask mask;
    mask.position = m_configuration.dockPosition;
    mask.fadeDistance = depth;
    mask.leadingFadeDistance = leading;
    mask.trailingFadeDistance = trailing;
    // The opacity follows the target, not the value: an end that is told to lose its feather has
    // opacity 0 at once, while its distance is still shrinking.
    mask.leadingFadeOpacity = m_leading->target() > 0 && leading > 0 ? 1 : 0;
    mask.trailingFadeOpacity = m_trailing->target() > 0 && trailing > 0 ? 1 : 0;
    mask.edgeResponse = 1;
    return mask;
}

void FooterZoneScrollableStrip::updateMask() {
    if (!m_effect) return;
    const std::optional<FeatheredEdgeMask> mask = featherMask();
    // The brush is set before the effect is enabled, so the effect does not start out with an
    // outdated mask.
    if (mask) m_effect->setMask(mask->brush(QRectF(m_area->viewport()->rect())));
    m_effect->setEnabled(mask.has_value());
}

double FooterZoneScrollableStrip::cornerRadius() const {
    return SettingsStore::read(SettingsKeys::dockBackgroundRadius());
}

QPainterPath FooterZoneScrollableStrip::clipShape() const {
    QPainterPath path;
    // The radius is at most half the shorter side, so a strip 56 high is rounded by no more than
    // 28 and one without size by 0.
    const double radius = std::clamp(cornerRadius(), 0.0, std::min(width(), height()) / 2.0);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    return path;
}

QSize FooterZoneScrollableStrip::sizeHint() const {
    const FooterZoneScrollConfiguration& c = m_configuration;
    const QSizeF content = measuredContent();
    double along = c.axisLength(content);
    // A clipped strip asks for the length of its slots even when it holds fewer items; without a
    // positive slot count it falls back to the content's length.
    if (m_clipped) along = c.viewportLength().value_or(along);
    const double across = c.fixesCrossAxis ? c.fixedCrossLength() : c.crossLength(content);
    return c.isVertical() ? QSize(rounded(across), rounded(along)) : QSize(rounded(along), rounded(across));
}

QSize FooterZoneScrollableStrip::minimumSizeHint() const {
    const QSize hint = sizeHint();
    // The minimum is 0 along the axis, so a layout may squeeze the strip below its content, which
    // then scrolls; across the axis it keeps its full hint.
    return m_configuration.isVertical() ? QSize(hint.width(), 0) : QSize(0, hint.height());
}

void FooterZoneScrollableStrip::paintEvent(QPaintEvent*) {
    if (!m_configuration.showsBackground) return;
    // The card lies outside the feather's mask, so it is never faded.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DockCardBackground::Inputs card;
    card.state = DockCardState::auxiliary;
    card.isHovered = false;
    card.cornerRadius = cornerRadius();
    card.strokeGapWidth = 0;
    card.opacityScale = 1;
    painter.setClipPath(clipShape());
    DockCardBackground::paintCached(painter, QRectF(rect()), card, DockCardBackground::Colors::of(palette()));
}

void FooterZoneScrollableStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool FooterZoneScrollableStrip::eventFilter(QObject* watched, QEvent* event) {
    // The area is watched as well as its viewport, because an ignored wheel event goes to the
    // parent next and the area would otherwise handle it. Returning true skips the receiver's own
    // handling, while the ignored state lets Qt pass the event further up.
    if ((watched == m_area->viewport() || watched == m_area) && event->type() == QEvent::Wheel && !isScrollable()) {
        // Nothing to scroll: the wheel goes on to whatever holds the strip (the dock's own scrolling).
        event->ignore();
        return true;
    }
    if (watched == m_area->viewport() && event->type() == QEvent::Resize) {
        relayout();
    } else if (watched == m_document && event->type() == QEvent::LayoutRequest) {
        // An item whose size hint changes makes Qt send this request to the document, which has no
        // layout of its own. The strip therefore reports its new hint to its parent and places the
        // items again.
        updateGeometry();
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quayline
