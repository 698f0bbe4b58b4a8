/*
 * Draws one preview card, a plate holding a picture and up to two control bars, and handles its
 * mouse input. Selection, hover and drag live in a panel state shared between cards: its signals
 * make the card read that state again, which drives the springs that painting and the shadow
 * effect take their values from. In the other direction, the mouse handlers write the hovered id
 * into the state and call its callbacks, each of which may be unset. New contents go through
 * refresh(), which updates picture and bars before placing them, because the placement depends on
 * which bars exist.
 */
#include "panels/previews/WindowPreviewCard.h"

#include "dock/bar/DockNodeLayer.h"
#include "kit/DockAccentColor.h"
#include "kit/DockBackgroundView.h"
#include "kit/PainterPixelScale.h"
#include "kit/PanelPalette.h"
#include "kit/WidgetTextStyle.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCardRules.h"
#include "panels/previews/PreviewCardTitleRow.h"
#include "panels/previews/WindowSwitcherAppHeader.h"
#include "panels/previews/WindowThumbnailImage.h"

#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>

namespace quayline {

namespace {

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    // An inset outline can ask for a radius below zero; its corners are then square.
    const double r = std::max(0.0, radius);
    path.addRoundedRect(rect, r, r);
    return path;
}

// A shadow of the card's plate: black at `opacity`, blurred by `radius`, moved down by `offsetY`.
struct ShadowLook {
    double opacity;
    double radius;
    double offsetY;
};

constexpr ShadowLook ambientShadow{0.25, 1, 0};
// This shadow and the next are cross-faded by the highlight's progress while the ambient one
// stays: at 0.25 they are drawn at 0.12 × 0.75 = 0.09 and 0.2 × 0.25 = 0.05.
constexpr ShadowLook restingShadow{0.12, 6, 3};
constexpr ShadowLook highlightedShadow{0.2, 12, 6};

// The card's two shadows and its growth while highlighted, drawn around the card and its children (the plate's
// compositing group) outside the card's own bounds, so that cards lay out at their plate's size.
class CardShadowEffect : public QGraphicsEffect {
public:
    explicit CardShadowEffect(WindowPreviewCard* card)
        : QGraphicsEffect(card)
        , m_card(card) {}

    // Room for the widest blur below the plate, and for the growth.
    static QMarginsF outsets() { return QMarginsF(22, 16, 22, 28); }

    // The highlighted shadow reaches 20 beyond the plate and is moved down by 6, so it needs 20 at
    // the sides, 14 above and 26 below; the outsets leave 2 more on each side. A larger blur or
    // offset needs larger outsets, or the shadow is cut off.
    QRectF boundingRectFor(const QRectF& rect) const override { return rect + outsets(); }

protected:
    void draw(QPainter* painter) override {
        // A spring can run past its ends, and the shadows need a weight between 0 and 1. The
        // card's scale is taken unclamped, so an overshoot shows in its growth.
        const double progress = std::clamp(m_card->highlightProgress(), 0.0, 1.0);
        const double scale = m_card->scale() * m_card->presence().scale();
        // Read before the painter is scaled below: with the growth in it, each step of the
        // animation could need a blurred image of its own.
        const double pixelScale = painterPixelScale(*painter);
        QPoint offset;
        // Without padding the pixmap covers just the card, so its rectangle can serve as the plate
        // that the shadows and the growth are measured from.
        const QPixmap content = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (content.isNull()) return;
        const QRectF plate(QPointF(offset), content.deviceIndependentSize());
        painter->save();
        // The factors multiply, so a drag opacity of 0.5 and a presence of 0.8 give 0.4. The
        // shadows start from this opacity too and fade along with the card.
        painter->setOpacity(painter->opacity() * m_card->dragOpacity() * m_card->presence().value());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the centre to the origin and back keeps it in place while the card grows: a plate
        // 200 wide at scale 1.02 gains 2 on each side.
        painter->translate(plate.center());
        painter->scale(scale, scale);
        painter->translate(-plate.center());
        drawShadows(*painter, plate, progress, pixelScale);
        painter->drawPixmap(plate.topLeft(), content);
        painter->restore();
    }

private:
    // The plate is translucent: the shadows lie around it, not under it.
    void drawShadows(QPainter& painter, const QRectF& plate, double progress, double pixelScale) {
        QPainterPath around;
        around.addRect(boundingRectFor(plate));
        painter.save();
        // The clip is the surrounding rectangle with the rounded plate cut out. It has its own
        // save and restore because the card's pixmap, drawn next, must not be clipped by it.
        painter.setClipPath(around.subtracted(roundedPath(plate, m_card->cornerRadius())), Qt::IntersectClip);
        drawShadow(painter, plate, ambientShadow, 1, pixelScale);
        drawShadow(painter, plate, restingShadow, 1 - progress, pixelScale);
        drawShadow(painter, plate, highlightedShadow, progress, pixelScale);
        painter.restore();
    }

