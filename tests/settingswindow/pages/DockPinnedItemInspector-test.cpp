/*
 * Drives the inspector for a pinned dock item through a real settings page on a simulated desktop
 * and checks both what the widgets show and what reaches the stored profile. The fixture writes a
 * "default" and a "work" profile, loads them into a shared manager and opens the page on "work"
 * with its pinned items in edit mode. A test then selects an item by id, works the inspector's
 * controls, lets the desktop settle and reads the items back through the manager. Later tests
 * cover the column around the inspector: its placeholder, clipping, and widths beside the scroll
 * bar. Parameterized suites build on the same fixture, so each case starts from a fresh store,
 * desktop, manager and page.
 */
#include "settingswindow/pages/DockPinnedItemInspector.h"

#include "kit/CustomIconPickerRow.h"
#include "kit/SettingsSymbolField.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/DockAppGroupEditor.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/FolderItemCountBadgeToggle.h"
#include "settingswindow/window/SettingsView.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

// "work": a leading app, the centre's link A, group Tools, link B, a folder and a separator, a trailing app.
std::vector<DockItem> workItems() {
    // Tests count on these positions as well as the ids: link A is at 2, the group at 3, link B at
    // 4 and the folder at 5. Link A is given no symbol and link B has "star", so the two links
    // cover both sides of the symbol field.
    return {DockItem::app(QStringLiteral("lead"), QStringLiteral("Lead")),
            DockItem::zoneBoundary(DockZoneEdge::leading),
            DockItem::url(QStringLiteral("https://a.example"), QStringLiteral("A")),
            DockItem::appGroup(QStringLiteral("G"), QStringLiteral("Tools"),
                               {DockItem::app(QStringLiteral("b"), QStringLiteral("B")),
                                DockItem::app(QStringLiteral("c"), QStringLiteral("C"))}),
            DockItem::url(QStringLiteral("https://b.example"), QStringLiteral("B Link"), QStringLiteral("star")),
            DockItem::folder(QStringLiteral("/f"), QStringLiteral("F")),
            DockItem::separator(QStringLiteral("s")),
            DockItem::zoneBoundary(DockZoneEdge::trailing),
            DockItem::app(QStringLiteral("tail"), QStringLiteral("Tail"))};
}

// The Apps & Profiles page on "work" with the pinned items open; the inspector shows the item chosen.
class DockPinnedItemInspectorTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the order here matters: the kit is
    // installed and the shared manager set before the page is created, and the page is shown and
    // settled before it is driven.
    DockPinnedItemInspectorTest() {
        CustomIconManager::reset();
        // The alert runner answers Ok at once instead of running the message box, so no modal
        // dialog can hold up a test that removes something.
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .alertRunner = [](QMessageBox&) { return int(QMessageBox::Ok); },
                                        .clock = &desktop.platform().clock()});
        DockProfile work;
        work.id = QStringLiteral("work");
        work.name = QStringLiteral("Work");
        work.configuration.pinnedItems = workItems();
        DockProfile fallback;
        fallback.id = QStringLiteral("default");
        fallback.name = QStringLiteral("Default");
        // The second profile lets a test show that a change made on "work" leaves "default" alone.
        SettingsStore::write(Keys::dockProfiles(), {fallback, work});
        // The manager was constructed before these records were written, so it has to read them
        // again.
        manager.reloadStoredRecords();
        DockProfileManager::setShared(&manager);
        // The page is handed the platform but not the manager, which is why the shared manager is
        // set just above.
        page = std::make_unique<DockSettingsPage>(nullptr, DockSettingsPage::Services{.platform = &desktop.platform()});
        page->resize(720, 1400);
        page->show();
        desktop.settle();
        // The profile has to be chosen first; the button then opens the editor of the pinned items
        // for that profile.
        page->setProfileListSelection(QStringLiteral("work"));
        page->profilesPanel().editDoneButton().click();
        desktop.settle();
    }
    // The page goes first, by hand. Left to the member destructors it would go after this body,
    // when the shared manager is already cleared and the kit uninstalled.
    ~DockPinnedItemInspectorTest() override {
        page.reset();
        DockProfileManager::setShared(nullptr);
        tunewell::SettingsKit::uninstall();
        CustomIconManager::reset();
    }

    DockPinnedItemInspector& inspector() const { return page->profilesPanel().inspector(); }
    // Returns a copy of what the manager holds at this moment, so a test calls it again after each
    // change. The profile "work" must exist, since the result is dereferenced unchecked.
    std::vector<DockItem> pinned() const { return manager.profile(QStringLiteral("work"))->configuration.pinnedItems; }
    QStringList pinnedIds() const {
        QStringList ids;
        for (const DockItem& item : pinned())
            ids << item.id();
        return ids;
    }
    std::optional<DockItem> stored(const QString& id) const {
        for (const DockItem& item : pinned())
            if (item.id() == id) return item;
        return std::nullopt;
    }
    // Sets the selection on the page itself instead of clicking in the list, then settles so that
    // the inspector has caught up before anything is checked.
    void select(const char* id) {
        page->setSelectedItemId(QString::fromLatin1(id));
        desktop.settle();
    }
    // Emptied, then typed a key at a time, each keystroke checked by `eachKey`.
    void typeInto(tunewell::SettingsTextField& field, const QString& typed,
                  const std::function<void()>& eachKey = nullptr) {
        // Focus matters here: a focused field keeps the text as typed, even where the stored value
        // differs from it.
        field.field()->setFocus();
        field.field()->selectAll();
        // One Backspace on the selected text empties the field in a single step, so the empty
        // state is a state of its own and `eachKey` sees it. Typing "b.example" therefore makes
        // ten calls: one for the emptied field and nine for the characters.
        QTest::keyClick(field.field(), Qt::Key_Backspace);
        if (eachKey) eachKey();
        for (const QChar character : typed) {
            // `eachKey` runs before the desktop settles, so what it checks must already hold as
            // soon as the key has been handled.
            QTest::keyClicks(field.field(), QString(character));
            if (eachKey) eachKey();
        }
        desktop.settle();
    }
    void endEditing(tunewell::SettingsTextField& field) {
        // The signal is also emitted by hand, so the end of editing does not depend on the window
        // system delivering a focus change. A handler can therefore see it twice and has to give
        // the same result both times.
        field.field()->clearFocus();
        Q_EMIT field.field()->editingFinished();
        desktop.settle();
    }

    // Members are built in this order and destroyed in reverse. The temporary store comes before
    // everything that may touch settings, and the desktop before the manager, which takes its
    // platform.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager manager{desktop.platform()};
    std::unique_ptr<DockSettingsPage> page;
};

