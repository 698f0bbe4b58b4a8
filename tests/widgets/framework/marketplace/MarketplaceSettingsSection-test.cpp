// The marketplace page over a real engine, installer and try-out, its catalogue and bundles served by an https
// server on loopback.
#include "widgets/framework/marketplace/MarketplaceSettingsSection.h"

#include "BundleArchiveMaker.h"
#include "MarketplaceServerFixture.h"
#include "PreviewPictures.h"
#include "kit/SettingsRelatedLink.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsButtonLoading.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsScrollablePage.h"
#include "widgets/framework/MarketplaceWidgetTrial.h"
#include "widgets/framework/marketplace/MarketplaceBuildHero.h"
#include "widgets/framework/marketplace/MarketplaceCardGrid.h"
#include "widgets/framework/marketplace/MarketplaceManifest.h"
#include "widgets/framework/marketplace/MarketplacePreviewCache.h"
#include "widgets/framework/marketplace/MarketplacePreviewLoader.h"
#include "widgets/framework/marketplace/MarketplaceWidgetArtwork.h"
#include "widgets/framework/marketplace/MarketplaceWidgetCard.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailSheet.h"
#include "widgets/framework/marketplace/MarketplaceWidgetStatusLabel.h"
#include "widgets/framework/marketplace/WidgetPluginBundle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Shown = MarketplaceSettingsSection::Shown;
using Filter = MarketplaceSettingsSection::OrientationFilter;
using Kind = MarketplaceWidgetActionState::Kind;

// An entry as the catalogue would list it, without a preview or a feature level. Orientations left
// out are not the same as an empty list: the key is then missing from the JSON. The bundle's file
// name comes from the name, so Slow is fetched as Slow.bundle.zip, and a test that serves the
// bundle must use that path. The hash has just the length of a SHA-256 in hex; servedExample()
// puts in the one of its archive.
MarketplaceWidgetEntry listed(const QString& id, const QString& name, std::optional<QStringList> orientations = {},
                              const QString& author = QStringLiteral("Ada"),
                              const QString& description = QStringLiteral("A widget.")) {
    MarketplaceWidgetEntry entry;
    entry.id = id;
    entry.name = name;
    entry.author = author;
    entry.description = description;
    entry.iconSymbol = QStringLiteral("star");
    entry.orientations = std::move(orientations);
    entry.bundleFilename = name + QStringLiteral(".bundle.zip");
    entry.sha256 = QString(64, u'0');
    return entry;
}

// Each test serves a catalogue, makes a page with page() or shownPage(), and then looks at it
// through the helpers below. The installer and the try-out belong to the fixture and outlive the
// page, so a test can leave or replace the page while they go on.
class MarketplaceSettingsSectionTest : public test::MarketplaceServerFixture {
protected:
    // The page works on the installer and the try-out, so it goes first. The try-out is ended
    // before the base class takes away the shared marketplace and profile manager.
    void TearDown() override {
        section.reset();
        trial.end();
        MarketplaceServerFixture::TearDown();
    }

    // The built example zipped and served, as a catalogue entry.
    MarketplaceWidgetEntry servedExample() {
        const QString archive = archives.filePath(QStringLiteral("Hello.bundle.zip"));
        QString output;
        EXPECT_TRUE(test::makeBundleArchive(QStringLiteral("folder"), archive, QStringLiteral("Hello.bundle"),
                                            test::exampleId, QStringLiteral("1"),
                                            test::builtBundle(QStringLiteral("HelloWidget")), &output))
            << output.toStdString();
        // The path has to end in the entry's bundleFilename, which listed() makes from the name
        // Hello.
        server.serveFile(QStringLiteral("/bundles/Hello.bundle.zip"), archive);
        MarketplaceWidgetEntry entry = listed(test::exampleId, QStringLiteral("Hello"));
        // The installer compares this with what it downloads, so it is taken from the archive just
        // made.
        entry.sha256 = test::archiveSha256(archive);
        EXPECT_FALSE(entry.sha256.isEmpty());
        return entry;
    }

    // Encodes through MarketplaceManifest, the class the catalogue is decoded with. Calling it
    // again replaces the answer under the same path, but a page on screen notices that at its next
    // fetch and not before.
    void serveCatalogue(const std::vector<MarketplaceWidgetEntry>& entries) {
        MarketplaceManifest manifest;
        manifest.schemaVersion = 1;
        manifest.widgets = entries;
        server.serve(QStringLiteral("/manifest.json"), QJsonDocument(manifest.toJson()).toJson());
    }

