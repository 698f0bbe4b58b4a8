/*
 * Lays a folder's entries out as icon slots on an arc, with one more slot at the end for the
 * folder itself. The constructor sizes the canvas from the slot count, then sorts at once or hands
 * the sort to a worker; either way ends in build(), which creates the arc stack and emits ready().
 * Until then m_stack is null, so the methods that use it test it first. Slot and menu actions hold
 * a guarded pointer to the view and do nothing once it is gone. Opening an entry or the folder
 * ends in dismiss().
 */
#include "panels/folder/FolderAccordionFanOutView.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/FanOutArcStack.h"
#include "dock/cells/FanOutIconButton.h"
#include "dock/icon/DockItemIconMemo.h"
#include "dock/icon/MemoizedDockItemIcon.h"
#include "model/DockItemIconMetrics.h"
#include "panelhost/PanelAnchorProjection.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppGroupActionsPanel.h"
#include "panels/folder/FolderAccordionOverflowSlot.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QMenu>
#include <QVBoxLayout>

namespace quayline {

FolderAccordionFanOutView::Entries FolderAccordionFanOutView::chooseEntries(std::vector<DockItem> items) {
    Entries entries;
    // The overflow is counted before the list is cut. Twelve items give 12 - 9 = 3; five give -4,
    // which max() raises to 0. The size is turned into an int first, since an unsigned subtraction
    // would wrap around.
    entries.overflowCount = std::max(0, int(items.size()) - maxItemSlots);
    if (items.size() > std::size_t(maxItemSlots)) items.resize(maxItemSlots);
    entries.displayItems = std::move(items);
    return entries;
}

FolderAccordionFanOutView::FolderAccordionFanOutView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_canvas = new DockNodeCanvas(this);
    layout->addWidget(m_canvas);

    // The fan's size depends only on its slot count, known before any sort.
    const int slots = std::min(int(m_inputs.items.size()), maxItemSlots) + 1;
    // Four items make five slots and thirty make ten, so an empty folder still gets its folder
    // slot. This layout serves just to size the canvas; build() hands the stack its own inputs.
    FanOutArcLayout arc;
    arc.dockPosition = m_inputs.dockPosition;
    arc.iconSize = SettingsStore::read(SettingsKeys::fanOutIconSize());
    arc.slotCount = slots;
    m_canvas->setContentSize(arc.frameSize());

    const FolderSort sort = FolderSort::forFolder(m_inputs.folderPath);
    std::vector<DockItem> items = m_inputs.items;
    // 400 items are still sorted and 401 are not, whatever the order asked for.
    if (items.size() > std::size_t(maxSortedItems) || sort.direction == FolderSortDirection::none) {
        build(std::move(items));
    } else if (!FolderListing::sortReadsFileSystem(sort.order, sort.direction)) {
        // No file has to be read for this order, so the sort runs here and the slots exist when
        // the constructor returns.
        build(FolderListing::sortedDockItems(m_platform.fileSystem(), std::move(items), sort.order, sort.direction));
    } else {
        // Sizes and kinds are read from the files: on a worker, applied unless the fan has gone.
        m_sort = FolderListingTask<std::vector<DockItem>>::start(
            this,
            [fs = m_platform.sharedFileSystem(), items = std::move(items), sort]() mutable {
                // The worker has its own list and shares ownership of the file system, so it reads
                // nothing from the view.
                return FolderListing::sortedDockItems(*fs, std::move(items), sort.order, sort.direction);
            },
            [this](std::vector<DockItem> sorted) { build(std::move(sorted)); });
    }
}

FolderAccordionFanOutView::~FolderAccordionFanOutView() {
    // The sort's completion calls build() on this view, so it is cancelled before the members go.
    m_sort.cancel();
    // The icons drawn for the fan are not kept.
    DockItemIconMemo::clear();
}

QString FolderAccordionFanOutView::openFolderLabel() const {
    // Calling an empty std::function throws, so an unset hook is tested for and gives an empty
    // name.
    const QString name = m_inputs.fileManager.displayName ? m_inputs.fileManager.displayName() : QString();
    //: Folder accordion slot that opens the folder in the file manager
    return SafeLocalizedFormat::format("Open in %@", name);
}

std::optional<QUrl> FolderAccordionFanOutView::launchURL(const platform::Platform& platform, const DockItem& item) {
    // The target comes back as plain text, and the item's kind decides how to read it. A link is
    // parsed as a URL; anything else is a local path, where fromLocalFile() keeps a "#" in a file
    // name from being taken for a fragment.
    const std::optional<QString> target = AppGroupActionsPanel::launchURL(platform, item);
    if (!target) return std::nullopt;
    if (item.kind == DockItem::Kind::url) return QUrl(*target);
    return QUrl::fromLocalFile(*target);
}

