// The quick contacts tile in its slot shapes and its panel's favourites, search, adding, removing and links, on the
// simulated desktop's address book.

#include "widgets/appdata/QuickContactsWidget.h"

#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetSearchField.h"
#include "platform/sim/SimContacts.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimPermissions.h"
#include "widgets/appdata/UtilityViews.h"
#include "widgets/framework/WidgetStateStore.h"

#include "support/WaitUntil.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Contact = platform::Contacts::Contact;
using FaceState = QuickContactsState::Kind;

// Builds an address-book record for the tests. The given name is the part of the full name before
// the first space, so "Ada Lovelace" gives "Ada" and a name without a space is taken whole. A
// phone or email left out stays unset, which later decides which link buttons work.
Contact person(const QString& id, const QString& name, std::optional<QString> phone = {},
               std::optional<QString> email = {}) {
    Contact contact;
    contact.id = id;
    contact.fullName = name;
    contact.givenName = name.section(u' ', 0, 0);
    contact.phone = std::move(phone);
    contact.email = std::move(email);
    return contact;
}

// The id is "b/" plus the name, so different names give different people. The contact goes through
// the same conversion as a real address-book entry instead of being filled in by hand.
QuickContact favourite(const QString& name) {
    return QuickContacts::fromContact(person(QStringLiteral("b/") + name, name));
}

// The size and direction are the slot given to the view. The last three fields are what it must
// answer: how many avatars, their diameter in pixels, and whether names are drawn. The name
// becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores.
struct StripCase {
    const char* name;
    QSizeF size;
    bool vertical;
    int shown;
    double avatar;
    bool names;
};

class QuickContactsStripTest : public ::testing::TestWithParam<StripCase> {};

// The view is handed three favourites in every case, so a count below three means the slot ran out
// of room, not people.
TEST_P(QuickContactsStripTest, shows_as_many_as_fit_along_the_slot) {
    const StripCase& c = GetParam();
    const QuickContactsDockView view{{FaceState::loaded, {favourite("Ada A"), favourite("Alan B"), favourite("Grace C")}},
                                     {c.size, c.vertical}};
    const QList<QRectF> rects = view.avatarRects();
    ASSERT_EQ(rects.size(), c.shown);
    EXPECT_NEAR(rects.first().width(), c.avatar, 1e-9);
    EXPECT_EQ(view.showsNames(), c.names);
    if (rects.size() > 1) {
        // Avatars side by side share a y, and avatars in a tall slot must not. The square case has
        // a single rectangle and skips this check, as there is no second one to index.
        EXPECT_EQ(rects[0].y() == rects[1].y(), !view.isTall()) << "stacked along the slot";
    }
    // Nothing is asserted about the pixels here. The step runs the painting code once for each
    // slot shape, on an image that outlives its painter.
    QImage image(c.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
}

INSTANTIATE_TEST_SUITE_P(Slots, QuickContactsStripTest,
                         ::testing::Values(StripCase{"square", {50, 50}, false, 1, 43, false},
                                           StripCase{"three_wide", {150, 50}, false, 3, 43, false},
                                           StripCase{"two_tall", {50, 100}, true, 2, 43, false},
                                           StripCase{"named", {240, 80}, false, 3, 0.66 * 80, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuickContactsFaceTest, empty_and_denied_faces_say_so_short_in_a_tall_slot) {
    // The vertical flag is true for both shapes, so the choice between long and short wording has
    // to come from the size: 120 by 50 gets the long text and 50 by 120 the short one. A face
    // without a message is turned into an empty string for comparison.
    const auto message = [](FaceState kind, QSizeF size) {
        return QuickContactsDockView{{kind, {}}, {size, true}}.emptyMessage().value_or(QString());
    };
    EXPECT_EQ(message(FaceState::loaded, {120, 50}), QStringLiteral("Add your favorite people"));
    EXPECT_EQ(message(FaceState::loaded, {50, 120}), QStringLiteral("Add people"));
    EXPECT_EQ(message(FaceState::denied, {120, 50}), QStringLiteral("Contacts access is off"));
    EXPECT_EQ(message(FaceState::denied, {50, 120}), QStringLiteral("No access"));
    EXPECT_EQ(message(FaceState::loading, {50, 50}), QString());
}

TEST(QuickContactsFaceTest, an_avatar_without_picture_is_a_grey_circle_and_a_picture_fills_it) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read, so the drawing is finished
        // by then.
        QPainter painter(&image);
        QuickContactAvatar{QuickContact{}, 40}.paint(painter, {0, 0});
    }
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "outside the circle";
    const QColor middle = image.pixelColor(20, 20);
    // A share of 0.57 is about 145 of 255. Together with red equal to blue on the next line it
    // stands for a neutral grey, with some room for the exact shade.
    EXPECT_NEAR(middle.redF(), 0.57, 0.03);
    EXPECT_EQ(middle.red(), middle.blue());
    // The picture is twice as wide as high to tell filling from fitting. Filling a 40-pixel circle
    // scales 8 by 4 to 80 by 40 and cuts the sides, so row 2 is red. Fitting would give 40 by 20,
    // covering rows 10 to 29 and leaving row 2 without red.
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    QuickContact pictured;
    pictured.picture = QuickContacts::decodedPicture(png);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QuickContactAvatar{pictured, 40}.paint(painter, {0, 0});
    }
    EXPECT_EQ(image.pixelColor(20, 2), QColor(Qt::red)) << "filled, the overflow cut";
}

