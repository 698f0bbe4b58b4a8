// The lyrics pane and the popover's lyrics: which face shows, the current line in its card above the upcoming
// lines with their fading opacities, "(End)", wrapping and cutting, texts drawn as they come, and the popover
// showing the lines of the playing track over a loopback lyrics server.

#include "FakeMediaService.h"
#include "LoopbackLyricsTest.h"
#include "kit/WidgetTextStyle.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/media/LyricsService.h"
#include "widgets/media/MediaLyricsView.h"
#include "widgets/media/MediaSourceLookup.h"
#include "widgets/media/NowPlayingPanelContent.h"

#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Face = MediaLyricsView::Face;

// The base fixture supplies `service`, `server` and `path`; a typical test serves lines, fetches
// them, and moves the service's current line to see how the pane follows. Panes take the service
// by reference, so they stay locals of the test body and are gone before the fixture is torn down.
class MediaLyricsViewTest : public test::LoopbackLyricsTest {
protected:
    // Stamps the texts two seconds apart from 10 s on, so three of them sit at 10, 12 and 14 s,
    // the times the tests below count on. The minute is fixed at 00: the 25th text, at 58 s, is
    // the last whose seconds stay under 60.
    void serveLines(const QStringList& texts) {
        QString lrc;
        for (int i = 0; i < texts.size(); ++i)
            lrc += QStringLiteral("[00:%1.00] %2\n").arg(10 + i * 2, 2, 10, QLatin1Char('0')).arg(texts[i]);
        server.serve(path, QJsonDocument(QJsonObject{{QStringLiteral("syncedLyrics"), lrc}}).toJson());
    }
    // The artist is fixed, so the title alone tells tracks apart. A test that serves new lines
    // under the same path needs a new title too, since a track fetched before can be answered from
    // the service's cache.
    void fetch(const QString& title) { LoopbackLyricsTest::fetch(QStringLiteral("Ann"), title); }
    // Row frames depend on the pane's width, so it is pinned to 296 here, while the height is
    // whatever the pane asks for. The huge-line test measures against the default of 130.
    std::unique_ptr<MediaLyricsView> view(double height = 130) {
        auto made = std::make_unique<MediaLyricsView>(*service, height);
        made->resize(296, made->sizeHint().height());
        made->show();
        return made;
    }
    // Marks the card row with a prefix, so that one list comparison checks the texts, their order
    // and which row is the card.
    static QStringList texts(const std::vector<MediaLyricsView::Row>& rows) {
        QStringList made;
        for (const auto& row : rows)
            made << (row.isCard ? QStringLiteral("card:") : QString()) + row.text;
        return made;
    }
    static MediaInfo song() {
        MediaInfo playing;
        playing.title = QStringLiteral("Song");
        playing.artist = QStringLiteral("Ann");
        return playing;
    }

    // A now-playing panel over the fake media service, its lyrics from the loopback service; the source
    // lookup's cache is emptied around it.
    struct Panel {
        explicit Panel(LyricsService& lyrics)
            : lyrics(lyrics) {
            MediaSourceLookup::clearCache();
        }
        ~Panel() { MediaSourceLookup::clearCache(); }
        // The hooks lead the popover's requests to the test's own service, and so to the loopback
        // server where they are counted. The popover comes from `content`, which a second call
        // would replace, so the reference must not be kept across calls.
        NowPlayingPopover& open(NowPlayingPanelMode mode) {
            NowPlayingPopover::Inputs extra;
            extra.lyrics = NowPlayingLyricsHooks::over(lyrics);
            content = std::make_unique<NowPlayingPanelContent>(
                desktop.platform(), media, [] {}, mode, std::move(extra));
            content->show();
            return content->popover();
        }

        LyricsService& lyrics;
        platform::sim::SimDesktop desktop;
        FakeMediaService media;
        // Declared last and therefore destroyed first: the content is built on the platform of
        // `desktop` and on `media`, which have to outlive it.
        std::unique_ptr<NowPlayingPanelContent> content;
    };

    // The spring test changes the animation speed, so the settings live in a store of the
    // fixture's own and the value does not carry over to the next test.
    test::TemporarySettingsStore settings;
};

