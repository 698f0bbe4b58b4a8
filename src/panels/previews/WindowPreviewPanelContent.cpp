/*
 * Builds the panel of window previews and keeps it current: a header over a body that is a loading
 * or empty state, a strip or grid of cards, or a compact list. A changed list or new inputs lead
 * to rebuild(), which filters out removed previews, has rebuildBody() choose and fill the body,
 * then refreshes gestures, selection and keys. Cards, keys, gestures and peek share one
 * PreviewCardPanelState, so a new configuration replaces it together with the cards.
 * preparePeekAndDrag() must precede installActions(), and rebuildHeader() must precede rebuild(),
 * because each later step reads what the earlier one left.
 */
#include "panels/previews/WindowPreviewPanelContent.h"

#include "core/SpringValueAnimation.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/ScrollWheelTracker.h"
#include "kit/FluidGradientText.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/previews/PreviewCardActions.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCompactList.h"
#include "panels/previews/PreviewCompactRow.h"
#include "panels/previews/PreviewPanelPeekAndDrag.h"
#include "panels/previews/ProcessStatsInlineText.h"
#include "panels/previews/WindowPreviewCard.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Hidden at once, freed once the event that took it away is over: a card's own click may be what removed it.
void discardLater(QWidget* widget) {
    // Null is accepted, so callers can pass a header, body or card pointer without checking
    // whether it was ever built or is already gone.
    if (!widget) return;
    widget->hide();
    widget->deleteLater();
}

} // namespace

namespace {

// A picture's height as a share of the card width: a card 200 wide gives a picture 125 high. It
// sizes the loading and empty states and is the least height maxPanelHeight() allows.
constexpr double imageHeightShare = 0.625;
// Stands in for the share of the screen height when neither the host nor the service can name a
// display.
constexpr double fallbackPanelHeight = 504;

QString localized(const char* text) {
    return QCoreApplication::translate("WindowPreviewPanelContent", text);
}

// The app's icon in the header, fitted into its square.
class HeaderIcon : public QWidget {
public:
    HeaderIcon(SharedIconImage icon, double size, QWidget* parent)
        : QWidget(parent)
        , m_icon(std::move(icon)) {
        // Rounded up so that a fractional size does not crop the icon: 17.5 gives a square of 18.
        const int side = int(std::ceil(size));
        setFixedSize(side, side);
        setObjectName(QStringLiteral("window-preview-header-icon"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Without pixels the square stays empty but keeps its place in the row.
        if (!m_icon || m_icon->pixels.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The longer side fills the square and the other is centred: a 64 by 32 image in a square
        // of 18 is drawn 18 by 9, starting 4.5 down.
        const QSizeF fitted = QSizeF(m_icon->pixels.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF box(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(box, m_icon->pixels);
    }

private:
    SharedIconImage m_icon;
};

// The app's name: one line, cut at the tail, in the name's gradient when it has colours.
class HeaderName : public QWidget {
public:
    HeaderName(QString name, QList<QColor> colours, QWidget* parent)
        : QWidget(parent)
        , m_text{std::move(name), std::move(colours)} {
        // The font has to be on the widget itself, since sizeHint() measures with font() and
        // paintEvent() draws with it; the two would disagree otherwise.
        setFont(widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text.text))), int(std::ceil(metrics.height())));
    }
    // A minimum width of zero lets the row squeeze a long name below its natural width, which is
    // when the cut at the tail comes into play.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font());
        painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
        m_text.paint(painter, QRectF(rect()), Qt::ElideRight, layoutDirection());
    }

private:
    FluidGradientText m_text;
};

// The header row: icon, name, process figures; dimmed while the pointer is on it, a click acts on the first card.
class PanelAppHeader : public QWidget {
public:
    PanelAppHeader(const WindowPreviewPanelContent::Inputs& inputs, double iconSize, std::function<void(bool)> hovered,
                   std::function<void()> clicked, QWidget* parent)
        : QWidget(parent)
        , m_hovered(std::move(hovered))
        , m_clicked(std::move(clicked)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 4);
        row->setSpacing(int(WindowPreviewPanelContent::headerSpacing));
        if (inputs.appIcon) row->addWidget(new HeaderIcon(inputs.appIcon, iconSize, this), 0, Qt::AlignVCenter);
        row->addWidget(new HeaderName(inputs.appName, inputs.highlightColors, this), 0, Qt::AlignVCenter);
        auto* stats = new ProcessStatsInlineText(this);
        stats->setTextEnabled(inputs.configuration.showsProcessStats);
        stats->setStats(inputs.prefetchedProcessStats);
        row->addWidget(stats, 0, Qt::AlignVCenter);
        row->addStretch(1);
        // The effect must exist before the fade is connected, because the slot writes to it
        // without a check. The widget takes ownership of it in setGraphicsEffect().
        m_opacity = new QGraphicsOpacityEffect(this);
        m_opacity->setOpacity(1);
        setGraphicsEffect(m_opacity);
        connect(&m_fade, &SpringValueAnimation::valueChanged, this, [this](double value) {
            m_opacity->setOpacity(value);
        });
        m_fade.jumpTo(1);
    }

    // The value the fade is heading for, not the one drawn at this moment, so it changes as soon
    // as the pointer enters or leaves.
    double opacity() const { return m_fade.target(); }

protected:
    void enterEvent(QEnterEvent* event) override {
        QWidget::enterEvent(event);
        setHovered(true);
    }
    void leaveEvent(QEvent* event) override {
        QWidget::leaveEvent(event);
        setHovered(false);
    }
    // Accepting the press makes this widget the one that receives the matching release; a plain
    // QWidget ignores presses and lets them pass to its parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // The click counts on release and only inside the header, so a press can be called off by
        // moving away before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_clicked)
            m_clicked();
    }

private:
    // Tells the panel first and then starts the fade. A reversal in mid-fade only gives the spring
    // a new target, so it turns back from the opacity it has reached.
    void setHovered(bool hovered) {
        if (m_hovered) m_hovered(hovered);
        m_fade.animateTo(hovered ? WindowPreviewPanelContent::headerHoverOpacity : 1,
                         SpringValueAnimation::scaledResponse(0.15), 1);
    }

    std::function<void(bool)> m_hovered;
    std::function<void()> m_clicked;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    SpringValueAnimation m_fade{1};
};