    // Makes a new page without showing it, so nothing is fetched yet. A reference from an earlier
    // call is dead after this one.
    MarketplaceSettingsSection& page(MarketplaceSettingsSection::Hooks hooks = {}) {
        // Destroys the old page before the new one is built. The assignment alone would build the
        // new one first, and for a moment two pages would follow the same marketplace and
        // installer.
        section.reset();
        section = std::make_unique<MarketplaceSettingsSection>(marketplace, installer, trial, std::move(hooks));
        section->resize(700, 900);
        return *section;
    }
    // Shows the page and waits for its fetch.
    MarketplaceSettingsSection& shownPage(MarketplaceSettingsSection::Hooks hooks = {}) {
        // The wait ends with any outcome of the fetch, be it grid, empty state or error, so the
        // caller still has to check shown().
        MarketplaceSettingsSection& shown = page(std::move(hooks));
        shown.show();
        EXPECT_TRUE(test::waitUntil([&] { return shown.hasFetched() && !shown.isLoading(); }));
        return shown;
    }
    // The page as it was drawn when a fetch started: a fetch from the loopback server can start and end within one
    // turn of the event loop, so the loading state is caught as it is drawn rather than looked for afterwards.
    struct LoadingSeen {
        bool seen = false;
        Shown shown = Shown::nothing;
        // Starts as the opposite of what the tests expect, so a loading state that was never
        // caught cannot pass for a disabled button.
        bool refreshEnabled = true;
        bool errorShown = false;
    };
    // Has to be called before the click that starts the fetch, or the moment is missed. The result
    // is shared between the slot and the test, so it stays valid whichever of them goes first, and
    // the page as context object ends the connection with the page.
    std::shared_ptr<LoadingSeen> watchLoading(MarketplaceSettingsSection& shown) {
        auto seen = std::make_shared<LoadingSeen>();
        QObject::connect(&shown, &MarketplaceSettingsSection::refreshed, &shown, [&shown, seen] {
            // Keeps the first loading state and ignores later redraws, including those after the
            // fetch has ended.
            if (seen->seen || !shown.isLoading()) return;
            *seen = {true, shown.shown(), shown.refreshButton()->isEnabled(), shown.errorMessage().has_value()};
        });
        return seen;
    }
    // The ids in the order of the grid's cards, or an empty list when no grid is shown. The grid
    // makes cards for what is in view, so this equals the whole result just for catalogues that
    // fit on the page.
    QStringList cardIds() const {
        QStringList ids;
        if (!section->cardGrid()) return ids;
        for (QWidget* card : section->cardGrid()->cards())
            ids << static_cast<MarketplaceWidgetCard*>(card)->widget().id;
        return ids;
    }
    // Looks the button up anew at each call, because a card's action view may be replaced when its
    // state changes. Null means the card offers no Get, as when the widget is installed. While an
    // install runs, the disabled spinner button is found under the same name.
    QPushButton* getButton(const QString& id) const {
        QWidget* shown = section->stateView();
        return shown ? shown->findChild<QPushButton*>(QStringLiteral("get:") + id) : nullptr;
    }
    // Empty when the card has no status label, as opposed to a label of some kind.
    std::optional<Kind> status(const QString& id) const {
        QWidget* shown = section->stateView();
        const auto* label =
            shown ? shown->findChild<MarketplaceWidgetStatusLabel*>(QStringLiteral("status:") + id) : nullptr;
        return label ? std::optional(label->state().kind) : std::nullopt;
    }
    // Gives an empty text when the state area shows something other than an empty state, so
    // comparing the title also checks the kind of view.
    QString emptyTitle() const {
        const auto* empty = qobject_cast<tunewell::SettingsEmptyState*>(section->stateView());
        return empty ? empty->title() : QString();
    }

    // The order of these three matters: the try-out takes the installer, the page takes both, and
    // they are destroyed in reverse. configuration() can be called this early because the base
    // class with its server and marketplace is already built.
    MarketplaceInstaller installer{marketplace, configuration()};
    MarketplaceWidgetTrial trial{desktop.platform(), marketplace, installer, profiles};
    std::unique_ptr<MarketplaceSettingsSection> section;
};

