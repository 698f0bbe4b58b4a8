#include "widgets/framework/marketplace/MarketplaceSettingsSection.h"

#include "core/SymbolCatalog.h"
#include "kit/SettingsRelatedLink.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Platform.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsButtonLoading.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsViewMarks.h"
#include "widgets/framework/MarketplaceWidgetTrial.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceBuildHero.h"
#include "widgets/framework/marketplace/MarketplaceCardGrid.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/framework/marketplace/MarketplaceWidgetActionState.h"
#include "widgets/framework/marketplace/MarketplaceWidgetArtwork.h"
#include "widgets/framework/marketplace/MarketplaceWidgetCard.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailSheet.h"
#include "widgets/framework/marketplace/MarketplaceWidgetStatusLabel.h"
#include "widgets/framework/marketplace/TextOpacity.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

constexpr MarketplaceSettingsSection::OrientationFilter allFilters[] = {
    MarketplaceSettingsSection::OrientationFilter::all, MarketplaceSettingsSection::OrientationFilter::horizontal,
    MarketplaceSettingsSection::OrientationFilter::vertical};

// The block the state area shows while loading or after a failure: full width, at least 80 points high.
QWidget* centredBlock(QLayout* content) {
    auto* block = new QWidget;
    block->setMinimumHeight(80);
    auto* outer = new QVBoxLayout(block);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addLayout(content);
    outer->addStretch(1);
    return block;
}

// Get and Update: small, filled, tinted orange for an update.
void styleInstallButton(QPushButton* button, bool isUpdate) {
    const QString tint = isUpdate ? QStringLiteral("#ff9500") : QStringLiteral("palette(highlight)");
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                         " border-radius: 5px; padding: 2px 10px; font-size: 11px; }")
                              .arg(tint));
}

QProgressBar* busyIndicator(QWidget* parent = nullptr) {
    auto* indicator = new QProgressBar(parent);
    indicator->setRange(0, 0); // busy, no end of its own
    indicator->setTextVisible(false);
    indicator->setFixedSize(32, 6);
    return indicator;
}

} // namespace

