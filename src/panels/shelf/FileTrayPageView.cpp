/*
 * Turns a dock length, the saved settings and the pinned folders into a row of framed sections,
 * and joins their drag states into one flag. readSettings() fills the cached settings, sections()
 * computes lengths and slots from them, rebuild() makes one framed widget per section, and
 * placeSections() centres them, so they have to run in that order. m_sections and m_sectionWidgets
 * run in parallel and are paired by index. Drag reports go the other way: the AirDrop target and
 * the folder sections tell the page, which passes only changes of their combined state to the tray
 * strip.
 */
#include "panels/shelf/FileTrayPageView.h"

#include "dock/DockWorkItem.h"
#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/cells/DockDropDelegate.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "model/ShelfKeys.h"
#include "panels/shelf/AirDropZone.h"
#include "panels/shelf/FooterZoneSection.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// One pair for the whole process, read while a page rebuilds. Installing a builder therefore
// leaves existing sections as they are; it takes effect at the next rebuild() of each page.
struct Builders {
    FileTrayPageView::TrayStripBuilder tray;
    FileTrayPageView::PinnedSectionBuilder pinned;
};

// A function-local static is constructed on first use, so builders can be installed whatever the
// order in which other globals are initialised.
Builders& builders() {
    static Builders instance;
    return instance;
}

double mainLength(const QSize& size, DockPosition position) {
    return isHorizontal(position) ? size.width() : size.height();
}

// Has to run inside the widget's paintEvent, since it opens a QPainter on it. The one-pixel inset
// leaves room for the outline: a 1.5 wide pen reaches 0.75 beyond the path, which would otherwise
// be cut at the widget's edge.
void paintZone(QWidget& widget, bool targeted) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = QRectF(widget.rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(rect, 10, 10);
    const QColor base = widget.palette().color(QPalette::WindowText);
    QColor fill = base;
    fill.setAlphaF(targeted ? 0.18 : 0.08);
    painter.fillPath(path, fill);
    if (!targeted) return;
    QColor edge = base;
    edge.setAlphaF(0.45);
    painter.setPen(QPen(edge, 1.5));
    painter.drawPath(path);
}

// Until the tray strip is installed: a zone that takes drops into the tray and keeps the shelf's targeted flag,
// letting it go only once neither it nor another zone of the page has been targeted for a moment, so moving
// between zones never closes the shelf.
class TrayDropZone final : public QWidget {
public:
    TrayDropZone(platform::Platform& platform, FileTrayView::Inputs inputs,
                 std::function<void(bool)> setAnyZoneTargeted, QWidget* parent)
        : QWidget(parent)
        , m_inputs(std::move(inputs))
        , m_setAnyZoneTargeted(std::move(setAnyZoneTargeted))
        , m_untarget(platform.scheduler())
        , m_external(m_inputs.externalZoneTargeted) {
        setAcceptDrops(true);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    // Called through the page's m_setStripExternalTargeted when the AirDrop or folder sections
    // change state. It repaints nothing, because the highlight shows only a drag over this zone
    // itself.
    void setExternalZoneTargeted(bool targeted) {
        if (targeted == m_external) return;
        m_external = targeted;
        targetingChanged();
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Leaving the event unaccepted keeps Qt from sending this widget the moves and the drop of
        // that drag. dropEvent relies on this: it dereferences fileTrayState without a check, and
        // m_inputs is not changed after construction.
        if (!m_inputs.fileTrayState || !FileTrayStorage::canTakeDrop(*event->mimeData())) return;
        event->setDropAction(Qt::CopyAction);
        event->accept();
        setTargeted(true);
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { setTargeted(false); }
    void dropEvent(QDropEvent* event) override {
        FileTrayStorage::handleDrop(*event->mimeData(), *m_inputs.fileTrayState);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // Qt sends no leave event after a drop, so the drop itself has to end the targeting;
        // otherwise the shelf's flag would stay raised.
        setTargeted(false);
    }
    void paintEvent(QPaintEvent*) override {
        if (m_inputs.showsBackground || m_targeted) paintZone(*this, m_targeted);
    }

private:
    void setTargeted(bool targeted) {
        if (targeted == m_targeted) return;
        m_targeted = targeted;
        update();
        targetingChanged();
    }
    // Raising is immediate, lowering is delayed. When a drag goes from this zone to a folder
    // section, the leave schedules the release, and the folder's report then arrives as m_external
    // and cancels it.
    void targetingChanged() {
        if (m_targeted || m_external) {
            m_untarget.cancel();
            if (m_setAnyZoneTargeted) m_setAnyZoneTargeted(true);
            return;
        }
        m_untarget.schedule(FileTrayPageView::untargetDelay, [this] {
            // The state is read again when the delay ends, so the flag is lowered only if both
            // sources are still untargeted at that moment.
            if (m_targeted || m_external) return;
            if (m_setAnyZoneTargeted) m_setAnyZoneTargeted(false);
        });
    }

    FileTrayView::Inputs m_inputs;
    std::function<void(bool)> m_setAnyZoneTargeted;
    DockWorkItem m_untarget;
    bool m_targeted = false;
    bool m_external = false;
};

QString trayTitle() {
    //: Footer zone section label
    return QCoreApplication::translate("FooterZone", "File Tray");
}

QString airDropTitle() {
    //: Footer zone section label
    return QCoreApplication::translate("FooterZone", "AirDrop");
}

// The tolerances spare a rebuild for changes too small to see. With three sharing sections of
// three slots each, one more pixel adds 0.33 to a section and 0.11 to a slot, which still counts
// as the same. contentLength is left out because it follows from length and the dock position. The
// four-iterator std::equal also copes with lists of different size.
bool sameSections(const std::vector<FileTrayPageView::Section>& a, const std::vector<FileTrayPageView::Section>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.kind == y.kind && x.folderId == y.folderId && x.slotCount == y.slotCount &&
               std::abs(x.slotLength - y.slotLength) < 0.25 && std::abs(x.length - y.length) < 0.5;
    });
}

} // namespace