// The loading and empty states, in a frame of one picture's size.
class PanelStateView : public QWidget {
public:
    PanelStateView(bool loading, double cardWidth, QWidget* parent)
        : QWidget(parent)
        , m_loading(loading) {
        // Fixed to the picture size of the configured card width, for example 200 by 125, so the
        // panel does not depend on the length of the label.
        setFixedSize(int(std::round(cardWidth)), int(std::round(imageHeightShare * cardWidth)));
        setObjectName(loading ? QStringLiteral("window-preview-loading") : QStringLiteral("window-preview-empty"));
        setAccessibleName(text());
        if (loading) {
            // Twelve steps of 80 ms make one turn of the spinner take 0.96 seconds.
            m_spin.setInterval(80);
            connect(&m_spin, &QTimer::timeout, this, [this] {
                m_step = (m_step + 1) % 12;
                update();
            });
        }
    }

    QString text() const { return m_loading ? localized("Loading...") : localized("No windows"); }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // The timer runs only between show and hide, so a hidden panel causes no repaints; the
        // empty state never starts it.
        if (m_loading) m_spin.start();
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        m_spin.stop();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = m_loading ? widgetFont(WidgetTextStyle::caption) : widgetFont(WidgetTextStyle::subheadline);
        const QColor colour =
            widgetForeground(palette(), m_loading ? WidgetForeground::tertiary : WidgetForeground::secondary);
        const double textHeight = QFontMetricsF(font).height();
        // Glyph, a gap of 8 and one line of text form a block that is centred vertically. With a
        // glyph of 16 and text 14 high the block is 38, so in a height of 125 it starts at 43.5.
        const double glyph = m_loading ? 16 : widgetTextSize(WidgetTextStyle::largeTitle) * 1.2;
        const double total = glyph + 8 + textHeight;
        const double top = (height() - total) / 2;
        const QRectF glyphBox((width() - glyph) / 2, top, glyph, glyph);
        if (m_loading) {
            // Twelve spokes, the brightest turning.
            painter.translate(glyphBox.center());
            for (int i = 0; i < 12; ++i) {
                QColor spoke = colour;
                // The remainder runs from 0 to 11 and maps to 25 to 100 percent of the colour's
                // alpha. At step 0 spoke 11 is full and spoke 0 faintest; at step 1 spoke 0 is
                // full, so the bright spoke moves clockwise. Adding 12 keeps the remainder from
                // going negative.
                spoke.setAlphaF(colour.alphaF() * (0.25 + 0.75 * double((i + 12 - m_step) % 12) / 11));
                painter.setPen(QPen(spoke, 1.6, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(0, -glyph * 0.25), QPointF(0, -glyph * 0.48));
                painter.rotate(30);
            }
            // The label below is placed in widget coordinates, so the shift to the glyph's centre
            // has to be undone first.
            painter.resetTransform();
        } else {
            // The catalogue may lack the layered window; the single one stands in.
            if (!PanelSymbol::paint(painter, QStringLiteral("macwindow.on.rectangle"), glyphBox, colour))
                PanelSymbol::paint(painter, QStringLiteral("macwindow"), glyphBox, colour);
        }
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(0, top + glyph + 8, width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, text());
    }

private:
    bool m_loading;
    QTimer m_spin;
    // Always 0 to 11, the spoke the turn has reached.
    int m_step = 0;
};

// A scroll view without indicators or a background, scrolling along one axis; a vertical wheel moves a strip
// sideways.
class PreviewScrollArea : public QScrollArea {
public:
    PreviewScrollArea(Qt::Orientation axis, QWidget* parent)
        : QScrollArea(parent)
        , m_axis(axis) {
        setFrameShape(QFrame::NoFrame);
        // The bars are hidden but still hold the range and position; wheel handling, scrollTo()
        // and reportCardsOnScreen() all work through their values.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The document keeps the fixed size placeCards() gives it. The compact list in a grid
        // switches this on again so that its rows follow the width of the view.
        setWidgetResizable(false);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setAttribute(Qt::WA_TranslucentBackground);
        viewport()->setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        QScrollBar* bar = m_axis == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        // Pixel deltas are preferred where the device supplies them. Otherwise the angle is
        // halved, so an ordinary wheel notch of 120 scrolls 60 pixels. In both cases the axis with
        // the larger movement counts, whichever way this view scrolls.
        const QPoint pixels = event->pixelDelta();
        const QPoint angle = event->angleDelta();
        int delta = 0;
        if (!pixels.isNull())
            delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
        else
            delta = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 2;
        // With nothing to scroll, or no movement, the event takes the base class's ordinary route
        // instead of being swallowed here. At either end of a real range it is still accepted, and
        // the bar clamps the value.
        if (bar->maximum() <= 0 || delta == 0) return QScrollArea::wheelEvent(event);
        bar->setValue(bar->value() - delta);
        event->accept();
    }

private:
    Qt::Orientation m_axis;
};

} // namespace

WindowPreviewPanelContent::WindowPreviewPanelContent(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The panel is held at its layout's size hint, so it grows and shrinks with the header and
    // body without being resized by hand.
    m_column->setSizeConstraint(QLayout::SetFixedSize);
    m_scrollMotion = new SpringValueAnimation(0, this);
    // The animation carries progress from 0 to 1 and both bars are interpolated from it: from 100
    // to 300, a progress of 0.5 puts the bar at 200. The body may be replaced while a scroll is
    // running, hence the check for a missing scroll area.
    connect(m_scrollMotion, &SpringValueAnimation::valueChanged, this, [this](double progress) {
        if (!m_scroll) return;
        m_scroll->horizontalScrollBar()->setValue(
            int(std::lround(m_scrollFrom.x() + (m_scrollTo.x() - m_scrollFrom.x()) * progress)));
        m_scroll->verticalScrollBar()->setValue(
            int(std::lround(m_scrollFrom.y() + (m_scrollTo.y() - m_scrollFrom.y()) * progress)));
    });
    // The shared state comes first, as the next two calls fill in its closures and the cards built
    // by rebuild() keep a pointer to it.
    m_cardPanel = std::make_shared<PreviewCardPanelState>(m_inputs.configuration);
    preparePeekAndDrag();
    installActions();
    watchNavigation();
    rebuildHeader();
    rebuild();
}

WindowPreviewPanelContent::~WindowPreviewPanelContent() = default;