MarketplaceSettingsSection::MarketplaceSettingsSection(WidgetMarketplace& marketplace, MarketplaceInstaller& installer,
                                                       MarketplaceWidgetTrial& trial, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_marketplace(marketplace)
    , m_installer(installer)
    , m_trial(trial)
    , m_hooks(std::move(hooks)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(20);

    auto* guide = new tunewell::SettingsSection(std::nullopt, this);
    guide->addRow(new MarketplaceBuildHero(m_marketplace));
    tunewell::settingsSearchTarget(guide, QStringLiteral("widgets.marketplaceBuildGuide"));
    tunewell::settingsNewBadge(guide, QStringLiteral("widgets.marketplaceBuildGuide"));
    page->addWidget(guide);

    //: Marketplace section title
    auto* community = new tunewell::SettingsSection(tr("Community Widgets"), this);
    tunewell::settingsSearchTarget(community, QStringLiteral("widgets.marketplace"));
    tunewell::settingsNewBadge(community, QStringLiteral("widgets.marketplace"));
    community->addRow(makeToolbar());
    m_stateArea = new QWidget;
    m_stateArea->setObjectName(QStringLiteral("stateArea"));
    m_stateLayout = new QVBoxLayout(m_stateArea);
    m_stateLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new MarketplaceCardGrid;
    m_grid->setCardMaker([this](std::size_t index) { return makeCard(index); });
    m_grid->hide();
    m_stateLayout->addWidget(m_grid);
    community->addRow(m_stateArea);
    //: Marketplace footnote
    auto* footnote = new QLabel(tr("Widgets are built from source in the open vovudidazov-widgets repository. "
                                   "Updates may need an app restart."));
    footnote->setObjectName(QStringLiteral("footnote"));
    footnote->setWordWrap(true);
    footnote->setFont(widgetFont(WidgetTextStyle::footnote, QFont::Normal, footnote->font()));
    footnote->setContentsMargins(4, 0, 4, 0);
    setTextOpacity(footnote, 0.68);
    community->addRow(footnote);
    page->addWidget(community);

    auto* submit = new tunewell::SettingsSection(std::nullopt, this);
    const QUrl address = MarketplaceBuildHero::submittingUrl();
    //: Marketplace submit link
    m_submitLink = new SettingsRelatedLink(tr("Made something? Submit it to the marketplace with a pull request."),
                                           QStringLiteral("arrow.up.forward.app"), address,
                                           &m_marketplace.platform().fileViewer());
    // A build without a guide has nowhere to send the user.
    m_submitLink->setEnabled(!address.isEmpty());
    submit->addRow(m_submitLink);
    tunewell::settingsSearchTarget(submit, QStringLiteral("widgets.marketplaceSubmit"));
    tunewell::settingsNewBadge(submit, QStringLiteral("widgets.marketplaceSubmit"));
    page->addWidget(submit);
    page->addStretch(1);

    m_changes = SettingsStore::changes(
        {&SettingsKeys::installedMarketplaceWidgetHashes(), &SettingsKeys::marketplaceWidgetGeneration()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &MarketplaceSettingsSection::refresh);
    // Downloads outlive a showing of the page: one started before shows its progress again.
    connect(&m_installer, &MarketplaceInstaller::installsChanged, this, &MarketplaceSettingsSection::refresh);
    refresh();
}

MarketplaceSettingsSection::~MarketplaceSettingsSection() {
    if (m_sheet) delete m_sheet.data();
}

QString MarketplaceSettingsSection::title(OrientationFilter filter) {
    switch (filter) {
    case OrientationFilter::all:
        //: Orientation filter — all
        return tr("All");
    case OrientationFilter::horizontal:
        //: Orientation filter — horizontal
        return tr("Horizontal");
    case OrientationFilter::vertical:
        //: Orientation filter — vertical
        return tr("Vertical");
    }
    return {};
}

bool MarketplaceSettingsSection::keeps(OrientationFilter filter, const MarketplaceWidgetEntry& entry) {
    if (filter == OrientationFilter::all || !entry.orientations) return true;
    return entry.orientations->contains(filter == OrientationFilter::horizontal ? QStringLiteral("horizontal")
                                                                                : QStringLiteral("vertical"),
                                        Qt::CaseSensitive);
}

QWidget* MarketplaceSettingsSection::makeToolbar() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* searchBox = new QFrame;
    searchBox->setObjectName(QStringLiteral("searchBox"));
    const QColor well = tunewell::primaryColor(palette(), 0.06);
    searchBox->setStyleSheet(QStringLiteral("QFrame#searchBox { background-color: rgba(%1, %2, %3, %4);"
                                            " border-radius: 8px; }")
                                 .arg(well.red())
                                 .arg(well.green())
                                 .arg(well.blue())
                                 .arg(well.alphaF()));
    auto* search = new QHBoxLayout(searchBox);
    search->setContentsMargins(10, 6, 10, 6);
    search->setSpacing(6);
    auto* glass = new QLabel;
    glass->setPixmap(
        SymbolCatalog::icon(QStringLiteral("magnifyingglass"), tunewell::primaryColor(palette(), 0.56)).pixmap(14, 14));
    search->addWidget(glass);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    //: Marketplace search placeholder
    m_search->setPlaceholderText(tr("Search widgets"));
    connect(m_search, &QLineEdit::textChanged, this, &MarketplaceSettingsSection::refresh);
    search->addWidget(m_search, 1);
    layout->addWidget(searchBox, 1);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto* group = new QButtonGroup(row);
    group->setExclusive(true);
    for (const OrientationFilter filter : allFilters) {
        auto* segment = new QToolButton;
        segment->setText(title(filter));
        segment->setCheckable(true);
        segment->setChecked(filter == m_orientationFilter);
        segment->setObjectName(QStringLiteral("filter:") + title(filter));
        group->addButton(segment);
        connect(segment, &QToolButton::toggled, this, [this, filter](bool checked) {
            if (checked) setOrientationFilter(filter);
        });
        m_filterButtons.push_back(segment);
        segments->addWidget(segment);
    }
    layout->addLayout(segments);

    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("refresh"));
    refresh->setAutoRaise(true);
    refresh->setIcon(SymbolCatalog::icon(QStringLiteral("arrow.clockwise"), tunewell::primaryColor(palette(), 0.68)));
    //: Marketplace refresh button
    refresh->setToolTip(tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this,
            [this] { QTimer::singleShot(0, this, &MarketplaceSettingsSection::loadManifest); });
    m_refresh = refresh;
    layout->addWidget(refresh);

    tunewell::SettingsCard* card = tunewell::settingsStyle(row, {14, false, 10, 8});
    tunewell::settingsSearchTarget(card, QStringLiteral("widgets.marketplaceFilter"));
    tunewell::settingsNewBadge(card, QStringLiteral("widgets.marketplaceFilter"));
    return card;
}

