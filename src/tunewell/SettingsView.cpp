/*
 * Builds the content of a settings window: a sidebar column, a divider and a titled page column
 * side by side, with an optional search drop-down over them all. A switch by the user first marks
 * the page being left as seen, then goes through switchPage to setCurrentPage, which updates
 * m_currentPage before the sidebar, the title and the page container. Search hits and navigation
 * then set a scroll target, which a timer clears. SimpleSettingsView adds the publishing of a
 * badge registry through the appeared and disappeared hooks, which the show and hide events drive.
 */
#include "tunewell/SettingsView.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsPageContainer.h"
#include "tunewell/SettingsSearchField.h"
#include "tunewell/SettingsSearchResults.h"
#include "tunewell/SettingsSidebar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tunewell {

namespace {
constexpr double titlePoints = 17;
constexpr double titleFadeSeconds = 0.22;

// Rounds to the nearest whole unit, halves away from zero, so 12.4 gives 12 and 12.5 gives 13.
int points(double length) {
    return int(std::lround(length));
}
} // namespace

// The page title over the page, as given, on one line. On screen a new title cross-fades with the one it replaces
// on the page-switch curve; a page without a title lets the old one fade out, and a title coming after none fades in.
class SettingsView::ContentTitle : public QWidget {
public:
    explicit ContentTitle(QWidget* parent)
        : QWidget(parent)
        , m_arrival(new SettingsMotion(1, this)) {
        setObjectName(QStringLiteral("SettingsContentTitle"));
        setFont(settingsFont(font(), titlePoints, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_arrival->setObjectName(QStringLiteral("titleOpacity"));
        connect(m_arrival, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
        // When the old title fades out with none to follow, the widget has to stay visible until
        // the fade ends. Only here is the old text dropped and the widget hidden.
        connect(m_arrival, &SettingsMotion::settled, this, [this] {
            m_leaving.clear();
            setVisible(m_present);
            update();
        });
        // No title is set yet. Hidden explicitly, it also stays hidden when the parent is shown,
        // until setTitle makes it visible.
        hide();
    }

    QString text() const { return m_present ? m_title : QString(); }

    // `present` false: no tab names the page, so no title.
    void setTitle(const QString& title, bool present) {
        // Two states without a title count as equal whatever text comes with them, so no fade
        // starts between them.
        if (present == m_present && (title == m_title || !present)) return;
        // Asks the parent, since this widget is itself hidden while there is no title. By its own
        // visibility, a title coming after none would never fade in.
        const bool fades = parentWidget() && parentWidget()->isVisible();
        // Before the new state: a cross-fade cut short settles first.
        m_arrival->jumpTo(fades ? 0 : 1);
        // Has to come after the jump, whose settling clears m_leaving, and before m_title is
        // overwritten, as the old text is taken from there.
        m_leaving = fades && m_present ? m_title : QString();
        m_title = title;
        m_present = present;
        // Visible as long as either title has something to draw, so an outgoing title without a
        // successor is still painted.
        setVisible(m_present || !m_leaving.isEmpty());
        updateGeometry();
        if (fades) m_arrival->animateTo(1, SettingsTiming::cubic(titleFadeSeconds, QPointF(0.2, 0), QPointF(0, 1)));
    }

    // Asks for the wider of the two titles, so that a long one is not cut short while it fades out
    // under a shorter one. An absent title counts as width 0.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {std::max(metrics.horizontalAdvance(text()), metrics.horizontalAdvance(m_leaving)), metrics.height()};
    }
    // A minimum width of 0 lets the layout squeeze the title in a narrow window; draw then elides
    // the text.
    QSize minimumSizeHint() const override { return {0, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // Both opacities come from this one value: at 0.25 the old title is drawn at 0.75 and the
        // new one at 0.25. The clamp keeps both within 0 to 1.
        const double arrival = std::clamp(m_arrival->value(), 0.0, 1.0);
        draw(painter, m_leaving, 1 - arrival);
        if (m_present) draw(painter, m_title, arrival);
    }

private:
    void draw(QPainter& painter, const QString& title, double opacity) {
        if (title.isEmpty() || opacity <= 0) return;
        painter.setOpacity(opacity);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(title, Qt::ElideRight, width()));
    }

    SettingsMotion* m_arrival; // the new title's opacity; the old one's is what is left
    QString m_title;
    // The title fading out; empty when nothing is.
    QString m_leaving;
    bool m_present = false;
};

// Passes no registry of its own, so the sidebar gets none and m_ownRegistry stays null.
SettingsView::SettingsView(qint64 currentPage, const QList<SettingsTab>& tabs,
                           std::vector<SettingsSearchItem> searchItems, SettingsSearchEngine::Filter searchFilter,
                           QSizeF windowSize, double contentPadding, double sidebarWidth, HeaderBuilder header,
                           PageBuilder content, QWidget* parent)
    : SettingsView(currentPage, tabs, std::move(searchItems), std::move(searchFilter), windowSize, contentPadding,
                   sidebarWidth, nullptr, std::move(header), std::move(content), parent) {}

// The empty item list makes makeSearch return at once, which leaves room for a later
// setSearchItems.
SettingsView::SettingsView(qint64 currentPage, const QList<SettingsTab>& tabs, QSizeF windowSize, double contentPadding,
                           double sidebarWidth, HeaderBuilder header, PageBuilder content, QWidget* parent)
    : SettingsView(currentPage, tabs, {}, {}, windowSize, contentPadding, sidebarWidth, nullptr, std::move(header),
                   std::move(content), parent) {}

// The constructor the others end in. The sidebar, title and page container have to exist before
// showTitle and makeSearch run at its end. windowSize is only kept for callers to read; the view
// does not size itself by it.
SettingsView::SettingsView(qint64 currentPage, const QList<SettingsTab>& tabs,
                           std::vector<SettingsSearchItem> searchItems, SettingsSearchEngine::Filter searchFilter,
                           QSizeF windowSize, double contentPadding, double sidebarWidth,
                           SettingsNewBadgeRegistry* ownRegistry, HeaderBuilder header, PageBuilder content,
                           QWidget* parent)
    : QWidget(parent)
    , m_ownRegistry(ownRegistry)
    , m_currentPage(currentPage)
    , m_tabs(tabs)
    , m_windowSize(windowSize)
    , m_content(std::move(content)) {
    // The material: an opaque palette colour (no blur on this desktop).
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* sidebarColumnHost = new QWidget(this);
    sidebarColumnHost->setFixedWidth(points(sidebarWidth));
    m_sidebarColumn = new QVBoxLayout(sidebarColumnHost);
    m_sidebarColumn->setContentsMargins(0, titlebarHeight, 0, 0);
    m_sidebarColumn->setSpacing(0);
    m_sidebar = new SettingsSidebar(currentPage, tabs, ownRegistry, sidebarColumnHost);
    m_sidebarColumn->addWidget(m_sidebar);
    root->addWidget(sidebarColumnHost);
    // The page is marked before switchPage, which overwrites m_currentPage. Selecting the page
    // already shown marks nothing and emits nothing. sidebarRegistry is asked when the signal
    // arrives, after construction, so the call reaches a subclass's override.
    connect(m_sidebar, &SettingsSidebar::tabSelected, this, [this](qint64 page) {
        if (page != m_currentPage) markLeaving(m_currentPage, sidebarRegistry());
        switchPage(page);
    });

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    root->addWidget(divider);

    auto* pageColumnHost = new QWidget(this);
    auto* pageColumn = new QVBoxLayout(pageColumnHost);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(points(contentPadding), 10, points(contentPadding), 8);
    headerRow->setSpacing(8);
    m_title = new ContentTitle(pageColumnHost);
    // The title takes the row's free width, so it is cut short only where the window is too narrow for it, never to
    // the width of the title before it.
    headerRow->addWidget(m_title, 1);
    // Keeps the header's trailing controls at the end while no title shows.
    headerRow->addStretch();
    // The builder runs once, here. Both an empty builder and one that returns null leave the
    // header with the title alone.
    if (header)
        if (QWidget* trailing = header()) headerRow->addWidget(trailing);
    pageColumn->addLayout(headerRow);
    // The container gets its pages through this call, so an empty m_content yields null instead of
    // the exception an empty std::function throws.
    m_pages = new SettingsPageContainer(
        currentPage, [this](std::int64_t page) { return m_content ? m_content(page) : nullptr; }, pageColumnHost);
    pageColumn->addWidget(m_pages, 1);
    root->addWidget(pageColumnHost, 1);

    setSettingsNavigate(this, [this](qint64 page, const std::optional<QString>& target) { navigate(page, target); });
    // The view is not on screen yet, so the first title appears at full opacity without a fade.
    showTitle();
    makeSearch(std::move(searchItems), std::move(searchFilter));
}

SettingsView::~SettingsView() = default;

QWidget* SettingsView::page() const {
    return m_pages->pageView();
}

QString SettingsView::pageTitle() const {
    return m_title->text();
}

// m_currentPage changes first because showTitle looks the tab up by it. It also means that a
// selection of the same page coming back from the sidebar would find nothing to change.
void SettingsView::setCurrentPage(qint64 page) {
    if (page == m_currentPage) return;
    m_currentPage = page;
    m_sidebar->setSelectedTab(page);
    showTitle();
    m_pages->setCurrentPage(page);
    if (m_searchDropdown) m_searchDropdown->raise();
}

// The widgets held before are deleted first, so neither argument may be one of them. Either may be
// null, which leaves that part out.
void SettingsView::setSearch(QWidget* field, QWidget* dropdown, std::function<void()> clearQuery) {
    delete m_searchField;
    delete m_searchDropdown;
    m_searchField = field;
    m_searchDropdown = dropdown;
    m_clearQuery = std::move(clearQuery);
    if (field) {
        auto* padded = new QWidget(m_sidebar->parentWidget());
        auto* margins = new QVBoxLayout(padded);
        margins->setContentsMargins(12, 8, 12, 4);
        margins->addWidget(field);
        // The padding goes with the field.
        connect(field, &QObject::destroyed, padded, &QObject::deleteLater);
        // Index 0 puts the field above the sidebar, which is already in the column.
        m_sidebarColumn->insertWidget(0, padded);
    }
    if (dropdown) {
        dropdown->setParent(this); // it takes its own place over the view
        dropdown->raise();
    }
}

// Only makeSearch sets m_searchEngine, and not for an empty list, so a call with no items does not
// use up the chance to add a search later. A search installed through setSearch alone does not
// count and is replaced.
void SettingsView::setSearchItems(std::vector<SettingsSearchItem> items, SettingsSearchEngine::Filter filter) {
    if (m_searchEngine) return;
    makeSearch(std::move(items), std::move(filter));
}

// For a hit on page 3 while page 1 shows, page 1 is marked seen, page 3 is shown and announced,
// the query is emptied and the target is set last. settingID is a copy, so it stays valid even if
// clearing the query drops the hit it came from.
void SettingsView::chooseSearchHit(qint64 tab, QString settingID) {
    if (tab != m_currentPage) markLeaving(m_currentPage, SettingsNewBadgeRegistry::current());
    switchPage(tab);
    if (m_clearQuery) m_clearQuery();
    setScrollTarget(settingID);
}

// For the page already shown, nothing is marked or announced and only the scroll target changes.
void SettingsView::navigate(qint64 page, std::optional<QString> settingID) {
    if (page != m_currentPage) markLeaving(m_currentPage, SettingsNewBadgeRegistry::current());
    switchPage(page);
    setScrollTarget(settingID);
}

SettingsView* SettingsView::enclosing(const QWidget* view) {
    for (const QWidget* around = view; around; around = around->parentWidget())
        if (auto* root = qobject_cast<const SettingsView*>(around)) return const_cast<SettingsView*>(root);
    return nullptr;
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimized window sends another show event. m_shown is still set then, so
    // appeared runs once for each stay on screen.
    if (m_shown) return;
    m_shown = true;
    appeared();
}

void SettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimized window has not left the screen for good.
    if (!m_shown || event->spontaneous()) return;
    m_shown = false;
    disappeared();
}

void SettingsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_searchDropdown) m_searchDropdown->setGeometry(rect());
}

