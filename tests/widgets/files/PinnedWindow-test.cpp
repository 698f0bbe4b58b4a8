// The pinned window widget over a scripted window source: finding the reference again, the face model's states and
// thumbnail, the face's arrangement, the tap and tooltip rules, and the panel's sections and actions.

#include "widgets/files/FilesIconButton.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/PinnedWindowModel.h"
#include "widgets/files/PinnedWindowViews.h"
#include "widgets/files/PinnedWindowWidget.h"

#include "kit/WidgetHoverButtonStyle.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetWindowSource.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QPainter>
#include <QUuid>

namespace quayline {
namespace {

// Answers on a later turn of the event loop, as the window package does.
class ScriptedWindowSource : public WidgetWindowSource {
public:
    // The windows the next request answers with. Order matters to the matching, where the earlier
    // of two equal candidates wins.
    std::vector<WidgetWindowInfo> list;
    // Pictures by window id; an id that is absent here is answered with nullopt, as a failed
    // capture.
    std::map<quint32, QImage> images;
    std::vector<quint32> focused;
    int listRequests = 0;
    int imageRequests = 0;

    void windows(std::function<void(std::vector<WidgetWindowInfo>)> done) override {
        ++listRequests;
        // The list is copied when the request is made, so a test that edits it afterwards does not
        // change an answer already under way.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, copy = list] { done(copy); }, Qt::QueuedConnection);
    }
    void focusWindow(quint32 windowId) override { focused.push_back(windowId); }
    void windowImage(quint32 windowId, std::function<void(std::optional<QImage>)> done) override {
        ++imageRequests;
        std::optional<QImage> image;
        // Looked up at the time of the request as well; only the delivery is put off.
        if (const auto found = images.find(windowId); found != images.end()) image = found->second;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, image] { done(image); }, Qt::QueuedConnection);
    }
};

// With the defaults, two windows differ only in number and title, so window(9, "build") can stand
// for window(7, "build") after a relaunch.
WidgetWindowInfo window(quint32 id, QString title, std::optional<QString> bundle = QStringLiteral("org.example.Term"),
                        QString app = QStringLiteral("Terminal")) {
    // The values follow the member order of WidgetWindowInfo. Both flags start false; tests that
    // need a minimized window set it afterwards.
    return {id, std::move(title), std::move(app), std::move(bundle), 100, false, false, QDateTime()};
}

// Opaque colours come through the premultiplied format unchanged, so tests can compare pixels
// exactly.
QImage picture(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// One lookup: the stored reference, the windows on offer in list order, and the id that must be
// found, or nullopt when no window may match.
struct MatchCase {
    const char* name;
    PinnedWindowReference reference;
    std::vector<WidgetWindowInfo> windows;
    std::optional<quint32> expected;
};

class MatchingWindowTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchingWindowTest, finds_the_window_again) {
    const std::optional<WidgetWindowInfo> match = matchingWindow(GetParam().reference, GetParam().windows);
    // Reduced to the id, which is what tells the candidates apart.
    EXPECT_EQ(match ? std::optional<quint32>(match->id) : std::nullopt, GetParam().expected);
}