void WindowPreviewPanelContent::preparePeekAndDrag() {
    // Ends a drag of the cards before, and hands the peek and drag closures to the cards' state.
    m_peekAndDrag.reset();
    QuaylineService* service = m_inputs.quaylineService;
    // Without a service there is no platform to peek or drag with, so m_peekAndDrag stays null and
    // its users have to check it.
    if (!service) return;
    const QPointer<WindowPreviewPanelContent> self(this);
    m_peekAndDrag = std::make_unique<PreviewPanelPeekAndDrag>(service->platform(), *service, m_cardPanel, [self] {
        if (self && self->m_inputs.onDismiss) self->m_inputs.onDismiss();
    });
}

void WindowPreviewPanelContent::performCardAction(PreviewAction action, const WindowPreview& preview) {
    m_actions->performCardAction(action, preview);
}

void WindowPreviewPanelContent::installActions() {
    PreviewCardPanelState& panel = *m_cardPanel;
    // Work an action started may finish after the panel is gone.
    const QPointer<WindowPreviewPanelContent> self(this);
    // The host's callbacks are looked up in m_inputs when a closure runs, not copied into it, so a
    // call made after setInputs() reaches the current host callback.
    panel.onWindowSelected = [self](qint64 id) {
        if (self && self->m_inputs.onWindowSelected) self->m_inputs.onWindowSelected(id);
    };
    panel.onWindowHovered = [self](qint64 id) {
        if (self && self->m_inputs.onWindowHovered) self->m_inputs.onWindowHovered(id);
    };
    // Cards report coming on screen through the panel, which knows what its viewport shows.
    panel.onCardAppeared = nullptr;
    if (DockNavController* navigation = m_inputs.navController) {
        // The controller belongs to the host and may go first; the guarded pointer then makes
        // navigation read as inactive.
        const QPointer<DockNavController> held(navigation);
        panel.navigationActive = [held] { return held && held->isActive(); };
    } else {
        panel.navigationActive = nullptr;
    }

    PreviewCardActions::Inputs actions;
    actions.configuration = m_inputs.configuration;
    actions.quaylineService = m_inputs.quaylineService;
    actions.navController = m_inputs.navController;
    actions.keyboardIndex = m_inputs.keyboardIndex;
    actions.visiblePreviews = [self] { return self ? self->visiblePreviews() : QList<WindowPreview>(); };
    // Left unset when the host offers no refresh, rather than set to something that returns an
    // empty list.
    if (m_inputs.onRefreshPreviews)
        actions.onRefreshPreviews = [self] {
            if (!self || !self->m_inputs.onRefreshPreviews) return QList<WindowPreview>();
            return self->m_inputs.onRefreshPreviews();
        };
    actions.onWindowSelected = [self](qint64 id) {
        if (self && self->m_inputs.onWindowSelected) self->m_inputs.onWindowSelected(id);
    };
    actions.onDismiss = [self] {
        if (self && self->m_inputs.onDismiss) self->m_inputs.onDismiss();
    };
    // Copied by value from the state as it is now, which is why preparePeekAndDrag() has to have
    // run on this same state before.
    actions.onPeekHidden = panel.onPeekHidden;
    // The ids are remembered here so that the cards vanish at once, and stay away even if the
    // host's next list still contains them.
    actions.onPreviewsRemoved = [self](const QSet<QString>& ids) {
        if (!self) return;
        self->m_locallyRemoved.unite(ids);
        self->rebuild();
    };
    // A host may give new inputs from within an action of the old object: it goes once that call is over.
    if (m_actions)
        QTimer::singleShot(0, [retired = std::shared_ptr<PreviewCardActions>(std::move(m_actions))] {});
    // The closures below hold a raw pointer to this object, so object and closures must be
    // replaced together; setting one without the other would leave the panel calling a retired
    // object.
    m_actions = std::make_unique<PreviewCardActions>(std::move(actions));
    PreviewCardActions* run = m_actions.get();
    panel.onCardAction = [run](PreviewAction action, const WindowPreview& preview) {
        run->performCardAction(action, preview);
    };
    panel.onMiddleClick = [run](const WindowPreview& preview) { run->handleCardMiddleClick(preview); };
}

void WindowPreviewPanelContent::watchNavigation() {
    DockNavController* navigation = m_inputs.navController;
    // Staying with the same controller must return here, or each setInputs() would connect the
    // signals once more and a single change would be handled several times.
    if (navigation == m_watchedNavigation.data()) return;
    if (m_watchedNavigation) disconnect(m_watchedNavigation.data(), nullptr, this, nullptr);
    m_watchedNavigation = navigation;
    if (!navigation) return;
    connect(navigation, &DockNavController::isActiveChanged, this, [this] { m_cardPanel->navigationChanged(); });
    // Both signals feed the same handler, because the index of a controller's selection counts for
    // this panel only while its popover request index is this panel's.
    for (auto change : {&DockNavController::popoverRequestIndexChanged, &DockNavController::selectedWindowIndexChanged})
        connect(navigation, change, this, &WindowPreviewPanelContent::selectionChanged);
}

namespace {

// What the header is drawn from: a host that passes the same again keeps its header and its hover.
bool sameHeader(const WindowPreviewPanelContent::Inputs& a, const WindowPreviewPanelContent::Inputs& b) {
    // Anything new that PanelAppHeader reads from the inputs has to be compared here too, or the
    // header would keep showing the old value. Callbacks are left out on purpose: a click reaches
    // them through the panel, which reads the current ones.
    const PreviewConfiguration& x = a.configuration;
    const PreviewConfiguration& y = b.configuration;
    return a.appIcon == b.appIcon && a.appName == b.appName && a.highlightColors == b.highlightColors &&
           a.prefetchedProcessStats == b.prefetchedProcessStats && a.showsHeader == b.showsHeader &&
           x.showsAppHeader == y.showsAppHeader && x.appHeaderIconSize == y.appHeaderIconSize &&
           x.showsProcessStats == y.showsProcessStats;
}

} // namespace