QAbstractButton* MarketplaceSettingsSection::filterButton(OrientationFilter filter) const {
    return m_filterButtons.at(std::size_t(filter));
}

void MarketplaceSettingsSection::setOrientationFilter(OrientationFilter filter) {
    if (filter == m_orientationFilter) return;
    m_orientationFilter = filter;
    filterButton(filter)->setChecked(true);
    refresh();
}

QString MarketplaceSettingsSection::searchQuery() const {
    return m_search->text();
}

void MarketplaceSettingsSection::setSearchQuery(const QString& query) {
    m_search->setText(query);
}

std::optional<QString> MarketplaceSettingsSection::trialWidgetId() const {
    if (const auto& current = m_trial.current()) return current->entry.id;
    return std::nullopt;
}

bool MarketplaceSettingsSection::isInstalling(const QString& widgetId) const {
    return m_installingIds.count(widgetId) > 0 || m_installer.isInstalling(widgetId);
}

bool MarketplaceSettingsSection::isInstalled(const MarketplaceWidgetEntry& entry) const {
    if (SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes()).count(entry.id)) return true;
    if (!m_marketplace.provider(entry.id)) return false;
    // A provider loaded only for the try-out is no installation.
    return trialWidgetId() != entry.id;
}

std::vector<std::size_t> MarketplaceSettingsSection::filteredIndices() const {
    const QString query = searchQuery().trimmed();
    std::vector<std::size_t> kept;
    for (std::size_t index = 0; index < m_availableWidgets.size(); ++index) {
        const MarketplaceWidgetEntry& entry = m_availableWidgets[index];
        if (!keeps(m_orientationFilter, entry)) continue;
        if (!query.isEmpty() && !entry.name.contains(query, Qt::CaseInsensitive) &&
            !entry.author.contains(query, Qt::CaseInsensitive) &&
            !entry.description.contains(query, Qt::CaseInsensitive))
            continue;
        kept.push_back(index);
    }
    return kept;
}

std::vector<MarketplaceWidgetEntry> MarketplaceSettingsSection::filteredWidgets() const {
    std::vector<MarketplaceWidgetEntry> kept;
    for (const std::size_t index : filteredIndices())
        kept.push_back(m_availableWidgets[index]);
    return kept;
}

void MarketplaceSettingsSection::loadManifest() {
    m_isLoading = true;
    m_errorMessage.reset();
    refresh();
    const QPointer<MarketplaceSettingsSection> self(this);
    const int showing = m_showing;
    m_installer.fetchManifest([self, showing](MarketplaceInstaller::ManifestResult result) {
        // A page left meanwhile starts afresh when shown again.
        if (!self || self->m_showing != showing) return;
        if (result.error) {
            self->m_errorMessage = result.error->localizedDescription();
        } else {
            // The strings are shared, not copied, with the pruning's own list.
            QThreadPool::globalInstance()->start(
                [entries = result.widgets] { MarketplaceWidgetArtwork::pruneCache(entries); }, -1);
            self->takeCatalogue(std::move(result.widgets));
        }
        self->m_hasFetched = true;
        self->m_isLoading = false;
        self->refresh();
    });
}

void MarketplaceSettingsSection::fail(const MarketplaceError& error) {
    m_errorMessage = error.localizedDescription();
}

void MarketplaceSettingsSection::install(const MarketplaceWidgetEntry& entry) {
    m_installingIds.insert(entry.id);
    refresh();
    const QPointer<MarketplaceSettingsSection> self(this);
    m_installer.install(entry, [self, showing = m_showing, id = entry.id](std::optional<MarketplaceError> error) {
        // A page left meanwhile started afresh; the engine's own changes redraw it.
        if (!self || self->m_showing != showing) return;
        // Stopped by the user: nothing to report.
        if (error && error->errorCase() != MarketplaceError::Case::cancelled) self->fail(*error);
        self->m_installingIds.erase(id);
        self->refresh();
    });
}

