/*
 * Builds the expanded card of one running app: a header, a row per window with a pane of actions
 * under the open one, and the app's own actions. refresh() turns window state and previews into
 * m_entries; it, the toggles and setBounds() then go through rebuild(), which swaps the whole
 * content widget rather than editing rows. computeNaturalHeight() predicts the height of what
 * buildContent() lays out, so a change to one needs the same change in the other. A rebuild asked
 * for while a row or tile is pressed waits, and eventFilter() makes up for it after the release.
 */
#include "panels/control/RunningAppCard.h"

#include "dock/cells/PaneforgeGestureServices.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelDisclosureChevron.h"
#include "kit/PanelTextStyle.h"
#include "kit/ScrollEdgeFeatherModifier.h"
#include "kit/WidgetTextStyle.h"
#include "model/IconGestureActions.h"
#include "model/WindowAction.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/control/ActionIconButton.h"
#include "panels/control/ControlPanelButtonGrid.h"
#include "panels/control/RunningAppRow.h"
#include "panels/control/RunningPanelFade.h"
#include "panels/previews/LiveWindowPreviewReader.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/QuaylineService.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace quayline {
namespace {

// Sizes the table, the grid's cells and the tile rows counted by computeNaturalHeight().
constexpr int tileCount = 8;
// The gesture actions' wait for the app to end and the reopen outlive the card.
constexpr auto relaunchKeepAlive = std::chrono::seconds(7);

// The id is the index into tileTable, from 0 to tileCount - 1.
struct TileCell {
    int id = 0;
};

struct Tile {
    const char* symbol;
    PreviewAction action;
};

constexpr Tile tileTable[tileCount] = {
    {"rectangle.lefthalf.filled", PreviewAction::fillLeftHalf},
    {"rectangle.righthalf.filled", PreviewAction::fillRightHalf},
    {"rectangle.tophalf.filled", PreviewAction::fillTopHalf},
    {"rectangle.bottomhalf.filled", PreviewAction::fillBottomHalf},
    {"rectangle.inset.topleft.filled", PreviewAction::fillTopLeftQuarter},
    {"rectangle.inset.topright.filled", PreviewAction::fillTopRightQuarter},
    {"rectangle.inset.bottomleft.filled", PreviewAction::fillBottomLeftQuarter},
    {"rectangle.inset.bottomright.filled", PreviewAction::fillBottomRightQuarter},
};

QString windowSymbol(RunningWindowKind::Case kind) {
    switch (kind) {
    case RunningWindowKind::Case::otherDesktop:
        return QStringLiteral("rectangle.on.rectangle");
    case RunningWindowKind::Case::minimized:
        return QStringLiteral("arrow.down.to.line");
    case RunningWindowKind::Case::fullscreen:
        return QStringLiteral("arrow.up.left.and.arrow.down.right");
    case RunningWindowKind::Case::normal:
        break;
    }
    return QStringLiteral("macwindow");
}

QString windowAction(const char* text) {
    //: Running window action
    return QCoreApplication::translate("RunningAppCard", text);
}

// A disabled widget gets no clicks, and the opacity only shows it. The widget owns the effect and
// holds one at a time, so a second effect set on it would delete this one.
void dim(QWidget* widget, double opacity) {
    widget->setEnabled(false);
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

// Zero spacing matters: computeNaturalHeight() adds row heights without gaps. The top alignment
// keeps spare height below the content instead of between rows.
QVBoxLayout* stackOf(QWidget* widget, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

} // namespace

RunningAppCard::RunningAppCard(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    if (m_inputs.quaylineService) {
        platform::Platform& platform = m_inputs.quaylineService->platform();
        // Taken once, so the entries are judged against the spaces as they were when the card was
        // made.
        m_spaces = RunningSpaceSnapshot::capture(platform);
        m_gestures = std::make_shared<IconGestureActions>(
            platform, paneforgeGestureServices(platform, [] { return paneforge::Paneforge::shared(); }));
    }
    if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) {
        m_state = facade->appState(m_inputs.entry.id);
        // An app without a state has no windows here and no signal that would refresh the card.
        if (m_state)
            connect(m_state.data(), &paneforge::AppWindowState::windowVersionChanged, this, &RunningAppCard::refresh);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, int(verticalPadding), 0, int(verticalPadding));
    layout->setSpacing(0);
    refresh();
}

RunningAppCard::~RunningAppCard() = default;

// Previews set the order, windows decide what exists: windows 5, 7, 9 with previews 9, 5, 3 give
// 9, 5, 7. A preview without a window is dropped, and a window without a preview comes at the end
// in its captured order.
QList<RunningWindowEntry> RunningAppCard::makeWindowEntries(const QList<WindowPreview>& previews,
                                                            const QList<paneforge::CapturedWindow>& windows,
                                                            const std::optional<RunningSpaceSnapshot>& spaces) {
    // Points into windows, which stays unchanged for the whole call. The contains() test keeps the
    // first window of a repeated id, where insert() would replace it.
    QHash<std::uint32_t, const paneforge::CapturedWindow*> byID;
    for (const paneforge::CapturedWindow& window : windows)
        if (!byID.contains(window.id)) byID.insert(window.id, &window);
    QList<RunningWindowEntry> entries;
    QSet<std::uint32_t> used;
    for (const WindowPreview& preview : previews) {
        // Checked before narrowing to 32 bits, where 4294967301 would turn into 5 and match
        // another window.
        if (preview.windowId <= 0 || preview.windowId > qint64(UINT32_MAX)) continue;
        const auto id = std::uint32_t(preview.windowId);
        const auto found = byID.constFind(id);
        if (found == byID.constEnd() || used.contains(id)) continue;
        entries.append(RunningWindowEntry::fromWindow(**found, spaces));
        used.insert(id);
    }
    for (const paneforge::CapturedWindow& window : windows) {
        if (used.contains(window.id)) continue;
        entries.append(RunningWindowEntry::fromWindow(window, spaces));
        used.insert(window.id);
    }
    return entries;
}

double RunningAppCard::horizontalInset(const PanelSpacingMetrics& spacing) {
    return spacing.isNativeMenu ? spacing.spacing / 2 : spacing.spacing;
}

// Both the height calculation and the grid take their width from here; with different widths they
// would disagree on the number of columns.
double RunningAppCard::tileContentWidth(double width, double inset) {
    return width - 2 * inset - paneIndent - tileTrailingPadding;
}

// Counts in the same units buildContent() uses: with three normal windows and nothing open that is
// the header, three window rows and App Actions, so five row units plus the insets and paddings.
double RunningAppCard::computeNaturalHeight(const QList<RunningWindowEntry>& entries, const Geometry& g,
                                            std::optional<std::uint32_t> openWindowID, bool appActionsOpen) {
    double height = 0;
    if (entries.isEmpty()) {
        // The header, Quit and Force Quit.
        height = 3 * g.rowUnit;
    } else {
        height = g.rowUnit;
        for (const RunningWindowEntry& entry : entries) {
            height += g.rowUnit;
            if (entry.kind.kind != RunningWindowKind::Case::normal) height += subtitleExtra * g.textScale;
            if (!appActionsOpen && openWindowID == entry.id) {
                // A content width of 200 gives 208 / 44, so 4 columns and 2 tile rows; 350 gives 8
                // columns and 1 row. The lower bound of one column keeps a narrow card from
                // dividing by zero.
                const int columns = std::max(1, int(std::floor((tileContentWidth(g.width, g.inset) + 8) / 44)));
                const int tileRows = std::max(1, int(std::ceil(double(tileCount) / columns)));
                // Five action rows from Focus Window to Close Window, then the caption and the
                // tiles, with one gap fewer than there are tile rows.
                height += 5 * g.rowUnit + captionHeight + tileRows * ControlPanelButtonGrid::cellHeight +
                          (tileRows - 1) * ControlPanelButtonGrid::gap + paneBottomPadding;
            }
        }
        height += g.rowUnit;
        // The four rows of the pane and the two quit rows, which show up here only while the
        // actions are open.
        if (appActionsOpen) height += 6 * g.rowUnit;
    }
    return height + 2 * g.inset + 2 * verticalPadding;
}

RunningAppCard::Geometry RunningAppCard::geometry() const {
    return {m_inputs.width, m_inputs.rowUnit, horizontalInset(m_inputs.spacing), m_inputs.textScale};
}

void RunningAppCard::refresh() {
    QList<paneforge::CapturedWindow> windows = m_state ? m_state->windows() : QList<paneforge::CapturedWindow>{};
    const QList<WindowPreview> previews =
        LiveWindowPreviewReader{m_inputs.quaylineService, m_inputs.entry.app, std::nullopt}.read();
    QList<RunningWindowEntry> entries = makeWindowEntries(previews, windows, m_spaces);
    const bool hidden = m_state && m_state->allWindowsOwnerHidden();
    // A signal that changed nothing shown stops here, so the widgets, the scroll offset and a
    // running fade are left alone.
    if (m_body && entries == m_entries && hidden == m_allWindowsOwnerHidden) return;
    const bool idsChanged = [&] {
        if (!m_body || entries.size() != m_entries.size()) return m_body != nullptr;
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].id != m_entries[i].id) return true;
        return false;
    }();
    m_entries = std::move(entries);
    m_allWindowsOwnerHidden = hidden;
    // The pane outlives reordering and other windows coming or going: with 7 open, ids 5, 7
    // becoming 7, 9 keep it, while 5, 9 close it.
    if (idsChanged && m_openWindowID &&
        std::none_of(m_entries.begin(), m_entries.end(),
                     [&](const RunningWindowEntry& entry) { return entry.id == *m_openWindowID; }))
        m_openWindowID.reset();
    rebuild();
}

