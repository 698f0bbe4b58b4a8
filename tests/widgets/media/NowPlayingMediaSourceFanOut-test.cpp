/*
 * Checks the panel that offers a widget's media sources in three slots and edits their list. Each
 * call of fanOut() builds a fresh object whose callbacks read and write the fixture's stored list
 * and log what happens in events. Whether an app counts as installed is decided by a lookup
 * function set globally through MediaSourceApplication. Adding and changing ask the picker on a
 * later turn of the event loop, so those tests call settle() before they check the list.
 */
#include "widgets/media/NowPlayingMediaSourceFanOut.h"

#include "platform/FileViewer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPalette>

namespace {

using namespace quayline;

MediaSourceApplication app(const char* id) {
    // The stored name is the upper-case id, which differs from the looked-up name, so a test can
    // tell which one is shown.
    return {QString::fromLatin1(id), QString::fromLatin1(id).toUpper()};
}

QStringList ids(const std::vector<MediaSourceApplication>& list) {
    QStringList found;
    for (const MediaSourceApplication& entry : list) found << entry.bundleIdentifier;
    return found;
}

// The widget instance's list, a set of installed apps and a picker that answers what the test says.
class MediaSourceFanOutTest : public ::testing::Test {
protected:
    MediaSourceFanOutTest() {
        installed = {"a", "b", "c", "d"};
        // The lookup is global and captures this fixture, so the destructor has to replace it
        // before the fixture goes.
        MediaSourceApplication::setApplicationLookup(
            [this](const QString& id) -> std::optional<platform::InstalledApplication> {
                if (!installed.contains(id)) return std::nullopt;
                return platform::InstalledApplication{id, "/usr/share/applications/" + id + ".desktop",
                                                      "Installed " + id};
            });
    }
    ~MediaSourceFanOutTest() override { MediaSourceApplication::setApplicationLookup({}); }

    NowPlayingMediaSourceFanOut fanOut() {
        NowPlayingMediaSourceFanOut::Inputs inputs;
        inputs.applications = [this] { return stored; };
        inputs.setApplications = [this](std::vector<MediaSourceApplication> list) {
            stored = std::move(list);
            ++writes;
        };
        inputs.onDismiss = [this] {
            events << "dismiss";
        };
        inputs.open = [this](const DockItem& item) { events << "open " + item.bundleIdentifier; };
        // The picker answers inside the call; the wait that settle() ends lies before it, in the
        // fan-out.
        inputs.pickApplication = [this](const QString& folder, std::function<void(std::optional<DockItem>)> done) {
            events << "pick " + folder;
            done(answer);
        };
        return NowPlayingMediaSourceFanOut(std::move(inputs));
    }
    // Runs a flow whose picker answers on the next turn of the event loop.
    void settle() { QCoreApplication::processEvents(); }