    // Blurred silhouettes, kept for the process: every panel builds new cards, and their blur is most of the cost
    // of a panel's first frame. A panel's cards share one size, so a few entries serve them all.
    struct ShadowKey {
        // Whatever changes the blurred pixels belongs in this key. Opacity and offset are left out
        // because they are applied when the image is drawn.
        QSizeF size;
        double cornerRadius = 0;
        double pixelScale = 0;
        double blurRadius = 0;
        bool operator==(const ShadowKey&) const = default;
    };
    // The margin is not part of the key, so it has to follow from the blur radius, as it does in
    // drawShadow(); otherwise a hit could return an image of another size. The reference points
    // into the cache and should be used up before the next call, which may move or drop the entry.
    static const QImage& shadowImage(const ShadowKey& key, double margin) {
        // Kept in order of last use: a hit moves to the front, and the entry dropped from the back
        // is the one unused for longest.
        static std::deque<std::pair<ShadowKey, QImage>> cache;
        constexpr std::size_t capacity = 24;
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->first == key) {
                if (it != cache.begin()) {
                    // The entry is moved out first because erasing from a deque invalidates its
                    // iterators; the loop is left right after, without using the old one again.
                    auto entry = std::move(*it);
                    cache.erase(it);
                    cache.push_front(std::move(entry));
                }
                return cache.front().second;
            }
        // The margin is added on both sides before scaling to pixels: 200 by 150 with a margin of
        // 20 at scale 2 gives 480 by 380.
        const QSize pixels = ((key.size + QSizeF(2 * margin, 2 * margin)) * key.pixelScale).toSize();
        QImage silhouette(pixels, QImage::Format_ARGB32_Premultiplied);
        silhouette.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is handed on to be blurred.
            QPainter shape(&silhouette);
            shape.setRenderHint(QPainter::Antialiasing);
            shape.scale(key.pixelScale, key.pixelScale);
            shape.fillPath(roundedPath(QRectF(QPointF(margin, margin), key.size), key.cornerRadius), Qt::black);
        }
        cache.emplace_front(key, DockNodeLayer::shadow(silhouette, key.blurRadius, key.pixelScale, QColor(0, 0, 0)));
        if (cache.size() > capacity) cache.pop_back();
        return cache.front().second;
    }

    void drawShadow(QPainter& painter, const QRectF& plate, const ShadowLook& look, double weight, double pixelScale) {
        if (weight <= 0) return;
        // Room for the blur to run out past the plate's edge: radius 1 gives 4, 6 gives 11 and 12
        // gives 20. The same margin is taken off the origin when drawing, so that the silhouette
        // lines up with the plate.
        const double margin = std::ceil(look.radius * 1.5) + 2;
        const QImage& image = shadowImage({plate.size(), m_card->cornerRadius(), pixelScale, look.radius}, margin);
        const double opacity = painter.opacity();
        // Scaled from the painter's current opacity, which is put back afterwards so that the next
        // shadow does not inherit this one's strength.
        painter.setOpacity(opacity * look.opacity * weight);
        painter.drawImage(QRectF(plate.topLeft() + QPointF(-margin, look.offsetY - margin),
                                 plate.size() + QSizeF(2 * margin, 2 * margin)),
                          image);
        painter.setOpacity(opacity);
    }

    // Not owned: the card owns this effect through setGraphicsEffect(), so the pointer holds for
    // as long as the effect is in use.
    WindowPreviewCard* m_card;
};