void WindowPreviewPanelContent::setInputs(Inputs inputs) {
    // The comparisons have to be made before the inputs are moved in, since afterwards nothing is
    // left of the old ones to compare with.
    const bool newConfiguration = !(inputs.configuration == m_inputs.configuration);
    const bool newHeader = !sameHeader(inputs, m_inputs);
    const bool newService = inputs.quaylineService != m_inputs.quaylineService;
    const bool newRouter = inputs.keyboardInputRouter != m_inputs.keyboardInputRouter;
    m_inputs = std::move(inputs);
    if (newConfiguration) {
        // Cards read their configuration from the shared state: they start again with a new one.
        for (auto& [id, card] : m_cards)
            discardLater(card.data());
        m_cards.clear();
        m_cardPanel = std::make_shared<PreviewCardPanelState>(m_inputs.configuration);
        // With this value rebuildBody() takes its clearing branch whatever it decides to show:
        // another state differs from it, and loading is built anew in any case. That branch also
        // empties the on-screen set, the row rectangles and the measurement.
        m_shown = Shown::loading;
        discardLater(m_body);
        m_body = nullptr;
        m_scroll = nullptr;
        m_document = nullptr;
        m_compactList = nullptr;
    }
    // The gestures hold the old state's key hover and the old scroll actions.
    if (newConfiguration || newService) delete m_scrollTracker.data();
    // Has to come after the new shared state and before installActions(), which copies the peek
    // closure. The scroll tracker deleted above is installed again by updateScrollGestures()
    // during rebuild().
    if (newConfiguration || newService) preparePeekAndDrag();
    installActions();
    watchNavigation();
    if (newHeader) rebuildHeader();
    rebuild();
    // A changed list of windows already registers the keys inside rebuild(). This covers a new
    // router or configuration with the same windows; a hidden panel waits for showEvent().
    if ((newConfiguration || newRouter) && isVisible()) registerKeys();
}

void WindowPreviewPanelContent::setSourcePreviews(std::optional<QList<WindowPreview>> previews) {
    // No list at all means still loading, while an empty list means there are no windows;
    // decideShown() tells them apart.
    m_inputs.sourcePreviews = std::move(previews);
    rebuild();
}

void WindowPreviewPanelContent::setSelectedWindowId(std::optional<qint64> windowId) {
    if (windowId == m_inputs.selectedWindowId) return;
    m_inputs.selectedWindowId = windowId;
    // No rebuild follows a mere change of selection, so the compact list has to be told directly;
    // cards learn of it through the shared state in selectionChanged().
    if (m_compactList) m_compactList->setSelectedWindowId(windowId);
    selectionChanged();
}

void WindowPreviewPanelContent::setExternallyRemovedPreviewIds(QSet<QString> ids) {
    if (ids == m_inputs.externallyRemovedPreviewIds) return;
    m_inputs.externallyRemovedPreviewIds = std::move(ids);
    rebuild();
}

QList<WindowPreview> WindowPreviewPanelContent::visiblePreviews() const {
    QList<WindowPreview> visible;
    // Loading gives the same empty result as a list without windows, so a caller that must tell
    // them apart has to look at sourcePreviews itself.
    if (!m_inputs.sourcePreviews) return visible;
    // Both removal sets hold preview ids, not window ids. The host's order is kept, and positions
    // in this filtered list are what card indexes and the keyboard selection refer to.
    for (const WindowPreview& preview : *m_inputs.sourcePreviews)
        if (!m_locallyRemoved.contains(preview.id) && !m_inputs.externallyRemovedPreviewIds.contains(preview.id))
            visible.append(preview);
    return visible;
}

std::optional<int> WindowPreviewPanelContent::keyboardSelectedIndex() const {
    // A window id from the host takes precedence, even when it matches nothing: the result is then
    // no selection, not the controller's. With windows 11, 12 and 13 visible, an id of 12 gives
    // index 1.
    if (m_inputs.selectedWindowId) {
        const QList<WindowPreview> visible = visiblePreviews();
        for (qsizetype i = 0; i < visible.size(); ++i)
            if (visible[i].windowId == *m_inputs.selectedWindowId) return int(i);
        return std::nullopt;
    }
    const DockNavController* navigation = m_inputs.navController;
    // The controller serves several popovers, so its window index is taken only while its request
    // index is this panel's. The index is passed on without a range check; callers that use it to
    // look up a preview check it themselves.
    if (navigation && m_inputs.keyboardIndex && navigation->popoverRequestIndex() == m_inputs.keyboardIndex)
        return navigation->selectedWindowIndex();
    return std::nullopt;
}

bool WindowPreviewPanelContent::isCompact() const {
    const int threshold = m_inputs.configuration.compactThreshold;
    // A threshold below 1 turns the compact list off. With a threshold of 4, three windows are
    // shown as cards and four as rows.
    return threshold >= 1 && visiblePreviews().size() >= threshold;
}

bool WindowPreviewPanelContent::showsAppHeader() const {
    return m_inputs.configuration.showsAppHeader && m_inputs.showsHeader;
}

double WindowPreviewPanelContent::appHeaderIconSize() const {
    const double setting = m_inputs.configuration.appHeaderIconSize;
    // A setting of zero or less stands for the default size.
    return setting > 0 ? setting : defaultHeaderIconSize;
}

std::optional<QRectF> WindowPreviewPanelContent::visibleFrame() const {
    // The host's screen wins, then the service's main display; with neither, callers fall back on
    // sizes of their own.
    if (m_inputs.screen) return m_inputs.screen->visibleFrame;
    if (m_inputs.quaylineService)
        if (std::optional<platform::DisplayInfo> main = m_inputs.quaylineService->platform().displays().mainDisplay())
            return main->visibleFrame;
    return std::nullopt;
}

double WindowPreviewPanelContent::maxPanelHeight() const {
    // One whole picture is the floor, so large cards on a low screen are not cut. Without a
    // screen, a card width of 200 gives max(504, 125), which is 504.
    const double picture = imageHeightShare * m_inputs.configuration.cardWidth;
    if (const std::optional<QRectF> frame = visibleFrame())
        return std::max(WindowPreviewPanelFlowGrid::screenHeightShare * frame->height(), picture);
    return std::max(fallbackPanelHeight, picture);
}

double WindowPreviewPanelContent::compactContentHeight() const {
    return PreviewCompactRules::compactContentHeight(visiblePreviews(), m_inputs.configuration);
}

WindowPreviewPanelFlowGrid::Inputs WindowPreviewPanelContent::flowGridInputs() const {
    return {.configuration = m_inputs.configuration,
            .layout = m_inputs.layout,
            .maxViewportWidth = m_inputs.maxViewportWidth,
            .visibleFrame = visibleFrame()};
}

WindowPreviewPanelContent::Shown WindowPreviewPanelContent::decideShown(const QList<WindowPreview>& visible) const {
    // Loading must be tested before emptiness, as the visible list is empty in both cases. The
    // compact test comes before the layout, so either layout can turn into a list.
    if (!m_inputs.sourcePreviews) return Shown::loading;
    if (visible.isEmpty()) return Shown::empty;
    if (isCompact()) return Shown::compactList;
    return m_inputs.layout == WindowPreviewPanelLayout::grid ? Shown::grid : Shown::strip;
}