TEST_F(MarketplaceSettingsSectionTest, the_state_area_shows_loading_then_the_grid_and_each_showing_fetches_again) {
    serveCatalogue(
        {listed(QStringLiteral("a"), QStringLiteral("Alpha")), listed(QStringLiteral("b"), QStringLiteral("Beta"))});
    MarketplaceSettingsSection& shown = page();
    EXPECT_EQ(shown.shown(), Shown::nothing);
    shown.show();
    // Showing the page starts the fetch within show(). The answer needs the event loop, which has
    // not run since, so the loading state can be checked here directly, without watchLoading().
    EXPECT_EQ(shown.shown(), Shown::loading);
    EXPECT_FALSE(shown.refreshButton()->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return shown.shown() == Shown::grid; }));
    EXPECT_EQ(cardIds(), (QStringList{"a", "b"}));
    EXPECT_TRUE(shown.refreshButton()->isEnabled());
    // One request for one showing; building the page made none.
    EXPECT_EQ(server.requestCount(QStringLiteral("/manifest.json")), 1);

    // A refresh keeps the grid on screen while it runs.
    const auto refreshing = watchLoading(shown);
    shown.refreshButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return refreshing->seen && !shown.isLoading(); }));
    EXPECT_EQ(refreshing->shown, Shown::grid);
    EXPECT_FALSE(refreshing->refreshEnabled);
    EXPECT_EQ(server.requestCount(QStringLiteral("/manifest.json")), 2);

    // Leaving the page forgets the catalogue; coming back fetches it anew.
    shown.setSearchQuery(QStringLiteral("Alpha"));
    // The search set just before gives the hiding something to clear; with an empty query the
    // check below would prove nothing.
    shown.hide();
    EXPECT_EQ(shown.shown(), Shown::nothing);
    EXPECT_TRUE(shown.availableWidgets().empty());
    EXPECT_TRUE(shown.searchQuery().isEmpty());
    shown.show();
    EXPECT_EQ(shown.shown(), Shown::loading);
    ASSERT_TRUE(test::waitUntil([&] { return shown.shown() == Shown::grid; }));
    // The third request: first showing, refresh, second showing.
    EXPECT_EQ(server.requestCount(QStringLiteral("/manifest.json")), 3);
}

TEST_F(MarketplaceSettingsSectionTest, a_failed_fetch_shows_its_error_with_retry_which_brings_the_grid) {
    // The server answers normally, but the catalogue lacks its widgets list, so it is the decoding
    // that fails and not the connection.
    server.serve(QStringLiteral("/manifest.json"), QByteArrayLiteral("{\"schemaVersion\": 1}"));
    MarketplaceSettingsSection& shown = shownPage();
    EXPECT_EQ(shown.shown(), Shown::error);
    ASSERT_TRUE(shown.errorMessage());
    const auto* text = shown.stateView()->findChild<QLabel*>(QStringLiteral("errorText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), *shown.errorMessage());
    EXPECT_FALSE(text->text().isEmpty());
    ASSERT_TRUE(shown.retryButton());

    // A good catalogue takes the place of the bad one before the click, so that the retry can
    // succeed.
    serveCatalogue({listed(QStringLiteral("a"), QStringLiteral("Alpha"))});
    const auto retrying = watchLoading(shown);
    shown.retryButton()->click();
    // Retry goes as soon as its fetch starts.
    ASSERT_TRUE(test::waitUntil([&] { return retrying->seen; }));
    // The old error is cleared when the new fetch starts, not when it ends.
    EXPECT_FALSE(retrying->errorShown);
    EXPECT_NE(retrying->shown, Shown::error);
    ASSERT_TRUE(test::waitUntil([&] { return shown.shown() == Shown::grid; }));
    EXPECT_EQ(cardIds(), QStringList{"a"});
}

// A build that names no marketplace server says so, and offers neither Retry nor refresh, which could only fail
// the same way again.
TEST_F(MarketplaceSettingsSectionTest, without_a_server_the_error_is_shown_without_retry_or_refresh) {
    // All but the address stays as in the other tests, so the missing server is the sole cause of
    // the error.
    MarketplaceInstaller::Configuration unconfigured = configuration();
    unconfigured.baseUrl = QUrl();
    MarketplaceInstaller serverless(marketplace, unconfigured);
    // Built by hand, because page() would use the fixture's installer, which does have a server.
    section = std::make_unique<MarketplaceSettingsSection>(marketplace, serverless, trial,
                                                           MarketplaceSettingsSection::Hooks{});
    section->resize(700, 900);
    section->show();
    // The fetch counts as done even though there was no server to ask.
    ASSERT_TRUE(test::waitUntil([&] { return section->hasFetched() && !section->isLoading(); }));
    EXPECT_EQ(section->shown(), Shown::error);
    EXPECT_EQ(section->errorMessage(), QStringLiteral("No marketplace server is configured."));
    EXPECT_FALSE(section->retryButton());
    // Also searches the view itself, in case a button is there that the accessor does not report.
    EXPECT_FALSE(section->stateView()->findChild<QPushButton*>(QStringLiteral("retry")));
    EXPECT_FALSE(section->refreshButton()->isEnabled());
    // The page refers to serverless, which is destroyed at the end of this function and so before
    // TearDown(). The page must be gone by then.
    section.reset();
}

TEST_F(MarketplaceSettingsSectionTest, an_empty_catalogue_and_one_filtered_away_show_their_own_empty_states) {
    // An empty catalogue is a valid answer and gives an empty state, not an error.
    serveCatalogue({});
    MarketplaceSettingsSection& shown = shownPage();
    EXPECT_EQ(shown.shown(), Shown::empty);
    EXPECT_EQ(emptyTitle(), QStringLiteral("No widgets available yet"));

    serveCatalogue({listed(QStringLiteral("v"), QStringLiteral("Vee"), QStringList{"vertical"})});
    shown.refreshButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return shown.shown() == Shown::grid; }));
    // The entry is vertical, so this filter leaves nothing. The catalogue itself is not empty,
    // which is why the state is noMatch and not empty, with a title of its own.
    shown.filterButton(Filter::horizontal)->click();
    EXPECT_EQ(shown.orientationFilter(), Filter::horizontal);
    EXPECT_EQ(shown.shown(), Shown::noMatch);
    EXPECT_EQ(emptyTitle(), QStringLiteral("No widgets match this filter"));
}