// Puts the simulated desktop behind QuickContacts for the length of one test. The three people
// differ on purpose: Ada has phone and email, Alan just an email, Adam neither, and "Ad" matches
// both Ada and Adam.
class QuickContactsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuickContacts::install(&desktop.platform());
        book().addContact(person("b/ada", "Ada Lovelace", "+44 20 7946", "ada@example.org"));
        book().addContact(person("b/alan", "Alan Turing", std::nullopt, "alan@example.org"));
        book().addContact(person("b/adam", "Adam Smith"));
        // An application takes text messages and video calls, so every link is offered.
        desktop.fileViewer().installApplication(
            {QStringLiteral("org.example.Calls"), QStringLiteral("/apps/calls.desktop"), QStringLiteral("Calls")});
        handleSchemes({QStringLiteral("sms"), QStringLiteral("facetime")});
    }
    void TearDown() override {
        // The order matters. Fetches still on the pool are finished first, then the results they
        // posted are delivered, and only after that are the stored ids and the installed platform
        // taken away. The desktop is a member and is destroyed after this method, so QuickContacts
        // must have let go of it here.
        platform::Contacts::fetchPool().waitForDone();
        QCoreApplication::processEvents();
        WidgetStateStoreBase::removeOrphanedKeys({});
        QuickContacts::install(nullptr);
    }
    // The cast has no runtime check. It holds because the platform comes from the simulated
    // desktop.
    platform::sim::SimContacts& book() { return static_cast<platform::sim::SimContacts&>(desktop.platform().contacts()); }
    // The instance id matches the one the tests put in the widget context, so the panel and the
    // face work on the same stored list.
    std::shared_ptr<WidgetStateStore<QStringList>> stored() { return QuickContacts::storedIds(QStringLiteral("i1")); }
    // The application takes the links of these schemes, and of no other.
    void handleSchemes(const QStringList& schemes) {
        // Walks both schemes instead of the given list, so a call also takes back what SetUp
        // assigned: with just "sms" given, "facetime" loses its application.
        for (const char* scheme : {"sms", "facetime"}) {
            const QString name = QString::fromLatin1(scheme);
            desktop.fileViewer().setSchemeHandler(name, schemes.contains(name) ? QStringLiteral("org.example.Calls")
                                                                                : QString());
        }
    }
    static QStringList names(const QList<QuickContact>& contacts) {
        QStringList names;
        for (const QuickContact& contact : contacts)
            names.append(contact.name);
        return names;
    }

    platform::sim::SimDesktop desktop;
};

