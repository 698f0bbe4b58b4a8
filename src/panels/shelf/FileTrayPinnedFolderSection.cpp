/*
 * Shows a pinned folder either as a strip of file icons or as a placeholder, and moves files
 * dropped on the strip into the folder. The outer section chooses between the two children,
 * forwards inputs and the targeted signal, and gives the child its whole rectangle. The contents
 * section turns the folder and its sort into a key, gets that key's scanner from the shared store
 * when first shown, and refills the strip when the scanner reports changed files. Both kinds of
 * drop end in one closing step that, if something moved, confirms and rescans, and then reports
 * the count.
 */
#include "panels/shelf/FileTrayPinnedFolderSection.h"

#include "core/HapticFeedback.h"
#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/cells/DroppedURLLoading.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/PinnedFolderMoves.h"
#include "dock/icon/DockAdornmentFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "panels/shelf/FileTrayFolderScanner.h"
#include "panels/shelf/FileTrayPinnedFolderContentStore.h"
#include "panels/shelf/FileTrayTopFileIcon.h"
#include "panels/shelf/FileTrayView.h"
#include "panels/shelf/FooterZoneClippedScrollableStrip.h"
#include "panels/shelf/FooterZoneSectionShell.h"
#include "panels/shelf/FooterZoneSlots.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace quayline {

namespace {

constexpr double placeholderSpacing = 4;
constexpr double caption2Size = 10;

bool isVerticalDock(DockPosition position) {
    return position == DockPosition::left || position == DockPosition::right;
}

QFont placeholderFont() {
    return adornmentFont(DockAdornmentFontWeight::regular, caption2Size);
}

} // namespace

// --- FileTrayPinnedFolderSection

FileTrayPinnedFolderSection::FileTrayPinnedFolderSection(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Creates the first child already here, so that sizeHint() has something to answer with before
    // the section is shown.
    reevaluate();
}

FileTrayPinnedFolderSection::~FileTrayPinnedFolderSection() = default;

FileTrayPinnedFolderContentsSection* FileTrayPinnedFolderSection::contents() const {
    return m_contents;
}

FooterZoneSectionShell* FileTrayPinnedFolderSection::placeholder() const {
    return m_placeholder;
}

void FileTrayPinnedFolderSection::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    // Existing contents take the new values first; if the new folder turns out to be unavailable,
    // reevaluate() then replaces them.
    if (m_contents) m_contents->setInputs(m_inputs);
    reevaluate();
}

// Keeps exactly one of the two children alive. Both members are QPointers, so deleting a child
// also nulls its member, and the tests here and in sizeHint() rely on that. When the availability
// has not changed, the child stays, and only a placeholder needs its shell updated, because
// contents receive their inputs in setInputs().
void FileTrayPinnedFolderSection::reevaluate() {
    const bool available = m_inputs.folder.isAvailable();
    if (available && !m_contents) {
        delete m_placeholder;
        m_contents = new FileTrayPinnedFolderContentsSection(m_platform, m_inputs, this);
        connect(m_contents, &FileTrayPinnedFolderContentsSection::targetedChanged, this,
                &FileTrayPinnedFolderSection::targetedChanged);
        m_contents->setGeometry(rect());
        // Qt shows existing children together with their parent, but a child added to a parent
        // that is already visible stays hidden until it is shown itself.
        if (isVisible()) m_contents->show();
    } else if (!available && !m_placeholder) {
        // A drag over the contents ends with them: the placeholder is never targeted.
        const bool wasTargeted = m_contents && m_contents->isTargeted();
        delete m_contents;
        // The deleted contents can no longer report the end of the drag, so the page's flag and
        // the signal are settled here on their behalf.
        if (wasTargeted) {
            if (m_inputs.isTargeted) *m_inputs.isTargeted = false;
            Q_EMIT targetedChanged(false);
        }
        FooterZoneSectionShell::Inputs shell{false, m_inputs.dockPosition, false, m_inputs.showsBackground};
        m_placeholder = new FooterZoneSectionShell(
            shell, new FileTrayPinnedFolderPlaceholder(m_inputs.iconSize, m_inputs.dockPosition), this);
        m_placeholder->setGeometry(rect());
        if (isVisible()) m_placeholder->show();
    } else if (m_placeholder) {
        m_placeholder->setInputs({false, m_inputs.dockPosition, false, m_inputs.showsBackground});
    }
    // The size hint comes from whichever child is present, so a swap can change it and the layout
    // has to ask again.
    updateGeometry();
}