void RunningAppCard::setBounds(double width, double cap) {
    if (width == m_inputs.width && cap == m_inputs.cap) return;
    m_inputs.width = width;
    m_inputs.cap = cap;
    rebuild();
}

void RunningAppCard::toggleWindow(std::uint32_t windowID) {
    m_appActionsOpen = false;
    // A row released after its window went (the rebuild waited for the release) opens nothing.
    const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                   [&](const RunningWindowEntry& entry) { return entry.id == windowID; });
    if (m_openWindowID == windowID || !known)
        m_openWindowID.reset();
    else
        m_openWindowID = windowID;
    rebuild();
}

void RunningAppCard::toggleAppActions() {
    m_appActionsOpen = !m_appActionsOpen;
    // One pane at a time; closing the app actions does not bring the earlier window pane back.
    if (m_appActionsOpen) m_openWindowID.reset();
    rebuild();
}

void RunningAppCard::perform(PreviewAction action, std::uint32_t windowID) {
    QuaylineService* service = m_inputs.quaylineService;
    if (!service) return;
    // The service takes new windows, quitting and bringing a window here through its preview actions too.
    if (action == PreviewAction::close)
        service->closeWindowByID(windowID);
    else
        service->performPreviewAction(action, windowID);
}

void RunningAppCard::updateNaturalHeight() {
    const double natural = computeNaturalHeight(m_entries, geometry(), m_openWindowID, m_appActionsOpen);
    const double cap = m_inputs.cap;
    // With a cap of 500 and a natural height of 640 the card is 500 tall. The max() matches the
    // scroll area's height in rebuild(), and keeps a cap smaller than the paddings from giving
    // less than them.
    setFixedSize(
        int(std::ceil(m_inputs.width)),
        int(std::ceil(natural > cap ? std::max(0.0, cap - 2 * verticalPadding) + 2 * verticalPadding : natural)));
    if (natural == m_naturalHeight) return;
    // Stored before the callback, so if the owner answers with setBounds(), the nested pass does
    // not report an unchanged height again. The owner hears the uncapped height.
    m_naturalHeight = natural;
    if (m_inputs.naturalHeight) m_inputs.naturalHeight(natural);
}