SettingsNewBadgeRegistry* SettingsView::sidebarRegistry() const {
    return SettingsNewBadgeRegistry::current();
}

void SettingsView::appeared() {}

// Leaving the screen counts as leaving the page, so the page shown last is marked as well, though
// no switch happens.
void SettingsView::disappeared() {
    if (SettingsNewBadgeRegistry* registry = SettingsNewBadgeRegistry::current()) registry->markPageSeen(m_currentPage);
}

// The comparison has to come first, as setCurrentPage makes the two equal. Listeners are told
// after the new page is in place, and one that answers with setCurrentPage for the same page
// changes nothing.
void SettingsView::switchPage(qint64 page) {
    const bool changes = page != m_currentPage;
    setCurrentPage(page);
    if (changes) Q_EMIT currentPageChanged(page);
}

void SettingsView::markLeaving(qint64 page, SettingsNewBadgeRegistry* registry) const {
    if (registry) registry->markPageSeen(page);
}

void SettingsView::setScrollTarget(const std::optional<QString>& target) {
    // Naming the same target again while it is still set neither prolongs its life nor emits the
    // signal. A timer that fires after the target was cleared also ends here.
    if (target == m_scrollTarget) return;
    m_scrollTarget = target;
    setSettingsScrollTarget(this, target);
    // Never cancelled: a second target set 0.6 s after a first lives only 0.4 s.
    if (target) SettingsKit::after(scrollTargetLifetime, this, [this] { setScrollTarget(std::nullopt); });
    Q_EMIT scrollTargetChanged();
}