QSize FileTrayPinnedFolderSection::sizeHint() const {
    if (m_contents) return m_contents->sizeHint();
    if (m_placeholder) return m_placeholder->sizeHint();
    return {};
}

void FileTrayPinnedFolderSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_contents) m_contents->setGeometry(rect());
    if (m_placeholder) m_placeholder->setGeometry(rect());
}

void FileTrayPinnedFolderSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The folder may have appeared or vanished while the section was hidden.
    reevaluate();
}

// --- FileTrayPinnedFolderPlaceholder

FileTrayPinnedFolderPlaceholder::FileTrayPinnedFolderPlaceholder(double iconSize, DockPosition dockPosition,
                                                                 QWidget* parent)
    : QWidget(parent)
    , m_iconSize(iconSize) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The width always expands; the height expands too only in a dock on the left or right edge.
    setSizePolicy(QSizePolicy::Expanding,
                  isVerticalDock(dockPosition) ? QSizePolicy::Expanding : QSizePolicy::Preferred);
}

QString FileTrayPinnedFolderPlaceholder::message() {
    return QCoreApplication::translate("FileTrayPinnedFolderSection", "Folder not found",
                                       "Pinned folder section error hint");
}

// Centres symbol, gap and text line as one block. With an icon size of 48 the symbol is 14.4 high;
// with a text line of 12 the block is 14.4 + 4 + 12 = 30.4, so in a widget 60 high the symbol
// starts at 30 - 15.2 = 14.8.
QRectF FileTrayPinnedFolderPlaceholder::symbolRect() const {
    const QFontMetricsF metrics(placeholderFont());
    const double total = symbolSize() + placeholderSpacing + metrics.height();
    const QPointF centre = QRectF(rect()).center();
    return {centre.x() - symbolSize() / 2, centre.y() - total / 2, symbolSize(), symbolSize()};
}

QRectF FileTrayPinnedFolderPlaceholder::messageRect() const {
    const QFontMetricsF metrics(placeholderFont());
    const QRectF symbol = symbolRect();
    // Spans the whole width so that the centred text lines up with the symbol. In the example
    // above the text starts at 14.8 + 14.4 + 4 = 33.2.
    return {0, symbol.bottom() + placeholderSpacing, double(width()), metrics.height()};
}

QSize FileTrayPinnedFolderPlaceholder::sizeHint() const {
    const QFontMetricsF metrics(placeholderFont());
    // Rounded up, because a fraction cut off would clip the text: a height of 30.4 asks for 31.
    return QSize(int(std::ceil(std::max(symbolSize(), metrics.horizontalAdvance(message())))),
                 int(std::ceil(symbolSize() + placeholderSpacing + metrics.height())));
}

void FileTrayPinnedFolderPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tertiary = widgetForeground(palette(), WidgetForeground::tertiary);
    PanelSymbol::paint(painter, QStringLiteral("questionmark.folder"), symbolRect(), tertiary);
    painter.setFont(placeholderFont());
    painter.setPen(tertiary);
    painter.drawText(messageRect(), Qt::AlignHCenter | Qt::AlignTop, message());
}

// --- FileTrayPinnedFolderContentsSection