bool RunningAppCard::holdsPress() const {
    // A press whose release never came (its window went away) holds nothing.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) return false;
    // The header is not in m_rows, so it is asked separately.
    if (m_header && m_header->row().isPressed()) return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [](const DrawerActionRow* row) { return row->isPressed(); }) ||
           std::any_of(m_tiles.begin(), m_tiles.end(), [](const ActionIconButton* tile) { return tile->isPressed(); });
}

void RunningAppCard::watchPresses(QWidget* widget) {
    widget->installEventFilter(this);
}

bool RunningAppCard::eventFilter(QObject* watched, QEvent* event) {
    // A release that runs no action (the pointer left the row) still owes the rebuild a change asked for.
    if (m_rebuildPending && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, [this] {
            // Runs after the release has been handled in full; the row's own click may have
            // rebuilt by then, so the flag is read again.
            if (m_rebuildPending) rebuild();
        });
    return QWidget::eventFilter(watched, event);
}

void RunningAppCard::rebuild() {
    // A title change between press and release would otherwise replace the row under the pointer and lose the click.
    if (holdsPress()) {
        // The state behind the content is already up to date, only the widgets lag; several
        // requests during one press become one rebuild.
        m_rebuildPending = true;
        return;
    }
    m_rebuildPending = false;
    // These point at children of the old content, so they are emptied before it goes and filled
    // again by buildContent().
    m_rows.clear();
    m_tiles.clear();
    // A row's own click can get here: the old content goes once that click is done.
    if (m_body) {
        // Takes the content back from the scroll area, whose setWidget() would otherwise delete it
        // on the spot, along with a row whose click is still running.
        if (m_scroll) m_scroll->takeWidget();
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    const std::optional<std::uint32_t> paneWindow = m_appActionsOpen ? std::nullopt : m_openWindowID;
    // Fades only a switch of pane: opening window 7 fades, a title change with 7 still open does
    // not, nor does the first build. It has to be set before the shown values are overwritten and
    // before buildContent() reads it.
    m_fadesNewPane = m_body && (paneWindow != m_shownPaneWindow || m_appActionsOpen != m_shownAppActions);
    m_shownPaneWindow = paneWindow;
    m_shownAppActions = m_appActionsOpen;
    QWidget* content = buildContent();
    const double natural = computeNaturalHeight(m_entries, geometry(), m_openWindowID, m_appActionsOpen);
    if (natural > m_inputs.cap) {
        // One scroll view for as long as the content needs it, so its offset survives the rebuilds.
        const bool reused = m_scroll != nullptr;
        // Read before setWidget(), which moves the scroll bars back to 0.
        const int offset = reused ? m_scroll->verticalScrollBar()->value() : 0;
        if (!reused) {
            m_scroll = new QScrollArea;
            m_scroll->setFrameShape(QFrame::NoFrame);
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_scroll->setWidgetResizable(true);
            new ScrollEdgeFeatherModifier(m_scroll, horizontalInset(m_inputs.spacing));
            layout()->addWidget(m_scroll);
        }
        m_scroll->setFixedHeight(int(std::max(0.0, m_inputs.cap - 2 * verticalPadding)));
        m_scroll->setWidget(content);
        content->layout()->activate();
        QScrollBar* bar = m_scroll->verticalScrollBar();
        // setValue() clamps to the present range: an offset of 120 with a range ending at 80 gives
        // 80, hence the second try.
        bar->setValue(offset);
        // The range follows a new cap only once the layout has run.
        if (bar->value() != offset) QTimer::singleShot(0, m_scroll, [bar, offset] { bar->setValue(offset); });
    } else {
        if (m_scroll) {
            m_scroll->hide();
            m_scroll->setParent(nullptr);
            m_scroll->deleteLater();
            m_scroll = nullptr;
        }
        layout()->addWidget(content);
    }
    // Set before updateNaturalHeight(), whose callback may lead to another rebuild that has to
    // find this content to replace it.
    m_body = content;
    updateNaturalHeight();
}

DrawerActionRow* RunningAppCard::makeRow(const QString& title, const QString& symbol, std::function<void()> action,
                                         bool destructive, std::optional<QString> subtitle, QWidget* trailing) {
    DrawerActionRow::Options options;
    options.isDestructive = destructive;
    options.subtitle = subtitle;
    options.trailing = trailing;
    PanelTextStyle textStyle = DrawerActionRow::currentPanelTextStyle();
    textStyle.scale = m_inputs.textScale;
    options.panelTextStyle = textStyle;
    auto* row = new DrawerActionRow(title, symbol, m_inputs.spacing, std::move(action), options);
    watchPresses(row);
    const double extra = subtitle ? subtitleExtra * m_inputs.textScale : 0;
    // A fixed height, so that the row cannot grow away from what computeNaturalHeight() counted
    // for it.
    row->setFixedHeight(int(std::round(m_inputs.rowUnit + extra)));
    m_rows.append(row);
    return row;
}

QWidget* RunningAppCard::buildContent() {
    const int h = int(std::round(horizontalInset(m_inputs.spacing)));
    auto* content = new QWidget;
    QVBoxLayout* stack = stackOf(content, QMargins(h, h, h, h));

    m_header = nullptr;
    if (m_inputs.quaylineService) {
        m_header = new RunningAppRow(
            m_inputs.quaylineService->platform(),
            RunningAppRow::Inputs{m_inputs.entry, true, m_inputs.isFocused, m_inputs.iconMetrics, [this] {
                                      if (m_inputs.onCollapse) m_inputs.onCollapse();
                                  }});
        m_header->setFixedHeight(int(std::round(m_inputs.rowUnit)));
        watchPresses(&m_header->row());
        stack->addWidget(m_header);
    }

    if (m_entries.isEmpty()) {
        // With no windows the quit rows stand directly under the header, and there is no App
        // Actions row to open.
        addQuitRows(content);
        return content;
    }
    for (const RunningWindowEntry& entry : m_entries) {
        const bool shown = !m_appActionsOpen && m_openWindowID == entry.id;
        // Copied for the click, because entry refers into m_entries, which refresh() may replace
        // before the row goes.
        const std::uint32_t id = entry.id;
        stack->addWidget(makeRow(
            entry.title, windowSymbol(entry.kind.kind), [this, id] { toggleWindow(id); }, false, entry.kind.subtitle(),
            new PanelDisclosureChevron(shown)));
        if (shown) addWindowPane(content, entry);
    }
    //: Running app card disclosure row
    stack->addWidget(makeRow(
        QCoreApplication::translate("RunningAppCard", "App Actions"), QStringLiteral("app.badge"),
        [this] { toggleAppActions(); }, false, std::nullopt, new PanelDisclosureChevron(m_appActionsOpen)));
    if (m_appActionsOpen) addAppActionsPane(content);
    return content;
}

void RunningAppCard::addWindowPane(QWidget* content, const RunningWindowEntry& entry) {
    const bool minimized = entry.kind.kind == RunningWindowKind::Case::minimized;
    const bool fullscreen = entry.kind.kind == RunningWindowKind::Case::fullscreen;
    const std::uint32_t id = entry.id;
    auto* pane = new QWidget;
    QVBoxLayout* stack = stackOf(pane, QMargins(int(paneIndent), 0, 0, 0));

    // The one action of this pane that also dismisses the panel; the others leave it up.
    stack->addWidget(makeRow(windowAction("Focus Window"), QStringLiteral("scope"), [this, id] {
        if (m_inputs.quaylineService) m_inputs.quaylineService->performPreviewAction(PreviewAction::focus, id);
        if (m_inputs.onDismiss) m_inputs.onDismiss();
    }));
    DrawerActionRow* minimize =
        makeRow(minimized ? windowAction("Restore Window") : windowAction("Minimize Window"),
                minimized ? QStringLiteral("arrow.up.to.line") : QStringLiteral("arrow.down.to.line"),
                [this, id, minimized] { perform(minimized ? PreviewAction::restore : PreviewAction::minimize, id); });
    // Actions that do not fit the window's state are dimmed, not left out, so the pane keeps the
    // five rows its height is computed from. Full screen dims minimizing, minimized dims full
    // screen, and either one dims maximizing and tiling.
    if (fullscreen) dim(minimize, disabledRowOpacity);
    stack->addWidget(minimize);
    DrawerActionRow* fullScreen =
        makeRow(fullscreen ? windowAction("Exit Full Screen") : windowAction("Enter Full Screen"),
                fullscreen ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                           : QStringLiteral("arrow.up.left.and.arrow.down.right"),
                [this, id, fullscreen] {
                    perform(fullscreen ? PreviewAction::exitFullScreen : PreviewAction::enterFullScreen, id);
                });
    if (minimized) dim(fullScreen, disabledRowOpacity);
    stack->addWidget(fullScreen);
    DrawerActionRow* maximize =
        makeRow(windowAction("Maximize Window"), QStringLiteral("rectangle.inset.filled"), [this, id] {
            if (m_inputs.quaylineService) m_inputs.quaylineService->performPreviewAction(PreviewAction::maximize, id);
        });
    if (minimized || fullscreen) dim(maximize, disabledRowOpacity);
    stack->addWidget(maximize);
    stack->addWidget(makeRow(
        windowAction("Close Window"), QStringLiteral("xmark"),
        [this, id] {
            // The pane closes at once, while the window's row stays until a refresh finds the
            // window gone. rebuild() discards the row this lambda belongs to, but only with
            // deleteLater(), so the captures still hold for the call after it.
            m_openWindowID.reset();
            rebuild();
            if (m_inputs.quaylineService) m_inputs.quaylineService->closeWindowByID(id);
        },
        true));

    //: Running window tiling row caption
    auto* caption = new QLabel(QCoreApplication::translate("RunningAppCard", "Tile").toUpper());
    // A translation with markup characters is shown as written.
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(widgetFont(WidgetTextStyle::caption2, QFont::Medium, caption->font()));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, widgetForeground(palette, WidgetForeground::secondary));
    caption->setPalette(palette);
    const int captionPadding = int(std::round(m_inputs.spacing.spacing + 2));
    caption->setContentsMargins(captionPadding, 0, captionPadding, 0);
    caption->setFixedHeight(int(captionHeight));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    stack->addWidget(caption);

    const bool tilingAllowed = !minimized && !fullscreen;
    std::vector<TileCell> cells;
    for (int i = 0; i < tileCount; ++i)
        cells.push_back({i});
    auto* grid = new ControlPanelButtonGrid(
        cells, tileContentWidth(m_inputs.width, horizontalInset(m_inputs.spacing)),
        std::function<QWidget*(const TileCell&)>([this, id, tilingAllowed](const TileCell& cell) {
            const Tile& tile = tileTable[cell.id];
            ActionIconButton::Inputs inputs;
            inputs.icon = QString::fromLatin1(tile.symbol);
            inputs.cornerRadiusOverride = 10;
            const PreviewAction action = tile.action;
            // Captures the window's id and the action by value, as the cell and the entry need not
            // last until a click.
            inputs.action = [this, id, action] { perform(action, id); };
            auto* button = new ActionIconButton(inputs);
            watchPresses(button);
            button->setToolTip(WindowAction(action).title());
            if (!tilingAllowed) dim(button, disabledTileOpacity);
            m_tiles.append(button);
            return static_cast<QWidget*>(button);
        }));
    auto* gridFrame = new QWidget;
    // The right margin is the one tileContentWidth() takes off, and the bottom margin the last
    // term of the open pane's height.
    QVBoxLayout* gridStack = stackOf(gridFrame, QMargins(0, 0, int(tileTrailingPadding), int(paneBottomPadding)));
    gridStack->addWidget(grid);
    stack->addWidget(gridFrame);
    if (m_fadesNewPane) fadeInOnPanelSpring(pane);
    content->layout()->addWidget(pane);
}

