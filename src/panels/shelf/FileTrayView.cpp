/*
 * Shows the tray's stored files as a strip of slots and keeps it in step with the shared tray
 * state. Storage changes and new inputs go through render, which matches slots to entries by id
 * and ends in layOut; selection changes only refresh the icons' looks. Mouse moves on the empty
 * strip become a rubber band whose hits are written to the state. Dragging an entry out relies on
 * three closures run in order, startDrag, dragStarter and endDrag, which pass the result through a
 * shared table because the view may be gone before the drag ends. Hovering over the strip or
 * another zone feeds one flag, cleared after a short delay.
 */
#include "panels/shelf/FileTrayView.h"

#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "kit/BrushMaskEffect.h"
#include "kit/DockAccentColor.h"
#include "kit/DockCardBackground.h"
#include "kit/FeatheredEdgeMask.h"
#include "kit/PanelSpacingMetrics.h"
#include "panels/action/FileTrayActionsPanel.h"
#include "panels/action/FileTrayBulkActionsPanel.h"
#include "panels/action/PanelFileManager.h"
#include "panels/shelf/FooterFileIconCore.h"
#include "panels/shelf/FooterZoneSlots.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace quayline {

namespace {

constexpr double caption2Size = 10;

double backgroundRadius() {
    return SettingsStore::read(SettingsKeys::dockBackgroundRadius());
}

QPainterPath roundedShape(const QRectF& box) {
    // Limited to half the shorter side: a setting of 30 on a 60 by 40 box gives 20, a half circle
    // at each short end.
    const double radius = std::clamp(backgroundRadius(), 0.0, std::min(box.width(), box.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

// A band as thin as a line still selects what it crosses, unlike QRectF::intersects.
bool touches(const QRectF& slot, const QRectF& band) {
    // Edges count as touching. With the default metrics slot 0 runs from 4 to 52 and slot 1 starts
    // at 54, so a band of no width at 52 hits slot 0 and one at 53 hits neither.
    return band.left() <= slot.right() && slot.left() <= band.right() && band.top() <= slot.bottom() &&
           slot.top() <= band.bottom();
}

} // namespace

// What lies over the slots: the overflow count, the rubber band and the drop highlight. It takes no clicks.
class FileTrayView::Overlay final : public QWidget {
public:
    explicit Overlay(FileTrayView& tray)
        : QWidget(&tray)
        , m_tray(tray) {
        // The overlay covers the whole strip and lies on top, so without this it would take the
        // presses meant for the icons and for the rubber band.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (const std::optional<QRectF> band = m_tray.selectionRect()) {
            DockCardBackground::Inputs card;
            card.state = DockCardState::pendingSelection;
            card.cornerRadius = m_tray.m_inputs.cardRadius;
            DockCardBackground::paintCached(painter, *band, card, DockCardBackground::Colors::of(palette()));
        }
        paintBadge(painter);
        if (const double opacity = m_tray.m_highlight.value(); opacity > 0) {
            // The opacity stays set on the painter, so the highlight has to come last; the band
            // and the badge would otherwise fade with it.
            painter.setOpacity(opacity);
            QPen pen(dockAccentColor(palette()), 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setDashPattern({8.0 / 2, 4.0 / 2}); // in line widths
            pen.setMiterLimit(10);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // Inside the edge: the line's middle runs a half width in.
            painter.drawPath(roundedShape(QRectF(rect()).adjusted(1, 1, -1, -1)));
        }
    }

private:
    void paintBadge(QPainter& painter) const {
        const QString text = m_tray.badgeText();
        if (text.isEmpty()) return;
        QFont font = this->font();
        font.setPointSizeF(caption2Size);
        font.setWeight(QFont::DemiBold);
        const QFontMetricsF metrics(font);
        // The text is centred in this box, so the extra 10 and 4 leave 5 points free at each side
        // and 2 above and below.
        const QSizeF size(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
        const QRectF content = m_tray.contentRect();
        QPointF origin;
        if (isHorizontal(m_tray.m_inputs.dockPosition))
            origin = QPointF(content.right() - badgeInset - size.width(), content.center().y() - size.height() / 2);
        else
            origin = QPointF(content.center().x() - size.width() / 2, content.bottom() - badgeInset - size.height());
        const QRectF capsule(origin, size);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(capsule, size.height() / 2, size.height() / 2);
        QColor secondary = palette().color(QPalette::WindowText);
        secondary.setAlphaF(0.55f);
        painter.setPen(secondary);
        painter.setFont(font);
        painter.drawText(capsule, Qt::AlignCenter, text);
    }

    FileTrayView& m_tray;
};

FileTrayView::FileTrayView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_untarget(platform.scheduler()) {
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);
    m_content = new QWidget(this);
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    // The mask acts on the slots' container alone. The overlay is a sibling, so the badge at the
    // trailing end stays readable while the slots under it fade.
    m_fade = new BrushMaskEffect(m_content);
    m_content->setGraphicsEffect(m_fade);
    m_overlay = new Overlay(*this);
    connect(&m_overflowFade, &SpringValueAnimation::valueChanged, this, &FileTrayView::applyOverflowFade);
    connect(&m_highlight, &SpringValueAnimation::valueChanged, m_overlay, qOverload<>(&QWidget::update));
    m_overflowFade.jumpTo(0);
    watchState();
    render();
}

FileTrayView::~FileTrayView() {
    // QObject would cut these only in its own destructor, after this class's members are gone;
    // cutting them here keeps a late signal from reaching a half-destroyed view.
    for (QMetaObject::Connection& connection : m_stateConnections)
        disconnect(connection);
    // Only while a drag of one of them runs; the drag's end finds this view gone.
    for (QWidget* slot : m_retired)
        slot->deleteLater();
}

void FileTrayView::setInputs(Inputs inputs) {
    // Both comparisons need the old inputs, so they come before the move. The new state is watched
    // before render reads it, and targeting is reported last, when the strip already shows the new
    // inputs.
    const bool external = inputs.externalZoneTargeted != m_inputs.externalZoneTargeted;
    const bool newState = inputs.fileTrayState != m_inputs.fileTrayState;
    m_inputs = std::move(inputs);
    if (newState) watchState();
    render();
    if (external) targetingChanged(m_inputs.externalZoneTargeted);
}

void FileTrayView::setExternalZoneTargeted(bool targeted) {
    // A repeated report ends here and schedules nothing. A real change skips render, since
    // targeting alters neither slots nor their order.
    if (targeted == m_inputs.externalZoneTargeted) return;
    m_inputs.externalZoneTargeted = targeted;
    targetingChanged(targeted);
}

void FileTrayView::watchState() {
    // The old connections go even when the new state is null, or the strip would keep following a
    // tray it no longer shows. Disconnecting an empty connection is harmless, as on the first
    // call.
    for (QMetaObject::Connection& connection : m_stateConnections)
        disconnect(connection);
    FileTrayState* state = m_inputs.fileTrayState;
    if (!state) return;
    // Delivered directly, unlike the two below: the strip has rebuilt its slots before the
    // emitting code goes on.
    m_stateConnections[0] = connect(&state->storage(), &FileTrayStorage::storedFilesChanged, this, &FileTrayView::render);
    // Selections change from the icons' own clicks: their looks follow once the click is done.
    m_stateConnections[1] = connect(state, &FileTrayState::selectedFileIdsChanged, this,
                                    &FileTrayView::refreshSelectionLooks, Qt::QueuedConnection);
    m_stateConnections[2] = connect(state, &FileTrayState::dragSelectedIdsChanged, this,
                                    &FileTrayView::refreshSelectionLooks, Qt::QueuedConnection);
}

QRectF FileTrayView::slotRect(const Inputs& inputs, int index) {
    // With the defaults, index 2 starts at 4 + 2 * (48 + 2) = 104. The index has no upper bound
    // here, so entries beyond the drawn ones get a place too, which the rubber band uses.
    const double along = inputs.trayContentPadding + index * (inputs.slotExtent + inputs.slotSpacing);
    const double across = inputs.trayContentPadding;
    return isHorizontal(inputs.dockPosition) ? QRectF(along, across, inputs.slotExtent, inputs.iconSize)
                                             : QRectF(across, along, inputs.iconSize, inputs.slotExtent);
}

QRectF FileTrayView::contentRect() const {
    const double pad = m_inputs.trayContentPadding;
    return QRectF(rect()).adjusted(pad, pad, -pad, -pad);
}

int FileTrayView::overflowCount() const {
    const FileTrayState* state = m_inputs.fileTrayState;
    if (!state) return 0;
    // Counted against the visible slots, not the drawn ones: with 15 stored, 5 visible and a cap
    // of 12, twelve are drawn and the badge says "+10". With 3 stored the difference is negative
    // and becomes 0.
    return std::max(0, int(state->storage().storedFiles().size()) - m_inputs.visibleSlotCount);
}

QString FileTrayView::badgeText() const {
    const int overflow = overflowCount();
    return overflow > 0 ? QStringLiteral("+%1").arg(overflow) : QString();
}

// Null also for an entry that is stored but lies past the drawing cap. The pointer is good only
// until a render drops the entry.
FooterFileIconCore* FileTrayView::icon(const QUuid& id) const {
    for (const Entry& entry : m_rendered)
        if (entry.id == id) return entry.icon;
    return nullptr;
}

FooterZoneFileSlot* FileTrayView::slotOf(const QUuid& id) const {
    for (const Entry& entry : m_rendered)
        if (entry.id == id) return entry.slot;
    return nullptr;
}

std::optional<QRectF> FileTrayView::selectionRect() const {
    if (!m_dragOrigin || !m_dragCurrent) return std::nullopt;
    const QPointF a = *m_dragOrigin, b = *m_dragCurrent;
    // The corners may come in either order: from (80, 20) to (30, 50) the band is at (30, 20), 50
    // wide and 30 high.
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QSizeF(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

bool FileTrayView::isSelected(const QUuid& id) const {
    const FileTrayState* state = m_inputs.fileTrayState;
    // Entries under the running rubber band look selected at once, before the release commits
    // them.
    return state && (state->selectedFileIds().contains(id) || state->dragSelectedIds().contains(id));
}

// Reconciles the strip with the stored list. Entries already drawn keep their widgets and get
// fresh inputs, new ones get a new slot, and what is left in `old` has either left the tray or
// fallen past the cap. Placeholders fill up the visible slots, and layOut then places everything.
void FileTrayView::render() {
    FileTrayState* state = m_inputs.fileTrayState;
    const QList<FileItem> stored = state ? state->storage().storedFiles() : QList<FileItem>();
    // A negative cap counts as 0, so the loop below draws nothing instead of running on a negative
    // limit.
    const int shown = std::min<int>(int(stored.size()), std::max(0, m_inputs.maxRenderedTrayFileCount));

    std::vector<Entry> old = std::move(m_rendered);
    m_rendered.clear();
    const FooterZoneFileSlot::Inputs slot{m_inputs.slotExtent, m_inputs.iconSize, m_inputs.dockPosition};
    for (int i = 0; i < shown; ++i) {
        const FileItem& file = stored[i];
        FooterFileIconCore::Inputs in;
        in.file = file;
        in.iconId = QStringLiteral("tray-") + file.id.toString(QUuid::WithoutBraces);
        in.state = isSelected(file.id) ? DockIconState::selected : DockIconState::running;
        in.iconSize = m_inputs.iconSize;
        in.adornmentTextSize = m_inputs.adornmentTextSize;
        in.dockPosition = m_inputs.dockPosition;
        in.expansionController = m_inputs.expansionController;
        in.keepMagnificationWithPanels = m_inputs.keepMagnificationWithPanels;
        in.hoverIntentCoordinator = m_inputs.hoverIntentCoordinator;
        in.hoverStatusState = m_inputs.hoverStatusState;
        in.showsThumbnail = m_inputs.showsThumbnails;
        // The closures live in the icon and may be called when the view is gone, hence the guarded
        // pointer. Each holds its own copy of the file, as it was at this render.
        QPointer<FileTrayView> self = this;
        in.onTap = [self, file] {
            if (self) self->tap(file, QGuiApplication::keyboardModifiers());
        };
        // These calls only build closures; the tray state is not touched until a drag really
        // starts.
        in.onDrag = startDrag(file);
        in.onDragEnded = endDrag(file);
        in.panelContent = [self, file](std::function<void()> dismiss) -> QWidget* {
            return self ? self->panelContent(file, std::move(dismiss)) : nullptr;
        };
        in.environment = m_inputs.environment;
        in.panelScreen = m_inputs.panelScreen;
        in.dragStarter = dragStarter(file.id);
        in.thumbnailCache = m_inputs.thumbnailCache;

        auto kept = std::find_if(old.begin(), old.end(), [&](const Entry& entry) { return entry.id == file.id; });
        if (kept != old.end()) {
            // Copied before the erase, which invalidates `kept`. Erasing matched entries is what
            // makes the remainder of `old` the list of those to remove.
            Entry entry = *kept;
            old.erase(kept);
            entry.icon->setInputs(std::move(in));
            entry.slot->setInputs(slot);
            m_rendered.push_back(entry);
        } else {
            auto* icon = new FooterFileIconCore(m_platform, std::move(in));
            auto* frame = new FooterZoneFileSlot(slot, icon, m_content);
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            frame->show();
            m_rendered.push_back({file.id, frame, icon});
        }
    }
    // The list of entries animates when it changes: the slots spring to their places, new ones grow in, old
    // ones shrink out where they stood. The first showing and changes of size only are not animated.
    bool reordered = old.size() != 0 || int(m_rendered.size()) != int(m_renderedIds.size());
    // Here both lists have the same length, so one index fits both. This catches a pure change of
    // order: from A, B, C to A, C, B nothing is left over and the counts agree, yet two slots must
    // move.
    if (!reordered)
        for (std::size_t i = 0; i < m_rendered.size(); ++i)
            reordered = reordered || m_rendered[i].id != m_renderedIds[i];
    m_renderedIds.clear();
    for (const Entry& entry : m_rendered)
        m_renderedIds.push_back(entry.id);
    const bool animated = m_hasRendered && reordered;
    m_hasRendered = true;

    std::vector<ChildSlotMotion::Departure> departures;
    // A departing slot can stay on screen while it animates out, and must not react to clicks or
    // drops for an entry that is gone.
    const auto retire = [](QWidget* gone) {
        gone->setAttribute(Qt::WA_TransparentForMouseEvents);
        gone->setAcceptDrops(false);
    };
    // An entry that left goes once its own drag, if one runs from it, has returned.
    for (const Entry& entry : old) {
        if (entry.id == m_runningDrag) {
            entry.slot->hide();
            // Without a parent the slot is not destroyed along with the strip's content while its
            // drag is still on the stack. From here m_retired is what keeps track of it, and
            // dragStarter or the destructor frees it.
            entry.slot->setParent(nullptr);
            m_retired.push_back(entry.slot);
            continue;
        }
        retire(entry.slot);
        departures.push_back({entry.slot, entryTransitionScale, [](QWidget* gone) { gone->deleteLater(); }});
    }

    // With 5 visible slots, 3 stored files leave 2 placeholders and 7 leave none. Surplus ones are
    // taken from the back.
    const int placeholders = std::max(0, m_inputs.visibleSlotCount - int(stored.size()));
    while (int(m_placeholders.size()) > placeholders) {
        retire(m_placeholders.back());
        // Scale 1, where entries use 0.85: a placeholder does not shrink on its way out.
        departures.push_back({m_placeholders.back(), 1, [](QWidget* gone) { gone->deleteLater(); }});
        m_placeholders.pop_back();
    }
    for (FooterZoneCubbySlot* cubby : m_placeholders)
        cubby->setInputs(slot);
    while (int(m_placeholders.size()) < placeholders) {
        auto* cubby = new FooterZoneCubbySlot(slot, m_content);
        cubby->show();
        m_placeholders.push_back(cubby);
    }
    layOut(departures, animated);
}

void FileTrayView::refreshSelectionLooks() {
    for (const Entry& entry : m_rendered) {
        const DockIconState look = isSelected(entry.id) ? DockIconState::selected : DockIconState::running;
        if (entry.icon->inputs().state == look) continue;
        // The whole set is copied because setInputs replaces all of it; the closures made by the
        // last render have to survive a mere change of look.
        FooterFileIconCore::Inputs in = entry.icon->inputs();
        in.state = look;
        entry.icon->setInputs(std::move(in));
    }
}

void FileTrayView::layOut(const std::vector<ChildSlotMotion::Departure>& departures, bool animated) {
    const double cross = crossExtent(m_inputs);
    // Equal minimum and maximum fix the size across the dock, 48 + 2 * 4 = 56 by default. Along
    // the dock the strip may be given any length, even one too short for its slots.
    if (isHorizontal(m_inputs.dockPosition)) {
        setMinimumSize(0, int(std::lround(cross)));
        setMaximumSize(QWIDGETSIZE_MAX, int(std::lround(cross)));
    } else {
        setMinimumSize(int(std::lround(cross)), 0);
        setMaximumSize(int(std::lround(cross)), QWIDGETSIZE_MAX);
    }
    const QRectF content = contentRect();
    m_content->setGeometry(content.toAlignedRect());
    // slotRect answers in the strip's coordinates, but the slots are children of the inset
    // container: by default slot 1 at (54, 4) goes to (50, 0) there.
    const QPointF offset = content.topLeft();
    std::vector<ChildSlotMotion::Place> places;
    // One index runs through both loops, so after 3 entries the placeholders take slots 3 and 4.
    int index = 0;
    for (const Entry& entry : m_rendered)
        places.push_back(
            {entry.slot, (slotRect(m_inputs, index++).topLeft() - offset).toPoint(), entryTransitionScale});
    for (FooterZoneCubbySlot* cubby : m_placeholders)
        places.push_back({cubby, (slotRect(m_inputs, index++).topLeft() - offset).toPoint(), 1});
    // A layout that arrives during a motion, such as one from a resize, stays animated; otherwise
    // the slots would jump to their places halfway.
    m_slotMotion.place(places, departures, animated || m_slotMotion.isMoving());

    const double overflow = overflowCount() > 0 ? 1 : 0;
    // Layouts come often, and the fade must start only when the overflow begins or ends, not anew
    // on each of them.
    if (m_overflowFade.target() != overflow)
        m_overflowFade.animateTo(overflow, SpringValueAnimation::scaledResponse(fadeResponse), 1);
    // Needed even if the value stands still, because the mask also depends on the container's
    // size, the icon size and the dock's position.
    applyOverflowFade();

    m_overlay->setGeometry(rect());
    m_overlay->raise();
    m_overlay->update();
    update();
}

void FileTrayView::applyOverflowFade() {
    // The trailing fade grows in and out with the overflow, distance and opacity together.
    const double amount = std::clamp(m_overflowFade.value(), 0.0, 1.0);
    FeatheredEdgeMask mask;
    mask.position = m_inputs.dockPosition;
    mask.fadeDistance = overflowFadeIconSizes * m_inputs.iconSize;
    mask.leadingFadeDistance = 0;
    mask.leadingFadeOpacity = 0;
    mask.edgeResponse = 1;
    // Halfway in, with 48-point icons, the fade is 0.5 * 1.2 * 48 = 28.8 points long at opacity
    // 0.5.
    mask.trailingFadeDistance = amount * overflowFadeIconSizes * m_inputs.iconSize;
    mask.trailingFadeOpacity = amount;
    m_fade->setMask(mask.brush(QRectF(QPointF(0, 0), QSizeF(m_content->size()))));
    m_fade->setEnabled(amount > 0);
}

void FileTrayView::paintEvent(QPaintEvent*) {
    if (!m_inputs.showsBackground) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DockCardBackground::Inputs card;
    card.state = DockCardState::auxiliary;
    card.cornerRadius = backgroundRadius();
    // The card gets the radius as set, while this clip uses the limited one, so the background
    // keeps to the same outline as the drop highlight.
    painter.setClipPath(roundedShape(QRectF(rect())));
    DockCardBackground::paintCached(painter, QRectF(rect()), card, DockCardBackground::Colors::of(palette()));
}

void FileTrayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void FileTrayView::tap(const FileItem& item, Qt::KeyboardModifiers modifiers) {
    FileTrayState* state = m_inputs.fileTrayState;
    // Without a state a click does nothing at all, not even open the file.
    if (!state) return;
    if (modifiers & Qt::MetaModifier) {
        state->toggleSelection(item.id);
        return;
    }
    state->clearSelection();
    const QUrl& url = item.originalURL;
    // Only files are revealed; a folder in the tray is opened whatever the setting says.
    if (item.isFile() && SettingsStore::read(SettingsKeys::fileTrayTapAction()) == FileTrayTapAction::showInFinder) {
        if (const auto& reveal = PanelFileManager::installed().reveal) reveal(url);
        return;
    }
    m_platform.fileViewer().openWithDefaultApplication(url, {});
}

QWidget* FileTrayView::panelContent(const FileItem& item, std::function<void()> dismiss) const {
    FileTrayState* state = m_inputs.fileTrayState;
    if (!state) return nullptr;
    // The clicked entry has to belong to the selection: with three selected, a secondary click on
    // a fourth gives that one's own panel. The count looks at committed selections, not at those
    // under a running band.
    if (state->selectedFileIds().size() > 1 && isSelected(item.id)) {
        FileTrayBulkActionsPanel::Inputs bulk;
        bulk.spacingMetrics = PanelSpacingMetrics::current();
        bulk.files = state->selectedFiles();
        bulk.fileTrayState = state;
        bulk.onDismiss = std::move(dismiss);
        return new FileTrayBulkActionsPanel(m_platform, std::move(bulk));
    }
    FileTrayActionsPanel::Inputs single;
    single.spacingMetrics = PanelSpacingMetrics::current();
    single.file = item;
    single.fileTrayState = state;
    single.onDismiss = std::move(dismiss);
    single.allowsRemoveFromTray = true;
    return new FileTrayActionsPanel(m_platform, std::move(single));
}

// --- the rubber band and clicks on the empty strip ---

void FileTrayView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Only the point is kept; later moves decide whether this is a click or a band. Accepting the
    // press is what makes Qt send the moves and the release here.
    m_pressAt = event->position();
    event->accept();
}

void FileTrayView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    // The distance matters only for the start. From a press at (10, 10), a move to (12, 11) is
    // about 2.2 points and is ignored, while (13, 10) starts the band; after that it follows the
    // pointer even back to the start.
    if (!m_dragOrigin && QLineF(*m_pressAt, event->position()).length() < rubberBandDistance) return;
    updateRubberBand(event->position());
}

void FileTrayView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressAt) return QWidget::mouseReleaseEvent(event);
    m_pressAt.reset();
    FileTrayState* state = m_inputs.fileTrayState;
    // With a band, the release commits what it covers and then drops the corners. Without one it
    // was a plain click on the empty strip, which clears the selection.
    if (m_dragOrigin) {
        if (state) state->commitDragSelection();
        m_dragOrigin.reset();
        m_dragCurrent.reset();
        m_overlay->update();
    } else if (state) {
        state->clearSelection();
    }
}

void FileTrayView::updateRubberBand(const QPointF& at) {
    // The band starts at the press, not where the pointer passed the threshold. With both corners
    // set here, selectionRect below is sure to hold a value.
    m_dragOrigin = m_pressAt;
    m_dragCurrent = at;
    m_overlay->update();
    FileTrayState* state = m_inputs.fileTrayState;
    if (!state) return;
    const QRectF band = *selectionRect();
    // Collected from nothing on each move, so an entry the band no longer covers loses its mark.
    QSet<QUuid> covered;
    // Every stored entry has a slot by the formula, drawn or not.
    const QList<FileItem>& stored = state->storage().storedFiles();
    for (int i = 0; i < stored.size(); ++i)
        if (touches(slotRect(m_inputs, i), band)) covered.insert(stored[i].id);
    // Most moves cover the same entries as before; comparing first avoids a needless write to the
    // state.
    if (covered != state->dragSelectedIds()) state->setDragSelectedIds(std::move(covered));
}

// --- drops and the zones' targeting ---

void FileTrayView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that carries no data is refused before any targeting, so it neither lights the strip
    // nor changes the shared flag.
    if (!event->mimeData() || event->mimeData()->formats().isEmpty()) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setFileTrayTargeted(true);
}

