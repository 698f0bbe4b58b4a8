/*
 * Turns a window preview into a text row and carries its clicks, drags and hover to the closures
 * and state shared through the panel. The rules work out texts, icon, sizes and button visibility
 * and gather them into a signature, which setRow() compares to decide whether the content must be
 * rebuilt. Until realize() is called a row only stores its preview and signature and holds a
 * height; build() then makes the content from them. Mouse handlers write hover into the panel
 * state, from where it comes back to the rows as a new signature. Presence and drag fade are
 * separate from all this and act through a graphics effect.
 */
#include "panels/previews/PreviewCompactRow.h"

#include "core/SafeLocalizedFormat.h"
#include "dock/icon/DockItemIcon.h"
#include "kit/DockCardBackground.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelSection.h"
#include "kit/PreviewTrafficLightControls.h"
#include "kit/WidgetTextStyle.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCardRules.h"

#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QString fallbackAppName(const WindowPreview& preview) {
    if (!preview.appName.isEmpty()) return preview.appName;
    //: Fallback compact preview app name
    return QCoreApplication::translate("Quayline", "Application");
}

// Treats an empty text like a missing one, so that value_or() at the callers reaches their
// fallback.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

// The app's dock icon or the browser profile's picture, fitted into the row's icon square.
class CompactRowIcon : public QWidget {
public:
    // At most one of the two sources is filled, as the kind names one; with neither, the widget
    // paints nothing.
    CompactRowIcon(const WindowPreview& preview, CompactPreviewIconKind::Kind kind) {
        if (kind == CompactPreviewIconKind::Kind::dockIcon) m_presentation = preview.appIconPresentation;
        if (kind == CompactPreviewIconKind::Kind::browserProfile) m_picture = preview.browserProfileIcon;
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QRectF square(rect());
        if (m_presentation)
            DockItemIcon::paint(painter, square, *m_presentation, DockItemIcon::CustomIconRenderMode::dockSlot,
                                colorSchemeOf(palette()));
        else if (m_picture && !m_picture->isNull())
            painter.drawImage(
                square, m_picture->scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

private:
    std::optional<DockItemIconPresentation> m_presentation;
    std::optional<QImage> m_picture;
};

// The row faded and scaled around its centre while it comes, goes or is dragged out; off at rest, so a still row
// is drawn without an offscreen pass.
class CompactRowEffect : public QGraphicsEffect {
public:
    explicit CompactRowEffect(PreviewCompactRow* row)
        : QGraphicsEffect(row)
        , m_row(row) {}

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap content = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        // A row without any area has no picture to draw.
        if (content.isNull()) return;
        const QRectF area(QPointF(offset), content.deviceIndependentSize());
        const double scale = m_row->presence().scale();
        painter->save();
        // The fades multiply, so a row at 0.5 of its entrance and 0.8 of its drag fade is drawn at
        // 0.4. The painter's own opacity is kept as a factor too.
        painter->setOpacity(painter->opacity() * m_row->dragOpacity() * m_row->presence().value());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the origin to the centre and back around the scaling keeps the centre fixed;
        // scaling alone would pull the row towards the origin.
        painter->translate(area.center());
        painter->scale(scale, scale);
        painter->translate(-area.center());
        painter->drawPixmap(area.topLeft(), content);
        painter->restore();
    }

private:
    PreviewCompactRow* m_row;
};

} // namespace