void RunningAppCard::addAppActionsPane(QWidget* content) {
    auto* pane = new QWidget;
    QVBoxLayout* stack = stackOf(pane, QMargins(int(paneIndent), 0, 0, 0));
    // The label follows the hidden state of the last refresh; the click asks the workspace again,
    // so it acts on the state at that moment.
    stack->addWidget(m_allWindowsOwnerHidden
                         //: Running app action: unhide app
                         ? makeRow(QCoreApplication::translate("RunningAppCard", "Show"), QStringLiteral("eye"),
                                   [this] { hideOrShow(); })
                         //: Action to hide app
                         : makeRow(QCoreApplication::translate("RunningAppCard", "Hide"), QStringLiteral("eye.slash"),
                                   [this] { hideOrShow(); }));
    //: Running app action
    stack->addWidget(makeRow(QCoreApplication::translate("RunningAppCard", "Minimize All Windows"),
                             QStringLiteral("arrow.down.to.line"), [this] {
                                 if (m_gestures) m_gestures->toggleMinimizeAll(m_inputs.entry.app);
                             }));
    //: Preview action button
    stack->addWidget(makeRow(QCoreApplication::translate("RunningAppCard", "New Window"),
                             QStringLiteral("plus.rectangle.on.rectangle"), [this] {
                                 if (m_inputs.quaylineService)
                                     m_inputs.quaylineService->openNewWindow(m_inputs.entry.app);
                                 if (m_inputs.onDismiss) m_inputs.onDismiss();
                             }));
    //: Action to quit and relaunch app
    stack->addWidget(makeRow(QCoreApplication::translate("RunningAppCard", "Relaunch"),
                             QStringLiteral("arrow.trianglehead.clockwise"), [this] {
                                 // Copied first, because collapsing may destroy the card and its
                                 // members; nothing after onCollapse() touches them.
                                 std::shared_ptr<IconGestureActions> gestures = m_gestures;
                                 const platform::RunningApp app = m_inputs.entry.app;
                                 QuaylineService* service = m_inputs.quaylineService;
                                 if (m_inputs.onCollapse) m_inputs.onCollapse();
                                 if (!gestures || !service) return;
                                 gestures->relaunch(app);
                                 // The callback does nothing: its capture holds the shared
                                 // gestures until the scheduler lets go of it.
                                 service->platform().scheduler().scheduleAfter(relaunchKeepAlive, [gestures] {});
                             }));
    if (m_fadesNewPane) fadeInOnPanelSpring(pane);
    content->layout()->addWidget(pane);
    // Added to the content and not the pane, so they are not indented and do not fade.
    addQuitRows(content);
}