void FileTrayView::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FileTrayView::dragLeaveEvent(QDragLeaveEvent* event) {
    setFileTrayTargeted(false);
    event->accept();
}

void FileTrayView::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight has to be ended here.
    setFileTrayTargeted(false);
    FileTrayState* state = m_inputs.fileTrayState;
    if (!state) return event->ignore();
    // The call above has already scheduled the delayed step in targetingChanged, which removes
    // whichever entry is still marked as dragged. Clearing the mark here is what keeps the entry
    // in the tray.
    if (state->draggingFromTrayId()) {
        // Back onto its own tray: nothing moves.
        state->setDraggingFromTrayId(std::nullopt);
        return event->ignore();
    }
    FileTrayStorage::handleDrop(*event->mimeData(), *state);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FileTrayView::setFileTrayTargeted(bool targeted) {
    if (targeted == m_fileTrayTargeted) return;
    m_fileTrayTargeted = targeted;
    m_highlight.animateTo(targeted ? 1 : 0, SpringValueAnimation::scaledResponse(fadeResponse), 1);
    targetingChanged(targeted);
}

void FileTrayView::targetingChanged(bool targeted) {
    if (targeted) {
        // Leaving the strip and reaching a pinned folder 0.05 seconds later cancels the pending
        // step, so the flag never drops and the dragged entry is not removed.
        m_untarget.cancel();
        setAnyZoneTargeted(true);
        return;
    }
    // The next zone may also report its entry before this one reports its leave. The step is then
    // scheduled although a zone is targeted, which is why it looks again when it runs.
    m_untarget.schedule(untargetDelay, [this] {
        // A zone targeted again within the delay keeps the shelf open.
        if (m_fileTrayTargeted || m_inputs.externalZoneTargeted) return;
        setAnyZoneTargeted(false);
        FileTrayState* state = m_inputs.fileTrayState;
        if (!state) return;
        if (const std::optional<QUuid> dragged = state->draggingFromTrayId()) {
            // Dragged out: the entry leaves; its file stays for the drag (the storage holds it).
            state->removeItem(*dragged);
            // With the mark gone, leaving the zones again in the same drag removes nothing more,
            // and a drop back on the strip is handled like that of any other file.
            state->setDraggingFromTrayId(std::nullopt);
        }
    });
}

