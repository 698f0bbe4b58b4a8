/*
 * Models the row of media sources offered while nothing plays: filled slots for usable sources,
 * then empty ones for adding more. It holds no list of its own; each call reads the sources
 * through the inputs, and each edit builds a whole new list and hands it to the writer. Adding and
 * changing both go through one picking step, which dismisses the panel first and finishes later
 * from the event loop. The list edits themselves are pure functions, and the placeholder painting
 * stands apart from the rest.
 */
#include "widgets/media/NowPlayingMediaSourceFanOut.h"

#include "kit/WidgetRestingGlyph.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPainterPath>
#include <QPalette>
#include <QPen>

#include <algorithm>

namespace quayline {

namespace {

// Holds the picker shared by the whole process, empty until one is set. A picker given in an
// instance's inputs takes precedence over it.
NowPlayingMediaSourceFanOut::ApplicationPicker& installedPicker() {
    static NowPlayingMediaSourceFanOut::ApplicationPicker picker;
    return picker;
}

void dropAll(std::vector<MediaSourceApplication>& list, const QString& bundleIdentifier) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const MediaSourceApplication& entry) {
                                  return entry.bundleIdentifier == bundleIdentifier;
                              }),
               list.end());
}

// The opacity replaces the colour's own alpha and is not multiplied with it.
QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(opacity);
    return colour;
}

} // namespace

// Empty slots are told apart by their index among the empty ones, so the first is "empty-0"
// however many sources come before it.
QString NowPlayingMediaSourceFanOut::Slot::identifier() const {
    return source ? QStringLiteral("source-") + source->bundleIdentifier
                  : QStringLiteral("empty-") + QString::number(emptyIndex);
}

void NowPlayingMediaSourceFanOut::setApplicationPicker(ApplicationPicker picker) {
    installedPicker() = std::move(picker);
}

const NowPlayingMediaSourceFanOut::ApplicationPicker& NowPlayingMediaSourceFanOut::applicationPicker() {
    return installedPicker();
}

NowPlayingMediaSourceFanOut::NowPlayingMediaSourceFanOut(Inputs inputs)
    : m_inputs(std::move(inputs)) {}

std::vector<MediaSourceApplication> NowPlayingMediaSourceFanOut::usableSources() const {
    std::vector<MediaSourceApplication> usable;
    if (!m_inputs.applications) return usable;
    for (const MediaSourceApplication& entry : m_inputs.applications()) {
        // The inputs may bring their own installed test; without one the entry is asked itself.
        // Filtering runs before normalizing, so only installed entries reach that step.
        const bool installed = m_inputs.isInstalled ? m_inputs.isInstalled(entry) : entry.isInstalled();
        if (installed) usable.push_back(entry);
    }
    return normalizedMediaSourceApplications(usable);
}

std::vector<NowPlayingMediaSourceFanOut::Slot> NowPlayingMediaSourceFanOut::slots() const {
    std::vector<Slot> made;
    for (const MediaSourceApplication& source : usableSources()) made.push_back(Slot{source, 0});
    // This only pads: a list that already has `slotCount` sources or more gets no empty slot and
    // is not shortened here.
    for (int index = 0; int(made.size()) < slotCount; ++index) made.push_back(Slot{std::nullopt, index});
    return made;
}

QString NowPlayingMediaSourceFanOut::label(const Slot& slot) {
    return slot.source ? slot.source->displayName() : addLabel();
}

QString NowPlayingMediaSourceFanOut::addLabel() {
    //: Accessibility label for adding a Now Playing idle media source
    return QCoreApplication::translate("Quayline", "Add Media Source");
}

QString NowPlayingMediaSourceFanOut::changeLabel() {
    //: Context menu action for changing a Now Playing idle media source
    return QCoreApplication::translate("Quayline", "Change Source");
}

QString NowPlayingMediaSourceFanOut::removeLabel() {
    //: Context menu action for removing a Now Playing idle media source
    return QCoreApplication::translate("Quayline", "Remove");
}

void NowPlayingMediaSourceFanOut::openSource(const MediaSourceApplication& source) {
    if (m_inputs.open) m_inputs.open(source.dockItem());
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

void NowPlayingMediaSourceFanOut::pick(std::function<void(const MediaSourceApplication&)> chosen) {
    // Copied to a local before the dismissal, because this object may not outlive it; nothing
    // after that call touches a member.
    const ApplicationPicker picker = m_inputs.pickApplication ? m_inputs.pickApplication : installedPicker();
    // The panel closes before the picker shows; what is chosen arrives after it is gone.
    if (m_inputs.onDismiss) m_inputs.onDismiss();
    if (!picker) return;
    // Queued, so the dismissal and the current event handler finish before the picker opens. The
    // lambda owns copies of all it needs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [picker, chosen = std::move(chosen)] {
            picker(QString::fromLatin1(pickerFolder), [chosen](std::optional<DockItem> item) {
                // A cancelled choice, an item that is not an application or one without an
                // identifier ends here, and the list is not written.
                if (!item || item->kind != DockItem::Kind::app || item->bundleIdentifier.isEmpty()) return;
                chosen(MediaSourceApplication{item->bundleIdentifier, item->name});
            });
        },
        Qt::QueuedConnection);
}