std::optional<PreviewScrollTarget> WindowPreviewPanelContent::selectionScrollTarget() const {
    const QList<WindowPreview> visible = visiblePreviews();
    const std::optional<int> index = keyboardSelectedIndex();
    if (!index || *index < 0 || *index >= visible.size()) return std::nullopt;
    // In a grid that scrolls vertically the whole row is the target, so moving sideways within a
    // row leaves the view still. Elsewhere the target is the window itself, which is also the
    // answer if no measured row contains the index.
    const bool rowsScroll = m_inputs.layout == WindowPreviewPanelLayout::grid && !isCompact() &&
                            m_inputs.configuration.gridScrollDirection == PreviewPanelScrollDirection::vertical;
    if (rowsScroll)
        for (qsizetype row = 0; row < m_measurement.rows.size(); ++row)
            if (m_measurement.rows[row].contains(*index)) return WindowPreviewPanelFlowGrid::rowIdentifier(int(row));
    return visible[*index].windowId;
}

QList<WindowPreviewCard*> WindowPreviewPanelContent::cards() const {
    QList<WindowPreviewCard*> shown;
    // Follows the order of the visible list, whereas m_cards is sorted by window id. A window
    // without a card, as in the compact list, is skipped.
    for (const qint64 id : m_visibleIds)
        if (WindowPreviewCard* found = card(id)) shown.append(found);
    return shown;
}

WindowPreviewCard* WindowPreviewPanelContent::card(qint64 windowId) const {
    const auto found = m_cards.find(windowId);
    // Null both for an unknown window and for one whose widget has already been destroyed.
    return found == m_cards.end() ? nullptr : found->second.data();
}

void WindowPreviewPanelContent::rebuild() {
    const QList<WindowPreview> visible = visiblePreviews();
    const QList<qint64> ids = windowIdsOf(visible);
    const bool idsChanged = ids != m_visibleIds;
    // Stored before the body is built, so that cards() and the later steps see the new order.
    m_visibleIds = ids;
    m_cardPanel->setVisibleWindowCount(int(visible.size()));
    // This comes before the remaining steps because it sets m_shown, which decides on the header
    // and the scroll gestures, and the card positions that a scroll to the selection needs.
    rebuildBody(visible);
    showHeaderWithStripColumn();
    updateScrollGestures();
    readKeyboardSelection();
    // Only a change in which windows are shown, or in their order, registers the keys again and
    // scrolls; a new picture or title leaves the view where the user put it.
    if (idsChanged && isVisible()) visibleIdsChanged();
    // Deferred to the next turn of the event loop, when the pending layout has given the scroll
    // area its size and visibility can be judged.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self) self->reportCardsOnScreen();
    });
}

void WindowPreviewPanelContent::rebuildHeader() {
    const bool wanted = showsAppHeader();
    discardLater(m_header);
    m_header = nullptr;
    // A discarded header is not relied on to report the pointer leaving, so the flag is cleared
    // here.
    m_headerHovered = false;
    if (!wanted) return;
    const QPointer<WindowPreviewPanelContent> self(this);
    m_header = new PanelAppHeader(
        m_inputs, appHeaderIconSize(),
        [self](bool hovered) {
            if (self) self->m_headerHovered = hovered;
        },
        [self] {
            if (self) self->clickHeader();
        },
        this);
    m_header->setObjectName(QStringLiteral("window-preview-header"));
    // Inserted at position 0 because the body may already be in the column when a header is
    // rebuilt.
    m_column->insertWidget(0, m_header, 0);
    showHeaderWithStripColumn();
}

void WindowPreviewPanelContent::showHeaderWithStripColumn() {
    // The compact list names each window's app on its row, and the grid is the switcher's: neither has the header.
    if (m_header) m_header->setVisible(m_shown == Shown::loading || m_shown == Shown::empty || m_shown == Shown::strip);
}