namespace PreviewCompactRules {

CompactRowTexts compactRowTexts(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    // A negative window id marks the entry of an app without windows. It shows the app's name
    // whatever title format is set, and has a second line in every case.
    if (preview.windowId < 0) {
        //: Windowless compact preview subtitle
        return {fallbackAppName(preview),
                nonEmpty(preview.title).value_or(QCoreApplication::translate("Quayline", "No Open Windows"))};
    }
    //: Fallback compact preview title
    const QString windowTitle =
        nonEmpty(preview.title).value_or(QCoreApplication::translate("Quayline", "Untitled Window"));
    // Stays empty unless the labels are on and the window has such a state; in the formats that
    // use it alone as subtitle, the row then has one line.
    std::optional<QString> state;
    if (configuration.showsMinimizedHiddenLabels && preview.inactiveState)
        state = windowPreviewStateLabel(*preview.inactiveState);
    // For a window "Notes" of the app "Editor" with a state label, titleOnly gives "Notes" over
    // the label, appNameAndTitle gives "Editor" over "Notes · label", and appNameOnly gives
    // "Editor" over the label.
    switch (configuration.compactTitleFormat) {
    case PreviewCompactTitleFormat::titleOnly:
        return {windowTitle, state};
    case PreviewCompactTitleFormat::appNameAndTitle:
        return {fallbackAppName(preview),
                state ? SafeLocalizedFormat::format("%@ · %@", windowTitle, *state) : windowTitle};
    case PreviewCompactTitleFormat::appNameOnly:
        return {fallbackAppName(preview), state};
    }
    return {windowTitle, state};
}

double iconSize(const PreviewConfiguration& configuration) {
    // A size above zero overrides the item size but is held to the range: 8 becomes 16 and 100
    // becomes 64. Zero or less falls through to the table.
    if (configuration.compactIconSize > 0) return std::clamp(configuration.compactIconSize, 16.0, 64.0);
    constexpr double bySize[] = {16, 18, 22, 26, 30};
    // The enumerator's value is the index, so a new item size needs an entry here and in
    // verticalPadding(), in the same order.
    return bySize[static_cast<int>(configuration.compactItemSize)];
}

double verticalPadding(PreviewCompactItemSize itemSize) {
    constexpr double bySize[] = {5, 6, 8, 10, 12};
    return bySize[static_cast<int>(itemSize)];
}

// Estimates the list's height without building any row, from the same texts and measure that the
// rows use. Whether a subtitle exists decides between one and two lines, so a change to the texts
// changes this height too.
double compactContentHeight(const QList<WindowPreview>& previews, const PreviewConfiguration& configuration) {
    const double icon = iconSize(configuration);
    double height = 0;
    for (const WindowPreview& preview : previews) {
        const std::optional<QString> subtitle = compactRowTexts(preview, configuration).subtitle;
        height += rowHeight(subtitle && !subtitle->isEmpty(), configuration.compactTitleTextSize,
                            configuration.compactItemSize, icon);
    }
    return height;
}

CompactPreviewIconKind iconKind(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    // The dock icon wins over the profile picture when both could show. An entry without windows
    // keeps it even with app icons turned off.
    if (preview.appIconPresentation && (preview.windowId < 0 || configuration.compactShowsAppIcon))
        return {CompactPreviewIconKind::Kind::dockIcon, preview.appIconPresentation->customIconPath,
                preview.appIconPresentation->hasConfiguredCustomIcon};
    if (preview.browserProfileIcon) return {CompactPreviewIconKind::Kind::browserProfile};
    return {};
}

bool controlsVisible(const WindowPreview& preview, int position, int count, const CompactRowContext& context) {
    const std::optional<int>& selected = context.keyboardSelectedIndex;
    // Keyboard selection shows the buttons without any hover, in each context. An index outside
    // the list selects nothing.
    if (selected && *selected >= 0 && *selected < count && *selected == position) return true;
    if (context.hoveredPreviewId != preview.id) return false;
    if (context.configuration.context != PreviewContext::altTabWindowSwitcher) return true;
    // In the switcher hover is not enough: the row under the pointer must also be the selected
    // window.
    return context.selectedWindowId == preview.windowId;
}

// Collects what the row's look depends on, since an equal signature means no rebuild. A new
// setting that build() reads has to be added here as well, or a change to it would leave old
// content standing.
CompactPreviewRowSignature signature(const WindowPreview& preview, int position, int count,
                                     const CompactRowContext& context) {
    const PreviewConfiguration& configuration = context.configuration;
    const CompactRowTexts texts = compactRowTexts(preview, configuration);
    QStringList actions;
    // Actions are kept as their raw names, in button order, so that lists compare by value;
    // build() turns them back.
    for (const PreviewAction action : PreviewCardRules::cardButtonActions(preview, configuration))
        actions.append(OptionEnumeration<PreviewAction>::rawValue(action));
    return {.previewId = preview.id,
            .windowId = preview.windowId,
            .title = texts.title,
            .subtitle = texts.subtitle,
            .iconKind = iconKind(preview, configuration),
            .isKeyboardSelected = context.keyboardSelectedIndex == position,
            .controlsVisible = controlsVisible(preview, position, count, context),
            .itemSize = OptionEnumeration<PreviewCompactItemSize>::rawValue(configuration.compactItemSize),
            .iconSize = iconSize(configuration),
            .titleTextSize = OptionEnumeration<PreviewCompactTextSize>::rawValue(configuration.compactTitleTextSize),
            .compactShowsAppIcon = configuration.compactShowsAppIcon,
            .compactHidesControls = configuration.compactHidesControls,
            .buttonVisibility = OptionEnumeration<PreviewElementVisibility>::rawValue(configuration.buttonVisibility),
            .monochromeButtons = configuration.monochromeButtons,
            .buttonSize = configuration.buttonSize,
            .enabledActions = actions};
}

} // namespace PreviewCompactRules