TEST_F(MarketplaceSettingsSectionTest, filter_and_search_keep_catalogue_order) {
    // The four entries differ in what they list: both orientations, none, vertical alone, and
    // Horizontal with a capital H. The last matches neither filter, since orientations are
    // compared with their case.
    serveCatalogue(
        {listed(QStringLiteral("both"), QStringLiteral("Clock"), QStringList{"vertical", "horizontal"}),
         listed(QStringLiteral("any"), QStringLiteral("Weather"), std::nullopt, QStringLiteral("Grace"),
                QStringLiteral("Rain and Sun")),
         listed(QStringLiteral("tall"), QStringLiteral("Meter"), QStringList{"vertical"}, QStringLiteral("Sun Labs")),
         listed(QStringLiteral("capital"), QStringLiteral("Notes"), QStringList{"Horizontal"})});
    MarketplaceSettingsSection& shown = shownPage();
    struct Row {
        const char* name;
        Filter filter;
        QString query;
        // The expected ids in the order of the catalogue, whatever the filter or query.
        QStringList ids;
    };
    // The query is trimmed and its case ignored: " sun " finds Rain and Sun in the description of
    // any and Sun Labs as the author of tall. The word capital occurs in an id alone and so finds
    // nothing. An entry without orientations passes both filters, which is why any appears under
    // horizontal and vertical.
    const Row rows[] = {
        {"everything", Filter::all, {}, {"both", "any", "tall", "capital"}},
        {"spaces_only_filter_nothing", Filter::all, QStringLiteral("  \n "), {"both", "any", "tall", "capital"}},
        {"horizontal_keeps_both_and_unlisted", Filter::horizontal, {}, {"both", "any"}},
        {"vertical_keeps_both_unlisted_and_vertical", Filter::vertical, {}, {"both", "any", "tall"}},
        {"lower_case_finds_author_and_description", Filter::all, QStringLiteral(" sun "), {"any", "tall"}},
        {"the_id_is_never_searched", Filter::all, QStringLiteral("capital"), {}},
        {"search_within_a_filter", Filter::vertical, QStringLiteral("meter"), {"tall"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Filter and query are both set for every row, as the page keeps them from the row before.
        shown.setOrientationFilter(row.filter);
        shown.setSearchQuery(row.query);
        QStringList ids;
        for (const MarketplaceWidgetEntry& entry : shown.filteredWidgets())
            ids << entry.id;
        EXPECT_EQ(ids, row.ids);
        // No result shows noMatch; the grid does not stay behind empty.
        EXPECT_EQ(shown.shown(), row.ids.isEmpty() ? Shown::noMatch : Shown::grid);
        if (!row.ids.isEmpty()) EXPECT_EQ(cardIds(), row.ids);
    }
}

// Thousands of entries cost the cards of about a screen: the grid stands as tall as all its rows, and a scroll to
// its end makes the last card there while the number kept stays bounded.
TEST_F(MarketplaceSettingsSectionTest, a_large_catalogue_makes_only_the_cards_in_view) {
    std::vector<MarketplaceWidgetEntry> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back(listed(QStringLiteral("w%1").arg(i), QStringLiteral("Widget %1").arg(i)));
    serveCatalogue(many);
    tunewell::SettingsScrollablePage scroller(10, 8);
    // Not made by page(), since this page becomes a row of the scroller and must not belong to
    // section as well.
    auto* shown = new MarketplaceSettingsSection(marketplace, installer, trial, {});
    scroller.addRow(shown);
    scroller.resize(760, 620);
    scroller.show();
    ASSERT_TRUE(test::waitUntil([&] { return shown->shown() == Shown::grid; }, std::chrono::seconds(60)));
    MarketplaceCardGrid* grid = shown->cardGrid();
    ASSERT_TRUE(grid);
    EXPECT_FALSE(grid->cards().empty());
    EXPECT_LE(grid->madeCount(), 60u);
    // Null for a card not made yet: the last entry is far below the visible part.
    EXPECT_FALSE(grid->card(2999));
    // As tall as all its rows at the width it ends with: the page's scroll bar comes once the grid is tall, which
    // narrows the columns and with them each card's height, so the rows are counted at the grid's width of the moment.
    QScrollBar* bar = scroller.verticalScrollBar();
    const auto allRows = [&] {
        // With 2 columns, a spacing of 12 and a width of 700, say, a column would be (700 - 12) /
        // 2 = 344 wide.
        const int columns = MarketplaceCardGrid::columnsFor(grid->width());
        const int columnWidth = (grid->width() - MarketplaceCardGrid::spacing * (columns - 1)) / columns;
        // No grid has a height of -1, so the comparison below fails and the wait goes on until
        // there is a card to measure.
        if (grid->cards().empty()) return -1;
        const QWidget* first = grid->cards().front();
        const int cardHeight = first->heightForWidth(columnWidth);
        // The first card still has the size of an earlier width, so the layout has not caught up
        // and its height cannot be used yet.
        if (first->size() != QSize(columnWidth, cardHeight)) return -1;
        // The division rounds up to whole rows: 2 columns give 3001 / 2 = 1500 rows, 3 columns
        // give 3002 / 3 = 1000. There is no spacing below the last row, so one is taken off again.
        return (3000 + columns - 1) / columns * (cardHeight + MarketplaceCardGrid::spacing) -
               MarketplaceCardGrid::spacing;
    };
    EXPECT_TRUE(test::waitUntil([&] { return bar->isVisible() && grid->height() == allRows(); }))
        << grid->height() << " of " << allRows() << " at " << grid->width();

    ASSERT_TRUE(test::waitUntil([&] { return bar->maximum() > 0; }));
    // Goes down in about twenty steps instead of one jump, so cards are made along the way and the
    // limit on kept cards is put to the test. A maximum of 2000 would give steps of 100.
    for (int value = 0; value < bar->maximum(); value += bar->maximum() / 20)
        bar->setValue(value);
    // The loop stops short of the maximum, so the end is set here exactly.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(test::waitUntil([&] { return grid->card(2999) && grid->card(2999)->isVisible(); }));
    EXPECT_EQ(static_cast<MarketplaceWidgetCard*>(grid->card(2999))->widget().id, QStringLiteral("w2999"));
    // The bottom of a QRect is its last row of pixels, so a card that ends with the grid has its
    // bottom at height - 1.
    EXPECT_EQ(grid->card(2999)->geometry().bottom(), grid->height() - 1);
    EXPECT_LE(grid->madeCount(), MarketplaceCardGrid::keptCards);
}

TEST_F(MarketplaceSettingsSectionTest, searching_keeps_the_cards_and_their_preview_downloads) {
    // The test starts with a cache directory of its own and a cleared cache, so the picture has to
    // come from the server and the request counts below mean something.
    QTemporaryDir caches;
    test::ScopedEnvironmentVariable cacheHome{"XDG_CACHE_HOME", caches.path().toUtf8()};
    MarketplacePreviewCache::clear();
    // The loader is shared by the whole program, so the address is taken back at the end of the
    // test, before this server is gone.
    MarketplacePreviewLoader::shared().setBaseUrl(server.baseUrl());
    const QString picture = archives.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(test::writePreviewPicture(test::PreviewPicture::good, picture));
    server.serveFile(QStringLiteral("/previews/alpha.png"), picture);
    MarketplaceWidgetEntry alpha = listed(QStringLiteral("a"), QStringLiteral("Alpha"));
    // Relative to the server's address, so it is fetched from the path served above.
    alpha.preview = QStringLiteral("previews/alpha.png");
    serveCatalogue({alpha, listed(QStringLiteral("b"), QStringLiteral("Beta"))});
    MarketplaceSettingsSection& shown = shownPage();
    ASSERT_EQ(cardIds(), (QStringList{"a", "b"}));
    // A QPointer turns null when its widget is deleted. That is how the checks below tell a kept
    // card from one that was made anew, possibly at the same address.
    const QPointer<QWidget> alphaCard = shown.cardGrid()->cards()[0];
    const QPointer<QWidget> betaCard = shown.cardGrid()->cards()[1];
    const QPointer<QPushButton> betaGet = getButton(QStringLiteral("b"));
    ASSERT_TRUE(betaGet);

    // Typed while the preview is still on its way.
    for (const char* query : {"A", "Al", "Alp", "alpha "})
        shown.setSearchQuery(QLatin1String(query));
    EXPECT_EQ(cardIds(), QStringList{"a"});
    // Carries out pending deleteLater() calls now. Without this a card already given up would
    // still exist, and the check after it would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alphaCard);
    const QPointer<MarketplaceWidgetArtwork> artwork =
        static_cast<MarketplaceWidgetCard*>(shown.cardGrid()->cards().front())->artwork();
    // The download was begun before the searches and has to arrive in the same card.
    ASSERT_TRUE(test::waitUntil([&] { return artwork && !artwork->picture().isNull(); }, std::chrono::seconds(30)));
    // One request, although the results were redrawn at each query.
    EXPECT_EQ(server.requestCount(QStringLiteral("/previews/alpha.png")), 1);

    // Hides Alpha's card and brings it back, this time with its picture loaded.
    shown.setSearchQuery(QStringLiteral("Beta"));
    EXPECT_EQ(cardIds(), QStringList{"b"});
    shown.setSearchQuery(QString());
    EXPECT_EQ(cardIds(), (QStringList{"a", "b"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alphaCard);
    ASSERT_TRUE(betaCard);
    // The very same widgets are back in their places, not new ones that look alike.
    EXPECT_EQ(shown.cardGrid()->cards()[0], alphaCard.data());
    EXPECT_EQ(shown.cardGrid()->cards()[1], betaCard.data());
    EXPECT_EQ(getButton(QStringLiteral("b")), betaGet.data()) << "an unchanged action view stays";
    EXPECT_FALSE(artwork->picture().isNull());
    EXPECT_EQ(server.requestCount(QStringLiteral("/previews/alpha.png")), 1);
    MarketplacePreviewLoader::shared().setBaseUrl(QUrl());
    MarketplacePreviewCache::clear();
}

TEST_F(MarketplaceSettingsSectionTest, get_shows_a_spinner_while_installing_and_the_card_ends_installed) {
    const MarketplaceWidgetEntry hello = servedExample();
    const MarketplaceWidgetEntry other = listed(QStringLiteral("other"), QStringLiteral("Other"));
    serveCatalogue({hello, other});
    MarketplaceSettingsSection& shown = shownPage();
    ASSERT_EQ(shown.shown(), Shown::grid);
    // Remembers the card, to show at the end that the install changed its content and not the card
    // itself.
    const QPointer<QWidget> card = shown.cardGrid()->cards().front();
    QPushButton* get = getButton(test::exampleId);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->text(), QStringLiteral("Get"));
    get->click();
    ASSERT_TRUE(test::waitUntil([&] { return shown.installingIds().count(test::exampleId) > 0; }));
    // Looked up again, because the button clicked above may have been replaced by the busy one.
    QPushButton* busy = getButton(test::exampleId);
    ASSERT_TRUE(busy);
    EXPECT_FALSE(busy->isEnabled());
    EXPECT_TRUE(busy->text().isEmpty());
    // The text has gone, but the width is fixed, so the button does not shrink around the spinner.
    EXPECT_EQ(busy->width(), 60);
    ASSERT_TRUE(getButton(QStringLiteral("other")));
    // An install blocks its own card and no other.
    EXPECT_TRUE(getButton(QStringLiteral("other"))->isEnabled());

    ASSERT_TRUE(test::waitUntil([&] { return shown.installingIds().empty(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(shown.errorMessage()) << shown.errorMessage().value_or(QString()).toStdString();
    EXPECT_TRUE(shown.isInstalled(hello));
    EXPECT_EQ(status(test::exampleId), Kind::installed);
    // The status label takes the place of the button; a leftover Get would offer to install it
    // again.
    EXPECT_FALSE(getButton(test::exampleId));
    EXPECT_EQ(shown.cardGrid()->cards().front(), card.data()) << "the action view changed in place";
}

// A download that takes long keeps its spinner when the page is left and shown again, and its card offers Cancel,
// which stops it without an error taking the grid's place.
TEST_F(MarketplaceSettingsSectionTest, a_running_download_outlives_leaving_the_page_and_its_card_can_cancel_it) {
    MarketplaceWidgetEntry slow = listed(QStringLiteral("slow"), QStringLiteral("Slow"));
    // The path matches the file name listed() makes from Slow. The download is cancelled before it
    // is complete, so the made-up hash is never compared.
    server.trickle(QStringLiteral("/bundles/Slow.bundle.zip"), 6836, 1.0);
    serveCatalogue({slow});
    MarketplaceSettingsSection& shown = shownPage();
    ASSERT_TRUE(getButton(slow.id));
    getButton(slow.id)->click();
    // Asks the installer and not the page, as it is the installer that keeps the download while
    // the page is hidden.
    ASSERT_TRUE(test::waitUntil([&] { return installer.isInstalling(slow.id); }));

    // Hiding the page drops its catalogue, so the grid is built anew and must learn of the running
    // download from the installer.
    shown.hide();
    shown.show();
    ASSERT_TRUE(test::waitUntil([&] { return shown.hasFetched() && !shown.isLoading(); }));
    ASSERT_EQ(shown.shown(), Shown::grid);
    EXPECT_TRUE(shown.isInstalling(slow.id)) << "the page shown again knows the download";
    ASSERT_TRUE(getButton(slow.id));
    EXPECT_FALSE(getButton(slow.id)->isEnabled());
    auto* cancel = shown.stateView()->findChild<QPushButton*>(QStringLiteral("cancel:") + slow.id);
    ASSERT_TRUE(cancel);
    cancel->click();
    // Waits for both sides: the installer has to give the download up, and the page has to hear of
    // it and offer Get again.
    ASSERT_TRUE(test::waitUntil(
        [&] { return !installer.isInstalling(slow.id) && getButton(slow.id) && getButton(slow.id)->isEnabled(); }));
    EXPECT_EQ(shown.shown(), Shown::grid);
    // A cancel is the user's wish and not a failure, so no error may replace the grid.
    EXPECT_FALSE(shown.errorMessage());
    EXPECT_FALSE(shown.stateView()->findChild<QPushButton*>(QStringLiteral("cancel:") + slow.id));
}

TEST_F(MarketplaceSettingsSectionTest, a_failed_install_replaces_the_grid_with_its_error_until_retry) {
    MarketplaceWidgetEntry broken = servedExample();
    // The same digest in capitals. The comparison is exact, so AB does not match ab, and the
    // install fails after a download that itself succeeds.
    broken.sha256 = broken.sha256.toUpper();
    serveCatalogue({broken});
    MarketplaceSettingsSection& shown = shownPage();
    shown.install(broken);
    ASSERT_TRUE(test::waitUntil([&] { return shown.installingIds().empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(shown.shown(), Shown::error);
    EXPECT_EQ(shown.errorMessage(), MarketplaceError::of(MarketplaceError::Case::hashMismatch).localizedDescription());
    // A bundle that fails the check must not end up installed.
    EXPECT_FALSE(shown.isInstalled(broken));

    // After a failed install, Retry fetches the catalogue again and clears the error. It does not
    // repeat the install: the card is back at Get.
    shown.retryButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return shown.shown() == Shown::grid && !shown.isLoading(); }));
    ASSERT_TRUE(getButton(test::exampleId));
    EXPECT_EQ(getButton(test::exampleId)->text(), QStringLiteral("Get"));
}

TEST_F(MarketplaceSettingsSectionTest, the_card_action_follows_the_try_out_the_client_level_and_hand_placed_bundles) {
    const MarketplaceWidgetEntry hello = servedExample();
    MarketplaceWidgetEntry newer = listed(QStringLiteral("newer"), QStringLiteral("Newer"));
    // Above the level this client has, so the card asks for an app update instead of offering Get.
    newer.requiresFeatureLevel = 3;
    serveCatalogue({hello, newer});
    MarketplaceSettingsSection& shown = shownPage();
    EXPECT_EQ(status(QStringLiteral("newer")), Kind::requiresAppUpdate);

    shown.startTrial(hello);
    // The id is marked as loading within the call, so the card can react before the bundle has
    // arrived.
    EXPECT_EQ(shown.trialLoadingIds().count(test::exampleId), 1u);
    ASSERT_TRUE(test::waitUntil([&] { return shown.trialLoadingIds().empty(); }, std::chrono::seconds(60)));
    ASSERT_FALSE(shown.errorMessage()) << shown.errorMessage()->toStdString();
    EXPECT_EQ(status(test::exampleId), Kind::onTrial);
    // The try-out's provider makes no installation.
    EXPECT_FALSE(shown.isInstalled(hello));

    // Ended on the try-out itself and not through the page, which has to notice and offer Get
    // again.
    trial.end();
    ASSERT_TRUE(test::waitUntil([&] { return bool(getButton(test::exampleId)); }));

    // A bundle placed by hand and loaded counts as installed, level 3 or not.
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    // Loads what was just placed in the widgets folder; the page's installer has no part in it.
    marketplace.loadAll();
    MarketplaceWidgetEntry handPlaced = hello;
    handPlaced.requiresFeatureLevel = 3;
    EXPECT_TRUE(shown.isInstalled(handPlaced));
    // Nothing told the page about the bundle; it follows the marketplace, and its card may change
    // a moment later.
    ASSERT_TRUE(test::waitUntil([&] { return status(test::exampleId) == Kind::installed; }));
}

TEST_F(MarketplaceSettingsSectionTest, get_while_on_trial_ends_the_try_out_and_installs) {
    const MarketplaceWidgetEntry hello = servedExample();
    serveCatalogue({hello});
    MarketplaceSettingsSection& shown = shownPage();
    shown.startTrial(hello);
    ASSERT_TRUE(test::waitUntil([&] { return bool(trial.current()); }, std::chrono::seconds(60)));
    // Ends the try-out and starts the install within one call, which is why the next two checks do
    // not wait.
    shown.installFromTrial(hello);
    EXPECT_FALSE(trial.current());
    EXPECT_EQ(shown.installingIds().count(test::exampleId), 1u);
    ASSERT_TRUE(test::waitUntil([&] { return shown.installingIds().empty(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(shown.isInstalled(hello));
    EXPECT_EQ(status(test::exampleId), Kind::installed);
}

TEST_F(MarketplaceSettingsSectionTest, a_card_opens_its_detail_sheet_which_follows_the_state_and_closes) {
    const MarketplaceWidgetEntry hello = servedExample();
    serveCatalogue({hello});
    // The page is shown with the one entry, and its card is the way into the detail sheet.
    MarketplaceSettingsSection& shown = shownPage();
    ASSERT_EQ(cardIds(), QStringList{test::exampleId});
    QWidget* card = shown.cardGrid()->cards().front();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(test::waitUntil([&] { return shown.detailSheet() != nullptr; }));
    EXPECT_EQ(shown.detailWidget(), hello);
    // The view stays the same object while its state changes, so this reference holds until the
    // sheet is closed.
    MarketplaceWidgetDetailView& view = shown.detailSheet()->view();
    EXPECT_FALSE(view.flags().isInstalled);

    // From here on the sheet is worked through its own buttons, found by object name.
    view.findChild<QAbstractButton*>(QStringLiteral("tryIt"))->click();
    ASSERT_TRUE(test::waitUntil([&] { return view.flags().isOnTrial; }, std::chrono::seconds(60)));
    // A running try-out keeps the sheet open, so the test has to end it before it can close the
    // sheet.
    EXPECT_FALSE(view.isDismissible());

    view.findChild<QAbstractButton*>(QStringLiteral("endTrial"))->click();
    ASSERT_TRUE(test::waitUntil([&] { return !view.flags().isOnTrial; }));
    view.findChild<QAbstractButton*>(QStringLiteral("close"))->click();
    // The choice is cleared at once, while the sheet itself goes a little later, hence the wait
    // after it.
    EXPECT_FALSE(shown.detailWidget());
    ASSERT_TRUE(test::waitUntil([&] { return shown.detailSheet() == nullptr; }));
}

TEST_F(MarketplaceSettingsSectionTest, the_page_carries_the_build_guide_and_a_submit_link_off_without_a_guide) {
    serveCatalogue({});
    // An empty address stands for a build without a guide. That differs from the nullopt at the
    // end, which takes the test's setting back so that later tests are not affected.
    MarketplaceBuildHero::setGuideUrlForTesting(QUrl());
    // The hero is there even without a guide; just the link is switched off.
    EXPECT_TRUE(page().findChild<MarketplaceBuildHero*>());
    EXPECT_FALSE(section->submitLink()->isEnabled());
    MarketplaceBuildHero::setGuideUrlForTesting(QUrl(QStringLiteral("https://guide.example/CONTRIBUTING.md")));
    // A new page, made after the address was set, so that its link is built from it.
    MarketplaceSettingsSection& linked = page();
    EXPECT_TRUE(linked.submitLink()->isEnabled());
    // The link leads to a section of the guide: the guide's address with the fragment submitting
    // added. std::get throws if the destination is not an address at all.
    EXPECT_EQ(std::get<QUrl>(linked.submitLink()->destination()),
              QUrl(QStringLiteral("https://guide.example/CONTRIBUTING.md#submitting")));
    MarketplaceBuildHero::setGuideUrlForTesting(std::nullopt);
}

} // namespace
} // namespace quayline