// A tab with an empty title still counts as present; only an id that no tab has removes the title.
// Of tabs sharing an id, the first gives the title.
void SettingsView::showTitle() {
    const auto tab =
        std::find_if(m_tabs.cbegin(), m_tabs.cend(), [this](const SettingsTab& t) { return t.id == m_currentPage; });
    m_title->setTitle(tab != m_tabs.cend() ? tab->title : QString(), tab != m_tabs.cend());
}

void SettingsView::makeSearch(std::vector<SettingsSearchItem> items, SettingsSearchEngine::Filter filter) {
    // Nothing to search: no field and no drop-down.
    if (items.empty()) return;
    m_searchEngine = new SettingsSearchEngine(std::move(items), std::move(filter), this);
    std::vector<SettingsSearchPage> pages;
    for (const SettingsTab& tab : m_tabs)
        pages.push_back({tab.id, tab.title});
    // A local copy lets the clearing function below capture the engine itself, without going
    // through the view.
    SettingsSearchEngine* engine = m_searchEngine;
    setSearch(new SettingsSearchField(engine),
              new SettingsSearchDropdown(
                  engine, std::move(pages), searchDropdownTopInset,
                  [this](const SettingsSearchItem& hit) { chooseSearchHit(hit.tab, hit.id); }, this),
              [engine] { engine->setQuery(QString()); });
}