// Gives a card made without a panel a state of its own, with the current dock preview
// configuration. Only the selection callback is set here.
std::shared_ptr<PreviewCardPanelState> dockCardPanel(std::function<void(qint64)> onSelected) {
    auto panel = std::make_shared<PreviewCardPanelState>(PreviewConfiguration::current(PreviewContext::dockPreview));
    panel->onWindowSelected = std::move(onSelected);
    return panel;
}

} // namespace

WindowPreviewCard::WindowPreviewCard(WindowPreview preview, std::shared_ptr<PreviewCardPanelState> panel, int index,
                                     QWidget* parent)
    : QWidget(parent)
    , m_preview(std::move(preview))
    , m_panel(std::move(panel))
    , m_index(index) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    m_picture = new WindowThumbnailImage(this);
    // Clicks and hover belong to the card.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    setGraphicsEffect(new CardShadowEffect(this));
    // Repainting the card also redraws its effect, which is how the growth and the shadows follow
    // the spring.
    connect(&m_highlight, &SpringValueAnimation::valueChanged, this, [this] { update(); });
    connect(m_panel.get(), &PreviewCardPanelState::highlightInputsChanged, this, [this] { readHighlight(true); });
    connect(&m_dragFade, &SpringValueAnimation::valueChanged, this, [this] { update(); });
    connect(m_panel.get(), &PreviewCardPanelState::draggingPreviewIdChanged, this, [this] { readDragging(true); });
    // The first reads do not animate, so a card made while it is selected or being dragged starts
    // out in that look. They come before refresh() because the bars depend on whether the card is
    // highlighted.
    readHighlight(false);
    readDragging(false);
    refresh();
}

WindowPreviewCard::WindowPreviewCard(WindowPreview preview, std::function<void(qint64)> onSelected, QWidget* parent)
    : WindowPreviewCard(std::move(preview), dockCardPanel(std::move(onSelected)), 0, parent) {}

WindowPreviewCard::~WindowPreviewCard() = default;

void WindowPreviewCard::setPreview(WindowPreview preview) {
    m_preview = std::move(preview);
    // The new preview may have another id and so gain or lose the hover. This call does nothing
    // when the highlight stays the same, so refresh() is needed in either case.
    readHighlight(true);
    refresh();
    update();
}

void WindowPreviewCard::setIndex(int index) {
    if (index == m_index) return;
    m_index = index;
    // The keyboard selection is held as an index, so a card that moves can become the selected one
    // or stop being it.
    readHighlight(true);
}

void WindowPreviewCard::select() {
    // The peek goes first, so that its picture is not left lying over the window being selected.
    // The window id is then passed on as it is, including the negative one of a placeholder.
    if (m_panel->onPeekHidden) m_panel->onPeekHidden();
    if (m_panel->onWindowSelected) m_panel->onWindowSelected(m_preview.windowId);
}

const QImage& WindowPreviewCard::thumbnail() const {
    return m_picture->fittedImage();
}

double WindowPreviewCard::cornerRadius() const {
    return PreviewCardRules::cardCornerRadius(m_panel->panelCornerRadius());
}

double WindowPreviewCard::thumbnailCornerRadius() const {
    return PreviewCardRules::thumbnailCornerRadius(m_panel->panelCornerRadius());
}

double WindowPreviewCard::scale() const {
    return 1 + (highlightedScale - 1) * m_highlight.value();
}