void MarketplaceSettingsSection::startTrial(const MarketplaceWidgetEntry& entry) {
    m_trialLoadingIds.insert(entry.id);
    refresh();
    const QPointer<MarketplaceSettingsSection> self(this);
    m_trial.start(entry, [self, showing = m_showing, id = entry.id](std::optional<MarketplaceError> error) {
        if (!self || self->m_showing != showing) return;
        if (error) self->fail(*error);
        self->m_trialLoadingIds.erase(id);
        self->refresh();
    });
}

void MarketplaceSettingsSection::installFromTrial(const MarketplaceWidgetEntry& entry) {
    m_installingIds.insert(entry.id);
    m_trial.end();
    install(entry);
}

MarketplaceWidgetDetailView::Flags MarketplaceSettingsSection::detailFlags(const MarketplaceWidgetEntry& entry) const {
    MarketplaceWidgetDetailView::Flags flags;
    flags.isInstalled = isInstalled(entry);
    flags.hasUpdate = MarketplaceInstaller::hasUpdate(entry);
    flags.isInstalling = isInstalling(entry.id);
    flags.isOnTrial = trialWidgetId() == entry.id;
    flags.isTrialLoading = m_trialLoadingIds.count(entry.id) > 0;
    return flags;
}

void MarketplaceSettingsSection::openDetail(const MarketplaceWidgetEntry& entry) {
    closeDetail();
    m_detailWidget = entry;
    // Each action runs once the click that asked for it is done.
    const auto later = [this](std::function<void()> action) {
        return [this, action = std::move(action)] { QTimer::singleShot(0, this, action); };
    };
    MarketplaceWidgetDetailView::Actions actions;
    actions.onInstall = later([this, entry] { install(entry); });
    actions.onStartTrial = later([this, entry] { startTrial(entry); });
    actions.onEndTrial = [this] { m_trial.end(); };
    actions.onInstallFromTrial = later([this, entry] { installFromTrial(entry); });
    actions.onClose = [this] { closeDetail(); };
    auto* view = new MarketplaceWidgetDetailView(entry, detailFlags(entry), std::move(actions), m_marketplace, 44,
                                                 m_hooks.livePreview);
    auto* sheet = new MarketplaceWidgetDetailSheet(view, this, [this] {
        m_detailWidget.reset();
        if (m_sheet) m_sheet->deleteLater();
        m_sheet = nullptr;
    });
    m_sheet = sheet;
    sheet->show();
}

void MarketplaceSettingsSection::closeDetail() {
    m_detailWidget.reset();
    if (QPointer<MarketplaceWidgetDetailSheet> sheet = m_sheet) {
        m_sheet = nullptr;
        sheet->done(QDialog::Rejected);
        if (sheet) sheet->deleteLater();
    }
}

