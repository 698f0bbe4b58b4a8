/*
 * Turns a typed query into titled sections of rows and mirrors those rows into a store shared with
 * the drawer's key handling. A new query, news from the app search and a change in the file tray
 * all lead to rebuild, which gathers windows and applications, ranks everything through
 * searchSections, replaces the row widgets and then publishes the flat list. Publishing is skipped
 * while the ids stay the same, except on showing, which writes regardless. Hiding empties the
 * store; releasing it also gives up the pointer.
 */
#include "panels/control/ControlPanelSearchResults.h"

#include "core/LocalizedStandardCompare.h"
#include "core/SafeLocalizedFormat.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "dock/icon/DockItemIcon.h"
#include "dock/icon/MemoizedDockItemIcon.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelSection.h"
#include "kit/WidgetTextStyle.h"
#include "model/DockItemIconMetrics.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/control/ControlPanelQuickActionsStrip.h"
#include "platform/Platform.h"
#include "services/search/AppSearchService.h"
#include "services/window/QuaylineService.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

namespace quayline {
namespace {

// A window's application icon as the dock draws it.
class PresentationIcon : public QWidget {
public:
    explicit PresentationIcon(DockItemIconPresentation presentation)
        : m_presentation(std::move(presentation)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double side = std::min(width(), height());
        const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
        DockItemIcon::paint(painter, square, m_presentation, DockItemIcon::CustomIconRenderMode::dockSlot,
                            colorSchemeOf(palette()));
    }

private:
    DockItemIconPresentation m_presentation;
};

// The canvas has no parent yet, so the colour scheme is read from the widget passed in as
// `palette`. The icon's frame and the canvas's content size share one side, so the icon fills the
// canvas.
QWidget* memoizedIcon(const platform::Platform& platform, const DockItem& item, double side, QWidget* palette) {
    auto* canvas = new DockNodeCanvas;
    auto& icon = canvas->root().emplaceChild<MemoizedDockItemIcon>(
        platform,
        MemoizedDockItemIcon::Inputs{item, side, DockItemIconMetrics::current(), colorSchemeOf(palette->palette())});
    icon.setFrame(QRectF(0, 0, side, side));
    canvas->setContentSize(QSizeF(side, side));
    canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    return canvas;
}

// The file tray's count beside its action, in small bold digits.
QLabel* countLabel(qint64 count, QWidget* palette) {
    auto* label = new QLabel(SafeLocalizedFormat::format("%lld", count));
    label->setTextFormat(Qt::PlainText);
    QFont font = widgetFont(WidgetTextStyle::caption2, QFont::Bold);
    font.setStyleHint(QFont::Monospace, QFont::PreferMatch);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, widgetForeground(palette->palette(), WidgetForeground::secondary));
    label->setPalette(colours);
    return label;
}

QStringList idsOf(const QList<ControlPanelSearchResult>& results) {
    QStringList ids;
    ids.reserve(results.size());
    for (const ControlPanelSearchResult& result : results)
        ids.append(result.id);
    return ids;
}

} // namespace

// Only pinned items and actions are tested against the query here; windows and applications are
// expected to be matched already. A section without results is left out.
QList<ControlPanelSearchSection> ControlPanelSearchResults::searchSections(
    const QString& query, const std::vector<DockItem>& drawerItems, const std::vector<ActionButtonItem>& actions,
    const QList<WindowPreview>& windows, const QList<AppLauncherResult>& applications) {
    const QString trimmed = AppSearchService::trimmedSpaces(query);
    if (trimmed.isEmpty()) return {};
    const QString needle = foldedForComparison(trimmed);
    enum class Match { none, prefix, contains };
    // For the query "ma", "Mail" is a prefix match, "Gmail" contains it and "Notes" is dropped.
    const auto match = [&needle](const QString& name) {
        const QString folded = foldedForComparison(name);
        if (folded.startsWith(needle)) return Match::prefix;
        return folded.contains(needle) ? Match::contains : Match::none;
    };

    QList<ControlPanelSearchResult> prefixItems, containsItems, prefixActions, containsActions;
    QSet<QString> pinnedAppKeys;
    for (const DockItem& item : drawerItems) {
        const Match found = match(item.displayName());
        if (found == Match::none) continue;
        (found == Match::prefix ? prefixItems : containsItems).append(ControlPanelSearchResult::drawerItem(item));
        // Reached only by items that matched, so these are the keys of apps that already have a
        // row in the first section; the application loop below leaves out just those.
        if (item.kind == DockItem::Kind::app)
            if (const std::optional<QString> key = item.appKey()) pinnedAppKeys.insert(*key);
    }
    for (const ActionButtonItem& action : actions) {
        const Match found = match(action.displayTitle());
        if (found == Match::none) continue;
        (found == Match::prefix ? prefixActions : containsActions)
            .append(ControlPanelSearchResult::quickAction(action));
    }

    QList<ControlPanelSearchSection> sections;
    // The kind of match outranks the kind of source: an action that starts with the query comes
    // before a pinned item that merely contains it. Within each of the four lists the input order
    // stays.
    const QList<ControlPanelSearchResult> controlCenter = prefixItems + prefixActions + containsItems + containsActions;
    if (!controlCenter.isEmpty())
        sections.append({QStringLiteral("controlCenter"),
                         QCoreApplication::translate("ControlPanelSearchResults", "Control Center",
                                                     "Search results section: drawer items and quick actions"),
                         controlCenter});

    QList<ControlPanelSearchResult> windowResults;
    for (const WindowPreview& preview : windows.mid(0, maximumWindows))
        windowResults.append(ControlPanelSearchResult::window(preview));
    if (!windowResults.isEmpty())
        sections.append({QStringLiteral("windows"),
                         QCoreApplication::translate("ControlPanelSearchResults", "Open Windows",
                                                     "Search results section: open window titles"),
                         windowResults});

    QList<ControlPanelSearchResult> appResults;
    for (const AppLauncherResult& app : applications) {
        // Counts the rows kept, not the candidates: with 15 applications of which 3 are skipped as
        // pinned, the other 12 all show.
        if (appResults.size() == maximumApplications) break;
        // An absent or empty bundle identifier falls back to the name. The result has to equal
        // what DockItem::appKey() gives for the same app, or the pinned app is not recognised.
        const QString key = app.bundleIdentifier && !app.bundleIdentifier->isEmpty() ? *app.bundleIdentifier : app.name;
        if (pinnedAppKeys.contains(key)) continue;
        appResults.append(ControlPanelSearchResult::application(app));
    }
    if (!appResults.isEmpty())
        sections.append({QStringLiteral("applications"),
                         QCoreApplication::translate("ControlPanelSearchResults", "All Applications",
                                                     "Search results section: installed applications"),
                         appResults});
    return sections;
}