void WindowPreviewPanelContent::rebuildBody(const QList<WindowPreview>& visible) {
    const Shown shown = decideShown(visible);
    const bool strip = m_inputs.layout == WindowPreviewPanelLayout::strip;
    const bool cardsShown = shown == Shown::strip || shown == Shown::grid;
    // A body of cards keeps its cards and the compact list its rows; the states are built again.
    if (shown != m_shown || !(cardsShown || shown == Shown::compactList)) {
        for (auto& [id, card] : m_cards)
            discardLater(card.data());
        m_cards.clear();
        // Without this, a window shown again after a change of body would count as already
        // reported and its picture would not be requested.
        m_cardsOnScreen.clear();
        discardLater(m_body);
        // The scroll area, the document and the list are descendants of the body and are destroyed
        // with it, so their pointers are dropped at the same time.
        m_body = m_scroll = nullptr;
        m_document = nullptr;
        m_compactList = nullptr;
        m_rowRects.clear();
        m_measurement = {};
    }
    m_shown = shown;
    // Reached both on the first build and after the clearing above. A body that is kept skips this
    // block and only has its contents updated below.
    if (!m_body) {
        m_body = new QWidget(this);
        m_body->setObjectName(QStringLiteral("window-preview-body"));
        auto* padding = new QVBoxLayout(m_body);
        padding->setSpacing(0);
        padding->setSizeConstraint(QLayout::SetFixedSize);
        switch (shown) {
        case Shown::loading:
        case Shown::empty:
            padding->addWidget(new PanelStateView(shown == Shown::loading, m_inputs.configuration.cardWidth, m_body),
                               0, Qt::AlignCenter);
            break;
        case Shown::compactList: {
            const QPointer<WindowPreviewPanelContent> self(this);
            // In the grid the container scrolls to the selection.
            auto* list = new PreviewCompactList(
                {.panel = m_cardPanel,
                 .selectedWindowId = m_inputs.selectedWindowId,
                 .scrollsToSelection = strip,
                 .onRowLayoutChange =
                     [self](const QList<qint64>& windowIds) {
                         if (!self || !self->m_inputs.onRowLayoutChange) return;
                         PreviewPanelRows rows;
                         // The list has one window per row, so windows 5 and 9 are reported as two
                         // rows of one item each, both at position 0.
                         for (const qint64 id : windowIds)
                             rows.append({PreviewPanelRowLayoutItem{id, 0}});
                         self->m_inputs.onRowLayoutChange(rows);
                     },
                 .initialViewHeight = maxPanelHeight()});
            list->setObjectName(QStringLiteral("window-preview-compact-list"));
            m_compactList = list;
            // In the strip m_scroll stays null: the list scrolls to the selection itself, and
            // scrollTo() returns early.
            if (strip) {
                PanelSpacingMetrics metrics;
                metrics.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
                metrics.isNativeMenu = false;
                padding->addWidget(new PanelLayout(metrics, m_inputs.compactWidth, compactMaxWidth, {list}, m_body));
            } else {
                m_scroll = new PreviewScrollArea(Qt::Vertical, m_body);
                m_scroll->setWidgetResizable(true);
                m_scroll->setWidget(list);
                list->setContentsMargins(overflowMargins());
                // The ring is added on both sides because the list's own margins take it up again;
                // the rows keep the full compact width.
                m_scroll->setFixedWidth(int(std::ceil(m_inputs.compactWidth + 2 * overflowOutset())));
                if (!m_inputs.fitsCompactContentHeight) fitCompactScrollHeight();
                padding->addWidget(m_scroll);
            }
            break;
        }
        case Shown::strip:
        case Shown::grid: {
            // A strip runs sideways whatever the grid setting says; a grid follows the configured
            // direction.
            const Qt::Orientation axis =
                strip || m_inputs.configuration.gridScrollDirection == PreviewPanelScrollDirection::horizontal
                    ? Qt::Horizontal
                    : Qt::Vertical;
            m_scroll = new PreviewScrollArea(axis, m_body);
            m_scroll->setObjectName(strip ? QStringLiteral("window-preview-strip")
                                          : QStringLiteral("window-preview-grid"));
            // Created without a parent because setWidget() below takes ownership.
            m_document = new QWidget;
            m_document->setObjectName(QStringLiteral("window-preview-flow-grid"));
            m_scroll->setWidget(m_document);
            padding->addWidget(m_scroll, 0, Qt::AlignLeft | Qt::AlignTop);
            // Covers movement by wheel and by the scroll animation alike, so cards coming into
            // view are reported during either.
            for (QScrollBar* bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()})
                connect(bar, &QScrollBar::valueChanged, this, &WindowPreviewPanelContent::reportCardsOnScreen);
            break;
        }
        }
        m_column->addWidget(m_body, 0, Qt::AlignHCenter);
    } else if (shown == Shown::compactList && m_scroll && !m_inputs.fitsCompactContentHeight) {
        // A kept list may have gained or lost rows, so its height is worked out again; a new one
        // was sized when it was built.
        fitCompactScrollHeight();
    }
    if (shown == Shown::compactList && m_compactList) {
        m_compactList->setSelectedWindowId(m_inputs.selectedWindowId);
        m_compactList->setPreviews(visible);
    }
    // With a header above, the top margin drops from 10 to 4, as the header brings a lower margin
    // of 4 itself. The middle case also takes in the compact list of a strip, where the overflow
    // margins are zero. A body with a scroll area in a grid has the ring inside that area and
    // needs no margin.
    if (strip && shown != Shown::compactList)
        m_body->layout()->setContentsMargins(10, m_header ? 4 : 10, 10, 10);
    else if (!m_scroll)
        // The states stand where they would without the host's overflow ring.
        m_body->layout()->setContentsMargins(overflowMargins());
    else
        m_body->layout()->setContentsMargins(0, 0, 0, 0);
    if (cardsShown) {
        // The cards have to exist before they are placed, since placeCards() looks them up by
        // window id and skips those it cannot find.
        buildCards(visible, m_document);
        placeCards(visible);
    }
}

double WindowPreviewPanelContent::overflowOutset() const {
    // Only the grid has a ring; a negative value from the host counts as none.
    return m_inputs.layout == WindowPreviewPanelLayout::grid ? std::max(0.0, m_inputs.overflowOutset) : 0;
}

QMargins WindowPreviewPanelContent::overflowMargins() const {
    const int outset = int(std::lround(overflowOutset()));
    return QMargins(outset, outset, outset, outset);
}

void WindowPreviewPanelContent::fitCompactScrollHeight() {
    // The list is as high as its rows until it reaches the panel's limit, then it scrolls. With
    // rows of 320, a limit of 500 and a ring of 10 the height is 340; with rows of 900 it is 520.
    m_scroll->setFixedHeight(int(std::ceil(std::min(maxPanelHeight(), compactContentHeight()) + 2 * overflowOutset())));
}

void WindowPreviewPanelContent::buildCards(const QList<WindowPreview>& visible, QWidget* document) {
    // The first cards come with the body; later ones enter and leave on the list-change spring.
    const bool listChanged = !m_cards.empty();
    // The new map is filled beside the old one, so that what is left only in the old one
    // afterwards is what has to leave. Cards are matched by window id and keep their widget, and
    // with it their hover and animation.
    std::map<qint64, QPointer<WindowPreviewCard>> kept;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const WindowPreview& preview = visible[i];
        WindowPreviewCard* shown = card(preview.windowId);
        if (shown) {
            shown->setPreview(preview);
            shown->setIndex(int(i));
        } else {
            shown = new WindowPreviewCard(preview, m_cardPanel, int(i), document);
            // Started before show(), so the card is not first drawn at full presence.
            if (listChanged) shown->presence().enter(m_inputs.configuration);
            shown->show();
        }
        kept.emplace(preview.windowId, shown);
    }
    for (auto& [id, shown] : m_cards)
        if (!kept.contains(id)) {
            // A leaving card drops out of m_cards at once while its widget plays the departure, so
            // it is no longer moved, found or reported. Clearing its id lets the window be
            // reported again if it returns.
            if (shown) shown->presence().leave(m_inputs.configuration);
            m_cardsOnScreen.erase(id);
        }
    m_cards = std::move(kept);
}

