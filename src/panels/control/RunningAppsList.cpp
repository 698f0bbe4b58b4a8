/*
 * Keeps the drawer's column of running apps in step with the tracked and frontmost applications.
 * Facade signals, row clicks, page flips and new card heights go through scheduleUpdate, which
 * runs refresh once from the event loop; the constructor and setSize call refresh directly.
 * refresh resolves and sorts the entries, asks layoutFor which of them fit, and rebuilds the rows,
 * filler and pager. The open card alone can be carried over from one pass to the next, and the
 * height it reports feeds back into the layout.
 */
#include "panels/control/RunningAppsList.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DrawerActionRow.h"
#include "kit/PageFlipScrollView.h"
#include "kit/PanelPager.h"
#include "kit/PanelSpacingMetrics.h"
#include "kit/PanelTextStyle.h"
#include "kit/WidgetTextStyle.h"
#include "model/DockItemIconMetrics.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/control/RunningAppCard.h"
#include "panels/control/RunningAppRow.h"
#include "panels/control/RunningPanelFade.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCollator>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {

PanelSpacingMetrics listSpacing() {
    PanelSpacingMetrics spacing;
    spacing.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    spacing.isNativeMenu = false;
    spacing.reservesIconColumn = false;
    spacing.menuMaxWidth.reset();
    return spacing;
}

// Rounds up: 11 apps at 5 a page give 3 pages, 10 give 2, and 0 give 0, which layoutFor raises to
// 1.
int ceilDiv(int count, int perPage) {
    return (count + perPage - 1) / perPage;
}

// Deletion waits for the event loop, so a widget can be retired while its own event handler still
// runs; unparenting takes it out of the rows area at once. Null is accepted.
void retire(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

RunningAppsList::Layout RunningAppsList::layoutFor(int count, double height, double rowHeight,
                                                   std::optional<int> openIndex, int page,
                                                   double openCardNaturalHeight) {
    Layout layout;
    layout.available = std::max(0.0, height - headerHeight - headerSpacing - bottomReserve);
    // At least one row a page, even when the room is shorter than a row, which also keeps the
    // divisions by perPage valid.
    const auto fitting = [&](double room) { return std::max(1, int(std::floor(room / rowHeight))); };
    layout.perPage = fitting(layout.available);
    layout.pageCount = ceilDiv(count, layout.perPage);
    // The pager takes room itself, so the page size is worked out again once one is needed. With
    // 400 available, rows of 40 and 12 apps, the first pass gives 10 a page and 2 pages; were the
    // pager to take 30, the remaining 370 would hold 9 a page, still 2 pages.
    if (layout.pageCount > 1) {
        layout.perPage = fitting(layout.available - pagerHeight - pagerGap);
        layout.pageCount = ceilDiv(count, layout.perPage);
        layout.pagerReserve = pagerHeight + pagerGap;
    } else {
        layout.pageCount = 1;
    }
    if (openIndex && (*openIndex < 0 || *openIndex >= count)) openIndex.reset();
    layout.openIndex = openIndex;
    // The open app decides the page ahead of the one asked for: with 5 a page, open index 7 shows
    // page 1. Without an open app, a page past the end falls back to the last.
    layout.currentPage = std::max(0, std::min(layout.pageCount - 1, openIndex ? *openIndex / layout.perPage : page));
    layout.start = layout.perPage * layout.currentPage;
    layout.end = std::min(layout.start + layout.perPage, count);
    layout.cap = layout.available - layout.pagerReserve;
    const bool openInSlice = openIndex && *openIndex >= layout.start && *openIndex < layout.end;
    // The card's height is taken off first, and the other rows fill what is left in list order.
    // With a cap of 400, rows of 40 and a card of 300, two rows fit, at 340 and 380, and a third
    // would reach 420. Rows left out here are not moved to another page.
    double used = openInSlice ? std::min(layout.cap, openCardNaturalHeight) : 0;
    for (int i = layout.start; i < layout.end; ++i) {
        if (!openInSlice || i == *openIndex) {
            layout.kept.append(i);
        } else if (used + rowHeight <= layout.cap) {
            layout.kept.append(i);
            used += rowHeight;
        }
    }
    return layout;
}

QList<RunningAppEntry> RunningAppsList::ordered(QList<RunningAppEntry> entries,
                                                std::optional<std::int32_t> frontmostPID) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const RunningAppEntry& a, const RunningAppEntry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    if (frontmostPID) {
        const auto front = std::find_if(entries.begin(), entries.end(),
                                        [&](const RunningAppEntry& entry) { return entry.id == *frontmostPID; });
        // Moves the frontmost app to the top and leaves the rest in order: A, B, C, D with C in
        // front becomes C, A, B, D.
        if (front != entries.end()) std::rotate(entries.begin(), front, front + 1);
    }
    return entries;
}