PreviewCompactRow::PreviewCompactRow(std::shared_ptr<PreviewCardPanelState> panel, QWidget* parent)
    : QWidget(parent)
    , m_panel(std::move(panel)) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_effect = new CompactRowEffect(this);
    // Off until refreshEffect() finds something to fade or scale.
    m_effect->setEnabled(false);
    setGraphicsEffect(m_effect);
    connect(&m_presence, &PreviewListPresence::changed, this, &PreviewCompactRow::refreshEffect);
    connect(&m_dragFade, &SpringValueAnimation::valueChanged, this, &PreviewCompactRow::refreshEffect);
    // Each row listens for itself and compares the dragged id with its own, so the row that was
    // dragged also fades back when the id changes.
    connect(m_panel.get(), &PreviewCardPanelState::draggingPreviewIdChanged, this, [this] { readDragging(true); });
}

PreviewCompactRow::~PreviewCompactRow() = default;

double PreviewCompactRow::selectionCornerRadius(double panelCornerRadius) {
    // Ten less than the panel's radius, but at least 6: 24 gives 14 and 12 gives 6.
    return std::max(6.0, panelCornerRadius - 10);
}

// Returns true only when the content was rebuilt. A row that is not realized takes the preview and
// signature and returns false.
bool PreviewCompactRow::setRow(const WindowPreview& preview, CompactPreviewRowSignature signature) {
    // The content's closures read the preview from here, so a newer copy of it needs no rebuild.
    const bool newWindow = preview.id != m_preview.id;
    m_preview = preview;
    // The fade so far belonged to another preview, so the new one takes its drag state without
    // animation.
    if (newWindow) readDragging(false);
    if (m_built && signature == m_signature) return false;
    // Has to be read before the new signature replaces the old one. The selection card is painted
    // by the row itself, so it needs a repaint of its own, even with no content built.
    const bool selectionChanged = !m_built || signature.isKeyboardSelected != m_signature.isKeyboardSelected;
    m_signature = std::move(signature);
    if (!m_realized) {
        if (selectionChanged) update();
        return false;
    }
    build();
    if (selectionChanged) update();
    return true;
}

void PreviewCompactRow::realize() {
    // Goes one way: once realized, a row stays so, and further calls do nothing.
    if (std::exchange(m_realized, true)) return;
    // Lets go of the fixed height set by holdPlace(), or the content would be squeezed into the
    // placeholder's height.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    build();
    update();
}