void FileTrayView::setAnyZoneTargeted(bool targeted) {
    if (targeted == m_anyZoneTargeted) return;
    // Set before the signal, so that a listener asking isAnyZoneTargeted gets the new value.
    m_anyZoneTargeted = targeted;
    Q_EMIT anyZoneTargetedChanged(targeted);
}

// --- dragging entries out ---

std::function<QUrl()> FileTrayView::startDrag(const FileItem& item) {
    QPointer<FileTrayView> self = this;
    return [self, results = m_dragResults, id = item.id, url = item.originalURL] {
        // A result left from an earlier drag of this entry would otherwise be read by endDrag as
        // the outcome of this one.
        results->remove(id);
        if (self) {
            if (FileTrayState* state = self->m_inputs.fileTrayState) {
                state->setDraggingFromTrayId(id);
                // The dock stays until the drag has ended (endDrag), and a file of the tray's own stays
                // readable until the drop is done.
                state->beginTrayDrag();
                // endDrag undoes both steps, with releaseDraggedFile and endTrayDrag, so the two
                // closures have to stay paired.
                state->storage().holdDraggedFile(url);
            }
        }
        // Only this entry's URL, however many are selected.
        return url;
    };
}

std::function<void()> FileTrayView::endDrag(const FileItem& item) {
    // Holds the state and not the view: the drag has to be wound up even if the strip has gone in
    // the meantime.
    QPointer<FileTrayState> weakState = m_inputs.fileTrayState;
    return [weakState, results = m_dragResults, item] {
        FileTrayState* state = weakState;
        if (!state) return;
        FileTrayStorage& storage = state->storage();
        // Not recorded: the drag never ran.
        const Qt::DropAction result = results->contains(item.id) ? results->take(item.id) : Qt::IgnoreAction;
        if (result == Qt::IgnoreAction) {
            // Nothing took it (cancelled, or refused everywhere): an entry still in the tray stays there.
            if (state->draggingFromTrayId() == item.id) state->setDraggingFromTrayId(std::nullopt);
            // A file of the tray's own that left with the drag would be deleted with no copy anywhere: it comes
            // back instead.
            const QList<FileItem>& stored = storage.storedFiles();
            const bool listed = std::any_of(stored.cbegin(), stored.cend(),
                                            [&](const FileItem& entry) { return entry.id == item.id; });
            // This happens when the pointer was off the zones long enough for the entry to be
            // removed and the drag then ended without a taker. An entry whose file is not the
            // tray's own is not put back.
            if (!listed && storage.locations() && isTrayOwnedFile(*storage.locations(), item.originalURL))
                storage.addFile(item);
        }
        // Comes after the file is back in the list, so it is not let go while nothing lists it.
        // Runs for every result, to match the hold taken at the start.
        storage.releaseDraggedFile(item.originalURL);
        state->endTrayDrag();
    };
}