RunningAppsList::RunningAppsList(QuaylineService* quaylineService, double width, double height,
                                 std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_service(quaylineService)
    , m_width(width)
    , m_height(height)
    , m_onDismiss(std::move(onDismiss)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(headerSpacing));

    m_header = new QLabel;
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFont(widgetFont(WidgetTextStyle::caption, QFont::Medium, m_header->font()));
    QPalette palette = m_header->palette();
    palette.setColor(QPalette::WindowText, widgetForeground(palette, WidgetForeground::secondary));
    m_header->setPalette(palette);
    m_header->setContentsMargins(4, 0, 4, 0);
    m_header->setFixedHeight(int(headerHeight));
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    captureFlips(m_header);
    stack->addWidget(m_header);

    m_rowsArea = new QWidget;
    m_rowsStack = new QVBoxLayout(m_rowsArea);
    m_rowsStack->setContentsMargins(0, 0, 0, 0);
    m_rowsStack->setSpacing(0);
    stack->addWidget(m_rowsArea, 1);

    if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) {
        connect(facade, &paneforge::Paneforge::trackedApplicationsChanged, this, &RunningAppsList::scheduleUpdate);
        connect(facade, &paneforge::Paneforge::frontmostApplicationChanged, this, &RunningAppsList::scheduleUpdate);
    }
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
    refresh();
}

RunningAppsList::~RunningAppsList() = default;

void RunningAppsList::setSize(double width, double height) {
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
    refresh();
}

void RunningAppsList::captureFlips(QWidget* widget) {
    auto* capture = new PageFlipScrollView(widget);
    capture->onFlip = [this](int direction) { flip(direction); };
}

void RunningAppsList::flip(int direction) {
    // Clamped to the existing pages, so a flip past either end does nothing and leaves an open
    // card open.
    const int target = std::clamp(m_layout.currentPage + direction, 0, std::max(0, m_layout.pageCount - 1));
    if (target != m_layout.currentPage) setPage(target);
}

QString RunningAppsList::headerText() const {
    return SafeLocalizedFormat::format("Running · %lld", qlonglong(m_entries.size())).toUpper();
}

// Reuses the entry made earlier for the same instanceId, so name and icon are looked up once while
// that instance stays tracked. Replacing the cache with the ids just seen drops the apps that have
// gone. Without a service the list is empty, which refresh relies on when it uses m_service for
// its rows.
QList<RunningAppEntry> RunningAppsList::resolveEntries(std::optional<std::int32_t> frontmostPID) {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    QHash<quint64, RunningAppEntry> next;
    QList<RunningAppEntry> entries;
    if (facade && m_service) {
        for (const platform::RunningApp& app : facade->trackedApplications()) {
            const auto cached = m_entryCache.constFind(app.instanceId);
            RunningAppEntry entry = cached != m_entryCache.constEnd()
                                        ? *cached
                                        : RunningAppEntry::fromRunningApp(m_service->platform(), app);
            next.insert(app.instanceId, entry);
            entries.append(std::move(entry));
        }
    }
    m_entryCache = std::move(next);
    return ordered(std::move(entries), frontmostPID);
}

// Requests made before the timer fires share one refresh. The flag is cleared before refresh runs,
// so a request made during it is queued, not lost.
void RunningAppsList::scheduleUpdate() {
    if (m_updateScheduled) return;
    m_updateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_updateScheduled = false;
        refresh();
    });
}

void RunningAppsList::handleAppsChanged(const QList<std::int32_t>& ids) {
    if (m_openPID && !ids.contains(*m_openPID)) m_openPID.reset();
}

void RunningAppsList::open(std::int32_t pid) {
    m_openPID = pid;
    scheduleUpdate();
}

void RunningAppsList::collapse() {
    m_openPID.reset();
    scheduleUpdate();
}

void RunningAppsList::setPage(int page) {
    // layoutFor prefers the open app's page, so the card must close or the list would stay there.
    if (m_layout.openIndex && page != *m_layout.openIndex / m_layout.perPage) m_openPID.reset();
    m_page = page;
    scheduleUpdate();
}