// Without a service or the shared facade, or for a blank query, it finds nothing. Titles are
// searched with the trimmed but unfolded query, so "cafe" finds "Cafe menu" but not "Café menu",
// unlike the names of pinned items.
QList<WindowPreview> ControlPanelSearchResults::matchingWindows(const QString& query, QuaylineService* service) {
    const QString trimmed = AppSearchService::trimmedSpaces(query);
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (trimmed.isEmpty() || !service || !facade) return {};
    QList<WindowPreview> found;
    for (const platform::RunningApp& app : facade->trackedApplications()) {
        for (const WindowPreview& preview : service->windowPreviews(app)) {
            if (!preview.title || !preview.title->contains(trimmed, Qt::CaseInsensitive)) continue;
            found.append(preview);
            if (found.size() == maximumWindows) return found;
        }
    }
    return found;
}

// The bytes C2 B7 are a middle dot in UTF-8: title "Notes" and application "Editor" are joined as
// "Notes · Editor", with two spaces on either side of the dot. A missing title counts as empty
// text.
QString ControlPanelSearchResults::windowRowTitle(const WindowPreview& preview) {
    return SafeLocalizedFormat::format("%1$@  \xC2\xB7  %2$@", preview.title.value_or(QString()), preview.appName);
}

ControlPanelSearchResults::ControlPanelSearchResults(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    // rebuild adds to this layout, so it is made first and rebuild runs last. The services in the
    // inputs are plain pointers that later rebuilds use again, so they have to stay alive as long
    // as this widget can rebuild.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (AppSearchService* search = m_inputs.appSearch) {
        connect(search, &AppSearchService::resultsChanged, this, &ControlPanelSearchResults::rebuild);
        connect(search, &AppSearchService::isSearchingChanged, this, &ControlPanelSearchResults::rebuild);
    }
    if (FileTrayState* tray = m_inputs.fileTrayState)
        connect(&tray->storage(), &FileTrayStorage::storedFilesChanged, this, &ControlPanelSearchResults::rebuild);
    rebuild();
}

// The store is shared and can outlive the widget, so its results are cleared rather than left for
// Return to open.
ControlPanelSearchResults::~ControlPanelSearchResults() {
    releaseResults();
}

// After the first call the pointer is null, so publish, hideEvent and the destructor leave the
// store alone. A view being replaced is therefore to be released before its successor publishes.
void ControlPanelSearchResults::releaseResults() {
    if (!m_inputs.resultsStore) return;
    m_inputs.resultsStore->value.clear();
    m_inputs.resultsStore.reset();
    m_hasPublished = false;
}

void ControlPanelSearchResults::setQuery(const QString& query) {
    if (query == m_inputs.query) return;
    m_inputs.query = query;
    rebuild();
}