void WindowPreviewPanelContent::placeCards(const QList<WindowPreview>& visible) {
    using namespace WindowPreviewPanelFlowGrid;
    const Inputs& in = m_inputs;
    m_measurement = flowGridLayout(visible, flowGridInputs());
    const bool centred = in.configuration.gridScrollDirection == PreviewPanelScrollDirection::vertical;
    QList<double> widths;
    double widest = 0;
    // A first pass finds the row widths, because centring needs the widest row before any card can
    // be placed.
    for (const QList<int>& row : m_measurement.rows) {
        double width = 0;
        for (int index : row)
            width += cardSize(visible[index], in.configuration).width();
        // There is one gap fewer than there are cards; the lower bound keeps an empty row from
        // getting a negative width.
        width += spacing * std::max<qsizetype>(0, row.size() - 1);
        widths.append(width);
        widest = std::max(widest, width);
    }
    m_rowRects.clear();
    // The host's overflow ring is room in the scroll view around the grid, where cards at its edges still draw.
    const double outset = overflowOutset();
    const double edge = gridPadding + outset;
    double y = edge;
    for (qsizetype r = 0; r < m_measurement.rows.size(); ++r) {
        // In a vertically scrolling grid shorter rows are centred under the widest: with 600 as
        // the widest, a row of 400 starts 100 further in. Otherwise all rows start at the edge.
        double x = edge + (centred ? (widest - widths[r]) / 2 : 0);
        double height = 0;
        for (int index : m_measurement.rows[r]) {
            const QSizeF size = cardSize(visible[index], in.configuration);
            // Only the final position is rounded. The running x and y stay fractional, so rounding
            // errors do not add up along a row.
            if (WindowPreviewCard* shown = card(visible[index].windowId))
                shown->move(int(std::lround(x)), int(std::lround(y)));
            x += size.width() + spacing;
            height = std::max(height, size.height());
        }
        // Kept in document coordinates for scrollTo(), which centres the view on a row's
        // rectangle.
        m_rowRects.append(QRectF(edge + (centred ? (widest - widths[r]) / 2 : 0), y, widths[r], height));
        y += height + spacing;
    }
    // After the last row y has gone one gap too far; that gap is taken off again and the lower
    // edge added.
    const double contentHeight = m_rowRects.isEmpty() ? 2 * edge : y - spacing + edge;
    // The document holds the whole content while the scroll area takes the measured size of the
    // view, each with the ring on both sides. The difference between them is what can be scrolled.
    m_document->setFixedSize(int(std::ceil(widest + 2 * edge)), int(std::ceil(contentHeight)));
    m_scroll->setFixedSize(int(std::ceil(m_measurement.width + 2 * outset)),
                           int(std::ceil(m_measurement.height + 2 * outset)));
    // Reported last, when cards, row rectangles and sizes already agree with the rows the host is
    // told about.
    if (in.onRowLayoutChange) in.onRowLayoutChange(flowGridRowItems(visible, m_measurement.rows, in.configuration));
}

void WindowPreviewPanelContent::readKeyboardSelection() {
    const std::optional<int> index = keyboardSelectedIndex();
    // Used by rebuild(): it brings the highlight up to date and remembers the index without
    // scrolling, so a later selectionChanged() reacts only to a real change.
    m_cardPanel->setKeyboardSelectedIndex(index);
    m_selectedIndex = index;
}

void WindowPreviewPanelContent::selectionChanged() {
    const std::optional<int> index = keyboardSelectedIndex();
    // The shared state is updated before the comparison, so the cards get the index even when it
    // is the one remembered here.
    m_cardPanel->setKeyboardSelectedIndex(index);
    if (index == m_selectedIndex) return;
    m_selectedIndex = index;
    // A change to none leaves the view where it is.
    if (!index) return;
    const QList<WindowPreview> visible = visiblePreviews();
    // The index may come from the controller and lie outside the current list; such a selection is
    // remembered but not scrolled to.
    if (*index < 0 || *index >= visible.size()) return;
    // In the grid the pointer selects what it is on, and the view stays under it.
    if (m_inputs.layout == WindowPreviewPanelLayout::grid && m_cardPanel->hoveredPreviewId() == visible[*index].id)
        return;
    scrollToSelection(true);
}

void WindowPreviewPanelContent::visibleIdsChanged() {
    // The commands are registered with a list of previews taken at that moment, so a changed list
    // needs a new registration.
    registerKeys();
    scrollToSelection(false);
}

void WindowPreviewPanelContent::scrollToSelection(bool animated) {
    if (const std::optional<PreviewScrollTarget> target = selectionScrollTarget()) scrollTo(*target, animated);
}

void WindowPreviewPanelContent::scrollTo(const PreviewScrollTarget& target, bool animated) {
    // Recorded even if nothing can scroll; the animated flag stays false until a scroll with a
    // spring response really starts.
    m_lastScrollTarget = target;
    m_lastScrollAnimated = false;
    if (!m_scroll) return;
    QRectF area;
    // Text names a row and a number names a window, the two forms selectionScrollTarget() returns.
    if (const QString* row = std::get_if<QString>(&target)) {
        for (qsizetype r = 0; r < m_rowRects.size(); ++r)
            if (WindowPreviewPanelFlowGrid::rowIdentifier(int(r)) == *row) area = m_rowRects[r];
    } else {
        const qint64 windowId = std::get<qint64>(target);
        if (WindowPreviewCard* shown = card(windowId)) {
            // Cards are direct children of the document, so their geometry is already in its
            // coordinates. A compact row may be nested deeper and has to be mapped.
            area = QRectF(shown->geometry());
        } else if (QWidget* document = m_scroll->widget(); document && m_compactList) {
            if (PreviewCompactRow* row = m_compactList->rowForWindow(windowId))
                area = QRectF(QRect(row->mapTo(document, QPoint(0, 0)), row->size()));
        }
    }
    // A target that is not laid out at present leaves the view where it is.
    if (area.isNull()) return;
    const QSize view = m_scroll->viewport()->size();
    QScrollBar* horizontal = m_scroll->horizontalScrollBar();
    QScrollBar* vertical = m_scroll->verticalScrollBar();
    // Puts the target's centre in the middle of the view as far as the bars allow: a centre at 500
    // in a view 300 wide asks for 350, and a maximum of 320 holds it there.
    const QPoint to(std::clamp(int(std::lround(area.center().x() - view.width() / 2.0)), horizontal->minimum(),
                               horizontal->maximum()),
                    std::clamp(int(std::lround(area.center().y() - view.height() / 2.0)), vertical->minimum(),
                               vertical->maximum()));
    const std::optional<double> response =
        animated && m_inputs.configuration.animationsEnabled ? SpringValueAnimation::scaledResponse(selectionScrollResponse)
                                                             : std::nullopt;
    // Both ends are set before the progress is reset, so a progress of 0 means the present
    // position. A new target during a running scroll therefore continues from where the view
    // stands instead of jumping back.
    m_scrollFrom = QPoint(horizontal->value(), vertical->value());
    m_scrollTo = to;
    m_lastScrollAnimated = response.has_value();
    m_scrollMotion->jumpTo(0);
    m_scrollMotion->animateTo(1, response, selectionScrollDamping);
}