QWidget* MarketplaceSettingsSection::makeCard(std::size_t index) {
    if (index >= m_availableWidgets.size()) return nullptr;
    const MarketplaceWidgetEntry& entry = m_availableWidgets[index];
    CardSlot slot;
    // The card keeps this holder; what it holds follows the entry's state. It is as tall as the install button,
    // so that every card has one height whatever its action shows.
    slot.actionHolder = new QWidget;
    auto* holder = new QHBoxLayout(slot.actionHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    slot.actionHolder->setMinimumHeight(actionHeight());
    slot.card = new MarketplaceWidgetCard(
        entry, [this, entry] { QTimer::singleShot(0, this, [this, entry] { openDetail(entry); }); }, slot.actionHolder);
    slot.card->setObjectName(QStringLiteral("card:") + entry.id);
    updateAction(slot, entry);
    MarketplaceWidgetCard* card = slot.card;
    // The grid lets cards out of view go: their slots go too, so that scrolling through holds no more of them.
    if (m_cards.size() > 2 * MarketplaceCardGrid::keptCards)
        std::erase_if(m_cards, [](const auto& made) { return !made.second.card; });
    m_cards[index] = std::move(slot);
    return card;
}

int MarketplaceSettingsSection::actionHeight() {
    if (m_actionHeight == 0) {
        QPushButton probe(tr("Get"), this);
        styleInstallButton(&probe, false);
        probe.ensurePolished();
        m_actionHeight = probe.sizeHint().height();
    }
    return m_actionHeight;
}

void MarketplaceSettingsSection::takeCatalogue(std::vector<MarketplaceWidgetEntry> entries) {
    std::unordered_map<QString, std::size_t> byId;
    byId.reserve(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
        byId.emplace(entries[index].id, index);
    // An unchanged entry keeps its card, under its new place in the catalogue.
    std::unordered_map<std::size_t, CardSlot> kept;
    auto newIndex = [&](std::size_t old) -> std::optional<std::size_t> {
        const auto slot = m_cards.find(old);
        if (slot == m_cards.end() || !slot->second.card || old >= m_availableWidgets.size()) return std::nullopt;
        const auto found = byId.find(m_availableWidgets[old].id);
        if (found == byId.end() || !(entries[found->second] == m_availableWidgets[old])) return std::nullopt;
        if (kept.count(found->second)) return std::nullopt;
        kept.emplace(found->second, slot->second);
        return found->second;
    };
    m_grid->renumber(newIndex);
    m_cards = std::move(kept);
    m_availableWidgets = std::move(entries);
}

void MarketplaceSettingsSection::updateAction(CardSlot& slot, const MarketplaceWidgetEntry& entry) {
    const MarketplaceWidgetActionState state = MarketplaceWidgetActionState::choose(
        entry, isInstalled(entry), MarketplaceInstaller::hasUpdate(entry), trialWidgetId());
    const ActionShown shown{state.kind, state.isUpdate, isInstalling(entry.id)};
    if (slot.action == shown) return;
    slot.action = shown;
    QLayout* holder = slot.actionHolder->layout();
    while (QLayoutItem* item = holder->takeAt(0)) {
        // The old view goes after the event that changed it: its button may be running its click.
        if (QWidget* old = item->widget()) {
            old->hide();
            // Nothing finds it by name meanwhile: neither the view nor the buttons it holds.
            old->setObjectName(QString());
            for (QWidget* inner : old->findChildren<QWidget*>())
                inner->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    holder->addWidget(makeAction(entry, state));
}

QWidget* MarketplaceSettingsSection::makeAction(const MarketplaceWidgetEntry& entry,
                                                const MarketplaceWidgetActionState& state) {
    if (state.kind != MarketplaceWidgetActionState::Kind::install) {
        auto* label =
            new MarketplaceWidgetStatusLabel(state, widgetFont(WidgetTextStyle::caption, QFont::DemiBold, font()));
        label->setObjectName(QStringLiteral("status:") + entry.id);
        return label;
    }
    //: Marketplace update button
    //~ Marketplace install button
    auto* button = new QPushButton(state.isUpdate ? tr("Update") : tr("Get"));
    button->setObjectName(QStringLiteral("get:") + entry.id);
    button->setAutoDefault(false);
    styleInstallButton(button, state.isUpdate);
    connect(button, &QPushButton::clicked, this,
            [this, entry] { QTimer::singleShot(0, this, [this, entry] { install(entry); }); });
    if (!isInstalling(entry.id)) return button;
    (new tunewell::SettingsButtonLoading(button))->setLoading(true);
    button->setFixedWidth(60);
    button->setEnabled(false);
    // A download can take long, or stall: it can be stopped while it runs.
    auto* running = new QWidget;
    auto* row = new QHBoxLayout(running);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(button);
    //: Marketplace button that stops a running download
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel:") + entry.id);
    cancel->setAutoDefault(false);
    // A plain text button as tall as the one beside it, so the card keeps its height.
    cancel->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: palette(highlight);"
                                         " border: none; padding: 2px 4px; font-size: 11px; }"));
    connect(cancel, &QPushButton::clicked, this, [this, id = entry.id] { m_installer.cancelInstall(id); });
    row->addWidget(cancel);
    return running;
}

void MarketplaceSettingsSection::showState() {
    const std::vector<std::size_t> filtered = filteredIndices();
    Shown shown = Shown::nothing;
    if (m_isLoading && !m_hasFetched)
        shown = Shown::loading;
    else if (m_errorMessage)
        shown = Shown::error;
    else if (m_hasFetched && !filtered.empty())
        shown = Shown::grid;
    else if (m_hasFetched && !m_availableWidgets.empty())
        shown = Shown::noMatch;
    else if (m_hasFetched)
        shown = Shown::empty;

    if (shown == Shown::grid) m_grid->showItems(filtered);
    // Only a change of what is shown replaces the view: the grid and its cards stay.
    if (shown == m_shown && (shown != Shown::error || m_shownError == m_errorMessage)) return;
    if (m_stateView == m_grid) {
        m_grid->hide();
    } else if (m_stateView) {
        // The old view goes after the event that changed it: Retry may be running its click.
        m_stateView->hide();
        m_stateView->deleteLater();
    }
    m_stateView = nullptr;
    m_retry = nullptr;
    m_shown = shown;
    m_shownError = shown == Shown::error ? m_errorMessage : std::nullopt;
    switch (shown) {
    case Shown::nothing:
        return;
    case Shown::loading: {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addStretch(1);
        row->addWidget(busyIndicator());
        //: Marketplace loading
        auto* text = new QLabel(tr("Loading…"));
        text->setFont(widgetFont(WidgetTextStyle::body, QFont::Normal, text->font()));
        setTextOpacity(text, 0.76);
        row->addWidget(text);
        row->addStretch(1);
        m_stateView = centredBlock(row);
        break;
    }
    case Shown::error: {
        auto* column = new QVBoxLayout;
        column->setSpacing(8);
        auto* text = new QLabel(*m_errorMessage);
        text->setObjectName(QStringLiteral("errorText"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(widgetFont(WidgetTextStyle::caption, QFont::Normal, text->font()));
        setTextOpacity(text, 0.76);
        column->addWidget(text);
        // Without a server another fetch fails the same way at once.
        if (m_installer.hasServer()) {
            //: Marketplace retry button
            auto* retry = new QPushButton(tr("Retry"));
            retry->setObjectName(QStringLiteral("retry"));
            retry->setAutoDefault(false);
            retry->setFont(widgetFont(WidgetTextStyle::caption, QFont::Medium, retry->font()));
            connect(retry, &QPushButton::clicked, this,
                    [this] { QTimer::singleShot(0, this, &MarketplaceSettingsSection::loadManifest); });
            m_retry = retry;
            column->addWidget(retry, 0, Qt::AlignHCenter);
        }
        m_stateView = centredBlock(column);
        break;
    }
    case Shown::grid:
        m_grid->show();
        m_stateView = m_grid;
        return;
    case Shown::noMatch:
        //: Empty filter state
        m_stateView = new tunewell::SettingsEmptyState(QStringLiteral("line.3.horizontal.decrease.circle"),
                                                       tr("No widgets match this filter"), std::nullopt);
        break;
    case Shown::empty:
        //: Empty marketplace state
        m_stateView = new tunewell::SettingsEmptyState(QStringLiteral("square.grid.2x2"),
                                                       tr("No widgets available yet"), std::nullopt);
        break;
    }
    m_stateLayout->addWidget(m_stateView);
}

void MarketplaceSettingsSection::refresh() {
    m_refresh->setEnabled(!m_isLoading && m_installer.hasServer());
    // Only the cards made: the grid makes the others when they come into view, as they are then.
    std::erase_if(m_cards, [](const auto& slot) { return !slot.second.card; });
    for (auto& [index, slot] : m_cards)
        updateAction(slot, m_availableWidgets[index]);
    showState();
    if (m_sheet && m_detailWidget) m_sheet->view().setFlags(detailFlags(*m_detailWidget));
    Q_EMIT refreshed();
}

void MarketplaceSettingsSection::resetState() {
    closeDetail();
    ++m_showing;
    m_grid->forgetAll();
    m_cards.clear();
    m_availableWidgets.clear();
    m_isLoading = false;
    m_errorMessage.reset();
    m_installingIds.clear();
    m_trialLoadingIds.clear();
    m_hasFetched = false;
    m_search->clear();
    m_orientationFilter = OrientationFilter::all;
    filterButton(OrientationFilter::all)->setChecked(true);
    refresh();
}

void MarketplaceSettingsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Coming back from a minimised window is no new visit.
    if (event->spontaneous()) return;
    loadManifest();
}

void MarketplaceSettingsSection::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    resetState();
}

} // namespace quayline