TEST_F(QuickContactsPanelTest, searching_adds_a_person_who_is_stored_and_shows_on_the_face) {
    BuiltInWidgetContext context;
    context.instanceId = QStringLiteral("i1");
    context.size = {150, 50};
    const QuickContactsWidget widget;
    auto face = widget.dockView(context);
    // The pointer borrows from face, which keeps ownership and must stay alive as long as live is
    // used.
    auto* live = static_cast<QuickContactsLiveView*>(face.get());
    ASSERT_TRUE(test::waitUntil([&] { return live->state().kind == FaceState::loaded; }, 5s));
    EXPECT_TRUE(live->state().contacts.isEmpty());
    EXPECT_EQ(book().lookupCount(), 0) << "nothing to resolve reads nothing";

    int dismissed = 0;
    QuickContactsPanel panel(stored(), {}, [&] { ++dismissed; });
    panel.show();
    ASSERT_NE(panel.notice(), nullptr);
    EXPECT_EQ(panel.notice()->titleLabel()->text(), QStringLiteral("No favorites yet"));
    // Keystrokes in quick succession make one search, after the last.
    const int before = book().lookupCount();
    // The event loop does not run between the three texts, so they reach the panel as one burst.
    // The count is compared with its value just before, because opening the panel may have read
    // the book too.
    for (const char* typed : {"L", "Lo", "Love"})
        panel.searchField()->setText(QString::fromLatin1(typed));
    ASSERT_TRUE(test::waitUntil([&] { return !panel.results().isEmpty(); }, 5s));
    EXPECT_EQ(book().lookupCount(), before + 1);
    EXPECT_EQ(names(panel.results()), QStringList{"Ada Lovelace"});
    ASSERT_EQ(panel.resultRows().size(), 1);
    QTest::mouseClick(panel.resultRows().first(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !panel.contacts().isEmpty(); }, 5s));
    EXPECT_EQ(stored()->value(), QStringList{"b/ada"});
    EXPECT_TRUE(panel.searchField()->text().isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return live->state().contacts.size() == 1; }, 5s)) << "the face follows at once";
    // The favourite's row: four links (all present) and Remove, as it is stored.
    const QList<UtilityIconButton*> buttons = panel.rowButtons(0);
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_TRUE(std::all_of(buttons.begin(), buttons.end(), [](auto* b) { return b->isEnabled(); }));
    // A search for the favourite lists nobody.
    panel.searchField()->setText(QStringLiteral("Love"));
    // The wait is on results(), which holds Ada although she gets no row. Waiting for empty rows
    // would pass at once and could not tell an answered search from one still pending.
    ASSERT_TRUE(test::waitUntil([&] { return !panel.results().isEmpty(); }, 5s));
    EXPECT_TRUE(panel.resultRows().isEmpty());
    // The buttons stand in the order Message, FaceTime, Call, Email, Remove, so index 2 is Call.
    // Opening the link also runs the dismiss callback once.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    ASSERT_FALSE(desktop.fileViewer().calls().empty());
    // The number was stored as "+44 20 7946"; the link carries it without the spaces.
    EXPECT_EQ(desktop.fileViewer().calls().back().urls, (QList<QUrl>{QUrl(QStringLiteral("tel:+44207946"))}));
}

TEST_F(QuickContactsPanelTest, the_search_field_keeps_the_keyboard_while_results_come_in) {
    QuickContactsPanel panel(stored(), {}, [] {});
    panel.show();
    panel.activateWindow();
    // Keyboard focus is given only inside an active window, so the focus checks below would mean
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    EXPECT_FALSE(panel.searchField()->isFocused()) << "not focused when the panel opens";
    panel.searchField()->setFocused(true);
    ASSERT_TRUE(panel.searchField()->isFocused());
    QTest::keyClicks(panel.searchField()->lineEdit(), QStringLiteral("Ad"));
    // "Ad" matches Ada Lovelace and Adam Smith but not Alan Turing, hence two rows.
    ASSERT_TRUE(test::waitUntil([&] { return panel.resultRows().size() == 2; }, 5s));
    EXPECT_TRUE(panel.searchField()->lineEdit()->hasFocus()) << "the rows made anew took the keyboard";
    // Typing goes on where it was: the focus widget is the field, not a result row, which a space would press.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a L"));
    // "Ad" followed by "a L" makes "Ada L", which drops Adam and leaves one person. Had the focus
    // moved to a row, the letters would be missing here.
    EXPECT_EQ(panel.searchField()->text(), QStringLiteral("Ada L"));
    ASSERT_TRUE(test::waitUntil([&] { return names(panel.results()) == QStringList{"Ada Lovelace"}; }, 5s));
    EXPECT_TRUE(panel.contacts().isEmpty()) << "nothing added by a keystroke";
    EXPECT_TRUE(panel.searchField()->isFocused());
}