void RunningAppCard::addQuitRows(QWidget* content) {
    //: Action to quit app
    content->layout()->addWidget(makeRow(
        QCoreApplication::translate("RunningAppCard", "Quit"), QStringLiteral("xmark.app"), [this] { quit(false); },
        true));
    //: Preview action button
    content->layout()->addWidget(makeRow(
        QCoreApplication::translate("RunningAppCard", "Force Quit"), QStringLiteral("bolt.slash"),
        [this] { quit(true); }, true));
}

void RunningAppCard::hideOrShow() {
    if (!m_inputs.quaylineService) return;
    platform::Workspace& workspace = m_inputs.quaylineService->platform().workspace();
    const pid_t pid = m_inputs.entry.id;
    const std::optional<platform::RunningApp> current = workspace.runningApplication(pid);
    // If the process is no longer known, the record the card was made with decides.
    if (current.value_or(m_inputs.entry.app).isHidden)
        workspace.unhide(pid);
    else
        workspace.hide(pid);
}

void RunningAppCard::quit(bool force) {
    QuaylineService* service = m_inputs.quaylineService;
    const pid_t pid = m_inputs.entry.id;
    // Service and pid are local by now, since the card may be gone after this call. It collapses
    // even without a service.
    if (m_inputs.onCollapse) m_inputs.onCollapse();
    if (!service) return;
    platform::Platform& platform = service->platform();
    if (force) {
        platform.workspace().forceTerminate(pid);
        return;
    }
    // Has to come before terminate(), while the app still has windows to restore; the forced way
    // skips it.
    ActiveWindowHider::restoreWindows(platform, pid);
    platform.workspace().terminate(pid);
}

// The pointers hold until the next rebuild.
QList<DrawerActionRow*> RunningAppCard::rows() const {
    return m_rows;
}

DrawerActionRow* RunningAppCard::row(const QString& title) const {
    // The first match in build order wins: two windows may share a title, and a window may be
    // titled like an action. Titles are compared as shown, so translated.
    for (DrawerActionRow* row : m_rows)
        if (row->title() == title) return row;
    return nullptr;
}

} // namespace quayline