void RunningAppsList::refresh() {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    std::optional<std::int32_t> frontmostPID;
    if (facade && facade->frontmostApplication()) frontmostPID = facade->frontmostApplication()->pid;
    m_entries = resolveEntries(frontmostPID);

    QList<std::int32_t> ids;
    for (const RunningAppEntry& entry : m_entries)
        ids.append(entry.id);
    // Runs before openIndex is looked up, so an app that has gone no longer counts as open; a mere
    // change of order keeps the card.
    if (m_shownIDs && *m_shownIDs != ids) handleAppsChanged(ids);
    m_shownIDs = ids;

    const PanelSpacingMetrics spacing = listSpacing();
    const PanelTextStyle textStyle = DrawerActionRow::currentPanelTextStyle();
    const DockItemIconMetrics iconMetrics = DockItemIconMetrics::current();
    const double rowHeight = RunningAppRow::rowHeight(spacing, textStyle);

    std::optional<int> openIndex;
    if (m_openPID)
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].id == *m_openPID) openIndex = i;
    m_layout = layoutFor(int(m_entries.size()), m_height, rowHeight, openIndex, m_page, m_openCardNaturalHeight);
    // A card that reports its height while being built changes the member; this copy still tells
    // what the layout was computed with.
    const double laidOutWith = m_openCardNaturalHeight;

    m_header->setText(headerText());

    // Take everything out of the rows area; the card stays while its app is the open one.
    while (QLayoutItem* item = m_rowsStack->takeAt(0)) {
        QWidget* widget = item->widget();
        delete item;
        if (widget && widget != m_card) retire(widget);
    }
    m_rows.clear();
    // Together with the creation below, this keeps m_card set exactly when openIndex is, so the
    // row loop can use it unchecked.
    const bool cardStays = m_card && m_openPID && m_cardPID == *m_openPID && openIndex;
    if (m_card && !cardStays) {
        retire(m_card);
        m_card = nullptr;
        m_openCardNaturalHeight = 0;
    }
    if (m_card) {
        // Its open pane and scroll offset stay; only the room it is given changes.
        m_card->setBounds(m_width, m_layout.cap);
    } else if (openIndex) {
        const RunningAppEntry& entry = m_entries[*openIndex];
        // Copied for the callbacks, since m_entries is replaced on each refresh and a reference
        // into it would dangle.
        const std::int32_t pid = entry.id;
        RunningAppCard::Inputs inputs;
        inputs.entry = entry;
        inputs.quaylineService = m_service;
        inputs.width = m_width;
        inputs.cap = m_layout.cap;
        inputs.rowUnit = rowHeight;
        inputs.spacing = spacing;
        inputs.textScale = textStyle.scale;
        inputs.iconMetrics = iconMetrics;
        inputs.isFocused = frontmostPID == pid;
        inputs.naturalHeight = [this, pid](double height) {
            // Ignores a card that is no longer the open one, and a height already known, which
            // would otherwise schedule refreshes without end.
            if (m_openPID != pid || m_cardPID != pid || height == m_openCardNaturalHeight) return;
            m_openCardNaturalHeight = height;
            scheduleUpdate();
        };
        inputs.onCollapse = [this] { collapse(); };
        inputs.onDismiss = m_onDismiss;
        // Set before the card is built, or a height reported from its constructor would fail the
        // check above.
        m_cardPID = pid;
        m_card = new RunningAppCard(std::move(inputs));
        if (m_drawnIDs) fadeInOnPanelSpring(m_card);
    }
    if (m_card && m_card->naturalHeight() != laidOutWith) {
        // The rows beside a new or resized card are kept by its own height, not the last card's.
        m_openCardNaturalHeight = m_card->naturalHeight();
        // The cap does not depend on the card's height, so the card's bounds still hold and only
        // the kept rows can change.
        m_layout = layoutFor(int(m_entries.size()), m_height, rowHeight, openIndex, m_page, m_openCardNaturalHeight);
    }

    QList<std::int32_t> drawn;
    // What was not drawn before fades in; the first layout shows at once.
    const auto appears = [&](std::int32_t pid) { return m_drawnIDs && !m_drawnIDs->contains(pid); };
    for (int index : m_layout.kept) {
        const RunningAppEntry& entry = m_entries[index];
        const bool focused = frontmostPID == entry.id;
        drawn.append(entry.id);
        if (openIndex == index) {
            m_rowsStack->addWidget(m_card);
            m_card->show();
            continue;
        }
        const std::int32_t pid = entry.id;
        auto* row = new RunningAppRow(m_service->platform(), RunningAppRow::Inputs{entry, false, focused, iconMetrics,
                                                                                   [this, pid] { open(pid); }});
        row->setFixedHeight(int(std::round(rowHeight)));
        captureFlips(row);
        if (appears(pid)) fadeInOnPanelSpring(row);
        m_rows.append(row);
        m_rowsStack->addWidget(row);
    }
    m_drawnIDs = drawn;
    // Takes the spare height, which keeps the rows at the top and the pager at the bottom, and
    // lets the empty part capture flips too.
    auto* filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    captureFlips(filler);
    m_rowsStack->addWidget(filler, 1);

    retire(m_pager);
    m_pager = nullptr;
    if (m_layout.pageCount >= 2) {
        // The binding reads the layout's clamped page, since m_page may lie past the end.
        m_pager = new PanelPager(m_layout.pageCount, PageBinding{[this] { return m_layout.currentPage; },
                                                                 [this](int page) { setPage(page); }});
        m_pager->setContentsMargins(0, int(pagerTopPadding), 0, 0);
        captureFlips(m_pager);
        m_rowsStack->addWidget(m_pager);
    }
}

} // namespace quayline