// The page's drop target around the AirDrop zone: it shares what is dropped on it, a tray entry dragged back
// included.
class FileTrayPageView::AirDropTarget final : public QWidget {
public:
    AirDropTarget(FileTrayPageView& page, QWidget* parent)
        : QWidget(parent)
        , m_page(page) {
        setAcceptDrops(true);
        setAttribute(Qt::WA_TranslucentBackground);
        // The nested class reads the page's private inputs once, here. Later inputs reach it only
        // because rebuild() deletes this target and makes a new one.
        const Inputs& inputs = page.m_inputs;
        m_zone = new AirDropZone(page.m_platform.frameClock(inputs.displayName), page.m_platform.clock(), this);
        m_zone->setDockPosition(inputs.dockPosition);
        m_zone->setShowBackground(inputs.showBackgrounds);
        FileTrayState* tray = inputs.fileTrayState;
        m_delegate.fileTrayState = tray;
        // The delegate gets the flag's address and this class only reads it. That is why
        // targetingChanged() follows the delegate calls below: it copies whatever the flag holds
        // by then to the zone and the page.
        m_delegate.isDropTargeted = &m_targeted;
        m_delegate.magnificationCoordinator = inputs.hoverIntentCoordinator;
        // A drag that started in the tray brings its FileItem, which is shared directly instead of
        // through the URL list used for other drops.
        m_delegate.onTrayDrag = [tray](const QUuid&, const FileItem& item) {
            if (tray) tray->share(item);
        };
        // Only what carries an address with a scheme is shared; an empty list shares nothing.
        m_delegate.performAction = [tray](const QMimeData& items) {
            QList<QUrl> urls;
            for (const QUrl& url : droppedURLs(items))
                if (url.isValid() && !url.scheme().isEmpty()) urls << url;
            if (tray) tray->shareURLs(urls);
        };
        // Leaving needs no further call in dragLeaveEvent, since dropExited() comes back through
        // this callback.
        m_delegate.onDropExited = [this] { targetingChanged(); };
    }