bool WindowPreviewCard::showsFocusRing() const {
    // The ring tells the focused window from its neighbours, so a single visible window gets none.
    return m_panel->visibleWindowCount() >= 2 && m_preview.isFocused;
}

QPainterPath WindowPreviewCard::hitShape() const {
    // The widget is rectangular and also receives mouse events in the corners outside the rounded
    // plate, so the handlers test positions against this shape.
    return roundedPath(QRectF(rect()), cornerRadius());
}

QRectF WindowPreviewCard::thumbnailRect() const {
    return QRectF(m_picture->geometry());
}

PreviewCardControlBar::Inputs WindowPreviewCard::barInputs(PreviewCardEdge edge) const {
    using Bar = PreviewCardControlBar;
    const PreviewConfiguration& configuration = m_panel->configuration();
    const bool top = edge == PreviewCardEdge::top;
    Bar::Inputs inputs;
    inputs.preview = m_preview;
    inputs.highlighted = m_highlighted;
    inputs.displayTitle = PreviewCardRules::displayTitle(m_preview, configuration);
    inputs.buttonAlignment = Bar::alignment(configuration.buttonPosition);
    inputs.titleAlignment = Bar::alignment(configuration.titlePosition);
    // Buttons and title are matched to the edge separately: both at the top fill one bar, while a
    // title at the top and buttons at the bottom fill two.
    if (Bar::isTop(configuration.buttonPosition) == top) {
        inputs.buttonsShown = PreviewCardRules::buttonsVisible(m_preview, configuration, m_highlighted);
        inputs.buttonsOnHover = PreviewCardRules::showsActionButtonsOnHover(m_preview, configuration);
    }
    // A title counts only when there is one to show, or the switcher's header stands in for it.
    const bool hasTitle = inputs.displayTitle || PreviewCardRules::showsSwitcherAppHeader(configuration);
    if (Bar::isTop(configuration.titlePosition) == top && hasTitle) {
        inputs.titleShown = PreviewCardRules::isTitleVisible(m_preview, configuration, m_highlighted);
        inputs.titleOnHover = PreviewCardRules::titleShowsOnHoverOnly(m_preview, configuration);
    }
    return inputs;
}

void WindowPreviewCard::refresh() {
    const PreviewConfiguration& configuration = m_panel->configuration();
    WindowThumbnailImage::Look look;
    look.preview = m_preview;
    look.imageSize = PreviewCardRules::cardImageSize(m_preview, configuration);
    look.imageRadius = thumbnailCornerRadius();
    if (configuration.showsMinimizedHiddenLabels) look.inactiveState = m_preview.inactiveState;
    m_picture->setLook(std::move(look));
    refreshBars();
    placeContent();
}

void WindowPreviewCard::refreshBars() {
    for (PreviewCardEdge edge : {PreviewCardEdge::top, PreviewCardEdge::bottom}) {
        // A reference to the member pointer itself, so that deleting and creating a bar below
        // updates m_topBar or m_bottomBar.
        PreviewCardControlBar*& bar = edge == PreviewCardEdge::top ? m_topBar : m_bottomBar;
        PreviewCardControlBar::Inputs inputs = barInputs(edge);
        if (!inputs.buttonsPresent() && !inputs.titlePresent()) {
            delete bar;
            bar = nullptr;
            continue;
        }
        if (bar) {
            bar->setInputs(std::move(inputs));
            // The element now held is offered for reuse and comes back updated if its kind still
            // fits; the bar is handed an element only when it is a different one.
            QWidget* element = titleElement(bar->inputs(), bar->titleElement());
            if (element != bar->titleElement()) bar->setTitleElement(element);
        } else {
            // Made with its title element: a bar handed one later lays itself out again.
            QWidget* element = titleElement(inputs, nullptr);
            bar = makeBar(std::move(inputs), element);
            // A child widget added to a parent that is already visible stays hidden until it is
            // shown explicitly.
            bar->show();
        }
    }
}

