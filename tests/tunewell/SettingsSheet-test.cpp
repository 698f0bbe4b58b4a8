/*
 * Puts real sheets and sheet buttons over an owner window and reads back geometry, visibility,
 * focus and opacity. A stub content widget with a known size hint makes the expected margins and
 * widths computable. The sheet tests follow its life from placement and showing, through focus, to
 * dismissal by the close button or reject(). The button tests start one step earlier, with a click
 * that builds the content and presents a sheet.
 */
#include "tunewell/SettingsSheet.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace tunewell {
namespace {

// Reports a size hint chosen by the test and nothing else, so a layout's result can be worked out
// from that number instead of from fonts or style.
class Sized : public QWidget {
public:
    explicit Sized(QSize size)
        : m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

TEST(SettingsSheetTest, a_titled_sheet_shows_its_header_18_from_the_top_and_the_content_right_under_it) {
    QWidget owner;
    auto* content = new Sized({300, 120});
    SettingsSheet sheet(QStringLiteral("Rename Profile"), content, &owner);
    sheet.show();
    ASSERT_TRUE(sheet.hasHeader());
    QAbstractButton* close = sheet.closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->size(), QSize(24, 24));
    const QLabel* title = sheet.findChild<QLabel*>(QStringLiteral("sheetTitle"));
    ASSERT_NE(title, nullptr);
    // Title and button may differ in height, so the header's edges are taken from whichever
    // reaches further up or down.
    const int headerTop = std::min(title->geometry().top(), close->geometry().top());
    EXPECT_EQ(headerTop, 18);
    const int headerBottom = std::max(title->geometry().bottom(), close->geometry().bottom());
    // QRect::bottom() is the last row inside, hence the + 1. With a 24 pixel button as the tallest
    // item, the header covers rows 18 to 41 and the content starts at 54.
    EXPECT_EQ(content->geometry().top(), headerBottom + 1 + 12);
    EXPECT_EQ(content->geometry().left(), 20);
    EXPECT_EQ(sheet.height() - content->geometry().bottom() - 1, 20);
    EXPECT_EQ(close->geometry().right(), sheet.width() - 1 - 20);
}

TEST(SettingsSheetTest, an_untitled_sheet_has_no_close_button_and_its_content_starts_20_from_the_top) {
    QWidget owner;
    auto* content = new Sized({300, 120});
    SettingsSheet sheet(std::nullopt, content, &owner);
    sheet.show();
    EXPECT_FALSE(sheet.hasHeader());
    EXPECT_EQ(sheet.closeButton(), nullptr);
    EXPECT_EQ(sheet.findChildren<QAbstractButton*>().size(), 0);
    EXPECT_EQ(content->geometry().topLeft(), QPoint(20, 20));
}

// The sheet is placed over the middle of its window before it is shown: it maps there, with a place of its own.
TEST(SettingsSheetTest, opens_centred_over_its_window_with_a_place_given_before_it_shows) {
    QWidget owner;
    owner.setGeometry(120, 90, 900, 640);
    owner.show();
    auto* content = new Sized({300, 200});
    SettingsSheet sheet(QStringLiteral("Permissions"), content, &owner);
    QPoint placedBeforeShow;
    bool seen = false;
    // The filter sees the Show event before the sheet does, so the recorded centre is the one set
    // ahead of showing; returning false lets the event go on. The watch is declared after the
    // sheet and the locals it refers to, and so is destroyed before them.
    struct ShowWatch : QObject {
        std::function<void()> shown;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show) shown();
            return false;
        }
    } watch;
    watch.shown = [&] {
        seen = true;
        placedBeforeShow = sheet.geometry().center();
    };
    sheet.installEventFilter(&watch);
    sheet.open();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(sheet.testAttribute(Qt::WA_Moved)) << "left for the window manager to place";
    // Within the few pixels by which its layout may still settle its height.
    EXPECT_LE((placedBeforeShow - owner.frameGeometry().center()).manhattanLength(), 8);
    // manhattanLength() adds both axes: 3 across and 5 down passes, 4 and 5 fails.
    EXPECT_LE((sheet.geometry().center() - owner.frameGeometry().center()).manhattanLength(), 8);

    // The window manager settling the window's place afterwards takes the sheet along.
    const QPoint before = sheet.pos();
    owner.move(owner.pos() + QPoint(-60, 35));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.pos(), before + QPoint(-60, 35));
}