void NowPlayingMediaSourceFanOut::add() {
    // The list is read now and carried by value into the callback, which runs after the dismissal
    // and must not reach back to this object. It holds usable sources only, so that is also what
    // gets written back.
    const std::vector<MediaSourceApplication> kept = usableSources();
    const auto write = m_inputs.setApplications;
    pick([kept, write](const MediaSourceApplication& chosen) {
        if (write) write(added(kept, chosen));
    });
}

void NowPlayingMediaSourceFanOut::change(const MediaSourceApplication& source) {
    const std::vector<MediaSourceApplication> kept = usableSources();
    const auto write = m_inputs.setApplications;
    pick([kept, write, source](const MediaSourceApplication& chosen) {
        if (write) write(changed(kept, source, chosen));
    });
}

void NowPlayingMediaSourceFanOut::remove(const MediaSourceApplication& source) {
    // The new list is written before the dismissal, as this object is still needed to compute it.
    if (m_inputs.setApplications) m_inputs.setApplications(removed(usableSources(), source));
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

std::vector<MediaSourceApplication> NowPlayingMediaSourceFanOut::added(std::vector<MediaSourceApplication> kept,
                                                                       const MediaSourceApplication& chosen) {
    kept.push_back(chosen);
    return normalizedMediaSourceApplications(kept);
}

std::vector<MediaSourceApplication> NowPlayingMediaSourceFanOut::changed(std::vector<MediaSourceApplication> kept,
                                                                         const MediaSourceApplication& replaced,
                                                                         const MediaSourceApplication& chosen) {
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const MediaSourceApplication& entry) {
        return entry.bundleIdentifier == replaced.bundleIdentifier;
    });
    // The position is taken before anything is dropped. If the replaced source is not in the list,
    // it equals the list's size and the chosen one ends up last.
    const std::size_t index = std::size_t(found - kept.begin());
    dropAll(kept, replaced.bundleIdentifier);
    dropAll(kept, chosen.bundleIdentifier);
    // Both drops can leave the list shorter than the remembered position, and inserting past the
    // end would be undefined. Changing C to A in A, B, C remembers 2, leaves only B, and inserts A
    // at 1, giving B, A.
    kept.insert(kept.begin() + std::ptrdiff_t(std::min(index, kept.size())), chosen);
    return normalizedMediaSourceApplications(kept);
}

std::vector<MediaSourceApplication> NowPlayingMediaSourceFanOut::removed(std::vector<MediaSourceApplication> kept,
                                                                         const MediaSourceApplication& source) {
    dropAll(kept, source.bundleIdentifier);
    return normalizedMediaSourceApplications(kept);
}

void NowPlayingMediaSourceFanOut::paintPlaceholder(QPainter& painter, const QPointF& origin, double s,
                                                   const QPalette& palette) {
    const double r = s * 0.2237;
    const QRectF frame(origin, QSizeF(s, s));
    const QColor primary = palette.color(QPalette::WindowText);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(frame, r, r);
    painter.setClipPath(clip);
    // The material, then the faint fill.
    painter.fillPath(clip, faded(palette.color(QPalette::Window), 0.72));
    painter.fillPath(clip, faded(primary, 0.08));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(faded(primary, 0.26), 1));
    // The half-unit inset puts the outer edge of the 1-wide line on the frame, so the clip does
    // not cut half of it away.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    QPen dashes(faded(primary, 0.32), 1.4, Qt::CustomDashLine, Qt::RoundCap);
    // Qt counts dash lengths in pen widths, so dividing by 1.4 gives dashes of 2 and gaps of 4
    // units. The round caps add 0.7 at each end, which makes them look like 3.4 and 2.6.
    dashes.setDashPattern({2 / 1.4, 4 / 1.4});
    painter.setPen(dashes);
    // The 0.7 is half the dashed pen's width, so the line's outer edge lies 4 inside the frame.
    const QRectF inner = frame.adjusted(4 + 0.7, 4 + 0.7, -4 - 0.7, -4 - 0.7);
    // The radius shrinks with the inset and is held at zero for sides under about 8.9, where `r`
    // falls below 2.
    painter.drawRoundedRect(inner, std::max(0.0, r - 2), std::max(0.0, r - 2));
    WidgetRestingGlyph{QStringLiteral("plus"), 22 * 0.8, std::nullopt, faded(primary, 0.72)}.paint(painter, frame,
                                                                                                  palette);
    painter.restore();
}

} // namespace quayline