FileTrayPinnedFolderContentsSection::FileTrayPinnedFolderContentsSection(platform::Platform& platform,
                                                                         FileTrayPinnedFolderSection::Inputs inputs,
                                                                         QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_sortSettings(SettingsStore::changes(
          {&SettingsKeys::folderSortOrders(), &SettingsKeys::folderSortReversed(), &SettingsKeys::folderSortDisabled()},
          false)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
    FooterZoneScrollConfiguration configuration;
    configuration.dockPosition = m_inputs.dockPosition;
    configuration.iconSize = m_inputs.iconSize;
    configuration.itemSpacing = slotSpacing;
    configuration.contentPadding = 4;
    configuration.featherScale = 1.2;
    // The background setting goes to the shell that surrounds the strip instead.
    configuration.showsBackground = false;
    configuration.fixesCrossAxis = true;
    configuration.leadingSlackFraction = 0;
    configuration.visibleSlotCount = m_inputs.visibleSlotCount;
    configuration.slotExtentOverride = m_inputs.slotExtent;
    m_strip = new FooterZoneClippedScrollableStrip(configuration);
    // A listed file's slot grows in and shrinks out from 0.85; an empty slot only fades.
    m_strip->setItemTransition(filesSpringResponse, [](const QWidget* item) {
        return dynamic_cast<const FooterZoneFileSlot*>(item) ? FileTrayView::entryTransitionScale : 1.0;
    });
    m_shell = new FooterZoneSectionShell({false, m_inputs.dockPosition, false, m_inputs.showsBackground}, m_strip, this);
    connect(m_sortSettings.get(), &SettingsChanges::changed, this, [this] {
        // Before the first show no scanner is obtained. The key in use is an optional, and an
        // empty one differs from every key, so a section that found no store earlier tries again
        // here.
        if (m_appeared && m_scannerKeyInUse != contentKey()) prepareScanner();
        refreshStrip();
    });
    // Fills the strip before the first show: with the files of a prewarmed scanner if the store
    // holds one for the key, otherwise with empty slots.
    refreshStrip();
}

FileTrayPinnedFolderContentsSection::~FileTrayPinnedFolderContentsSection() {
    // Ends a pending confirmation timer; its callback also checks a QPointer to the section before
    // touching it.
    if (m_confirmationReset) m_platform.scheduler().cancel(*m_confirmationReset);
}

void FileTrayPinnedFolderContentsSection::setInputs(FileTrayPinnedFolderSection::Inputs inputs) {
    // Both comparisons need the old values, so they come before m_inputs is overwritten.
    const bool moved = inputs.folder.resolvedURL() != m_inputs.folder.resolvedURL();
    // The inputs that force existing slots to be made again. The visible slot count is not among
    // them, because refreshStrip() adjusts to it by adding or dropping empty slots.
    const auto slotLook = [](const FileTrayPinnedFolderSection::Inputs& in) {
        return std::tuple(in.iconSize, in.adornmentTextSize, in.dockPosition, in.slotExtent, in.showsThumbnails,
                          in.keepMagnificationWithPanels, in.expansionController, in.hoverStatusState,
                          in.hoverIntentCoordinator, in.fileTrayState.data());
    };
    const bool restyled = slotLook(inputs) != slotLook(m_inputs);
    m_inputs = std::move(inputs);
    FooterZoneScrollConfiguration configuration = m_strip->configuration();
    configuration.dockPosition = m_inputs.dockPosition;
    configuration.iconSize = m_inputs.iconSize;
    configuration.visibleSlotCount = m_inputs.visibleSlotCount;
    configuration.slotExtentOverride = m_inputs.slotExtent;
    m_strip->setConfiguration(configuration);
    updateShell();
    // Comparing the keys also catches a sort that has changed for the same folder.
    if (m_appeared && (moved || m_scannerKeyInUse != contentKey())) prepareScanner();
    if (restyled) {
        // Slots are made for the current sizes and looks.
        m_strip->setItems({});
        m_fileSlots.clear();
        m_emptySlots.clear();
    }
    refreshStrip();
}

FolderSortOrder FileTrayPinnedFolderContentsSection::sortOrder() const {
    return contentKey().sortOrder;
}

bool FileTrayPinnedFolderContentsSection::sortReversed() const {
    const auto flags = SettingsStore::read(SettingsKeys::folderSortReversed());
    // The flags are stored by local path; a folder without an entry counts as not reversed.
    const auto found = flags.find(m_inputs.folder.resolvedURL().toLocalFile());
    return found != flags.end() && found->second;
}

bool FileTrayPinnedFolderContentsSection::sortDisabled() const {
    const auto flags = SettingsStore::read(SettingsKeys::folderSortDisabled());
    const auto found = flags.find(m_inputs.folder.resolvedURL().toLocalFile());
    return found != flags.end() && found->second;
}

// The display limit is part of the key, so this class's 12 must stay equal to the store's default
// limit. If they differed, a prewarmed scanner would never match this key, and each section would
// start its own listing.
FileTrayPinnedFolderContentKey FileTrayPinnedFolderContentsSection::contentKey() const {
    return FileTrayPinnedFolderContentKey::forFolder(m_inputs.folder, displayLimit);
}

std::shared_ptr<FileTrayFolderScanner> FileTrayPinnedFolderContentsSection::activeScanner() const {
    const FileTrayPinnedFolderContentKey key = contentKey();
    // The held scanner counts only while its key is still the current one. After a sort change it
    // would show the old order, so until prepareScanner() has run the store is asked instead,
    // without making a scanner.
    if (m_scannerKeyInUse == key && m_scanner) return m_scanner;
    FileTrayPinnedFolderContentStore* store = FileTrayPinnedFolderContentStore::shared();
    return store ? store->cachedScanner(key) : nullptr;
}

QList<FileItem> FileTrayPinnedFolderContentsSection::listedFiles() const {
    const std::shared_ptr<FileTrayFolderScanner> scanner = activeScanner();
    return scanner ? scanner->files() : QList<FileItem>();
}

void FileTrayPinnedFolderContentsSection::prepareScanner() {
    if (!m_inputs.folder.isAvailable()) return;
    FileTrayPinnedFolderContentStore* store = FileTrayPinnedFolderContentStore::shared();
    if (!store) return;
    const FileTrayPinnedFolderContentKey key = contentKey();
    // Replacing the pointer gives up this section's hold on the previous scanner. When the folder
    // is unavailable or there is no store, the returns above leave the previous scanner and key in
    // place.
    m_scanner = store->scanner(key, m_inputs.folder.resolvedURL());
    // Has to be set before connectListing(), which goes through activeScanner() and its key
    // comparison.
    m_scannerKeyInUse = key;
    connectListing();
}

void FileTrayPinnedFolderContentsSection::connectListing() {
    const std::shared_ptr<FileTrayFolderScanner> scanner = activeScanner();
    // The same scanner is already connected, and a second connection would refresh the strip twice
    // per change. m_listened is a QPointer and turns null when its scanner is destroyed, so a new
    // scanner at the same address is not mistaken for the old one.
    if (scanner.get() == m_listened.data()) return;
    disconnect(m_listing);
    m_listened = scanner.get();
    if (scanner)
        m_listing = connect(scanner.get(), &FileTrayFolderScanner::filesChanged, this,
                            &FileTrayPinnedFolderContentsSection::refreshStrip);
    // Shows what the scanner has already listed, since filesChanged only tells of later changes.
    refreshStrip();
}

bool FileTrayPinnedFolderContentsSection::acceptsDrag(const QMimeData& data) const {
    // A drag that started in the tray is recognised by the tray state alone, whatever its data
    // holds.
    if (m_inputs.fileTrayState && m_inputs.fileTrayState->draggingFromTrayId()) return true;
    return !draggedFileURLs(data).isEmpty();
}

void FileTrayPinnedFolderContentsSection::handleDrop(const QMimeData& data) {
    QList<FileItem> items;
    if (FileTrayState* state = m_inputs.fileTrayState) {
        // The items are collected before the dragging id is cleared, as the state is what tells
        // which entries are being dragged.
        items = draggedTrayItems(*state);
        state->setDraggingFromTrayId(std::nullopt);
    }
    if (!items.isEmpty()) {
        moveTrayItemsIntoFolder(items);
        return;
    }
    // The addresses may arrive after the section has been deleted, hence the QPointer in the
    // callback.
    loadDroppedURLs(droppedItemProviders(data), false, [section = QPointer(this)](const QList<QUrl>& urls) {
        if (section) section->moveDroppedURLsIntoFolder(urls);
    });
}

void FileTrayPinnedFolderContentsSection::moveTrayItemsIntoFolder(const QList<FileItem>& items) {
    const QUrl folder = m_inputs.folder.resolvedURL();
    QList<QUuid> moved;
    for (const FileItem& item : items)
        if (moveItemIntoFolder(item.originalURL, folder)) moved.append(item.id);
    if (FileTrayState* state = m_inputs.fileTrayState; state && !moved.isEmpty()) {
        // The files have left their places: the entries go without deleting anything.
        QSet<QUuid> selected = state->selectedFileIds();
        QSet<QUuid> banded = state->dragSelectedIds();
        for (const QUuid& id : moved) {
            selected.remove(id);
            banded.remove(id);
        }
        state->setSelectedFileIds(selected);
        state->setDragSelectedIds(banded);
        FileTrayStorage& storage = state->storage();
        // One change around all removals, so they animate together.
        storage.withAnimatedChange([&] {
            for (const QUuid& id : moved)
                storage.removeEntries(id);
        });
    }
    afterMoves(int(moved.size()));
}

// The counterpart for files from outside the tray: there are no entries to remove, so a count is
// enough.
void FileTrayPinnedFolderContentsSection::moveDroppedURLsIntoFolder(const QList<QUrl>& urls) {
    const QUrl folder = m_inputs.folder.resolvedURL();
    int moved = 0;
    for (const QUrl& url : urls)
        if (moveItemIntoFolder(url, folder)) ++moved;
    afterMoves(moved);
}

void FileTrayPinnedFolderContentsSection::afterMoves(int movedCount) {
    // When nothing moved there is no haptic, confirmation or rescan, but the signal still goes out
    // with 0, so a listener learns that the drop is finished.
    if (movedCount > 0) {
        HapticFeedback::performLevelChange();
        flashConfirmation();
        prepareScanner();
        // Lists the folder again at once instead of waiting for the monitoring to notice the moved
        // files.
        if (const std::shared_ptr<FileTrayFolderScanner> scanner = activeScanner()) scanner->scan();
    }
    Q_EMIT dropHandled(movedCount);
}

void FileTrayPinnedFolderContentsSection::flashConfirmation() {
    // A further drop restarts the time rather than letting the first timer end it early. With
    // drops at 0 and 600 ms the confirmation stays until 1500 ms, and confirmationChanged(true) is
    // sent only for the first.
    if (m_confirmationReset) m_platform.scheduler().cancel(*m_confirmationReset);
    const bool changed = !m_showConfirmation;
    m_showConfirmation = true;
    updateShell();
    if (changed) Q_EMIT confirmationChanged(true);
    m_confirmationReset =
        m_platform.scheduler().scheduleAfter(confirmationDuration, [section = QPointer(this)] {
            if (!section) return;
            // The token has been used up; clearing it keeps the destructor and the next flash from
            // cancelling a timer that has already fired.
            section->m_confirmationReset.reset();
            section->m_showConfirmation = false;
            section->updateShell();
            Q_EMIT section->confirmationChanged(false);
        });
}

void FileTrayPinnedFolderContentsSection::setTargeted(bool targeted) {
    // Written before the early return, so the page's flag is brought into line even when this
    // section's own flag already has the value.
    if (m_inputs.isTargeted) *m_inputs.isTargeted = targeted;
    if (targeted == m_targeted) return;
    m_targeted = targeted;
    updateShell();
    Q_EMIT targetedChanged(targeted);
}

void FileTrayPinnedFolderContentsSection::updateShell() {
    // The shell takes its inputs as a whole, so each change of one flag passes the current state
    // of all of them.
    m_shell->setInputs({m_targeted, m_inputs.dockPosition, m_showConfirmation, m_inputs.showsBackground});
}

int FileTrayPinnedFolderContentsSection::emptySlotCount() const {
    return m_strip->itemCount() - m_fileSlotCount;
}

QWidget* FileTrayPinnedFolderContentsSection::makeEmptySlot() {
    return FileTrayTopFileIcon::makeEmptySlot(m_inputs);
}

QWidget* FileTrayPinnedFolderContentsSection::makeFileSlot(const FileItem& file) {
    return FileTrayTopFileIcon::makeSlot(m_platform, file, m_inputs);
}

// Reuses the slot of each file that is still listed, found by URL, so that only files that come or
// go are animated. File slots stand in listing order with the empty ones after them, which
// emptySlotCount() relies on when it subtracts the file count from the strip's total.
void FileTrayPinnedFolderContentsSection::refreshStrip() {
    const QList<FileItem> files = listedFiles();
    std::vector<QWidget*> items;
    QHash<QUrl, QPointer<QWidget>> kept;
    for (const FileItem& file : files) {
        QPointer<QWidget> slot = m_fileSlots.take(file.originalURL);
        // No slot was known for the file, or the widget has been deleted since and its QPointer is
        // null.
        if (!slot) slot = makeFileSlot(file);
        kept.insert(file.originalURL, slot);
        items.push_back(slot);
    }
    // Slots of files no longer listed go with setItems.
    m_fileSlots = std::move(kept);
    m_fileSlotCount = int(files.size());
    // With five visible slots, three files leave two empty ones; eight files give max(0, -3) = 0
    // and the strip holds more than it shows at once.
    const int empty = std::max(0, m_inputs.visibleSlotCount - m_fileSlotCount);
    // Slots deleted elsewhere would still count towards the size, and the strip would end up with
    // null items.
    m_emptySlots.removeAll(nullptr);
    while (m_emptySlots.size() < empty)
        m_emptySlots.append(makeEmptySlot());
    while (m_emptySlots.size() > empty)
        m_emptySlots.takeLast(); // deleted by setItems
    for (const QPointer<QWidget>& slot : m_emptySlots)
        items.push_back(slot);
    m_strip->setItems(std::move(items));
    updateGeometry();
}

QSize FileTrayPinnedFolderContentsSection::sizeHint() const {
    return m_shell->sizeHint();
}

void FileTrayPinnedFolderContentsSection::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData() || !acceptsDrag(*event->mimeData())) {
        event->ignore();
        return;
    }
    // Set again in the move and drop events, since each event carries its own action.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setTargeted(true);
}

void FileTrayPinnedFolderContentsSection::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    // Qt sends move events only to a widget that accepted the enter event, so the data is not
    // examined again.
    event->accept();
}

void FileTrayPinnedFolderContentsSection::dragLeaveEvent(QDragLeaveEvent* event) {
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void FileTrayPinnedFolderContentsSection::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight is ended here.
    setTargeted(false);
    // Accepted as a copy whatever happens: the drag's source never deletes anything itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (event->mimeData()) handleDrop(*event->mimeData());
}

void FileTrayPinnedFolderContentsSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_shell->setGeometry(rect());
}

void FileTrayPinnedFolderContentsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first show starts the listing, and m_appeared is never reset, so later shows keep the
    // scanner. From then on setInputs() and the sort settings replace it when the key changes.
    if (m_appeared) return;
    m_appeared = true;
    prepareScanner();
}

} // namespace quayline