    AirDropZone& zone() const { return *m_zone; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!DockDropDelegate::acceptedItems(*event->mimeData(), m_delegate.acceptedTypes)) return;
        // With nothing to share to, the drop is refused, so the source keeps its data.
        if (!canShare()) return;
        event->setDropAction(Qt::CopyAction);
        event->accept();
        m_delegate.dropEntered();
        targetingChanged();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        event->setDropAction(m_delegate.dropUpdated().value_or(event->proposedAction()));
        event->accept();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { m_delegate.dropExited(); }
    void dropEvent(QDropEvent* event) override {
        // Asked again although dragEnterEvent checked it, because the ability to share can change
        // while the drag hovers. The delegate is then told that the drag left, so that the
        // highlight does not outlast the refused drop.
        if (!canShare()) {
            m_delegate.dropExited();
            return;
        }
        const bool taken = m_delegate.performDrop(*event->mimeData());
        // Runs before the result is looked at, so the zone and the page are brought up to date for
        // a refused drop as well. An untaken drop returns without being accepted.
        targetingChanged();
        if (!taken) return;
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_zone->setGeometry(rect());
    }

private:
    bool canShare() const { return m_delegate.fileTrayState && m_delegate.fileTrayState->canShareURLs(); }
    // The page ignores a repeated value, so calling this without a real change is harmless.
    void targetingChanged() {
        m_zone->setTargeted(m_targeted);
        m_page.setAirDropTargeted(m_targeted);
    }

    FileTrayPageView& m_page;
    AirDropZone* m_zone = nullptr;
    DockDropDelegate m_delegate;
    bool m_targeted = false;
};

// Layout arithmetic.

void SectionContentCrossExtent::apply(QWidget& content) const {
    // Rounded to whole pixels because widget sizes are integers: 56.5 becomes 57. In each branch
    // the length's minimum and maximum are reset too, so a size fixed earlier along that axis does
    // not keep the content from stretching.
    const int across = int(std::lround(extent));
    if (isHorizontal(dockPosition)) {
        content.setMinimumWidth(0);
        content.setMaximumWidth(QWIDGETSIZE_MAX);
        content.setFixedHeight(across);
    } else {
        content.setMinimumHeight(0);
        content.setMaximumHeight(QWIDGETSIZE_MAX);
        content.setFixedWidth(across);
    }
}

// Decides whether setInputs() lays the page out again. A new field that should cause a rebuild has
// to be compared here as well, or its change will be stored without any visible effect.
bool FileTrayPageView::Inputs::operator==(const Inputs& other) const {
    return fileTrayState == other.fileTrayState && expansionController == other.expansionController &&
           hoverIntentCoordinator == other.hoverIntentCoordinator && spacing == other.spacing &&
           cardRadius == other.cardRadius && iconSize == other.iconSize && referenceLength == other.referenceLength &&
           adornmentTextSize == other.adornmentTextSize && dockPosition == other.dockPosition &&
           showBackgrounds == other.showBackgrounds &&
           keepMagnificationWithPanels == other.keepMagnificationWithPanels &&
           iconEnvironment.frameRegistry == other.iconEnvironment.frameRegistry;
}

// A missing, zero or negative slot limit makes the folder share the free length. Callers test this
// before fixedFolderLength(), which does not guard against zero or negative counts.
bool FileTrayPageView::isFixedLength(const FileTrayPinnedFolder& folder) {
    return folder.maxZoneSlots && *folder.maxZoneSlots > 0;
}

// The inverse of slotCount() and slotLength(). Three slots of 48 give 3 * 48 + 2 * 2 + 8 = 156, or
// 181 on a vertical dock with its label. Taking the label off again and dividing 156 gives back
// three slots of 48. Change the spacing or padding terms in all three together.
double FileTrayPageView::fixedFolderLength(const FileTrayPinnedFolder& folder, double iconSize, DockPosition position) {
    const int slots = std::min(folder.maxZoneSlots.value_or(1), maximumSectionSlotCount);
    const double length = slots * iconSize + (slots - 1) * sectionSlotSpacing + sectionInnerPadding;
    return isHorizontal(position) ? length : length + verticalLabelLength;
}