void WindowPreviewPanelContent::reportCardsOnScreen() {
    if (!m_scroll || !isVisible()) return;
    // The visible part in document coordinates, the same as the cards' geometry. A view 300 wide
    // at 0 misses a card starting at 320; scrolled to 50 it reaches 350 and the card counts as on
    // screen.
    const QRect seen(QPoint(m_scroll->horizontalScrollBar()->value(), m_scroll->verticalScrollBar()->value()),
                     m_scroll->viewport()->size());
    for (const auto& [id, shown] : m_cards) {
        if (!shown) continue;
        const bool onScreen = seen.intersects(shown->geometry());
        if (!onScreen) {
            // Forgotten when it scrolls out, so a card still without a picture asks again when it
            // comes back.
            m_cardsOnScreen.erase(id);
            continue;
        }
        // Already on screen at the last look, so this stay has been dealt with.
        if (!m_cardsOnScreen.insert(id).second) continue;
        // A placeholder has nothing to capture, and a card with its picture does not ask again.
        const WindowPreview& preview = shown->preview();
        if (preview.windowId >= 0 && !preview.image && m_inputs.onCardAppeared) m_inputs.onCardAppeared(id);
    }
}

void WindowPreviewPanelContent::registerKeys() {
    const QPointer<WindowPreviewPanelContent> self(this);
    // The previews and the selected id are handed over as they are now, while the action finds its
    // way back through the panel and does nothing once the panel is gone.
    m_keys.registerKeyboardCommands({.keyboardInputRouter = m_inputs.keyboardInputRouter,
                                     .context = m_inputs.configuration.context,
                                     .visiblePreviews = visiblePreviews(),
                                     .selectedWindowId = m_inputs.selectedWindowId,
                                     .navController = m_inputs.navController,
                                     .keyboardIndex = m_inputs.keyboardIndex,
                                     .keyHoveredPreviewId = m_cardPanel->keyHoveredPreviewId(),
                                     .performCardAction =
                                         [self](PreviewAction action, const WindowPreview& preview) {
                                             if (self) self->performCardAction(action, preview);
                                         }});
}

const KeyboardInputRouter::Registration* WindowPreviewPanelContent::keyRegistration() const {
    const KeyboardInputRouter::Registration* registration = m_keys.keyRegistration();
    // A cancelled registration is treated as none, so callers do not have to check for it.
    return registration && !registration->isCancelled() ? registration : nullptr;
}

PreviewCompactList* WindowPreviewPanelContent::compactList() const {
    return m_compactList;
}

ScrollWheelTracker* WindowPreviewPanelContent::scrollGestureTracker() const {
    return m_scrollTracker;
}

void WindowPreviewPanelContent::updateScrollGestures() {
    // Only the strip column takes them: the states and the strip, not the compact list or the grid.
    const bool wanted = m_inputs.quaylineService &&
                        (m_shown == Shown::loading || m_shown == Shown::empty || m_shown == Shown::strip);
    if (!wanted) {
        // The guarded pointer becomes null with the deletion, so a later call can install a new
        // tracker.
        delete m_scrollTracker.data();
        return;
    }
    // An installed tracker is kept through rebuilds. It holds the configured actions as they were
    // at installation, which is why setInputs() deletes it when the configuration or the service
    // changes.
    if (m_scrollTracker) return;
    const QPointer<WindowPreviewPanelContent> self(this);
    const PreviewConfiguration& configuration = m_inputs.configuration;
    m_scrollTracker = PreviewScrollGestures::install(
        *this, m_inputs.quaylineService->platform().clock(),
        {.scrollUpAction = configuration.scrollUpAction,
         .scrollDownAction = configuration.scrollDownAction,
         .state = m_scrollGestureState,
         .visiblePreviews = [self] { return self ? self->visiblePreviews() : QList<WindowPreview>(); },
         .keyHoveredPreviewId = m_cardPanel->keyHoveredPreviewId(),
         .hoveredPreviewId =
             [self] { return self ? self->m_cardPanel->hoveredPreviewId() : std::optional<QString>(); },
         .performCardAction =
             [self](PreviewAction action, const WindowPreview& preview) {
                 if (self) self->performCardAction(action, preview);
             }});
}

void WindowPreviewPanelContent::clickHeader() {
    const QList<WindowPreview> visible = visiblePreviews();
    if (visible.isEmpty()) return;
    const qint64 windowId = visible.first().windowId;
    // An id of zero or below names no real window to look up, so the host is told and decides. The
    // test also keeps a negative id from being turned into a large unsigned one further down.
    if (windowId <= 0) {
        if (m_inputs.onWindowSelected) m_inputs.onWindowSelected(windowId);
        return;
    }
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    QuaylineService* service = m_inputs.quaylineService;
    if (!facade || !service) return;
    const QPointer<WindowPreviewPanelContent> self(this);
    const QPointer<paneforge::Paneforge> heldFacade(facade);
    const QPointer<QuaylineService> heldService(service);
    // The answer may come after the panel, the facade or the service has gone, so all three are
    // held by guarded pointers. The click activates the app that owns the first window, and only
    // after that is the panel dismissed.
    facade->window(std::uint32_t(windowId), [self, heldFacade, heldService](
                                                std::optional<paneforge::CapturedWindow> window) {
        // A window or an app that went away leaves the panel open.
        if (!window || !heldFacade || !heldService) return;
        const std::optional<platform::RunningApp> app = heldFacade->runningApplication(*window);
        if (!app) return;
        heldService->platform().workspace().activate(app->pid);
        if (self && self->m_inputs.onDismiss) self->m_inputs.onDismiss();
    });
}

void WindowPreviewPanelContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done at each showing, because hideEvent() cancels the registration.
    registerKeys();
    // Only the first showing scrolls to the selection from here, and without animation; a panel
    // shown again keeps its position.
    if (!m_appeared) {
        m_appeared = true;
        scrollToSelection(false);
    }
    // Waits for the event loop for the same reason as in rebuild(): the view needs its final size
    // first.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self) self->reportCardsOnScreen();
    });
}

void WindowPreviewPanelContent::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden panel must not go on answering keys, nor keep a key hover that would point at an
    // old card when it is shown again.
    m_keys.cancel();
    m_cardPanel->keyHoveredPreviewId()->value.reset();
    // With the set empty, cards still without a picture are reported afresh at the next showing.
    m_cardsOnScreen.clear();
    // Ends a drag still under way and closes the peek.
    if (m_peekAndDrag) m_peekAndDrag->panelDisappeared();
}

} // namespace quayline