int PreviewCompactRow::listHeight() const {
    // The hint is used rather than the current height, so the answer is right before the layout
    // has run.
    return m_realized ? sizeHint().height() : minimumHeight();
}

void PreviewCompactRow::holdPlace(int height) {
    // A built row takes its height from its content and is left alone. An equal height is skipped
    // to spare the layout a pass.
    if (!m_realized && minimumHeight() != height) setFixedHeight(height);
}

bool PreviewCompactRow::isDrawnThroughEffect() const {
    return m_effect->isEnabled();
}

void PreviewCompactRow::refreshEffect() {
    // A fade can touch 1 while its spring still moves, so the value alone does not tell that it is
    // over.
    m_effect->setEnabled(!m_presence.isAtRest() || m_dragFade.value() < 1 || m_dragFade.isMoving());
    update();
}

void PreviewCompactRow::readDragging(bool animate) {
    PreviewCardRules::followDrag(m_dragFade, m_panel->draggingPreviewId() == m_preview.id, animate);
}

// Replaces the whole content from the stored signature, with fonts and button looks read from the
// panel's configuration. The signature must therefore be set first, as setRow() does.
void PreviewCompactRow::build() {
    m_built = true;
    ++m_builds;
    // A button of the old content may be the one whose click led here.
    if (m_content) {
        m_layout->removeWidget(m_content);
        // The old content lives until the event loop deletes it, so it is hidden at once and does
        // not show beside the new one.
        m_content->hide();
        m_content->deleteLater();
    }
    // The old buttons go with the old content. Null also tells the list that this row's height may
    // serve as a measure for the others.
    m_controls = nullptr;
    const PreviewConfiguration& configuration = m_panel->configuration();
    const auto styles = compactTextStyles(configuration.compactTitleTextSize, configuration.compactItemSize);
    DrawerActionRow::Options options;
    options.subtitle = m_signature.subtitle;
    options.titleFont = preferredFont(styles.title);
    options.subtitleFont = preferredFont(styles.subtitle);
    options.iconSize = m_signature.iconKind.kind == CompactPreviewIconKind::Kind::none ? 22 : m_signature.iconSize;
    options.verticalPadding = PreviewCompactRules::verticalPadding(configuration.compactItemSize);
    if (m_signature.iconKind.kind != CompactPreviewIconKind::Kind::none)
        options.iconView = new CompactRowIcon(m_preview, m_signature.iconKind.kind);
    if (!configuration.compactHidesControls && m_signature.controlsVisible) {
        std::vector<PreviewAction> actions;
        for (const QString& name : m_signature.enabledActions)
            if (const std::optional<PreviewAction> action = OptionEnumeration<PreviewAction>::fromRawValue(name))
                actions.push_back(*action);
        // The closure looks up the panel's handler and the preview at the moment of the click, so
        // either may change after the build.
        m_controls = new PreviewTrafficLightControls(std::move(actions), configuration.monochromeButtons, false,
                                                     configuration.buttonSize, false, [this](PreviewAction action) {
                                                         if (m_panel->onCardAction)
                                                             m_panel->onCardAction(action, m_preview);
                                                     });
        options.trailing = m_controls;
    }
    // The row keeps pointers to the content and to the buttons, while the options are moved into
    // the content.
    m_content = new DrawerActionRow(
        m_signature.title, std::nullopt, PanelSection::defaultSpacingMetrics(),
        [this] {
            if (m_panel->onWindowSelected) m_panel->onWindowSelected(m_preview.windowId);
        },
        std::move(options), this);
    m_content->setMouseTracking(true);
    m_layout->addWidget(m_content);
    // A child made after its parent was shown stays hidden unless told.
    m_content->show();
}