// The base hands the registry to the sidebar directly; it becomes the current one only after the
// base is built. m_publishes stays false until the view is first shown.
SimpleSettingsView::SimpleSettingsView(qint64 currentPage, const QList<SettingsTab>& tabs,
                                       std::vector<SettingsSearchItem> searchItems,
                                       SettingsSearchEngine::Filter searchFilter, QSizeF windowSize,
                                       double contentPadding, double sidebarWidth,
                                       SettingsNewBadgeRegistry* newBadgeRegistry, PageBuilder content, QWidget* parent)
    : SettingsView(currentPage, tabs, std::move(searchItems), std::move(searchFilter), windowSize, contentPadding,
                   sidebarWidth, newBadgeRegistry, {}, std::move(content), parent) {
    SettingsNewBadgeRegistry::setCurrent(newBadgeRegistry);
}

SimpleSettingsView::SimpleSettingsView(qint64 currentPage, const QList<SettingsTab>& tabs, QSizeF windowSize,
                                       double contentPadding, double sidebarWidth,
                                       SettingsNewBadgeRegistry* newBadgeRegistry, PageBuilder content, QWidget* parent)
    : SimpleSettingsView(currentPage, tabs, {}, {}, windowSize, contentPadding, sidebarWidth, newBadgeRegistry,
                         std::move(content), parent) {}

// This cannot be left to disappeared: calls made from the base destructors no longer reach the
// override.
SimpleSettingsView::~SimpleSettingsView() {
    // Deleted without having been hidden (its window went first): leave no registry published for it. A view
    // hidden before its deferred delete leaves alone what a newer view on the same registry published since.
    if (m_publishes && m_ownRegistry && SettingsNewBadgeRegistry::current() == m_ownRegistry)
        SettingsNewBadgeRegistry::setCurrent(nullptr);
}

// A registry that another view has published since stays current, unless this view is the one on
// screen.
void SimpleSettingsView::setNewBadgeRegistry(SettingsNewBadgeRegistry* registry) {
    SettingsNewBadgeRegistry* const before = m_ownRegistry;
    if (registry == before) return;
    m_ownRegistry = registry;
    sidebar()->setNewBadgeRegistry(registry);
    // Built, or on screen: this view is the one publishing.
    if (m_publishes || SettingsNewBadgeRegistry::current() == before) SettingsNewBadgeRegistry::setCurrent(registry);
    // Refreshed after the publishing, so that a dot reading the current registry finds the new
    // one.
    for (SettingsNewBadgeDot* dot : findChildren<SettingsNewBadgeDot*>())
        dot->refresh();
}

void SimpleSettingsView::appeared() {
    SettingsNewBadgeRegistry::setCurrent(m_ownRegistry);
    m_publishes = true;
}

// The registry is withdrawn only if it is still the current one. When another view publishes its
// own before this one is hidden, that one stays.
void SimpleSettingsView::disappeared() {
    m_publishes = false;
    if (!m_ownRegistry) return;
    m_ownRegistry->markPageSeen(currentPage());
    if (SettingsNewBadgeRegistry::current() == m_ownRegistry) SettingsNewBadgeRegistry::setCurrent(nullptr);
}

// The content is built once, before the layout exists; an empty function or a null result leaves
// the view blank.
MinimalSettingsView::MinimalSettingsView(const std::function<QWidget*()>& content, QSizeF windowSize,
                                         double contentPadding, QWidget* parent)
    : QWidget(parent)
    , m_content(content ? content() : nullptr)
    , m_windowSize(windowSize) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(this);
    const int padding = points(contentPadding);
    layout->setContentsMargins(padding, padding, padding, padding);
    if (m_content) layout->addWidget(m_content, 1);
}

} // namespace tunewell