DraggableURL::DragStarter FileTrayView::dragStarter(const QUuid& id) {
    QPointer<FileTrayView> self = this;
    return [self, results = m_dragResults, id](std::unique_ptr<QMimeData> data) {
        if (!self) {
            results->insert(id, Qt::IgnoreAction);
            return;
        }
        Qt::DropAction result = Qt::IgnoreAction;
        // While the drag's own loop runs, the entry's icon is on the stack: a removal keeps it until the end.
        self->m_runningDrag = id;
        if (self->m_inputs.runDrag) {
            result = self->m_inputs.runDrag(self, std::move(data));
        } else {
            // Not the icon's: the icon may go with its entry while the drag runs, and a target fetches the data
            // after the drag's loop has returned.
            // Released before the drag could start: a drag now would wait for the next click.
            if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
                // No drag runs on this path. Left set, the mark would make a later render park the
                // entry's slot in m_retired instead of letting it animate out.
                self->m_runningDrag.reset();
                results->insert(id, Qt::IgnoreAction);
                return;
            }
            // The window's, which outlives a strip rebuilt while the drag runs.
            auto* drag = new QDrag(self->window());
            // The drag takes ownership of the data, so the unique pointer has to give it up.
            drag->setMimeData(data.release());
            // Blocks until the drag is over while events go on, so renders, the delayed removal
            // and even the end of this view can happen inside this call. Only copying is offered,
            // so a target is not invited to move the file away.
            result = drag->exec(Qt::CopyAction);
        }
        // The strip may have gone with the shelf while the drag ran; the result still reaches the drag's end.
        results->insert(id, result);
        if (!self) return;
        self->m_runningDrag.reset();
        // The list is emptied first, and each slot is deleted from the event loop, because the
        // icon that called this closure is still on the stack. With the slot as the timer's
        // context, nothing fires if it is destroyed sooner.
        for (QWidget* slot : std::exchange(self->m_retired, {}))
            QTimer::singleShot(0, slot, [slot] { delete slot; });
    };
}

} // namespace quayline