// The cases fix the order of the rules. An equal number wins even if the title changed, as 7 does
// with "b" against "old title". Otherwise bundle and title must both be equal, with case counting,
// and the first listed wins: 11 before 12. A reference without a bundle is never matched by title.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchingWindowTest,
    ::testing::Values(
        MatchCase{"ByNumber", {7, QStringLiteral("org.example.Term"), "old title", "Terminal"}, {window(3, "a"), window(7, "b")}, 7},
        MatchCase{"RelaunchedByTitle", {7, QStringLiteral("org.example.Term"), "build", "Terminal"}, {window(9, "build")}, 9},
        MatchCase{"MostRecentOfTwo", {7, QStringLiteral("org.example.Term"), "build", "Terminal"},
                  {window(11, "build"), window(12, "build")}, 11},
        MatchCase{"TitleIsExact", {7, QStringLiteral("org.example.Term"), "build", "Terminal"}, {window(9, "Build")},
                  std::nullopt},
        MatchCase{"OtherApplication", {7, QStringLiteral("org.example.Term"), "build", "Terminal"},
                  {window(9, "build", QStringLiteral("org.other"))}, std::nullopt},
        MatchCase{"NoBundleOnlyByNumber", {7, std::nullopt, "build", "Terminal"}, {window(9, "build", std::nullopt)},
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinnedWindowReferenceCoding, round_trips_and_refuses_what_is_not_a_reference) {
    const PinnedWindowReference full{42, QStringLiteral("org.example.Term"), QStringLiteral("t"), QStringLiteral("a")};
    EXPECT_EQ(PinnedWindowReference::fromJson(full.toJson()), full);
    const PinnedWindowReference bare{42, std::nullopt, QStringLiteral("t"), QStringLiteral("a")};
    // A missing bundle is left out of the JSON altogether instead of being written as null.
    EXPECT_FALSE(bare.toJson().contains("bundleIdentifier"));
    EXPECT_EQ(PinnedWindowReference::fromJson(bare.toJson()), bare);
    // Each object has a single defect: no number, a negative one, a fractional one, a title that
    // is no string, a bundle that is no string. All are valid JSON, so the refusal has to come
    // from fromJson itself.
    for (const char* json : {R"({"title": "t", "appName": "a"})", R"({"windowID": -1, "title": "t", "appName": "a"})",
                             R"({"windowID": 1.5, "title": "t", "appName": "a"})", R"({"windowID": 1, "title": 3, "appName": "a"})",
                             R"({"windowID": 1, "title": "t", "appName": "a", "bundleIdentifier": 5})"})
        EXPECT_FALSE(PinnedWindowReference::fromJson(QJsonDocument::fromJson(json).object()).has_value()) << json;
}

class PinnedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // From here on time moves only when the test settles or advances it.
        desktop.scheduler().takeControl();
        FilesPlatform::install(&desktop.platform());
        source = std::make_shared<ScriptedWindowSource>();
        // Stores are shared by key for the whole process: each test pins under an instance of its own.
        instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        store = pinnedWindowStore(instanceId);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the desktop it
    // points to still exists.
    void TearDown() override { FilesPlatform::install(nullptr); }
    void refresh() {
        // 120 limits the thumbnail's longer side. The source answers on a later turn, so the model
        // shows the result only after the settle.
        model.refresh(source, store, 120);
        desktop.settle();
    }
    // Carries the fixture's instance id, so a widget or face made from it works on the same store
    // as the test. Clock and scheduler are the simulated ones.
    BuiltInWidgetContext context(QSizeF size = {60, 60}) const {
        BuiltInWidgetContext made;
        made.size = size;
        made.instanceId = instanceId;
        made.services.windows = source;
        made.services.clock = &desktop.platform().clock();
        made.services.scheduler = &desktop.platform().scheduler();
        return made;
    }

    // Declared first and so destroyed last: the temporary settings outlive the store and the model
    // that use them.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    std::shared_ptr<ScriptedWindowSource> source;
    QString instanceId;
    std::shared_ptr<PinnedWindowStore> store;
    PinnedWindowModel model;
};

TEST_F(PinnedWindowTest, nothing_pinned_asks_for_no_list) {
    refresh();
    EXPECT_EQ(model.status(), PinnedWindowModel::Status::unset);
    EXPECT_EQ(source->listRequests, 0);
    store->setValue(PinnedWindowReference{1, std::nullopt, "t", "a"});
    // No settle is needed here: without a source there is nothing to wait for and the status
    // changes within the call.
    model.refresh(nullptr, store, 120);
    EXPECT_EQ(model.status(), PinnedWindowModel::Status::missing) << "no window source";
}