FileTrayPageView::Lengths FileTrayPageView::sectionLengths(const Inputs& inputs,
                                                           const std::vector<FileTrayPinnedFolder>& folders,
                                                           bool showAirDrop) {
    // Starts at one for the tray, which is always present and always shares.
    int shares = 1;
    double fixedTotal = 0;
    for (const FileTrayPinnedFolder& folder : folders) {
        if (isFixedLength(folder))
            fixedTotal += fixedFolderLength(folder, inputs.iconSize, inputs.dockPosition);
        else
            ++shares;
    }
    const int airDropSlots = preferredAirDropSlotCount;
    const double preferred =
        std::max(minimumAirDropLength, airDropSlots * inputs.iconSize +
                                           std::max(airDropSlots - 1, 0) * sectionSlotSpacing + sectionInnerPadding);
    // Room for one icon and the padding, 56 for an icon of 48. Without a reference length the
    // sharing sections get exactly this and the AirDrop zone its preferred length, so the page can
    // be built before it has been sized.
    const double smallest = inputs.iconSize + sectionInnerPadding;
    if (inputs.referenceLength <= 0) return {smallest, preferred};

    // There is one gap fewer than there are sections. As the tray is always there, that equals the
    // folders plus the AirDrop zone.
    const double gaps = std::max(0.0, double((showAirDrop ? 1 : 0) + int(folders.size()))) * inputs.spacing;
    // Can be negative when fixed folders and gaps need more than the page has. The lower bound of
    // 1 in each result below then keeps lengths positive, and the sections together become longer
    // than the page.
    const double rest = inputs.referenceLength - gaps - fixedTotal;
    if (!showAirDrop) return {std::max(1.0, rest / shares), 0};
    // With an icon of 48, one sharing folder, spacing 10 and a reference of 626, rest is 606 and
    // preferred is 106. That exceeds 56 * 2 + 106 = 218, so tray and folder get 250 each. With a
    // reference of 230, rest is 210, and all three get 70.
    if (rest >= smallest * shares + preferred) return {std::max(1.0, (rest - preferred) / shares), preferred};
    // Too little room: the AirDrop zone takes an equal share.
    const double equal = std::max(1.0, rest / (shares + 1));
    return {equal, equal};
}

int FileTrayPageView::slotCount(double contentLength, double iconSize) {
    // One spacing is added because n slots have only n - 1 gaps between them, so each slot can be
    // counted as an icon plus a gap. A content length of 250 with an icon of 48 gives 244 / 50 =
    // 4.88, so four slots. The clamp keeps at least one slot even where the length is too small or
    // negative.
    const double fits = (contentLength - sectionInnerPadding + sectionSlotSpacing) / (sectionSlotSpacing + iconSize);
    return std::clamp(int(std::trunc(fits)), 1, maximumSectionSlotCount);
}

double FileTrayPageView::slotLength(double contentLength, int slotCount, double iconSize) {
    // Spreads what slotCount() left over across the slots: for 250 and four slots, (250 - 8 - 6) /
    // 4 = 59. The result never falls below the icon size, so in a very short section the single
    // slot can be longer than the content.
    const int count = std::max(slotCount, 1);
    return std::max(iconSize,
                    (contentLength - sectionInnerPadding - std::max(count - 1, 0) * sectionSlotSpacing) / count);
}

std::vector<FileTrayPageView::Section>
FileTrayPageView::sections(const Inputs& inputs, const std::vector<FileTrayPinnedFolder>& folders, bool showAirDrop) {
    const Lengths lengths = sectionLengths(inputs, folders, showAirDrop);
    const double labelRoom = isHorizontal(inputs.dockPosition) ? 0 : verticalLabelLength;
    // The order matters: the count needs the content length, and the slot length needs both.
    const auto slotted = [&](Section section) {
        section.contentLength = section.length - labelRoom;
        section.slotCount = slotCount(section.contentLength, inputs.iconSize);
        section.slotLength = slotLength(section.contentLength, section.slotCount, inputs.iconSize);
        return section;
    };
    std::vector<Section> result;
    result.push_back(slotted({.kind = Section::Kind::fileTray, .folderId = {}, .length = lengths.flexible}));
    if (showAirDrop) {
        // The AirDrop zone is not divided into slots, so it keeps the default count of 1 and slot
        // length of 0. Its content length is the full length, with no label room taken off even on
        // a vertical dock.
        Section airDrop{.kind = Section::Kind::airDrop, .folderId = {}, .length = lengths.airDrop};
        airDrop.contentLength = lengths.airDrop;
        result.push_back(airDrop);
    }
    for (const FileTrayPinnedFolder& folder : folders) {
        const double length =
            isFixedLength(folder) ? fixedFolderLength(folder, inputs.iconSize, inputs.dockPosition) : lengths.flexible;
        result.push_back(slotted({.kind = Section::Kind::folder, .folderId = folder.id, .length = length}));
    }
    return result;
}