PreviewCardControlBar* WindowPreviewCard::makeBar(PreviewCardControlBar::Inputs inputs, QWidget* titleElement) {
    // The panel may go before the bar that holds this.
    std::weak_ptr<PreviewCardPanelState> panel = m_panel;
    return new PreviewCardControlBar(
        m_panel->configuration(), std::move(inputs),
        [panel](PreviewAction action, const WindowPreview& preview) {
            // The handler is looked up at the click, not copied when the bar is made, so one set
            // on the panel later is used as well.
            if (const auto state = panel.lock(); state && state->onCardAction) state->onCardAction(action, preview);
        },
        titleElement, this);
}

// The bar fades and hides the title element; the card keeps its kind and contents current.
QWidget* WindowPreviewCard::titleElement(const PreviewCardControlBar::Inputs& inputs, QWidget* held) {
    const PreviewConfiguration& configuration = m_panel->configuration();
    // The header takes precedence over the plain row and is used even without a display title,
    // whereas the row needs one.
    const bool header = inputs.titlePresent() && PreviewCardRules::showsSwitcherAppHeader(configuration);
    const bool row = inputs.titlePresent() && !header && inputs.displayTitle;
    if (header) {
        // The cast gives null both for no element and for one of the other kind; either way a new
        // one is made.
        auto* element = qobject_cast<WindowSwitcherAppHeader*>(held);
        if (!element)
            element = new WindowSwitcherAppHeader(WindowSwitcherAppHeader::Arrangement::wholeHeader, std::nullopt);
        element->setInputs(m_preview, inputs.displayTitle, configuration, m_highlighted);
        return element;
    }
    if (row) {
        auto* element = qobject_cast<PreviewCardTitleRow*>(held);
        if (!element) element = new PreviewCardTitleRow;
        element->setTitle(*inputs.displayTitle);
        element->setBrowserProfileIcon(m_preview.browserProfileIcon);
        element->setPillStyle(configuration.titlePillStyle);
        element->setDimmed(PreviewCardRules::titleRowDimmed(configuration, m_highlighted));
        return element;
    }
    return nullptr;
}

void WindowPreviewCard::placeContent() {
    const PreviewConfiguration& configuration = m_panel->configuration();
    const QSizeF image = PreviewCardRules::cardImageSize(m_preview, configuration);
    const int imageWidth = int(std::round(image.width()));
    const int imageHeight = int(std::round(image.height()));
    // Each bar keeps a fixed height.
    const int topHeight = m_topBar ? m_topBar->minimumHeight() : 0;
    const int bottomHeight = m_bottomBar ? m_bottomBar->minimumHeight() : 0;
    const int edge = int(padding);
    int height = 0;
    if (configuration.embedControls) {
        m_picture->setGeometry(edge, edge, imageWidth, imageHeight);
        const int inset = int(embeddedBarInset);
        // A picture narrower than the two insets gives a bar of width 0 instead of a negative one.
        const int barWidth = std::max(0, imageWidth - 2 * inset);
        if (m_topBar) m_topBar->setGeometry(edge + inset, edge + int(embeddedBarEdge), barWidth, topHeight);
        if (m_bottomBar)
            m_bottomBar->setGeometry(edge + inset, edge + imageHeight - int(embeddedBarEdge) - bottomHeight, barWidth,
                                     bottomHeight);
        height = imageHeight + 2 * edge;
    } else {
        // Stacked from the top down, with a gap only next to a bar that exists. With, say, padding
        // 8, bars of 20, gaps of 4 and a picture of 100, the height is 8 + 20 + 4 + 100 + 4 + 20 +
        // 8 = 164.
        int y = edge;
        if (m_topBar) {
            m_topBar->setGeometry(edge, y, imageWidth, topHeight);
            y += topHeight + int(barGap);
        }
        m_picture->setGeometry(edge, y, imageWidth, imageHeight);
        y += imageHeight;
        if (m_bottomBar) {
            y += int(barGap);
            m_bottomBar->setGeometry(edge, y, imageWidth, bottomHeight);
            y += bottomHeight;
        }
        height = y + edge;
    }
    // Over the picture, the bars are drawn above it.
    if (m_topBar) m_topBar->raise();
    if (m_bottomBar) m_bottomBar->raise();
    // The contents decide the size, and a layout can neither stretch nor squeeze it; sizeHint()
    // reports this same size.
    setFixedSize(imageWidth + 2 * edge, height);
}