TEST_F(QuickContactsPanelTest, a_favourite_from_the_option_has_no_remove_and_a_stored_one_goes_from_the_panel_only) {
    stored()->setValue({QStringLiteral("b/alan"), QStringLiteral("b/ada")});
    QuickContactsPanel panel(stored(), {QStringLiteral("Ada")}, [] {});
    panel.show();
    ASSERT_TRUE(test::waitUntil([&] { return panel.contacts().size() == 2; }, 5s));
    // The option's entry comes before the stored people although Alan is stored first, and Ada,
    // who is in both lists, appears once.
    EXPECT_EQ(names(panel.contacts()), (QStringList{"Ada Lovelace", "Alan Turing"}));
    // Alan has no phone: Message and FaceTime use the address, Call is off.
    const QList<UtilityIconButton*> alan = panel.rowButtons(1);
    ASSERT_EQ(alan.size(), 5);
    EXPECT_TRUE(alan[0]->isEnabled());
    EXPECT_FALSE(alan[2]->isEnabled());
    // Ada is both an entry and stored: removing her takes her off the panel and the stored list.
    const QList<UtilityIconButton*> ada = panel.rowButtons(0);
    ASSERT_EQ(ada.size(), 5);
    QTest::mouseClick(ada[4], Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return panel.contacts().size() == 1; }, 5s));
    EXPECT_EQ(stored()->value(), QStringList{"b/alan"});
    QuickContactsPanel again(stored(), {QStringLiteral("Ada")}, [] {});
    again.show();
    ASSERT_TRUE(test::waitUntil([&] { return again.contacts().size() == 2; }, 5s)) << "the entry still brings her";
    // Four buttons instead of five: she is no longer stored, and a person brought by the option
    // alone has no Remove.
    EXPECT_EQ(again.rowButtons(0).size(), 4);
}

// Message and FaceTime open links of schemes that only some desktops have an application for.
struct LinkHandlerCase {
    const char* name;
    QStringList schemes;
    QStringList buttons;
    bool faceTimeKeyword;
};

// The base fixture is not parameterized, so the parameter interface is added beside it. SetUp
// still runs first and assigns both schemes, which is why the test narrows them before it builds a
// panel.
class QuickContactsLinkHandlerTest : public QuickContactsPanelTest,
                                     public ::testing::WithParamInterface<LinkHandlerCase> {};