// Walks one inspector through a group, two links, a separator and a folder, checking that controls
// of the previous kind go away as well as that the new ones appear. `isVisibleTo(page)` asks
// whether a widget would show whenever the page does, so the result does not depend on the page's
// own window.
TEST_F(DockPinnedItemInspectorTest, shows_what_each_kind_offers_and_nothing_without_a_selection) {
    EXPECT_FALSE(inspector().isVisibleTo(page.get()));
    select("appGroup:G");
    ASSERT_TRUE(inspector().isVisibleTo(page.get()));
    EXPECT_EQ(inspector().title().fullText(), u"Tools");
    EXPECT_EQ(inspector().kind().fullText(), u"App Group");
    EXPECT_TRUE(inspector().groupNameField().isVisibleTo(page.get()));
    EXPECT_TRUE(page->profilesPanel().groupEditor().isVisibleTo(page.get()));
    EXPECT_FALSE(inspector().linkNameField().isVisibleTo(page.get()));
    EXPECT_FALSE(inspector().configureStackButton().isVisibleTo(page.get())) << "only a widget stack has it";
    select("url:https://b.example");
    EXPECT_FALSE(inspector().groupNameField().isVisibleTo(page.get()));
    EXPECT_TRUE(inspector().linkAddressField().isVisibleTo(page.get()));
    EXPECT_EQ(inspector().linkAddressField().text(), u"https://b.example");
    // The field comes as a pointer, so it is asserted before use: a failed ASSERT leaves the test,
    // while a failed EXPECT would go on to the dereference.
    ASSERT_TRUE(inspector().linkSymbolField());
    EXPECT_EQ(inspector().linkSymbolField()->symbol(), u"star");
    select("url:https://a.example");
    EXPECT_EQ(inspector().linkSymbolField()->symbol(), u"globe") << "a link without a symbol shows the globe";
    select("separator:s");
    EXPECT_EQ(inspector().title().fullText(), u"Separator");
    EXPECT_TRUE(inspector().kindNote().isVisibleTo(page.get()));
    EXPECT_FALSE(inspector().linkAddressField().isVisibleTo(page.get()));
    // For a separator the row still exists but is hidden, so the pointer is checked first and the
    // visibility after it.
    ASSERT_TRUE(inspector().customIconRow());
    EXPECT_FALSE(inspector().customIconRow()->isVisibleTo(page.get()));
    select("folder:/f");
    EXPECT_TRUE(inspector().folderViewPicker().isVisibleTo(page.get()));
    EXPECT_TRUE(inspector().pathRow().text().endsWith(u"/f"));
}