TEST_F(MediaLyricsViewTest, shows_a_spinner_while_fetching_then_lyrics_or_the_empty_note) {
    const auto pane = view();
    EXPECT_EQ(pane->face(), Face::empty);
    serveLines({QStringLiteral("one"), QStringLiteral("two")});
    // Calls the service directly instead of going through fetch(), because the loading face has to
    // be read before the event loop can deliver the reply.
    service->fetchLyrics(QStringLiteral("Ann"), QStringLiteral("Song"), std::nullopt);
    EXPECT_EQ(pane->face(), Face::loading);
    ASSERT_TRUE(test::waitUntil([&] { return !service->isLoading(); }, std::chrono::seconds(30)));
    EXPECT_EQ(pane->face(), Face::lyrics);
    service->clear();
    EXPECT_EQ(pane->face(), Face::empty);
    EXPECT_TRUE(pane->rows().empty());
}

TEST_F(MediaLyricsViewTest, the_current_line_sits_in_the_card_above_the_lines_to_come) {
    serveLines({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    fetch(QStringLiteral("Song"));
    const auto pane = view();
    // Before the first line begins it is already in the card.
    EXPECT_EQ(texts(pane->rows()), (QStringList{"card:one", "two", "three"}));
    // Both widths come to 256: the card's 8 + 12 on either side equals the plain 20 of the rows
    // below it.
    EXPECT_NEAR(pane->rows()[0].frame.width(), 296 - 2 * (8 + 12), 1) << "laid out at the pane's width";
    EXPECT_NEAR(pane->rows()[1].frame.width(), 296 - 2 * 20, 1);
    // 20 s lies past the last stamp at 14 s, so the last line takes the card and "(End)" fills the
    // place of the lines to come.
    service->updateCurrentLine(20);
    EXPECT_EQ(texts(pane->rows()), (QStringList{"card:three", "(End)"}));
    EXPECT_DOUBLE_EQ(pane->rows().back().opacity, 0.4);
    const auto card = pane->rows().front();
    EXPECT_GE(card.frame.left(), 20.0 - 0.5) << "card text inset 8 + 12";
    EXPECT_GE(card.frame.top(), 18.0 - 0.5) << "card text inset 8 + 10";
    EXPECT_GT(pane->rows().back().frame.top(), card.frame.bottom() + 10);

    serveLines({QStringLiteral("alone")});
    fetch(QStringLiteral("Single"));
    EXPECT_EQ(texts(pane->rows()), (QStringList{"card:alone", "(End)"}));
}

TEST_F(MediaLyricsViewTest, upcoming_lines_fade_down_to_a_floor) {
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines << QStringLiteral("line %1").arg(i);
    serveLines(lines);
    fetch(QStringLiteral("Long"));
    const auto pane = view(600);
    const auto rows = pane->rows();
    // The card plus seven upcoming lines; "(End)" would make nine, but it has no place while lines
    // remain.
    ASSERT_EQ(rows.size(), 8u);
    // The fade starts at 0.5 and loses 0.1 a line. The fourth upcoming line is at 0.2; the fifth
    // would reach 0.1 and is held at 0.15 instead. Row 0 is the card, hence the shifted index
    // below.
    const std::vector<double> expected{0.5, 0.4, 0.3, 0.2, 0.15, 0.15, 0.15};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(rows[i + 1].opacity, expected[i], 1e-9) << i;
}

TEST_F(MediaLyricsViewTest, a_long_line_wraps_whole_in_the_card_and_is_cut_to_two_lines_below) {
    const QString words = QStringLiteral("a very long line of words that goes on and on ").repeated(6).trimmed();
    // The same text goes into both rows, so a difference in height comes from the place it is
    // shown in and not from its length.
    serveLines({words, words});
    fetch(QStringLiteral("Wordy"));
    const auto pane = view(400);
    const auto rows = pane->rows();
    ASSERT_EQ(rows.size(), 2u);
    const double cardLine = QFontMetricsF(widgetFont(WidgetTextStyle::body, QFont::Bold)).lineSpacing();
    const double rowLine = QFontMetricsF(widgetFont(WidgetTextStyle::subheadline, QFont::Medium)).lineSpacing();
    EXPECT_GT(rows[0].frame.height(), 2.5 * cardLine) << "never truncated";
    EXPECT_EQ(rows[1].maxLines, MediaLyricsView::listLineLimit);
    // The bounds lie halfway between whole line counts: above 1.5 and below 2.5 line spacings
    // means two lines, with room for rounding. In the same way, more than 2.5 for the card means
    // at least three.
    EXPECT_GT(rows[1].frame.height(), 1.5 * rowLine);
    EXPECT_LT(rows[1].frame.height(), 2.5 * rowLine);
}

TEST_F(MediaLyricsViewTest, a_line_of_any_length_costs_no_more_than_the_pane_shows_of_it) {
    const double cardLine = QFontMetricsF(widgetFont(WidgetTextStyle::body, QFont::Bold)).lineSpacing();
    const double rowLine = QFontMetricsF(widgetFont(WidgetTextStyle::subheadline, QFont::Medium)).lineSpacing();
    int track = 0;
    // Two shapes of 450,000 characters: one with a break after every second letter, the other a
    // single word with nowhere to wrap.
    for (const QString& huge : {QStringLiteral("la ").repeated(150'000), QString(450'000, QLatin1Char('x'))}) {
        serveLines({huge, huge});
        // The counter gives the second text its own title; under the first one's title, the cached
        // lines could come back instead.
        fetch(QStringLiteral("Huge %1").arg(++track));
        const auto pane = view();
        const auto rows = pane->rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_GT(rows[0].text.size(), 400'000) << "the line itself is kept";
        EXPECT_GT(rows[0].frame.height(), 130) << "the card fills the pane";
        EXPECT_LT(rows[0].frame.height(), 130 + 3 * cardLine) << "and is laid out no further";
        EXPECT_LT(rows[1].frame.height(), 2.5 * rowLine);
        EXPECT_FALSE(pane->grab().isNull());
    }
}

TEST_F(MediaLyricsViewTest, lines_faster_than_the_motion_leave_no_trail_of_rows) {
    QString lrc;
    // 300 stamps 10 ms apart, from 10.00 to 12.99 s; i = 250 becomes 12.50. serveLines() spaces
    // its lines too widely for this.
    for (int i = 0; i < 300; ++i)
        lrc += QStringLiteral("[00:%1.%2] line %3\n")
                   .arg(10 + i / 100, 2, 10, QLatin1Char('0'))
                   .arg(i % 100, 2, 10, QLatin1Char('0'))
                   .arg(i);
    server.serve(path, QJsonDocument(QJsonObject{{QStringLiteral("syncedLyrics"), lrc}}).toJson());
    fetch(QStringLiteral("Fast"));
    const auto pane = view();
    for (int i = 1; i < 300; ++i) {
        // The service looks ahead by its anticipation offset, so taking that off aims the lookup
        // at line i itself: i = 150 is looked up at 11.501 s. The extra millisecond keeps
        // floating-point rounding from landing just before the stamp.
        service->updateCurrentLine(10 + i * 0.01 + 0.001 - LyricsService::anticipationOffset);
        QCoreApplication::processEvents();
        ASSERT_TRUE(pane->isMoving());
        // Rows on their way out are drawn beside the settled ones. If they piled up, the surplus
        // would grow with i, whereas a fixed allowance of four holds for the whole run.
        EXPECT_LE(pane->drawnRows().size(), pane->rows().size() + 4) << "after " << i << " lines";
    }
}

TEST_F(MediaLyricsViewTest, lines_are_drawn_as_the_text_they_are) {
    // Read as rich text, the tags would vanish and the entity would turn into a plain ampersand,
    // so comparing with the raw string shows that neither happened.
    serveLines({QStringLiteral("<b>bold</b> &amp; <i>x</i>")});
    fetch(QStringLiteral("Markup"));
    const auto pane = view();
    EXPECT_EQ(pane->rows().front().text, QStringLiteral("<b>bold</b> &amp; <i>x</i>"));
}

TEST_F(MediaLyricsViewTest, the_popover_shows_the_playing_tracks_lines_from_where_it_plays) {
    Panel panel(*service);
    MediaInfo playing = song();
    playing.duration = 200;
    playing.playbackRate = 1;
    panel.media.setMedia(playing);
    // 12 s is the second line's stamp, so a pane that simply opened at the first line would fail
    // below.
    panel.media.position = 12;
    serveLines({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    NowPlayingPopover& popover = panel.open(NowPlayingPanelMode::full);
    ASSERT_TRUE(popover.lyricsButton());
    EXPECT_EQ(server.requestCount(path), 0) << "nothing is asked on appearance";
    popover.toggleLyrics();
    auto* pane = qobject_cast<MediaLyricsView*>(popover.lyricsView());
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->maxHeight(), 160);
    ASSERT_TRUE(test::waitUntil([&] { return pane->face() == Face::lyrics; }, std::chrono::seconds(30)));
    // The lyrics arrive while shown and start at the line being sung.
    EXPECT_EQ(texts(pane->rows()), (QStringList{"card:two", "three"}));
    // Just short of the third line's stamp at 14 s. The test does not call updateCurrentLine()
    // itself: the new position has to reach the service through the open popover, which is why the
    // index is waited for.
    panel.media.position = 13.8;
    ASSERT_TRUE(test::waitUntil([&] { return service->currentLineIndex() == 2; }));
    EXPECT_EQ(texts(pane->rows()), (QStringList{"card:three", "(End)"}));

    popover.toggleLyrics();
    popover.toggleLyrics();
    EXPECT_EQ(server.requestCount(path), 1) << "asked once per track";
}

TEST_F(MediaLyricsViewTest, the_same_track_coming_back_after_nothing_played_shows_its_lyrics_again) {
    Panel panel(*service);
    panel.media.setMedia(song());
    serveLines({QStringLiteral("one"), QStringLiteral("two")});
    NowPlayingPopover& popover = panel.open(NowPlayingPanelMode::compact);
    popover.toggleLyrics();
    auto* pane = qobject_cast<MediaLyricsView*>(popover.lyricsView());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(test::waitUntil([&] { return pane->face() == Face::lyrics; }, std::chrono::seconds(30)));

    // A record without a title stands for nothing playing. The same `pane` is read before and
    // after, so the view has to stay in place through the gap.
    panel.media.setMedia(MediaInfo{});
    EXPECT_NE(pane->face(), Face::lyrics) << "cleared with the track";
    panel.media.setMedia(song());
    ASSERT_TRUE(test::waitUntil([&] { return pane->face() == Face::lyrics; }, std::chrono::seconds(30)));
    EXPECT_EQ(server.requestCount(path), 1) << "answered from the service's cache";
}

TEST_F(MediaLyricsViewTest, hiding_the_lyrics_while_they_fade_in_turns_the_fade_round_and_ends_it) {
    Panel panel(*service);
    panel.media.setMedia(song());
    serveLines({QStringLiteral("one")});
    NowPlayingPopover& popover = panel.open(NowPlayingPanelMode::compact);
    popover.toggleLyrics();
    // A QPointer turns null when its widget is destroyed, which lets the test watch for the end of
    // a view it does not own.
    const QPointer<QWidget> first = popover.lyricsView();
    ASSERT_TRUE(first);
    // No events run between these toggles, so the first view is turned round at the very start of
    // its fade-in, and a second view is made while the first is still leaving.
    popover.toggleLyrics();
    popover.toggleLyrics();
    const QPointer<QWidget> second = popover.lyricsView();
    ASSERT_TRUE(second);
    ASSERT_TRUE(test::waitUntil([&] { return !first; })) << "the turned fade ends and the view goes";
    ASSERT_TRUE(test::waitUntil([&] { return !second->graphicsEffect(); })) << "the new view settles shown";
}

TEST_F(MediaLyricsViewTest, a_change_of_line_moves_on_a_spring_unless_animations_are_off) {
    serveLines({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    fetch(QStringLiteral("Song"));
    const auto pane = view();
    service->updateCurrentLine(12);
    EXPECT_TRUE(pane->isMoving());
    EXPECT_EQ(texts(pane->rows()), (QStringList{"card:two", "three"})) << "where it settles";
    // The first motion has to be over before the setting changes; otherwise isMoving() below could
    // still be reporting it.
    ASSERT_TRUE(test::waitUntil([&] { return !pane->isMoving(); }));

    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    service->updateCurrentLine(14);
    EXPECT_FALSE(pane->isMoving());
    EXPECT_EQ(texts(pane->rows()), (QStringList{"card:three", "(End)"}));
}

TEST_F(MediaLyricsViewTest, tracks_without_lyrics_and_the_back_off_outlast_the_panel) {
    // Set before the shared client is asked for, and kept for the whole test. The panels here get
    // no lyrics hooks, so they use that process-wide client, and what it learns in one panel is
    // there for the next.
    test::ScopedEnvironmentVariable address("QUAYLINE_LYRICS_URL", server.baseUrl().toString().toUtf8());
    LyricsClient& client = LyricsClient::shared();
    platform::sim::SimDesktop desktop;
    FakeMediaService media;
    const auto showLyrics = [&](const QString& title) {
        MediaInfo playing = song();
        playing.title = title;
        media.setMedia(playing);
        auto content = std::make_unique<NowPlayingPanelContent>(
            desktop.platform(), media, [] {}, NowPlayingPanelMode::compact);
        content->show();
        content->popover().toggleLyrics();
        return content;
    };
    // Gives nullopt when no lyrics view is open, so a comparison with a face fails instead of
    // dereferencing null.
    const auto face = [](const std::unique_ptr<NowPlayingPanelContent>& content) {
        const auto* pane = qobject_cast<MediaLyricsView*>(content->popover().lyricsView());
        return pane ? std::optional(pane->face()) : std::nullopt;
    };
    server.serve(path, R"({"code":404,"name":"TrackNotFound","message":"Failed to find specified track"})", 404);
    {
        const auto first = showLyrics(QStringLiteral("Unknown"));
        ASSERT_TRUE(test::waitUntil([&] { return client.withoutLyrics().size() == 1; }, std::chrono::seconds(30)));
    }
    {
        const auto again = showLyrics(QStringLiteral("Unknown"));
        EXPECT_EQ(face(again), Face::empty) << "known at once";
    }
    EXPECT_EQ(server.requestCount(path), 1);

    // Retry-After counts in seconds, so 7200 holds requests back for two hours, far longer than
    // the test runs.
    server.serveReply(path, {R"({"code":429})", 429, {{QStringLiteral("Retry-After"), QStringLiteral("7200")}}});
    {
        const auto refused = showLyrics(QStringLiteral("Refused"));
        ASSERT_TRUE(test::waitUntil([&] { return client.provider().isBackingOff(); }, std::chrono::seconds(30)));
    }
    const auto later = showLyrics(QStringLiteral("Later"));
    ASSERT_TRUE(test::waitUntil([&] { return face(later) == Face::empty; }, std::chrono::seconds(30)));
    // One request for the unknown track and one for the refused one; the later title adds none.
    EXPECT_EQ(server.requestCount(path), 2) << "still backing off in another panel";
}

TEST(NowPlayingPanelContentLyrics, without_a_lyrics_address_the_lyrics_area_says_there_are_none) {
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    FakeMediaService media;
    MediaInfo playing;
    playing.title = QStringLiteral("Song");
    playing.artist = QStringLiteral("Band");
    media.setMedia(playing);
    // A precondition: with an address configured, the panel below could ask a real service, and an
    // empty face would prove nothing.
    ASSERT_FALSE(SyncedLyricsProvider(SyncedLyricsProvider::configuredBaseUrl()).isConfigured())
        << "the tests turn the lyrics service off";
    NowPlayingPanelContent content(
        desktop.platform(), media, [] {}, NowPlayingPanelMode::compact);
    ASSERT_TRUE(content.popover().lyricsButton());
    content.popover().toggleLyrics();
    const auto* pane = qobject_cast<MediaLyricsView*>(content.popover().lyricsView());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(test::waitUntil([&] { return pane->face() == MediaLyricsView::Face::empty; }));
}

} // namespace
} // namespace quayline