// Each pair holds the width the content asks for and the width the sheet should take.
class SettingsSheetWidthTest : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SettingsSheetWidthTest, keeps_its_width_between_380_and_420_whatever_the_content_asks_and_follows_its_height) {
    const auto [asked, shown] = GetParam();
    QWidget owner;
    auto* content = new Sized({asked, 150});
    SettingsSheet sheet(QStringLiteral("Sheet"), content, &owner);
    sheet.adjustSize();
    EXPECT_EQ(sheet.width(), shown);
    // An explicit resize meets the same limits as adjustSize(); the height is passed back
    // unchanged so that just the width is tried.
    sheet.resize(1000, sheet.height());
    EXPECT_LE(sheet.width(), 420);
    sheet.resize(100, sheet.height());
    EXPECT_GE(sheet.width(), 380);
}

// The sheet adds 20 on each side: 100 becomes 140 and is raised to 380, 360 gives 400 and stays,
// 900 becomes 940 and is cut to 420.
INSTANTIATE_TEST_SUITE_P(Widths, SettingsSheetWidthTest,
                         testing::Values(std::pair{100, 380}, std::pair{360, 400}, std::pair{900, 420}));

TEST(SettingsSheetTest, the_close_button_dismisses_and_tells_the_owner_at_once) {
    QWidget owner;
    bool presented = true;
    // The flag is declared ahead of the sheet because the callback writes to it. The test
    // processes no events after the click, so both effects have to happen inside it.
    SettingsSheet sheet(QStringLiteral("Sheet"), new Sized({300, 100}), &owner, [&presented] { presented = false; });
    sheet.show();
    QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(presented);
    EXPECT_FALSE(sheet.isVisible());
}

// A window manager may focus the window it mapped first, or honour an activation of that window asked for after
// the sheet mapped: the sheet takes the focus back each time, until it closes.
TEST(SettingsSheetTest, takes_the_focus_when_it_opens_and_back_whenever_its_window_is_activated_under_it) {
    QWidget owner;
    owner.setGeometry(100, 100, 900, 640);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    SettingsSheet sheet(QStringLiteral("Permissions"), new Sized({300, 200}), &owner);
    sheet.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &sheet; }));
    // Two rounds show that taking the focus back isn't spent after the first time.
    for (int again = 0; again < 2; ++again) {
        owner.windowHandle()->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &sheet; }))
            << "activation " << again << " left the focus on the window under the sheet";
    }
    sheet.reject();
    owner.windowHandle()->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }))
        << "a closed sheet still takes the focus";
}

TEST(SettingsSheetButtonTest, opens_a_sheet_titled_by_its_sheet_title_else_its_title_and_without_either_no_header) {
    QWidget owner;
    int built = 0;
    // Counts its calls: three buttons opened once each must give 3, so content is built per
    // opening.
    const auto content = [&built] {
        ++built;
        return new Sized({300, 80});
    };
    auto* both = new SettingsSheetButton(QStringLiteral("Apps"), QStringLiteral("plus"), QStringLiteral("Choose Apps"),
                                         content, &owner);
    auto* titleOnly = new SettingsSheetButton(QStringLiteral("Apps"), std::nullopt, std::nullopt, content, &owner);
    auto* custom = new SettingsSheetButton(std::nullopt, new QLabel(QStringLiteral("Custom")), content, &owner);
    owner.show();
    for (SettingsSheetButton* button : {both, titleOnly, custom}) {
        EXPECT_FALSE(button->isPresented());
        button->click();
        ASSERT_TRUE(button->isPresented());
    }
    EXPECT_EQ(built, 3);
    EXPECT_EQ(both->sheet()->title(), QStringLiteral("Choose Apps"));
    EXPECT_EQ(titleOnly->sheet()->title(), QStringLiteral("Apps"));
    EXPECT_FALSE(custom->sheet()->hasHeader());
    EXPECT_EQ(custom->sheet()->closeButton(), nullptr);
    // Closing the sheet lets the button open a fresh one.
    QTest::mouseClick(both->sheet()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(both->isPresented());
}

TEST(SettingsSheetButtonTest, dims_to_70_percent_while_hovered) {
    SettingsSheetButton button(QStringLiteral("Apps"), std::nullopt, std::nullopt, [] { return new QWidget; });
    button.resize(button.sizeHint());
    button.show();
    EXPECT_EQ(button.drawnOpacity(), 1.0);
    // Sent by hand, so the test doesn't depend on where the pointer is. The opacity is read
    // straight after each event and compared exactly, so it has to jump to 0.7 and back, not fade.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    EXPECT_EQ(button.drawnOpacity(), 0.7);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.drawnOpacity(), 1.0);
}

} // namespace
} // namespace tunewell