// Two edits, a group's name and a link's address, each made after the profile has changed behind
// the inspector's back. An inspector that wrote back a list taken when the item was selected would
// drop "app:z" or "folder:/y".
TEST_F(DockPinnedItemInspectorTest, a_pin_made_on_the_dock_survives_the_inspectors_edits) {
    select("appGroup:G");
    // Pinned on the dock while the inspector shows the group: the inspector holds no copy to write back.
    manager.appendPinnedItems(QStringLiteral("work"), {DockItem::app(QStringLiteral("z"), QStringLiteral("Z"))});
    typeInto(inspector().groupNameField(), QStringLiteral(" Work Tools "));
    EXPECT_EQ(stored(QStringLiteral("appGroup:G"))->name, u"Work Tools") << "stored trimmed";
    EXPECT_EQ(inspector().groupNameField().text(), u" Work Tools ") << "the focused field keeps what is typed";
    EXPECT_TRUE(stored(QStringLiteral("app:z")));
    // Renaming touches the name alone; the group's two members stay.
    EXPECT_EQ(stored(QStringLiteral("appGroup:G"))->items.size(), 2u);
    // Once editing ends the field takes over the stored value, so the outer spaces disappear from
    // it as well.
    endEditing(inspector().groupNameField());
    EXPECT_EQ(inspector().groupNameField().text(), u"Work Tools");

    select("url:https://a.example");
    manager.appendPinnedItems(QStringLiteral("work"), {DockItem::folder(QStringLiteral("/y"), QStringLiteral("Y"))});
    typeInto(inspector().linkAddressField(), QStringLiteral("c.example"));
    EXPECT_TRUE(stored(QStringLiteral("url:https://c.example")));
    EXPECT_TRUE(stored(QStringLiteral("app:z")));
    EXPECT_TRUE(stored(QStringLiteral("folder:/y")));
    EXPECT_EQ(page->selectedItemId(), u"url:https://c.example") << "the inspector follows the link's new id";
    EXPECT_TRUE(inspector().linkAddressField().isVisibleTo(page.get()));
}

// One thing typed over link A's address, with what must be left in the store and on screen.
struct AddressCase {
    const char* name;
    // Typed over the emptied field, one character at a time; an empty string leaves just the
    // emptying.
    const char* typed;
    const char* storedAddress; // link A's address once typing ends
    // Whether the note about a taken address shows after the last key, while the field is still
    // being edited.
    bool takenAtTheEnd;
};

class DockPinnedItemAddressTest : public DockPinnedItemInspectorTest,
                                  public ::testing::WithParamInterface<AddressCase> {};

TEST_P(DockPinnedItemAddressTest, typing_another_links_address_leaves_both_links_intact) {
    select("url:https://a.example");
    // A full copy taken before typing, so that link B is compared in all that its equality covers
    // and not just by id.
    const DockItem other = *stored(QStringLiteral("url:https://b.example"));
    const qsizetype count = qsizetype(pinned().size());
    typeInto(inspector().linkAddressField(), QString::fromLatin1(GetParam().typed), [&] {
        // After every keystroke: no two items share an id, the other link is as it was, nothing is lost.
        const QStringList ids = pinnedIds();
        // A set drops duplicates, so equal sizes mean that no id occurs twice.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(u' ').toStdString();
        EXPECT_EQ(stored(other.id()), other);
        EXPECT_EQ(qsizetype(pinned().size()), count);
        EXPECT_TRUE(page->selectedItem()) << "the inspector stays on the link";
    });
    EXPECT_EQ(inspector().linkAddressField().text(), QString::fromLatin1(GetParam().typed)) << "the text stays";
    // Checked before editing ends, while the refused text still stands in the field.
    EXPECT_EQ(inspector().addressTakenNote().isVisibleTo(page.get()), GetParam().takenAtTheEnd);
    endEditing(inspector().linkAddressField());
    const QString address = QString::fromLatin1(GetParam().storedAddress);
    ASSERT_TRUE(stored(QStringLiteral("url:") + address));
    EXPECT_EQ(stored(QStringLiteral("url:") + address)->name, u"A");
    EXPECT_EQ(inspector().linkAddressField().text(), address) << "the stored address shows once editing ends";
    // Removing the edited link leaves the other one.
    inspector().removeButton().click();
    desktop.settle();
    // Removal must hit the edited link under the id it has now. Had the two links come to share an
    // id, this could have taken the other one, or both.
    EXPECT_FALSE(stored(QStringLiteral("url:") + address));
    EXPECT_EQ(stored(other.id()), other);
}