TEST_F(PinnedWindowTest, a_relaunched_window_is_found_again_and_the_reference_takes_its_number) {
    store->setValue(PinnedWindowReference::of(window(7, "build")));
    // Same application but another title, so neither the number nor the title rule matches.
    source->list = {window(3, "other")};
    refresh();
    EXPECT_EQ(model.status(), PinnedWindowModel::Status::missing);
    EXPECT_FALSE(model.thumbnail().has_value());

    source->list = {window(3, "other"), window(9, "build")};
    source->images[9] = picture({400, 200}, Qt::red);
    refresh();
    EXPECT_EQ(model.status(), PinnedWindowModel::Status::ready);
    ASSERT_TRUE(model.window().has_value());
    EXPECT_EQ(model.window()->id, 9u);
    // The stored number moves from 7 to 9, so the next lookup matches by number and survives a
    // change of title.
    EXPECT_EQ(store->value()->windowID, 9u);
    ASSERT_TRUE(model.thumbnail().has_value());
    // 400 by 200 is scaled by 120/400 = 0.3, which keeps the aspect.
    EXPECT_EQ(model.thumbnail()->size(), QSize(120, 60)) << "reduced to the face's size";
}

TEST_F(PinnedWindowTest, a_minimized_window_keeps_its_last_picture) {
    store->setValue(PinnedWindowReference::of(window(7, "build")));
    source->list = {window(7, "build")};
    source->images[7] = picture({100, 100}, Qt::red);
    refresh();
    ASSERT_TRUE(model.thumbnail().has_value());
    source->list.front().isMinimized = true;
    // Another colour under the same id would show at once if the model took a new picture of the
    // minimized window.
    source->images[7] = picture({100, 100}, Qt::blue);
    const int before = source->imageRequests;
    refresh();
    // The unchanged count proves that no picture was even asked for, so the red one is kept and
    // not fetched again.
    EXPECT_EQ(source->imageRequests, before);
    EXPECT_EQ(model.thumbnail()->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(model.window()->isMinimized);
}

TEST_F(PinnedWindowTest, a_refresh_overtaken_by_a_new_pin_shows_the_new_window) {
    store->setValue(PinnedWindowReference::of(window(7, "first")));
    source->list = {window(7, "first"), window(8, "second")};
    model.refresh(source, store, 120);
    // The first request is still unanswered when the pin changes. Its late answer may neither put
    // window 7 back in the model nor write 7 into the store.
    store->setValue(PinnedWindowReference::of(window(8, "second")));
    model.refresh(source, store, 120);
    desktop.settle();
    EXPECT_EQ(model.window()->id, 8u);
    EXPECT_EQ(store->value()->windowID, 8u);
}

TEST_F(PinnedWindowTest, the_tap_focuses_the_pinned_window_and_the_tooltip_names_it) {
    const PinnedWindowWidget widget;
    EXPECT_EQ(widget.tap(context()).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_EQ(widget.tooltip(context()), QString("Choose a Window"));
    store->setValue(PinnedWindowReference::of(window(7, "build")));
    EXPECT_EQ(widget.tooltip(context()), QString("build, Terminal"));
    // The pinned number 7 is gone and only 9 carries the title, so the action has to look the
    // window up when it runs instead of using the stored number.
    source->list = {window(9, "build")};
    const BuiltInWidgetTap tap = widget.tap(context());
    // Fatal, because the next step calls the action, which a tap of another kind need not carry.
    ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
    tap.action();
    // The action first asks for the window list; the focus call follows only once that answer has
    // arrived.
    desktop.settle();
    EXPECT_EQ(source->focused, std::vector<quint32>{9});
    BuiltInWidgetContext withoutSource = context();
    withoutSource.services.windows = nullptr;
    EXPECT_EQ(widget.tap(withoutSource).kind, BuiltInWidgetTap::Kind::showPanel);
    // With an empty title the tooltip is the application's name alone, with no comma before it.
    store->setValue(PinnedWindowReference{7, std::nullopt, "", "Terminal"});
    EXPECT_EQ(widget.tooltip(context()), QString("Terminal"));
}

// One slot and state of the face, with the arrangement and caption bar they must lead to.
struct FaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    PinnedWindowModel::Status status;
    PinnedWindowDockView::Arrangement arrangement;
    bool captionBar;
};

class PinnedWindowFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(PinnedWindowFaceTest, arranges_by_state_and_slot_and_draws) {
    const FaceCase& row = GetParam();
    PinnedWindowDockView face;
    face.status = row.status;
    // Only a ready face has a window to name; the others are drawn with none, which painting has
    // to cope with.
    if (row.status == PinnedWindowModel::Status::ready) face.window = window(1, "build");
    // Set in every state on purpose: loading, missing and unset must ignore the picture, which the
    // count of zero red pixels below proves.
    face.thumbnail = picture({300, 200}, QColor(200, 30, 30));
    face.layout = {row.size, row.vertical};
    EXPECT_EQ(face.arrangement(), row.arrangement);
    EXPECT_EQ(face.showsCaptionBar(), row.captionBar);
    QImage image(row.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    face.paint(painter, QPalette());
    // Ends painting before the image's pixels are read.
    painter.end();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(200, 30, 30);
    // A third of the slot is 1200 pixels at 60 by 60 and 3200 at 160 by 60, which leaves room for
    // a badge or caption over the picture. The tall column gives the picture only part of its
    // length, so a fixed 200 is enough there.
    if (row.arrangement == PinnedWindowDockView::Arrangement::thumbnail)
        EXPECT_GT(red, image.width() * image.height() / 3) << "the picture fills the slot";
    else if (row.arrangement == PinnedWindowDockView::Arrangement::tall)
        EXPECT_GT(red, 200);
    else
        EXPECT_EQ(red, 0);
}

// The caption bar goes with a long slot, not with a state: at 160 it shows even with nothing
// pinned, at 60 by 60 it is absent even when ready.
INSTANTIATE_TEST_SUITE_P(
    Slots, PinnedWindowFaceTest,
    ::testing::Values(FaceCase{"SquareWithBadge", {60, 60}, false, PinnedWindowModel::Status::ready,
                               PinnedWindowDockView::Arrangement::thumbnail, false},
                      FaceCase{"LongWithCaption", {160, 60}, false, PinnedWindowModel::Status::ready,
                               PinnedWindowDockView::Arrangement::thumbnail, true},
                      FaceCase{"TallColumn", {60, 160}, true, PinnedWindowModel::Status::ready,
                               PinnedWindowDockView::Arrangement::tall, true},
                      FaceCase{"Loading", {60, 60}, false, PinnedWindowModel::Status::loading,
                               PinnedWindowDockView::Arrangement::loading, false},
                      FaceCase{"Missing", {60, 60}, false, PinnedWindowModel::Status::missing,
                               PinnedWindowDockView::Arrangement::missing, false},
                      FaceCase{"Unset", {160, 60}, false, PinnedWindowModel::Status::unset,
                               PinnedWindowDockView::Arrangement::unset, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinnedWindowFaceFill, keeps_the_aspect_and_covers_the_slot) {
    // The larger of the two ratios is used: 60/400 = 0.15 and 60/200 = 0.3, so 0.3 gives 120 by
    // 60. The smaller one would leave 30 pixels of height and not cover the slot.
    EXPECT_EQ(PinnedWindowDockView::aspectFillSize({400, 200}, {60, 60}), QSizeF(120, 60));
    EXPECT_EQ(PinnedWindowDockView::aspectFillSize({200, 400}, {60, 60}), QSizeF(60, 120));
    // An empty picture has no ratio to work with, so the slot's own size comes back.
    EXPECT_EQ(PinnedWindowDockView::aspectFillSize({0, 0}, {60, 40}), QSizeF(60, 40));
}

TEST_F(PinnedWindowTest, the_live_face_follows_a_new_pin_at_once_and_ticks_while_seen) {
    source->list = {window(5, "editor")};
    source->images[5] = picture({100, 50}, Qt::green);
    // The face is built but never shown, so whatever it does in this test happens while it is
    // hidden.
    PinnedWindowLiveDockView face(context());
    desktop.settle();
    EXPECT_EQ(source->listRequests, 0) << "a hidden face with nothing pinned asks nothing";
    // Nobody calls refresh here: the face listens to the store, and a new pin makes it fetch list
    // and picture even while hidden.
    store->setValue(PinnedWindowReference::of(source->list.front()));
    desktop.settle();
    EXPECT_EQ(face.model().status(), PinnedWindowModel::Status::ready) << "the store's change refreshes at once";
    EXPECT_TRUE(face.model().thumbnail().has_value());
    const int requests = source->listRequests;
    // Twenty simulated seconds pass without real waiting; a timer left running in a hidden face
    // would raise the count.
    desktop.advance(std::chrono::seconds(20));
    EXPECT_EQ(source->listRequests, requests) << "no tick while the face is not seen";
}

TEST_F(PinnedWindowTest, the_panel_lists_windows_pins_one_and_unpins) {
    // The second window has an empty title and is minimized, so the list must keep rows for both
    // kinds.
    source->list = {window(5, "editor"), window(6, "", QStringLiteral("org.example.Files"), "Files")};
    source->list[1].isMinimized = true;
    int dismissed = 0;
    PinnedWindowPanel panel(context().services, store, [&] { ++dismissed; });
    EXPECT_FALSE(panel.showsPinnedSection());
    // The panel starts out as loading and gets its rows only after it is shown and the source has
    // answered.
    EXPECT_EQ(panel.content(), PinnedWindowPanel::Content::loading);
    panel.show();
    desktop.settle();
    ASSERT_EQ(panel.content(), PinnedWindowPanel::Content::rows);
    ASSERT_EQ(panel.rows().size(), 2);
    EXPECT_EQ(panel.rows()[1]->button()->toolTip(), "Minimized");
    EXPECT_FALSE(panel.rows()[0]->isSelected());

    // A click on a row does two things: it stores the reference and calls the dismiss callback
    // once.
    panel.rows()[0]->button()->click();
    desktop.settle();
    EXPECT_EQ(dismissed, 1);
    ASSERT_TRUE(store->value().has_value());
    EXPECT_EQ(store->value()->windowID, 5u);
    EXPECT_TRUE(panel.showsPinnedSection());
    // The selection follows the store in the rows already there; the panel is not built again.
    EXPECT_TRUE(panel.rows()[0]->isSelected());
    EXPECT_FALSE(panel.rows()[1]->isSelected());

    // Unpinning clears the store, and the pinned section goes with it, while the dismiss count
    // stays at one.
    static_cast<QAbstractButton*>(panel.unpinButton())->click();
    desktop.settle();
    EXPECT_FALSE(store->value().has_value());
    EXPECT_FALSE(panel.showsPinnedSection());
    EXPECT_EQ(dismissed, 1) << "unpinning leaves the panel open";
}

TEST_F(PinnedWindowTest, show_focuses_and_closes_and_without_a_source_the_list_is_unavailable) {
    store->setValue(PinnedWindowReference::of(window(5, "editor")));
    source->list = {window(5, "editor")};
    int dismissed = 0;
    PinnedWindowPanel panel(context().services, store, [&] { ++dismissed; });
    // The panel has not been shown yet, so the button cannot lean on a loaded list and works from
    // the stored reference.
    static_cast<QAbstractButton*>(panel.showButton())->click();
    desktop.settle();
    EXPECT_EQ(source->focused, std::vector<quint32>{5});
    EXPECT_EQ(dismissed, 1);

    BuiltInWidgetServices none = context().services;
    none.windows = nullptr;
    PinnedWindowPanel unavailable(none, store, [] {});
    unavailable.show();
    desktop.settle();
    EXPECT_EQ(unavailable.content(), PinnedWindowPanel::Content::unavailable);
    // The pinned section depends on the store alone, so it stays although no windows can be
    // listed.
    EXPECT_TRUE(unavailable.showsPinnedSection());
}

} // namespace
} // namespace quayline