QSize WindowPreviewCard::sizeHint() const {
    return size();
}

void WindowPreviewCard::readHighlight(bool animate) {
    const PreviewConfiguration& configuration = m_panel->configuration();
    bool highlighted = m_panel->keyboardSelectedIndex() == m_index;
    // In the switcher only the keyboard selects; the dock's navigation, while active, does too.
    if (!highlighted && configuration.context != PreviewContext::altTabWindowSwitcher && !m_panel->isNavigationActive())
        highlighted = m_panel->hoveredPreviewId() && *m_panel->hoveredPreviewId() == m_preview.id;
    // The panel's signal reaches each connected card, but only those that gain or lose the
    // highlight go on to rebuild their bars.
    if (highlighted == m_highlighted) return;
    // Set before refreshBars() runs, since the bars' inputs are worked out from it.
    m_highlighted = highlighted;
    // The response stays empty for a first read or with animations turned off in the
    // configuration.
    const std::optional<double> response = animate && configuration.animationsEnabled
                                               ? SpringValueAnimation::scaledResponse(highlightResponse)
                                               : std::nullopt;
    m_highlight.animateTo(highlighted ? 1 : 0, response, highlightDamping);
    refreshBars();
    update();
}

void WindowPreviewCard::readDragging(bool animate) {
    // With no drag under way the panel's id is empty and equals no card's id.
    PreviewCardRules::followDrag(m_dragFade, m_panel->draggingPreviewId() == m_preview.id, animate);
}

void WindowPreviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QRectF plate(rect());
    const double radius = cornerRadius();
    // Painted from the bottom up: material, accent tint, hairline, then the focus ring, so that
    // the tint does not cover the outlines.
    painter.fillPath(roundedPath(plate, radius),
                     DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, colorSchemeOf(colours)));
    const QColor accent = dockAccentColor(colours);
    // Clamped because it becomes an alpha value, and the spring may overshoot.
    const double highlight = std::clamp(m_highlight.value(), 0.0, 1.0);
    if (highlight > 0)
        painter.fillPath(roundedPath(plate, radius),
                         PanelPalette::withAlpha(accent, m_panel->configuration().selectionOpacity * highlight));
    const auto stroke = [&](double inset, const QColor& colour, double width) {
        QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The radius shrinks with the rectangle so that the corners stay concentric with the
        // plate's: radius 12 at inset 1 is drawn with 11.
        painter.drawPath(roundedPath(plate.adjusted(inset, inset, -inset, -inset), radius - inset));
    };
    stroke(hairlineInset,
           PanelPalette::scaledAlpha(widgetForeground(colours, WidgetForeground::primary), hairlineOpacity),
           hairlineWidth);
    if (showsFocusRing()) stroke(focusRingInset, accent, focusRingWidth);
}

void WindowPreviewCard::mousePressEvent(QMouseEvent* event) {
    if (!hitShape().contains(event->position())) {
        // An ignored press goes on to the parent widget, as if the corner were not part of the
        // card.
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // A left press only prepares a click or a drag; which of them it was is settled by the
        // moves and the release.
        m_pressed = true;
        // Taken in global coordinates, so that the distance dragged does not depend on where the
        // card itself lies.
        m_pressPoint = event->globalPosition();
        m_dragging = false;
    }
    // The middle button acts on the press itself and takes no part in dragging.
    if (event->button() == Qt::MiddleButton) {
        if (m_panel->onPeekHidden) m_panel->onPeekHidden();
        if (m_panel->onMiddleClick) m_panel->onMiddleClick(m_preview);
    }
    event->accept();
}

void WindowPreviewCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const bool pressed = std::exchange(m_pressed, false);
        m_pressPoint.reset();
        // A press that became a drag ends as one and never selects, even when released over the
        // card. Otherwise the release must fall within the plate, so moving off it calls the click
        // off.
        if (std::exchange(m_dragging, false)) {
            if (m_panel->onCardDragEnded) m_panel->onCardDragEnded(m_preview);
        } else if (pressed && hitShape().contains(event->position())) {
            select();
        }
    }
    event->accept();
}

void WindowPreviewCard::mouseMoveEvent(QMouseEvent* event) {
    // Without a drag handler (a panel that drags nothing) a press that travels stays a click.
    if (m_pressPoint && (event->buttons() & Qt::LeftButton) && m_panel->onCardDragChanged) {
        const QPointF translation = event->globalPosition() - *m_pressPoint;
        // A drag is no rest on the card: its hover ends, and no peek is asked for while it lasts.
        if (!m_dragging && std::hypot(translation.x(), translation.y()) >= dragSlack) {
            m_dragging = true;
            hoverEnded();
        }
        // Called for each move with the button held, also below the slack, so the handler receives
        // small distances too. The end callback follows only if the slack was reached.
        m_panel->onCardDragChanged(m_preview, this, translation);
        if (m_dragging) {
            QWidget::mouseMoveEvent(event);
            return;
        }
    }
    if (hitShape().contains(event->position()))
        hoverMoved();
    else
        hoverEnded();
    QWidget::mouseMoveEvent(event);
}

void WindowPreviewCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (hitShape().contains(event->position())) hoverMoved();
}

void WindowPreviewCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hoverEnded();
}

void WindowPreviewCard::hoverMoved() {
    m_hovering = true;
    PreviewCardPanelState& panel = *m_panel;
    // This runs for each mouse move over the plate, so the shared values are written only when
    // they differ.
    if (panel.hoveredPreviewId() != m_preview.id) panel.setHoveredPreviewId(m_preview.id);
    if (panel.keyHoveredPreviewId()->value != m_preview.id) panel.keyHoveredPreviewId()->value = m_preview.id;
    // Called at each move, not only on entering, so the receiver has to expect repeats for the
    // same window; the peek request below behaves the same way.
    if (panel.onWindowHovered) panel.onWindowHovered(m_preview.windowId);
    const PreviewConfiguration& configuration = panel.configuration();
    if (configuration.context == PreviewContext::dockPreview &&
        configuration.hoverAction == PreviewHoverAction::previewFullSize && panel.onPeekRequested)
        panel.onPeekRequested(m_preview, this);
}

void WindowPreviewCard::hoverEnded() {
    // Leaving the widget, moving into a corner and starting a drag all end up here; only the first
    // call after a hover gets further, so the peek is not told to hide again and again.
    if (!std::exchange(m_hovering, false)) return;
    PreviewCardPanelState& panel = *m_panel;
    // Another card's hover is left alone.
    if (panel.hoveredPreviewId() == m_preview.id) {
        panel.setHoveredPreviewId(std::nullopt);
        panel.keyHoveredPreviewId()->value.reset();
    }
    const PreviewConfiguration& configuration = panel.configuration();
    if (configuration.context == PreviewContext::dockPreview &&
        configuration.hoverAction == PreviewHoverAction::previewFullSize && panel.onPeekHidden)
        panel.onPeekHidden();
}

// Runs at each show, so a card that was hidden and is shown again asks once more while its picture
// is still missing.
void WindowPreviewCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A placeholder has nothing to capture, and a card with its picture does not ask again.
    if (m_preview.windowId >= 0 && !m_preview.image && m_panel->onCardAppeared)
        m_panel->onCardAppeared(m_preview.windowId);
}

} // namespace quayline