// Builders.

void FileTrayPageView::setTrayStripBuilder(TrayStripBuilder builder) {
    builders().tray = std::move(builder);
}

void FileTrayPageView::setPinnedSectionBuilder(PinnedSectionBuilder builder) {
    builders().pinned = std::move(builder);
}

// The page.

FileTrayPageView::FileTrayPageView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_fileTrayHoverState(new DockHoverStatusState(platform.scheduler(), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Has to come before the first rebuild(), which takes the folders and the AirDrop and
    // thumbnail switches from the cached members.
    readSettings();
    m_settingsChanges =
        SettingsStore::changes({&SettingsKeys::fileTrayPinnedFolders(), &SettingsKeys::showAirDropZone(),
                                &SettingsKeys::fileTrayShowThumbnails(), &SettingsKeys::fileTrayShareTarget(),
                                &SettingsKeys::fileTrayShareAppBundleId()},
                               false);
    connect(m_settingsChanges.get(), &SettingsChanges::changed, this, [this] {
        readSettings();
        rebuild();
    });
    rebuild();
}

// Members are destroyed before the QWidget base deletes its children. Left to the base, the
// sections would still exist when m_targetedFolderIds and the strip callback are gone.
FileTrayPageView::~FileTrayPageView() {
    // The sections go before the hover state and the flags they write to.
    for (const QPointer<QWidget>& section : m_sectionWidgets)
        delete section.data();
}

void FileTrayPageView::setInputs(Inputs inputs) {
    const bool same = inputs == m_inputs;
    // Stored even when the inputs compare equal, because the comparison leaves the bindings out
    // and the page should hold the current ones. For differing inputs the settings are read again
    // too, since whether the AirDrop zone shows depends on fileTrayState.
    m_inputs = std::move(inputs);
    if (same) return;
    readSettings();
    rebuild();
}

std::vector<QWidget*> FileTrayPageView::sectionWidgets() const {
    std::vector<QWidget*> widgets;
    // A section deleted elsewhere appears as null rather than being skipped, so that the indexes
    // still match currentSections().
    for (const QPointer<QWidget>& section : m_sectionWidgets)
        widgets.push_back(section.data());
    return widgets;
}

void FileTrayPageView::readSettings() {
    m_pinnedFolders = SettingsStore::read(SettingsKeys::fileTrayPinnedFolders());
    // With nothing to hand the files to (no chosen share app, no nearby sharing) the zone could only refuse them.
    const bool canShare = m_inputs.fileTrayState ? m_inputs.fileTrayState->canShareURLs()
                                                 : m_platform.fileViewer().canShareWithNearbyDevices();
    m_showAirDropZone = SettingsStore::read(SettingsKeys::showAirDropZone()) && canShare;
    m_showThumbnails = SettingsStore::read(SettingsKeys::fileTrayShowThumbnails());
}

std::vector<FileTrayPinnedFolder> FileTrayPageView::shownFolders() const {
    // The full list stays in m_pinnedFolders; only this copy is cut. Sizing and building both have
    // to start from this result, so that folders beyond the limit take no length.
    std::vector<FileTrayPinnedFolder> folders = m_pinnedFolders;
    if (folders.size() > std::size_t(shownFolderCount)) folders.resize(shownFolderCount);
    return folders;
}

void FileTrayPageView::rebuild() {
    for (const QPointer<QWidget>& section : m_sectionWidgets)
        delete section.data();
    m_sectionWidgets.clear();
    m_setStripExternalTargeted = {};
    // The zones that held the shelf open are gone; the new ones report a drag over them afresh.
    if (m_inputs.isAnyZoneTargeted && m_inputs.setAnyZoneTargeted && m_inputs.isAnyZoneTargeted())
        m_inputs.setAnyZoneTargeted(false);
    // Reset directly instead of through the setters, because there is no strip to notify at this
    // point. A deleted section sends no leave, so a kept folder id would hold the external flag
    // raised.
    m_airDropTargeted = false;
    m_targetedFolderIds.clear();

    const std::vector<FileTrayPinnedFolder> folders = shownFolders();
    m_sections = sections(m_inputs, folders, m_showAirDropZone);
    const SectionContentCrossExtent crossExtent{m_inputs.iconSize + sectionInnerPadding, m_inputs.dockPosition};
    // Each section kind below calls this exactly once, which keeps m_sectionWidgets in step with
    // m_sections. A builder may return no widget; the frame is then made without content and the
    // pairing still holds.
    const auto frame = [&](const QString& title, DockHoverStatusState* hover, QWidget* content) {
        if (content) crossExtent.apply(*content);
        auto* section = new FooterZoneSection(
            m_platform,
            {.title = title, .dockPosition = m_inputs.dockPosition, .iconSize = m_inputs.iconSize, .hoverState = hover},
            content, this);
        m_sectionWidgets.emplace_back(section);
        return section;
    };

    for (const Section& section : m_sections) {
        switch (section.kind) {
        case Section::Kind::fileTray: {
            FileTrayView::Inputs strip;
            strip.fileTrayState = m_inputs.fileTrayState;
            strip.expansionController = m_inputs.expansionController;
            strip.cardRadius = m_inputs.cardRadius;
            strip.iconSize = m_inputs.iconSize;
            strip.adornmentTextSize = m_inputs.adornmentTextSize;
            strip.dockPosition = m_inputs.dockPosition;
            // The slot count and length are handed over as fixed numbers. A later change in either
            // reaches the strip only through a rebuild, which is why resizeEvent() compares them.
            strip.visibleSlotCount = section.slotCount;
            strip.slotExtent = section.slotLength;
            strip.keepMagnificationWithPanels = m_inputs.keepMagnificationWithPanels;
            strip.hoverIntentCoordinator = m_inputs.hoverIntentCoordinator;
            strip.hoverStatusState = m_fileTrayHoverState;
            strip.showsThumbnails = m_showThumbnails;
            strip.showsBackground = m_inputs.showBackgrounds;
            strip.environment = m_inputs.iconEnvironment;
            strip.panelScreen = m_inputs.iconEnvironment.panelScreen;
            TrayStrip built;
            if (builders().tray) {
                built = builders().tray(m_platform, strip, m_inputs.setAnyZoneTargeted, this);
            } else {
                auto* zone = new TrayDropZone(m_platform, strip, m_inputs.setAnyZoneTargeted, this);
                built = {zone, [zone](bool targeted) { zone->setExternalZoneTargeted(targeted); }};
            }
            m_trayStrip = built.widget;
            m_setStripExternalTargeted = std::move(built.setExternalZoneTargeted);
            frame(trayTitle(), m_fileTrayHoverState, built.widget);
            break;
        }
        case Section::Kind::airDrop: {
            auto* target = new AirDropTarget(*this, this);
            // Held as a QPointer, so it turns null when a rebuild deletes the target and stays
            // null if the zone is then hidden.
            m_airDropTarget = target;
            frame(airDropTitle(), nullptr, target);
            break;
        }
        case Section::Kind::folder: {
            // The search succeeds because m_sections was computed from this same list above, so
            // the iterator can be dereferenced without a check.
            const auto folder = std::find_if(folders.begin(), folders.end(),
                                             [&](const FileTrayPinnedFolder& f) { return f.id == section.folderId; });
            // Created without a parent because its frame does not exist yet, although the content
            // and the frame both need it. The frame becomes its owner below, so it goes away with
            // the section, whereas the tray's hover state belongs to the page and survives
            // rebuilds.
            auto* hover = new DockHoverStatusState(m_platform.scheduler());
            FileTrayPinnedFolderSection::Inputs pinned;
            pinned.folder = *folder;
            pinned.fileTrayState = m_inputs.fileTrayState;
            pinned.iconSize = m_inputs.iconSize;
            pinned.adornmentTextSize = m_inputs.adornmentTextSize;
            pinned.dockPosition = m_inputs.dockPosition;
            pinned.visibleSlotCount = section.slotCount;
            pinned.slotExtent = section.slotLength;
            pinned.expansionController = m_inputs.expansionController;
            pinned.keepMagnificationWithPanels = m_inputs.keepMagnificationWithPanels;
            pinned.hoverStatusState = hover;
            pinned.hoverIntentCoordinator = m_inputs.hoverIntentCoordinator;
            pinned.showsThumbnails = m_showThumbnails;
            pinned.showsBackground = m_inputs.showBackgrounds;
            // The callback may be kept by the section's content, so it guards the page with a
            // QPointer and carries its own copy of the id; the folder list it came from is local
            // to this function.
            const QPointer<FileTrayPageView> page(this);
            const QString id = folder->id;
            const auto setTargeted = [page, id](bool targeted) {
                if (page) page->setFolderTargeted(id, targeted);
            };
            QWidget* content =
                builders().pinned ? builders().pinned(m_platform, pinned, setTargeted, this) : new QWidget(this);
            FooterZoneSection* framed = frame(folder->displayName, hover, content);
            hover->setParent(framed);
            break;
        }
        }
    }
    placeSections();
    // Child widgets added to a parent that is already visible stay hidden until shown. Doing this
    // after placeSections() means they first appear in their final place.
    for (const QPointer<QWidget>& section : m_sectionWidgets)
        if (section) section->show();
}

void FileTrayPageView::placeSections() {
    const bool horizontal = isHorizontal(m_inputs.dockPosition);
    double total = 0;
    for (const Section& section : m_sections)
        total += section.length;
    total += std::max(0.0, double(m_sections.size()) - 1) * m_inputs.spacing;
    // Centres the row. Sections of 250, 106 and 250 with spacing 10 take 626, so on a page of 700
    // they start at 37, 297 and 413. If the row is longer than the page, the start is negative and
    // both ends overhang equally.
    double at = (mainLength(size(), m_inputs.dockPosition) - total) / 2;
    for (std::size_t i = 0; i < m_sections.size() && i < m_sectionWidgets.size(); ++i) {
        QWidget* widget = m_sectionWidgets[i];
        const double length = m_sections[i].length;
        if (widget) {
            const QRectF frame = horizontal ? QRectF(at, 0, length, height()) : QRectF(0, at, width(), length);
            // Positions are summed as fractions and turned into whole pixels only here, so
            // rounding does not build up along the row. toAlignedRect() rounds outward, so a
            // section is not made smaller than its computed length.
            widget->setGeometry(frame.toAlignedRect());
        }
        at += length + m_inputs.spacing;
    }
}

void FileTrayPageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The page takes the length it is given.
    const double length = mainLength(event->size(), m_inputs.dockPosition);
    // A zero length or a change of up to half a pixel leaves the reference as it is.
    if (length > 0 && std::abs(length - m_inputs.referenceLength) > 0.5) {
        m_inputs.referenceLength = length;
        // Compared with the sections last built, not with those of the previous resize, so many
        // tiny steps add up until they cause a rebuild. rebuild() places the sections itself,
        // hence the early return. Otherwise the existing ones keep their lengths and are only
        // centred again.
        if (!sameSections(sections(m_inputs, shownFolders(), m_showAirDropZone), m_sections)) {
            rebuild();
            return;
        }
    }
    placeSections();
}

void FileTrayPageView::setAirDropTargeted(bool targeted) {
    if (targeted == m_airDropTargeted) return;
    // The combined state has to be taken before the member changes; externalTargetingChanged()
    // compares it with the state afterwards.
    const bool was = isExternalZoneTargeted();
    m_airDropTargeted = targeted;
    externalTargetingChanged(was);
}

void FileTrayPageView::setFolderTargeted(const QString& folderId, bool targeted) {
    // Repeated reports are dropped, so a folder needs only one false to be released, however many
    // times it reported true.
    if (targeted == m_targetedFolderIds.contains(folderId)) return;
    const bool was = isExternalZoneTargeted();
    if (targeted)
        m_targetedFolderIds.insert(folderId);
    else
        m_targetedFolderIds.remove(folderId);
    externalTargetingChanged(was);
}

void FileTrayPageView::externalTargetingChanged(bool wasTargeted) {
    const bool now = isExternalZoneTargeted();
    if (now == wasTargeted) return;
    if (m_setStripExternalTargeted) m_setStripExternalTargeted(now);
}

} // namespace quayline