// A parent paints before its children, so the selection card lies beneath the content.
void PreviewCompactRow::paintEvent(QPaintEvent*) {
    if (!m_signature.isKeyboardSelected) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DockCardBackground::Inputs card;
    card.state = DockCardState::pendingSelection;
    card.cornerRadius = selectionCornerRadius(m_panel->panelCornerRadius());
    DockCardBackground::paintCached(painter, QRectF(rect()), card, DockCardBackground::Colors::of(palette()));
}

void PreviewCompactRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Kept in global coordinates, so the drag distance does not depend on where the row itself
        // moves.
        m_pressPoint = event->globalPosition();
        m_dragging = false;
    }
    if (event->button() == Qt::MiddleButton && m_panel->onMiddleClick) m_panel->onMiddleClick(m_preview);
    // Accepting keeps the press from going on to the parent and makes this row the receiver of the
    // moves and the release.
    event->accept();
}

void PreviewCompactRow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const bool pressed = m_pressPoint.has_value();
    // Cleared before any handler runs, so the press is over whatever the handler does.
    m_pressPoint.reset();
    // A release that ends a drag is never a click as well. Otherwise the pointer must still be
    // over the row, so moving off it before letting go cancels the click.
    if (std::exchange(m_dragging, false)) {
        if (m_panel->onCardDragEnded) m_panel->onCardDragEnded(m_preview);
    } else if (pressed && m_content && rect().contains(event->position().toPoint())) {
        // The row took the press, so the release of a click comes here rather than to its content.
        m_content->trigger();
    }
}

void PreviewCompactRow::mouseMoveEvent(QMouseEvent* event) {
    // Placeholders of apps without windows, and panels that drag nothing, are not dragged.
    if (m_pressPoint && (event->buttons() & Qt::LeftButton) && m_preview.windowId >= 0 && m_panel->onCardDragChanged) {
        const QPointF translation = event->globalPosition() - *m_pressPoint;
        // The straight distance counts: 3 across and 4 down is 5. Once past the slack the drag
        // goes on, even if the pointer comes back to where it started.
        if (!m_dragging && std::hypot(translation.x(), translation.y()) >= PreviewCardRules::dragSlack) {
            m_dragging = true;
            // Ends the hover before the first drag report, so the dragged row does not stay
            // highlighted.
            hoverEnded();
        }
        if (m_dragging) {
            m_panel->onCardDragChanged(m_preview, this, translation);
            QWidget::mouseMoveEvent(event);
            // Skips the hover below, which would otherwise turn back on while the pointer is over
            // the row.
            return;
        }
    }
    // While a button is held the row also gets moves from outside its bounds, and those are no
    // hover.
    if (rect().contains(event->position().toPoint())) hoverMoved();
    QWidget::mouseMoveEvent(event);
}

void PreviewCompactRow::enterEvent(QEnterEvent*) {
    hoverMoved();
}

void PreviewCompactRow::leaveEvent(QEvent*) {
    hoverEnded();
}

void PreviewCompactRow::hoverMoved() {
    m_hovering = true;
    PreviewCardPanelState& panel = *m_panel;
    // Both ids are written only when they differ, as moves come in a stream; the hover closure, in
    // contrast, is called on each one.
    if (panel.keyHoveredPreviewId()->value != m_preview.id) panel.keyHoveredPreviewId()->value = m_preview.id;
    if (panel.hoveredPreviewId() != m_preview.id) panel.setHoveredPreviewId(m_preview.id);
    if (panel.onWindowHovered) panel.onWindowHovered(m_preview.windowId);
}

void PreviewCompactRow::hoverEnded() {
    // A drag start may have ended the hover already, and then the later leave event does nothing.
    if (!std::exchange(m_hovering, false)) return;
    // Another row's hover is left alone.
    if (m_panel->hoveredPreviewId() != m_preview.id) return;
    m_panel->keyHoveredPreviewId()->value.reset();
    m_panel->setHoveredPreviewId(std::nullopt);
}

} // namespace quayline