// One of the constructor's three branches leads here, once per view: a second call would add a
// second stack to the canvas.
void FolderAccordionFanOutView::build(std::vector<DockItem> sorted) {
    m_entries = chooseEntries(std::move(sorted));
    const double iconSize = SettingsStore::read(SettingsKeys::fanOutIconSize());
    const platform::ColorScheme scheme = m_platform.appearance().colorScheme();
    const DockItemIconMetrics metrics = DockItemIconMetrics::current();

    FanOutArcStack::Inputs in;
    in.dockPosition = m_inputs.dockPosition;
    in.iconSize = iconSize;
    for (const DockItem& item : m_entries.displayItems)
        in.slotIDs.push_back(slotID(item));
    // The folder slot goes in last, so its index equals displayItems.size(): 9 for a full fan. The
    // label and content callbacks below tell it from the entries by that index alone.
    in.slotIDs.push_back(QString::fromLatin1(openFolderSlotID));
    in.label = [this](int index) -> std::optional<QString> {
        if (index < int(m_entries.displayItems.size())) return m_entries.displayItems[std::size_t(index)].displayName();
        return openFolderLabel();
    };
    in.backingScale = m_inputs.backingScale;
    in.crossAxisShift = m_inputs.anchorProjection ? m_inputs.anchorProjection->crossAxisShift() : 0;
    in.colorScheme = scheme;
    in.content = [this, iconSize, scheme, metrics](int index,
                                                   std::function<void(bool)> onHover) -> std::unique_ptr<DockNode> {
        // The raw pointer is used while a slot is being made; the actions stored in the button may
        // run later and go through this guarded one.
        QPointer<FolderAccordionFanOutView> self(this);
        FanOutIconButton::Inputs button;
        button.iconSize = iconSize;
        button.onHoverChanged = std::move(onHover);
        if (index < int(m_entries.displayItems.size())) {
            // A copy, so that the actions don't refer into m_entries.
            const DockItem item = m_entries.displayItems[std::size_t(index)];
            button.accessibilityName = item.displayName();
            button.action = [self, item] {
                if (self) self->openEntry(item);
            };
            button.dragURL = launchURL(m_platform, item);
            button.dragStarter = DraggableURL::qtDrag(m_canvas);
            button.onContextMenu = [self, item](const QPointF& point) {
                if (self) self->showContextMenu(item, point);
            };
            auto icon = std::make_unique<MemoizedDockItemIcon>(
                m_platform, MemoizedDockItemIcon::Inputs{item, iconSize, metrics, scheme});
            auto node = std::make_unique<FanOutIconButton>(std::move(button), std::move(icon));
            node->setIdentifier(slotID(item));
            return node;
        }
        button.accessibilityName = openFolderLabel();
        button.action = [self] {
            if (self) self->openFolder();
        };
        // A count of 0 makes this slot show its arrow instead of "+N".
        auto node = std::make_unique<FanOutIconButton>(
            std::move(button),
            std::make_unique<FolderAccordionOverflowSlot>(iconSize, m_entries.overflowCount, scheme));
        node->setIdentifier(QString::fromLatin1(openFolderSlotID));
        return node;
    };
    m_stack = &m_canvas->root().emplaceChild<FanOutArcStack>(m_platform, std::move(in));
    // The stack's real frame replaces the size worked out in the constructor, which may differ if
    // the icon size setting changed during a sort on the worker.
    m_canvas->setContentSize(m_stack->frame().size());
    // The shift read above covers just the start; later ones come by this signal. With the view as
    // context, Qt drops the connection when the view or the projection is destroyed.
    if (m_inputs.anchorProjection)
        connect(m_inputs.anchorProjection, &PanelAnchorProjection::crossAxisShiftChanged, this, [this] {
            if (m_stack && m_inputs.anchorProjection)
                m_stack->setCrossAxisShift(m_inputs.anchorProjection->crossAxisShift());
        });
    // After a sort on the worker the view may already be on screen, and its showEvent() found no
    // stack to expand. When built from the constructor the view isn't visible yet, and showEvent()
    // does it.
    if (isVisible()) m_stack->expand();
    m_canvas->router().refreshHover();
    // Without a worker this is emitted inside the constructor, before a caller can connect, so
    // callers have to ask isReady() first.
    Q_EMIT ready();
}