INSTANTIATE_TEST_SUITE_P(
    Collisions, DockPinnedItemAddressTest,
    ::testing::Values(AddressCase{"FullAddress", "https://b.example", "https://b.exampl", true},
                      AddressCase{"BareHost", "b.example", "https://b.exampl", true},
                      AddressCase{"PastTheOtherAddress", "https://b.example/x", "https://b.example/x", false},
                      AddressCase{"UpperCaseSchemeIsPrefixed", "HTTPS://b.example", "https://HTTPS://b.example", false},
                      AddressCase{"OwnAddressAgain", "https://a.example", "https://a.example", false},
                      AddressCase{"Emptied", "", "https://", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockPinnedItemStoredAddress, puts_https_in_front_of_anything_not_beginning_with_http) {
    EXPECT_EQ(DockPinnedItemInspector::storedAddress(QStringLiteral("host")), u"https://host");
    EXPECT_EQ(DockPinnedItemInspector::storedAddress(QStringLiteral("ftp://x")), u"https://ftp://x");
    EXPECT_EQ(DockPinnedItemInspector::storedAddress(QStringLiteral("http://x")), u"http://x");
    EXPECT_EQ(DockPinnedItemInspector::storedAddress(QStringLiteral("httpx")), u"httpx");
    EXPECT_EQ(DockPinnedItemInspector::storedAddress(QString()), u"https://");
}

// Zones are not stored on the items: an item belongs to the leading, centre or trailing part by
// where it stands relative to the two boundary items. Choosing an edge therefore reorders the
// list, and may take out a boundary.
TEST_F(DockPinnedItemInspectorTest, the_edge_picker_moves_the_item_between_zones_and_shows_only_for_edge_docks) {
    select("folder:/f");
    EXPECT_FALSE(inspector().edgePicker().isVisibleTo(page.get())) << "a floating dock has no edges";
    // The selection stays as it is, so the picker has to appear because the setting changed, not
    // because another item was chosen.
    SettingsStore::write(Keys::forceIdealIconSize(), true);
    desktop.settle();
    ASSERT_TRUE(inspector().edgePicker().isVisibleTo(page.get()));
    EXPECT_EQ(inspector().edgePicker().selection().toInt(), int(DockZonePlacement::center));
    inspector().edgePicker().choose(int(DockZonePlacement::trailing));
    desktop.settle();
    // The folder leaves the centre and lands right behind the trailing boundary, ahead of
    // "app:tail". The order of the other items is unchanged.
    EXPECT_EQ(pinnedIds(),
              (QStringList{"app:lead", "zoneBoundary:leading", "url:https://a.example", "appGroup:G",
                           "url:https://b.example", "separator:s", "zoneBoundary:trailing", "folder:/f", "app:tail"}))
        << "first in the trailing part";
    EXPECT_EQ(inspector().edgePicker().selection().toInt(), int(DockZonePlacement::trailing));
    // "app:lead" is the one item of the leading part, so moving it out leaves that part empty.
    select("app:lead");
    inspector().edgePicker().choose(int(DockZonePlacement::center));
    desktop.settle();
    // With the boundary gone the centre starts at index 0. Link A and the group still come first
    // there, so the moved app was not put in front of them.
    EXPECT_EQ(pinnedIds().mid(0, 2), (QStringList{"url:https://a.example", "appGroup:G"}))
        << "an emptied leading part loses its boundary";
    EXPECT_EQ(pinnedIds().indexOf(QStringLiteral("zoneBoundary:leading")), -1);
    // A separator can be placed in a zone too, so it has the picker as long as the dock has edges.
    select("separator:s");
    EXPECT_TRUE(inspector().edgePicker().isVisibleTo(page.get()));
    SettingsStore::write(Keys::forceIdealIconSize(), false);
    desktop.settle();
    EXPECT_FALSE(inspector().edgePicker().isVisibleTo(page.get()));
}

TEST_F(DockPinnedItemInspectorTest, remove_takes_the_item_off_the_dock_and_clears_the_selection) {
    select("appGroup:G");
    inspector().removeButton().click();
    desktop.settle();
    EXPECT_FALSE(stored(QStringLiteral("appGroup:G")));
    EXPECT_EQ(page->selectedItemId(), std::nullopt);
    EXPECT_FALSE(inspector().isVisibleTo(page.get()));
    // The group counts as one item and its members go with it, so nine items become eight;
    // removing is not the same as ungrouping.
    EXPECT_EQ(pinned().size(), workItems().size() - 1);
}

// The list and the column sit side by side under the instruction; the column holds the placeholder until an item
// is chosen, and again once the chosen one is deleted from the list.
TEST_F(DockPinnedItemInspectorTest, the_column_beside_the_list_shows_the_placeholder_without_a_selection) {
    DockProfilesPanel& panel = page->profilesPanel();
    DockItemInspectorColumn& column = panel.inspectorColumn();
    EXPECT_EQ(panel.pinnedItemsInstruction().text(),
              u"Drag items to reorder. Use separators and spacers to create native Dock-style groups.");
    EXPECT_TRUE(panel.pinnedItemsInstruction().wordWrap());
    QWidget& list = panel.pinnedItemList();
    EXPECT_EQ(list.width(), DockProfilesPanel::pinnedListWidth);
    EXPECT_EQ(column.height(), DockProfilesPanel::pinnedPanelHeight);
    // Positions are mapped to the page, because the widgets need not share a parent. The column's
    // left edge must be at or beyond the list's right edge, and the two tops must be level.
    EXPECT_GE(column.mapTo(page.get(), QPoint()).x(), list.mapTo(page.get(), QPoint(list.width(), 0)).x());
    EXPECT_EQ(column.mapTo(page.get(), QPoint()).y(), list.mapTo(page.get(), QPoint()).y());
    EXPECT_GE(panel.pinnedItemsInstruction().mapTo(page.get(), QPoint(0, panel.pinnedItemsInstruction().height())).y(),
              0);
    EXPECT_LE(panel.pinnedItemsInstruction().mapTo(page.get(), QPoint(0, panel.pinnedItemsInstruction().height())).y(),
              list.mapTo(page.get(), QPoint()).y());
    // The instruction comes first, above the editor's buttons.
    EXPECT_LE(panel.pinnedItemsInstruction().mapTo(page.get(), QPoint(0, panel.pinnedItemsInstruction().height())).y(),
              panel.addApplicationsButton().mapTo(page.get(), QPoint()).y());

    EXPECT_TRUE(column.showsPlaceholder());
    EXPECT_TRUE(column.placeholder().isVisibleTo(page.get()));
    EXPECT_EQ(column.placeholderText().text(), u"Select an item to configure");
    // In the inspector's padding, halfway down, the card's own fill shows either way.
    const QPoint inPadding(DockItemInspectorColumn::padding / 2, column.height() / 2);
    // Taken while the placeholder shows, as the reference for the same pixel once the inspector
    // has replaced it.
    const QRgb cardFill = column.grab().toImage().pixel(inPadding);
    select("folder:/f");
    EXPECT_FALSE(column.showsPlaceholder());
    EXPECT_TRUE(column.scrollArea().isVisibleTo(page.get()));
    EXPECT_TRUE(inspector().isVisibleTo(&column.scrollArea()));
    EXPECT_NE(column.scrollArea().viewport()->graphicsEffect(), nullptr) << "the ends fade out";
    // Going through QColor names compares red, green and blue and leaves the alpha of the grabbed
    // pixels out of it.
    EXPECT_EQ(QColor(column.grab().toImage().pixel(inPadding)).name(), QColor(cardFill).name())
        << "the inspector paints over its card";

    // Deletion goes by position in the list widget, so the position is looked up there. `indexOf`
    // gives -1 for a missing id, which the assertion stops before it is used as an offset.
    const int offset = int(panel.pinnedItemList().items().indexOf(QStringLiteral("folder:/f")));
    ASSERT_GE(offset, 0);
    page->deletePinnedItems({offset});
    desktop.settle();
    EXPECT_FALSE(stored(QStringLiteral("folder:/f")));
    EXPECT_EQ(page->selectedItemId(), std::nullopt);
    EXPECT_TRUE(column.showsPlaceholder());
    EXPECT_TRUE(column.placeholder().isVisibleTo(page.get()));
}

// The inspector is cut to the card's rounded corners: whatever it paints there does not show.
TEST_F(DockPinnedItemInspectorTest, the_inspector_is_clipped_to_the_rounded_card) {
    DockItemInspectorColumn& column = page->profilesPanel().inspectorColumn();
    select("folder:/f");
    ASSERT_FALSE(column.showsPlaceholder());
    QWidget* content = column.scrollArea().widget();
    ASSERT_NE(content, nullptr);
    // The content now fills its whole rectangle with its Window colour, so it would paint right
    // into the corner if nothing cut it off.
    content->setAutoFillBackground(true);
    // Grabs the column with the content in a given colour. Comparing two such grabs tells where
    // the content shows: pixels it reaches differ between red and blue, pixels it is cut from are
    // equal, whatever the card or the page paints there.
    const auto paintedIn = [&](const QColor& colour) {
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, colour);
        content->setPalette(palette);
        return column.grab().toImage();
    };
    const QImage red = paintedIn(Qt::red);
    const QImage blue = paintedIn(Qt::blue);
    // Left of the top-left arc, below the row where the border runs, and in the padding halfway down.
    const QPoint corner(0, 5);
    const QPoint inside(DockItemInspectorColumn::padding / 2, column.height() / 2);
    // This half gives the next one its meaning: if the fill had not been painted at all, the
    // corner would be equal in both images as well.
    EXPECT_NE(red.pixel(inside), blue.pixel(inside)) << "the content shows inside the card";
    EXPECT_EQ(red.pixel(corner), blue.pixel(corner)) << "the content shows past the rounded corner";
}

// The placeholder's symbol is drawn once for each tint, not read again from the theme at every palette change.
TEST_F(DockPinnedItemInspectorTest, the_placeholder_symbol_is_drawn_once_for_each_tint) {
    DockItemInspectorColumn& column = page->profilesPanel().inspectorColumn();
    const QPalette original = column.palette();
    // Copies of a pixmap share its cache key and a newly drawn one gets another, so equal keys
    // mean the same drawing was reused.
    const qint64 first = column.placeholderSymbol().pixmap().cacheKey();
    QPalette other = original;
    other.setColor(QPalette::WindowText, Qt::red);
    column.setPalette(other);
    EXPECT_NE(column.placeholderSymbol().pixmap().cacheKey(), first) << "a new tint draws the symbol anew";
    // Returning to the first tint must bring back the first pixmap, so drawings are kept per tint
    // and the red one does not push out the original.
    column.setPalette(original);
    EXPECT_EQ(column.placeholderSymbol().pixmap().cacheKey(), first);
}

// "Group Contents" counts the group's members and opens the picker for it; "Ungroup" closes the group's rows.
struct GroupContentsCase {
    // How many apps the group is given before it is selected.
    int members;
    // The text expected for that count; the case with 1 covers the singular "app".
    const char* description;
};

class GroupContentsTest : public DockPinnedItemInspectorTest, public testing::WithParamInterface<GroupContentsCase> {};

TEST_P(GroupContentsTest, the_contents_row_counts_the_members_and_add_apps_opens_the_picker_for_the_group) {
    std::vector<DockItem> members;
    for (int index = 0; index < GetParam().members; ++index)
        members.push_back(DockItem::app(QStringLiteral("m%1").arg(index), QStringLiteral("M%1").arg(index)));
    // The group's two members are replaced through the manager before the group is selected, so
    // the editor meets the new count on its first showing.
    manager.updateConfiguration(QStringLiteral("work"), [&](DockConfiguration& configuration) {
        for (DockItem& item : configuration.pinnedItems)
            if (item.id() == u"appGroup:G") item.items = members;
    });
    select("appGroup:G");
    DockAppGroupEditor& editor = page->profilesPanel().groupEditor();
    ASSERT_TRUE(editor.contentsRow().isVisibleTo(page.get()));
    EXPECT_EQ(editor.contentsRow().title(), u"Group Contents");
    EXPECT_EQ(editor.contentsRow().description(), QString::fromUtf8(GetParam().description));
    EXPECT_EQ(editor.addAppsButton().text(), u"Add Apps...");
    editor.addAppsButton().click();
    ASSERT_TRUE(page->pickerContext());
    EXPECT_EQ(page->pickerContext()->kind, AppPickerContext::Kind::addToGroup);
    // The picker is given the group's bare id, "G", and not the item id "appGroup:G" that the
    // selection uses.
    EXPECT_EQ(page->pickerContext()->id, u"G");
}

INSTANTIATE_TEST_SUITE_P(Counts, GroupContentsTest,
                         testing::Values(GroupContentsCase{1, "1 app"}, GroupContentsCase{2, "2 apps"},
                                         GroupContentsCase{12, "12 apps"}));

// Starts on a link to show that the row belongs to groups, then ungroups and checks the order, the
// new selection and that the row is gone.
TEST_F(DockPinnedItemInspectorTest, ungroup_puts_the_members_in_the_groups_place_and_the_row_goes) {
    select("url:https://a.example");
    DockAppGroupEditor& editor = page->profilesPanel().groupEditor();
    EXPECT_FALSE(editor.ungroupRow().isVisibleTo(page.get()));
    select("appGroup:G");
    ASSERT_TRUE(editor.ungroupRow().isVisibleTo(page.get()));
    EXPECT_EQ(editor.ungroupRow().title(), u"Ungroup");
    EXPECT_EQ(editor.ungroupRow().description(), u"Move every app in this group back into the dock");
    // After the group's highlight row, as the last of its rows.
    EXPECT_GT(editor.ungroupRow().mapTo(page.get(), QPoint()).y(),
              inspector().groupHighlightToggle().mapTo(page.get(), QPoint()).y());
    editor.ungroupButton().click();
    desktop.settle();
    // The group stood at index 3. Its members now take 3 and 4 in their old order, and link B
    // moves from 4 to 5. The expected ids are made from apps without a name, as the name is no
    // part of an app's id.
    EXPECT_EQ(
        pinnedIds().mid(2, 4),
        (QStringList{QStringLiteral("url:https://a.example"), DockItem::app(QStringLiteral("b"), QString()).id(),
                     DockItem::app(QStringLiteral("c"), QString()).id(), QStringLiteral("url:https://b.example")}));
    // The group's id no longer exists, so the selection moves to the first of its former members
    // instead of being cleared.
    EXPECT_EQ(page->selectedItemId(), DockItem::app(QStringLiteral("b"), QString()).id());
    EXPECT_FALSE(editor.ungroupRow().isVisibleTo(page.get()));
}

TEST_F(DockPinnedItemInspectorTest, the_folder_view_override_is_stored_and_use_default_removes_it) {
    select("folder:/f");
    inspector().folderViewPicker().choose(QStringLiteral("grid"));
    desktop.settle();
    // The override is kept under the folder's path, "/f", without the "folder:" of the item id.
    EXPECT_EQ(SettingsStore::read(Keys::folderViewStyleOverrides()),
              (SettingsKeys::FolderViewStyles{{QStringLiteral("/f"), FolderViewStyle::grid}}));
    inspector().folderViewPicker().choose(QString());
    desktop.settle();
    // The default is stored as the absence of an entry: the map is empty again and holds no "/f"
    // with a default value.
    EXPECT_TRUE(SettingsStore::read(Keys::folderViewStyleOverrides()).empty());
    EXPECT_EQ(inspector().folderViewPicker().selection().toString(), QString());
}

TEST_F(DockPinnedItemInspectorTest, the_folder_badge_toggle_adds_and_takes_out_its_folders_path_alone) {
    // Another folder's path is in the set from the start, to show that the toggle changes its own
    // entry and does not write a set of its own.
    SettingsStore::write(Keys::folderBadgeEnabledPaths(), {QStringLiteral("/other")});
    select("folder:/f");
    // The reference is used again after a link is selected, which works because the toggle is
    // hidden for other kinds and not destroyed.
    FolderItemCountBadgeToggle& toggle = inspector().folderBadgeToggle();
    ASSERT_TRUE(toggle.isVisibleTo(page.get()));
    EXPECT_EQ(toggle.path(), QStringLiteral("/f"));
    EXPECT_FALSE(toggle.isChecked());
    toggle.switchButton()->click();
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::folderBadgeEnabledPaths()),
              (std::set<QString>{QStringLiteral("/f"), QStringLiteral("/other")}));
    EXPECT_TRUE(toggle.isChecked());
    // Taken out elsewhere: the toggle follows the stored set.
    SettingsStore::write(Keys::folderBadgeEnabledPaths(), {QStringLiteral("/other")});
    desktop.settle();
    EXPECT_FALSE(toggle.isChecked());
    // Two clicks without settling in between. The second must already build on the first: "/f"
    // goes in and comes out, leaving "/other" alone. A toggle still going by its old state would
    // add "/f" twice and leave it in.
    toggle.switchButton()->click();
    toggle.switchButton()->click();
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(Keys::folderBadgeEnabledPaths()), (std::set<QString>{QStringLiteral("/other")}));
    select("url:https://a.example");
    EXPECT_FALSE(toggle.isVisibleTo(page.get())) << "only folders have a count badge";
}