    QStringList installed;
    std::vector<MediaSourceApplication> stored;
    // Counts calls rather than changes, so writing back an equal list is noticed too.
    int writes = 0;
    QStringList events;
    std::optional<DockItem> answer;
};

TEST_F(MediaSourceFanOutTest, always_three_slots_the_installed_sources_first) {
    stored = {app("a"), app("b"), app("c")};
    QStringList slotIds;
    for (const auto& slot : fanOut().slots()) slotIds << slot.identifier();
    EXPECT_EQ(slotIds, QStringList({"source-a", "source-b", "source-c"}));

    // x and y are not installed and are left out; the free slots are numbered from 0 among
    // themselves, not by their position in the row.
    stored = {app("x"), app("a"), app("y")};
    slotIds.clear();
    for (const auto& slot : fanOut().slots()) slotIds << slot.identifier();
    EXPECT_EQ(slotIds, QStringList({"source-a", "empty-0", "empty-1"}));

    stored = {app("b"), app("a"), app("b")};
    EXPECT_EQ(ids(fanOut().usableSources()), QStringList({"b", "a"})) << "a repeat shows once, first place kept";
}

TEST_F(MediaSourceFanOutTest, a_source_is_labelled_by_its_installed_name_and_an_empty_slot_offers_adding) {
    stored = {app("a")};
    // As an ordinary name, slots compiles only with Qt's keyword macros off, as under
    // QT_NO_KEYWORDS.
    const auto slots = fanOut().slots();
    EXPECT_EQ(NowPlayingMediaSourceFanOut::label(slots[0]), "Installed a") << "not the stored name";
    EXPECT_EQ(NowPlayingMediaSourceFanOut::label(slots[1]), "Add Media Source");
}

struct ChangeCase {
    const char* name;
    const char* replaced;
    const char* chosen;
    QStringList expected;
};

class MediaSourceChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(MediaSourceChange, puts_the_chosen_app_once_in_the_replaced_place) {
    const auto result = NowPlayingMediaSourceFanOut::changed({app("a"), app("b"), app("c")}, app(GetParam().replaced),
                                                             app(GetParam().chosen));
    EXPECT_EQ(ids(result), GetParam().expected);
}

// The edits within the list fit this order: take both apps out, then put the chosen one at the
// index the replaced one had. For b to a, b sits at 1; without a and b only c is left, and a put
// in at 1 gives c, a.
INSTANTIATE_TEST_SUITE_P(Edits, MediaSourceChange,
                         ::testing::Values(ChangeCase{"middle_to_new", "b", "d", {"a", "d", "c"}},
                                           ChangeCase{"middle_to_last", "b", "c", {"a", "c"}},
                                           ChangeCase{"middle_to_first", "b", "a", {"c", "a"}},
                                           ChangeCase{"to_itself", "b", "b", {"a", "b", "c"}},
                                           ChangeCase{"missing_goes_last", "z", "d", {"a", "b", "c"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaSourceFanOutTest, removing_writes_the_list_then_closes_the_panel) {
    stored = {app("a"), app("b"), app("c")};
    fanOut().remove(app("b"));
    EXPECT_EQ(ids(stored), QStringList({"a", "c"}));
    EXPECT_EQ(events, QStringList({"dismiss"}));
}

TEST_F(MediaSourceFanOutTest, adding_closes_the_panel_first_then_appends_the_picked_app) {
    stored = {app("a")};
    answer = DockItem::app("d", "D");
    // The fan-out is a temporary that is gone before settle() runs, so the queued step has to
    // carry what it needs itself.
    fanOut().add();
    EXPECT_EQ(events, QStringList({"dismiss"})) << "the picker comes after the panel is gone";
    settle();
    EXPECT_EQ(events, QStringList({"dismiss", "pick /Applications"}));
    EXPECT_EQ(ids(stored), QStringList({"a", "d"}));

    answer = DockItem::app("a", "A");
    fanOut().add();
    settle();
    EXPECT_EQ(ids(stored), QStringList({"a", "d"})) << "an app already there is not added twice";
}

TEST_F(MediaSourceFanOutTest, a_cancelled_picker_or_an_item_without_an_app_changes_nothing) {
    stored = {app("a")};
    // The three answers are a cancelled picker, an app with an empty identifier and a folder. For
    // each one, add() and change() are both queued before settle() runs them.
    for (std::optional<DockItem> item :
         {std::optional<DockItem>{}, std::optional(DockItem::app("", "Nameless")),
          std::optional(DockItem::folder("/tmp", "tmp"))}) {
        answer = item;
        fanOut().add();
        fanOut().change(app("a"));
        settle();
    }
    EXPECT_EQ(writes, 0);
}

TEST_F(MediaSourceFanOutTest, an_uninstalled_source_vanishes_at_once_and_from_the_list_at_the_next_edit) {
    stored = {app("a"), app("b"), app("c")};
    installed.removeAll("b");
    EXPECT_EQ(ids(fanOut().usableSources()), QStringList({"a", "c"}));
    EXPECT_EQ(stored.size(), 3u) << "showing does not write";
    answer = DockItem::app("d", "D");
    // Changing c to d starts from the usable sources a and c, so b leaves the stored list with
    // this write.
    fanOut().change(app("c"));
    settle();
    EXPECT_EQ(ids(stored), QStringList({"a", "d"}));
}

TEST_F(MediaSourceFanOutTest, clicking_a_source_opens_its_app_then_closes_the_panel) {
    // stored is empty here: opening does not need the app to be in the list.
    fanOut().openSource(app("a"));
    EXPECT_EQ(events, QStringList({"open a", "dismiss"}));
}

TEST(MediaSourcePlaceholder, draws_inside_its_square_only) {
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The square spans 10 to 50 both ways, so pixels 5 and 55 lie outside and 30 is the
        // centre. The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        NowPlayingMediaSourceFanOut::paintPlaceholder(painter, QPointF(10, 10), 40, QPalette());
    }
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(image.pixel(55, 55)), 0);
    EXPECT_GT(qAlpha(image.pixel(30, 30)), 0);
}

} // namespace