FanOutIconButton* FolderAccordionFanOutView::button(const QString& id) const {
    if (!m_stack) return nullptr;
    FanOutSlotPlacement* placement = m_stack->placement(id);
    // The cast holds because the content callback in build() makes a FanOutIconButton for entries
    // and folder slot alike. An unknown ID gives null.
    return placement ? static_cast<FanOutIconButton*>(placement->content()) : nullptr;
}

void FolderAccordionFanOutView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_stack) m_stack->expand();
}

void FolderAccordionFanOutView::dismiss() {
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

void FolderAccordionFanOutView::openEntry(const DockItem& item) {
    // The fan closes even when no openItem was given.
    if (m_inputs.openItem) m_inputs.openItem(item);
    dismiss();
}

void FolderAccordionFanOutView::openFolder() {
    // Without a folder there is nothing to open, and the fan stays.
    if (!m_inputs.folderPath) return;
    QString path = *m_inputs.folderPath;
    // The slash marks the path as a directory: "/home/docs" becomes "/home/docs/", while "/" stays
    // as it is.
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    if (m_inputs.fileManager.openFolder) m_inputs.fileManager.openFolder(QUrl::fromLocalFile(path));
    dismiss();
}

std::vector<FolderAccordionFanOutView::MenuEntry>
FolderAccordionFanOutView::contextMenuEntries(const DockItem& item) const {
    // The entries call non-const methods later on, so the const of this method is cast away for
    // the guarded pointer.
    QPointer<FolderAccordionFanOutView> self(const_cast<FolderAccordionFanOutView*>(this));
    std::vector<MenuEntry> entries;
    //: Folder accordion context menu action
    entries.push_back(
        {QCoreApplication::translate("Quayline", "Open"), QStringLiteral("arrow.up.forward.square"), [self, item] {
             if (self) self->openEntry(item);
         }});
    // An item without a launch target gets Open as its single entry.
    if (const std::optional<QUrl> url = launchURL(m_platform, item)) {
        const QString title = m_inputs.fileManager.revealTitle ? m_inputs.fileManager.revealTitle() : QString();
        entries.push_back({title, QStringLiteral("magnifyingglass"), [self, url = *url] {
                               if (!self) return;
                               if (self->m_inputs.fileManager.reveal) self->m_inputs.fileManager.reveal(url);
                               self->dismiss();
                           }});
    }
    return entries;
}

void FolderAccordionFanOutView::showContextMenu(const DockItem& item, const QPointF& rootPoint) {
    // popup() returns at once, so the menu has to outlive this function; it deletes itself when
    // closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = palette().color(QPalette::WindowText);
    for (MenuEntry& entry : contextMenuEntries(item)) {
        QAction* action = menu->addAction(SymbolCatalog::icon(entry.symbol, ink), entry.title);
        connect(action, &QAction::triggered, this, std::move(entry.perform));
    }
    menu->popup(m_canvas->mapToGlobal(rootPoint.toPoint()));
}

FolderAccordionFanOutView* FolderAccordionFanOutView::fromSource(platform::Platform& platform,
                                                                 const FolderPanelSource& source,
                                                                 const FileManagerHooks& fileManager,
                                                                 PanelCoordinator* host) {
    Inputs in;
    in.items = source.items;
    in.folderPath = source.folderPath;
    in.dockPosition = source.dockPosition;
    in.longPressDelay = source.longPressDelay;
    in.onDismiss = source.onDismiss;
    in.openItem = source.openItem;
    in.fileManager = fileManager;
    // No screen gives 1, and a ratio below 1 is raised to 1; 1.5 passes unchanged.
    in.backingScale = source.panelScreen ? std::max(1.0, double(source.panelScreen->devicePixelRatio)) : 1;
    // The projection is borrowed from the host, which has to outlive the view. Without a host the
    // pointer stays null and the shift is 0.
    if (host) in.anchorProjection = &host->anchorProjection();
    return new FolderAccordionFanOutView(platform, std::move(in));
}

void FolderAccordionFanOutView::registerWith(PanelCoordinator& host, platform::Platform& platform,
                                             FileManagerHooks fileManager) {
    // The factory keeps references to host and platform, so both must live as long as the
    // registration; the hooks are stored inside it.
    host.registerContentFor<FolderPanelSource>(
        QString::fromLatin1(FolderPanelSource::accordionPanelKind),
        [&host, &platform, fileManager = std::move(fileManager)](const FolderPanelSource& source) -> QWidget* {
            return fromSource(platform, source, fileManager, &host);
        });
}

} // namespace quayline