// Groups and apps have separate toggles, and a link has neither. The group's highlight is looked
// up by item id together with a profile id, so turning it on for "work" must not show up under
// "default".
TEST_F(DockPinnedItemInspectorTest, highlight_app_name_is_kept_per_profile_under_the_group_id_or_the_app_key) {
    select("appGroup:G");
    ASSERT_TRUE(inspector().groupHighlightToggle().isVisibleTo(page.get()));
    EXPECT_FALSE(inspector().appHighlightToggle().isVisibleTo(page.get()));
    inspector().groupHighlightToggle().click();
    desktop.settle();
    EXPECT_TRUE(manager.hasHighlightedAppGradient(QStringLiteral("appGroup:G"), QStringLiteral("work")));
    EXPECT_FALSE(manager.hasHighlightedAppGradient(QStringLiteral("appGroup:G"), QStringLiteral("default")));
    EXPECT_TRUE(inspector().groupHighlightToggle().isChecked());
    inspector().groupHighlightToggle().click();
    desktop.settle();
    EXPECT_FALSE(manager.hasHighlightedAppGradient(QStringLiteral("appGroup:G"), QStringLiteral("work")));
    select("url:https://a.example");
    EXPECT_FALSE(inspector().groupHighlightToggle().isVisibleTo(page.get()));
    EXPECT_FALSE(inspector().appHighlightToggle().isVisibleTo(page.get()));
    select("app:lead");
    EXPECT_TRUE(inspector().appHighlightToggle().isVisibleTo(page.get()));
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

// A 64-pixel square picture at `path`, to give an item as its custom icon.
bool saveSquarePicture(const QString& path) {
    // A new QImage holds uninitialized pixels, so it is filled before saving. The file format
    // follows from the suffix of `path`, and the result is false when the picture could not be
    // written.
    QImage square(64, 64, QImage::Format_ARGB32);
    square.fill(Qt::darkCyan);
    return square.save(path);
}

// At the settings window's default size, an app given a custom icon (which brings the reset button and the scale
// slider) keeps every control of the inspector inside its column.
TEST_F(DockPinnedItemInspectorTest, a_custom_icon_keeps_the_inspector_inside_its_column_at_the_default_size) {
    // The folder and the picture in it last until the end of the test body, so the file is there
    // for everything checked below.
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(saveSquarePicture(picture));
    // The settings window's default width (1040) less its sidebar; tall enough to hold the whole inspector.
    page->resize(1040 - int(SettingsView::sidebarWidth), 1400);
    // The app is selected first and given its icon afterwards, so the reset button and slider have
    // to appear in an inspector that is already showing. The selection uses the item id
    // "app:tail", the icon the app's key "tail".
    select("app:tail");
    manager.setAppCustomIcon(QStringLiteral("tail"), picture);
    desktop.settle();
    ASSERT_TRUE(inspector().customIconRow());
    ASSERT_TRUE(inspector().customIconRow()->showsScaleSlider());
    QScrollArea& scroll = page->profilesPanel().inspectorColumn().scrollArea();
    // The visible part of the column in page coordinates, so that widgets nested at different
    // depths can be measured against one rectangle.
    const QRect viewport(scroll.viewport()->mapTo(page.get(), QPoint()), scroll.viewport()->size());
    for (QWidget* child : inspector().findChildren<QWidget*>()) {
        // Hidden controls and those without a width take up no room, and their positions say
        // nothing about the layout.
        if (!child->isVisibleTo(page.get()) || child->width() <= 0) continue;
        const QRect placed(child->mapTo(page.get(), QPoint()), child->size());
        // Only left and right are checked, as the inspector may scroll vertically. QRect::right()
        // is one less than left plus width, on both sides alike, so a control that ends exactly at
        // the viewport's edge passes.
        EXPECT_LE(placed.right(), viewport.right())
            << child->metaObject()->className() << " " << child->objectName().toStdString();
        EXPECT_GE(placed.left(), viewport.left()) << child->metaObject()->className();
    }
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

// A group given a custom icon fills the inspector past its column's height, so the column's scroll bar shows and
// leaves the cards that much less room: at the settings window's default width and 12 px narrower, the scale
// slider's card shrinks with the cards above and below it, and neither the inspector nor the page grows wider
// than the view it scrolls in.
class CustomIconScaleCardWidthTest : public DockPinnedItemInspectorTest, public testing::WithParamInterface<int> {};

// The parameter is the number of pixels taken off the page's default width. The height of 680 is
// small enough for the group's controls and the icon rows to overflow the column.
TEST_P(CustomIconScaleCardWidthTest, the_scale_card_shrinks_with_its_siblings_beside_the_scroll_bar) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(saveSquarePicture(picture));
    // The icon path is put into the stored records and the manager reloads them, the same way the
    // fixture sets up its profiles.
    std::vector<DockProfile> profiles = SettingsStore::read(Keys::dockProfiles());
    for (DockProfile& profile : profiles)
        for (DockItem& item : profile.configuration.pinnedItems)
            if (item.kind == DockItem::Kind::appGroup) item.customIconPath = picture;
    SettingsStore::write(Keys::dockProfiles(), profiles);
    manager.reloadStoredRecords();
    page->resize(1040 - int(SettingsView::sidebarWidth) - GetParam(), 680);
    desktop.settle();
    // The group is selected after the page has its final size, so the cards are laid out for the
    // narrow column.
    select("appGroup:G");
    ASSERT_TRUE(inspector().customIconRow() && inspector().customIconRow()->showsScaleSlider());
    QScrollArea& column = page->profilesPanel().inspectorColumn().scrollArea();
    // Without the bar on screen the cards would have the full width, and the checks below would
    // say nothing about the room it takes.
    ASSERT_TRUE(column.verticalScrollBar()->isVisible());
    // The x just past a view's last pixel, in the inspector's coordinates, so cards with different
    // parents can be compared.
    const auto rightEdge = [&](const QWidget& view) { return view.mapTo(&inspector(), QPoint(view.width(), 0)).x(); };
    // The highlight toggle sets the measure. The name field and the scale slider must end at the
    // same x; a slider that held on to a larger minimum width would stick out.
    const int siblings = rightEdge(inspector().groupHighlightToggle());
    EXPECT_EQ(rightEdge(inspector().groupNameField()), siblings);
    EXPECT_EQ(rightEdge(inspector().customIconRow()->scaleSlider()), siblings);
    // A scrolled widget wider than its viewport would be cut off or need scrolling sideways; this
    // holds for the inspector here and for the whole page below.
    EXPECT_LE(column.widget()->width(), column.viewport()->width());
    EXPECT_LE(page->page().widget()->width(), page->page().viewport()->width());
}

INSTANTIATE_TEST_SUITE_P(AtTheDefaultWidthAndNarrower, CustomIconScaleCardWidthTest, testing::Values(0, 12));

} // namespace
} // namespace quayline