TEST_P(QuickContactsLinkHandlerTest, message_and_facetime_are_offered_only_where_an_application_takes_them) {
    handleSchemes(GetParam().schemes);
    // Ada has both a phone and an email, so no button is missing for want of data and the
    // differences between cases come from the schemes alone. Being stored, she also has Remove at
    // the end.
    stored()->setValue({QStringLiteral("b/ada")});
    QuickContactsPanel panel(stored(), {}, [] {});
    panel.show();
    ASSERT_TRUE(test::waitUntil([&] { return panel.contacts().size() == 1; }, 5s));
    QStringList shown;
    for (const UtilityIconButton* button : panel.rowButtons(0))
        shown << button->toolTip();
    EXPECT_EQ(shown, GetParam().buttons + QStringList{"Remove"});
    EXPECT_EQ(QuickContactsWidget().keywords().contains(QStringLiteral("facetime")), GetParam().faceTimeKeyword);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, QuickContactsLinkHandlerTest,
    ::testing::Values(LinkHandlerCase{"both", {"sms", "facetime"}, {"Message", "FaceTime", "Call", "Email"}, true},
                      LinkHandlerCase{"messagesOnly", {"sms"}, {"Message", "Call", "Email"}, false},
                      LinkHandlerCase{"videoOnly", {"facetime"}, {"FaceTime", "Call", "Email"}, true},
                      LinkHandlerCase{"neither", {}, {"Call", "Email"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A name typed while the address book is still opening finds nobody at first, and its people once access is granted.
TEST_F(QuickContactsPanelTest, a_name_typed_before_access_is_answered_is_searched_once_it_is_granted) {
    book().setStatus(platform::Contacts::Status::notDetermined);
    QuickContactsPanel panel(stored(), {}, [] {});
    panel.show();
    // Kept for comparing addresses and not read through, since the panel replaces its notice once
    // the search has answered.
    const WidgetPanelNotice* opening = panel.notice();
    panel.searchField()->setText(QStringLiteral("Love"));
    ASSERT_TRUE(test::waitUntil([&] { return panel.notice() != opening; }, 5s)) << "the search answered";
    EXPECT_TRUE(panel.results().isEmpty());
    book().answerPrompt(true);
    // The text is not typed again; the panel itself has to repeat the search when access arrives.
    EXPECT_TRUE(test::waitUntil([&] { return names(panel.results()) == QStringList{"Ada Lovelace"}; }, 5s));
    EXPECT_EQ(panel.resultRows().size(), 1);
}

TEST_F(QuickContactsPanelTest, refused_access_shows_only_the_notice_with_the_contacts_settings) {
    book().setStatus(platform::Contacts::Status::notDetermined);
    QuickContactsPanel panel(stored(), {}, [] {});
    panel.show();
    EXPECT_EQ(book().promptCount(), 1) << "the panel asks even without favourites";
    book().answerPrompt(false);
    ASSERT_TRUE(test::waitUntil([&] { return panel.isDenied(); }, 5s));
    // The click needs the new notice's button on screen: a widget added to a layout already shown is shown later.
    ASSERT_TRUE(test::waitUntil(
        [&] { return panel.notice() && panel.notice()->actionButton() && panel.notice()->actionButton()->isVisible(); },
        5s));
    EXPECT_EQ(panel.notice()->titleLabel()->text(), QStringLiteral("Contacts access is off"));
    EXPECT_FALSE(panel.searchField()->isVisible());
    QTest::mouseClick(panel.notice()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(desktop.permissions().openedPanes(),
              QStringList{QStringLiteral("com.apple.preference.security?Privacy_Contacts")});
    EXPECT_TRUE(panel.isDenied());
}

TEST_F(QuickContactsPanelTest, the_face_follows_changes_in_the_address_book) {
    stored()->setValue({QStringLiteral("b/adam")});
    BuiltInWidgetContext context;
    context.instanceId = QStringLiteral("i1");
    context.size = {150, 50};
    auto face = QuickContactsWidget().dockView(context);
    auto* live = static_cast<QuickContactsLiveView*>(face.get());
    ASSERT_TRUE(test::waitUntil([&] { return live->state().contacts.size() == 1; }, 5s));
    Contact renamed = person("b/adam", "Adam Smythe");
    book().replaceContact(renamed);
    // value(0) gives a default contact when the list is empty, so polling is fine even if the face
    // has no people for a moment. The id stayed the same, so the stored entry still resolves and
    // just the name changes.
    ASSERT_TRUE(test::waitUntil([&] { return live->state().contacts.value(0).name == u"Adam Smythe"; }, 5s));
    book().setStatus(platform::Contacts::Status::denied);
    // The removed card is Ada's, not the one on the face, so the switch to the denied state comes
    // from the status and not from a lost favourite.
    book().removeContact(QStringLiteral("b/ada"));
    ASSERT_TRUE(test::waitUntil([&] { return live->state().kind == FaceState::denied; }, 5s));
}

} // namespace
} // namespace quayline