void ControlPanelSearchResults::rebuild() {
    const QList<AppLauncherResult> noApplications;
    m_sections = searchSections(m_inputs.query, m_inputs.drawerItems, m_inputs.actions,
                                matchingWindows(m_inputs.query, m_inputs.quaylineService),
                                m_inputs.appSearch ? m_inputs.appSearch->results() : noApplications);
    m_fullList.clear();
    for (const ControlPanelSearchSection& section : m_sections)
        m_fullList.append(section.results);

    // A row's click may be what changed the results: the old rows go once that click is over.
    if (QWidget* old = m_content.data()) {
        // Hidden at once, so that old and new rows do not show together until the deferred
        // deletion runs.
        old->hide();
        m_layout->removeWidget(old);
        old->deleteLater();
    }
    // These pointers lead into the old content and would dangle once it is deleted.
    m_rows.clear();
    m_emptyState = nullptr;
    auto* content = new QWidget;
    m_content = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const PanelSpacingMetrics metrics = PanelSection::defaultSpacingMetrics();
    column->setSpacing(int(metrics.spacing));
    for (const ControlPanelSearchSection& section : m_sections) {
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(0);
        for (const ControlPanelSearchResult& result : section.results)
            rowsLayout->addWidget(rowFor(result));
        column->addWidget(new PanelSection(metrics, section.title, false, false, std::nullopt, nullptr, rows));
    }
    // While the app search still runs, an empty list may yet fill, so the text waits;
    // isSearchingChanged brings another rebuild.
    const bool isSearching = m_inputs.appSearch && m_inputs.appSearch->isSearching();
    if (m_fullList.isEmpty() && !isSearching) {
        m_emptyState = new QLabel(QCoreApplication::translate("ControlPanelSearchResults", "No Results",
                                                              "Control Center search empty state"));
        m_emptyState->setTextFormat(Qt::PlainText);
        m_emptyState->setAlignment(Qt::AlignCenter);
        m_emptyState->setFont(widgetFont(WidgetTextStyle::body));
        m_emptyState->setContentsMargins(0, int(emptyStatePadding), 0, int(emptyStatePadding));
        QPalette colours = m_emptyState->palette();
        colours.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
        m_emptyState->setPalette(colours);
        column->addWidget(m_emptyState);
    }
    m_layout->addWidget(content, 0, Qt::AlignTop);
    publish(false);
}

// Picks the row's title and picture by kind; each std::get matches because the kind is the
// variant's own index. The picture comes from an icon view, a symbol or an image, and `symbol`
// stays empty where one of the others is used.
QWidget* ControlPanelSearchResults::rowFor(const ControlPanelSearchResult& result) {
    DrawerActionRow::Options options;
    options.iconSize = iconSize;
    options.panelTextStyle = DrawerActionRow::currentPanelTextStyle();
    QString title;
    std::optional<QString> symbol;
    switch (result.kind()) {
    case ControlPanelSearchResult::Kind::drawerItem: {
        const DockItem& item = std::get<DockItem>(result.source);
        title = item.displayName();
        options.iconView = memoizedIcon(m_platform, item, iconSize, this);
        break;
    }
    case ControlPanelSearchResult::Kind::quickAction: {
        const ActionButtonItem& action = std::get<ActionButtonItem>(result.source);
        title = action.displayTitle();
        symbol = ControlPanelQuickActionsStrip::symbolOf(action);
        options.iconTint = ControlPanelQuickActionsStrip::tintOf(action);
        options.iconScale = action.iconScale.value_or(1);
        if (const auto count = ControlPanelQuickActionsStrip::infoCountOf(action, m_inputs.fileTrayState))
            options.trailing = countLabel(*count, this);
        break;
    }
    case ControlPanelSearchResult::Kind::window: {
        const WindowPreview& preview = std::get<WindowPreview>(result.source);
        title = windowRowTitle(preview);
        if (preview.appIconPresentation)
            options.iconView = new PresentationIcon(*preview.appIconPresentation);
        else
            symbol = QStringLiteral("macwindow");
        break;
    }
    case ControlPanelSearchResult::Kind::application: {
        const AppLauncherResult& app = std::get<AppLauncherResult>(result.source);
        title = app.name;
        options.image = app.icon;
        break;
    }
    }
    // The handler keeps its own copies of the result and the callback, because opening can lead to
    // a rebuild that replaces m_fullList while the click is still being handled.
    auto* row = new DrawerActionRow(
        title, symbol, PanelSection::defaultSpacingMetrics(),
        [onOpen = m_inputs.onOpen, result] {
            if (onOpen) onOpen(result);
        },
        std::move(options));
    m_rows.push_back(row);
    return row;
}

// Without m_hasPublished, a first empty list would equal the initial empty m_publishedIds and not
// be written, leaving whatever the shared store held before. When only the tray's count changes,
// the rows are redrawn but the ids stay the same, so nothing is written.
void ControlPanelSearchResults::publish(bool always) {
    if (!m_inputs.resultsStore) return;
    const QStringList ids = idsOf(m_fullList);
    if (!always && m_hasPublished && ids == m_publishedIds) return;
    m_inputs.resultsStore->value = m_fullList;
    m_publishedIds = ids;
    m_hasPublished = true;
}

// Forced, because the ids may be unchanged while the shared store was emptied or written elsewhere
// in the meantime.
void ControlPanelSearchResults::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    publish(true);
}

// Return must not open a row that is off screen. Unlike releaseResults this keeps the pointer, so
// the next showing can fill the store again.
void ControlPanelSearchResults::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!m_inputs.resultsStore) return;
    m_inputs.resultsStore->value.clear();
    m_hasPublished = false;
}

} // namespace quayline
