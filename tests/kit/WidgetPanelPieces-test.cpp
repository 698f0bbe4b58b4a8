/*
 * Checks the pieces a panel is built from: the hover button's highlight and click area, the
 * notice, the symbol drawing and the search field with its delayed focus. Fixed rules are covered
 * by tables of named rows, while the interactive tests show a window, wait until it is exposed and
 * send it synthetic events. The search field tests share a fixture whose window counts the
 * requests for the keyboard and can refuse them. There the field is made before the window is
 * shown, since showing is what starts the focus check. The rendering test also leaves one picture
 * per colour scheme in the working directory.
 */
#include "kit/PanelSymbol.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelFocusReader.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetSearchField.h"

#include "support/WaitUntil.h"

#include "PanelKeyboardWindow.h"
#include "WidgetPalettes.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace quayline {
namespace {

struct HighlightCase {
    const char* name;
    bool pressed;
    bool selected;
    bool hovered;
    double pressedOpacity;
    double expected;
};

class WidgetHoverButtonHighlight : public ::testing::TestWithParam<HighlightCase> {};

// The order is pressed, then selected, then hovered, and the first match decides alone; opacities
// are not added up. A selected button under the pointer gives 0.1, not 0.07 or 0.17. A pressed
// opacity of 0 still wins, so a pressed and selected button shows 0 and does not fall back to 0.1.
TEST_P(WidgetHoverButtonHighlight, the_first_state_that_applies_wins) {
    const HighlightCase& c = GetParam();
    // Being selected belongs to the style, whereas pressed and hovered are passed with the call.
    const WidgetHoverButtonStyle style{6, c.selected, c.pressedOpacity};
    EXPECT_DOUBLE_EQ(style.highlightOpacity(c.pressed, c.hovered), c.expected);
}

INSTANTIATE_TEST_SUITE_P(States, WidgetHoverButtonHighlight,
                         ::testing::Values(HighlightCase{"idle", false, false, false, 0.2, 0},
                                           HighlightCase{"hovered", false, false, true, 0.2, 0.07},
                                           HighlightCase{"selected_under_the_pointer", false, true, true, 0.2, 0.1},
                                           HighlightCase{"pressed_and_selected", true, true, true, 0.2, 0.2},
                                           HighlightCase{"pressed_at_zero_shows_nothing", true, true, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetHoverButtonBodyTest, takes_clicks_over_its_whole_rectangle_and_follows_the_pointer) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* label = new QLabel(QStringLiteral("Open"));
    auto* button = new WidgetHoverButtonBody(label, {8, false, 0.2});
    layout->addWidget(button);
    host.resize(200, 60);
    host.show();
    // The layout sizes the button when the host is shown, and the click position below is computed
    // from that size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // Far from the label's text, inside the button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() - 3));
    EXPECT_EQ(clicks.size(), 1);
    // With this attribute the pointer goes straight through the text to the button, which the
    // click in the corner above cannot show.
    EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Enter and leave are sent by hand so that the result does not depend on where the real
    // pointer is. sendEvent delivers at once and takes no ownership, so both events can live on
    // the stack.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->isHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->isHovered());
}

// A row expects a button only where it has both the caption and the action; either one alone gives
// none.
struct NoticeCase {
    const char* name;
    bool detail;
    bool actionTitle;
    bool action;
    bool expectsButton;
};

class WidgetPanelNoticeParts : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(WidgetPanelNoticeParts, shows_a_button_only_with_caption_and_action) {
    const NoticeCase& c = GetParam();
    int runs = 0;
    // The last two numbers are the vertical and the horizontal padding, in that order: 10 and 20
    // come back below as margins of 20 at the sides and 10 at top and bottom.
    WidgetPanelNotice::Content content{
        QStringLiteral("folder"), QStringLiteral("No <b>access</b>"), {}, {}, {}, 10, 20};
    if (c.detail) content.detail = QStringLiteral("Allow it in Settings & try again.");
    if (c.actionTitle) content.actionTitle = QStringLiteral("Open Settings & Allow");
    if (c.action) content.action = [&] { ++runs; };
    WidgetPanelNotice notice(content);
    // The title contains tags on purpose: as plain text they are shown as typed and not read as
    // markup.
    EXPECT_EQ(notice.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(notice.detailLabel() != nullptr, c.detail);
    // An ASSERT, because the click further down goes through this pointer.
    ASSERT_EQ(notice.actionButton() != nullptr, c.expectsButton);
    const auto* layout = qobject_cast<QVBoxLayout*>(notice.layout());
    EXPECT_EQ(layout->spacing(), 6);
    EXPECT_EQ(layout->contentsMargins(), QMargins(20, 10, 20, 10));
    // Only the title_only row gets here, as the other three have a detail. A count of 2 shows that
    // absent parts leave no empty item in the layout.
    if (!c.detail && !c.expectsButton) {
        EXPECT_EQ(layout->count(), 2) << "symbol and title only";
    }
    if (c.expectsButton) {
        notice.actionButton()->click();
        EXPECT_EQ(runs, 1);
        // QPushButton takes a single & as the mark of a shortcut key, so the caption must be
        // doubled to show one & on screen.
        EXPECT_EQ(notice.actionButton()->text(), QStringLiteral("Open Settings && Allow")) << "no shortcut mark";
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, WidgetPanelNoticeParts,
                         ::testing::Values(NoticeCase{"title_only", false, false, false, false},
                                           NoticeCase{"caption_without_action", true, true, false, false},
                                           NoticeCase{"action_without_caption", true, false, true, false},
                                           NoticeCase{"everything", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SymbolCase {
    const char* name;
    bool drawn;
};

class KitSymbolDrawing : public ::testing::TestWithParam<SymbolCase> {};

// The kit's painter and its symbol widget draw the catalogue's pictures alone: an icon theme's name draws nothing,
// even where the theme has that picture.
TEST_P(KitSymbolDrawing, draws_a_name_only_when_the_catalogue_has_a_picture_for_it) {
    const SymbolCase& row = GetParam();
    const QString name = QString::fromLatin1(row.name);
    QImage painted(24, 24, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    // The return value and the pixels are checked separately, so a painter that reports success
    // but leaves the image blank fails as well.
    EXPECT_EQ(PanelSymbol::paint(painter, name, QRectF(2, 2, 20, 20), Qt::black), row.drawn);
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    EXPECT_EQ(test::inkIn(painted, painted.rect()) > 20, row.drawn);

    WidgetSymbolView view(name, WidgetTextStyle::title2, WidgetForeground::primary);
    // The view is in no layout, so the test sizes it; the image below takes its size from the
    // view.
    view.resize(view.sizeHint());
    QImage shown(view.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the view's background out of the image, so a
    // name without a picture leaves it transparent.
    view.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(test::inkIn(shown, shown.rect()) > 20, row.drawn);
}

INSTANTIATE_TEST_SUITE_P(Names, KitSymbolDrawing,
                         ::testing::Values(SymbolCase{"magnifyingglass", true}, SymbolCase{"xmark.circle.fill", true},
                                           SymbolCase{"restart", true}, SymbolCase{"lock", true},
                                           SymbolCase{"chevron.right", true}, SymbolCase{"folder-symbolic", false},
                                           SymbolCase{"edit-clear-symbolic", false}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // xmark.circle.fill becomes xmark_circle_fill. Names in the table
                             // must still differ after this. The cast is there because isalnum is
                             // undefined for negative char values.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class WidgetPanelRender : public ::testing::TestWithParam<bool> {};

TEST_P(WidgetPanelRender, draws_notices_and_search_fields) {
    const bool dark = GetParam();
    QWidget panel;
    panel.setPalette(test::widgetPalette(dark));
    panel.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&panel);
    auto* notice = new WidgetPanelNotice({QStringLiteral("folder"), QStringLiteral("No Folder Chosen"),
                                          QStringLiteral("Choose a folder to see its latest files here; the detail "
                                                         "wraps to the width it is given and is never cut short."),
                                          QStringLiteral("Choose Folder"), [] {}, 12, 16});
    column->addWidget(notice);
    column->addWidget(
        new WidgetPanelNotice({QStringLiteral("folder"), QStringLiteral("Nothing here"), {}, {}, {}, 8, 16}));
    auto* field = new WidgetSearchField({QStringLiteral("Search files"), false, false});
    column->addWidget(field);
    auto* compact = new WidgetSearchField({QStringLiteral("Search"), true, false});
    // A field with text shows its clear button, so the picture includes that state too.
    compact->setText(QStringLiteral("report"));
    column->addWidget(compact);
    panel.resize(280, panel.sizeHint().height());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QImage image = panel.grab().toImage();
    // The scheme is part of the name, which keeps the two runs from overwriting each other's
    // picture.
    const QString file =
        QDir::current().absoluteFilePath(QStringLiteral("widget-notices-%1.png").arg(test::schemeName(dark)));
    ASSERT_TRUE(image.save(file)) << file.toStdString();

    // The detail is shown whole: its label is as tall as its wrapped text needs.
    QLabel* detail = notice->detailLabel();
    EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
    // More than two line heights proves that the text did wrap at this width; on a single line the
    // check above would say little.
    EXPECT_GT(detail->heightForWidth(detail->width()), detail->fontMetrics().height() * 2);
    // QRect::bottom() is the last row inside the rectangle. With a spacing of 6, a detail ending
    // at row 99 puts the button's top at 106, which is just above the limit of 105.
    EXPECT_GT(notice->actionButton()->geometry().top(), detail->geometry().bottom() + 6);
}

INSTANTIATE_TEST_SUITE_P(Schemes, WidgetPanelRender, ::testing::Bool(),
                         [](const auto& info) { return std::string(test::schemeName(info.param)); });

class WidgetSearchFieldTest : public ::testing::Test {
protected:
    // Has to run before show(), and before anything that uses field. The field is sized by hand
    // because the window has no layout.
    void make(bool focusesOnAppear) {
        field =
            new WidgetSearchField(WidgetSearchField::Options{QStringLiteral("Search"), false, focusesOnAppear}, &panel);
        field->resize(240, 36);
        panel.resize(240, 36);
    }
    void show() {
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    test::PanelKeyboardWindow panel;
    // Null until make() has run. The panel is its parent and deletes it, so the fixture does not.
    WidgetSearchField* field = nullptr;
};

TEST_F(WidgetSearchFieldTest, the_clear_button_shows_only_while_there_is_text_and_keeps_the_focus) {
    make(false);
    show();
    field->lineEdit()->setFocus();
    // Focus arrives with the activation of the window, through the event loop, so it is awaited
    // and not read straight after setFocus.
    ASSERT_TRUE(test::waitUntil([&] { return field->isFocused(); }));
    EXPECT_FALSE(field->clearButton()->isVisible());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_TRUE(field->clearButton()->isVisible());
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(field->clearButton()->isVisible()) << "emptied by typing";

    // Typed before the spy exists, so that the one signal counted below comes from the clearing
    // alone.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
    QSignalSpy texts(field, &WidgetSearchField::textChanged);
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(texts.size(), 1);
    EXPECT_FALSE(field->clearButton()->isVisible());
    EXPECT_TRUE(field->isFocused()) << "clearing does not move the focus";
    EXPECT_EQ(field->clearButton()->accessibleName(), QStringLiteral("Clear Search"));
}

TEST_F(WidgetSearchFieldTest, arrows_step_the_owner_and_return_submits) {
    make(false);
    std::vector<int> moves;
    int submits = 0;
    field->setOnMove([&](int step) { moves.push_back(step); });
    field->setOnSubmit([&] { ++submits; });
    show();
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abc"));
    // The cursor goes inside the text, at 1 of 3, because at either end an arrow that reached the
    // text could leave it where it was.
    field->lineEdit()->setCursorPosition(1);
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    QTest::keyClick(field->lineEdit(), Qt::Key_Up);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    // Down reports 1 and Up reports -1: a relative step, not a position, with one call per key
    // press.
    EXPECT_EQ(moves, (std::vector<int>{1, 1, -1}));
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 1) << "the arrows never reach the text";
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
}

TEST_F(WidgetSearchFieldTest, takes_the_focus_shortly_after_it_is_shown_when_its_window_can_take_the_keyboard) {
    make(true);
    ASSERT_TRUE(field->focusReader());
    // The reader must let the mouse through, or it could catch clicks meant for the field.
    EXPECT_TRUE(field->focusReader()->testAttribute(Qt::WA_TransparentForMouseEvents));
    show();
    EXPECT_FALSE(field->isFocused()) << "not before the delay";
    ASSERT_TRUE(test::waitUntil([&] { return field->isFocused(); }));
    EXPECT_EQ(panel.requests, 1);
    EXPECT_TRUE(field->lineEdit()->hasFocus());
}

TEST_F(WidgetSearchFieldTest, a_window_that_cannot_take_the_keyboard_gets_no_focus) {
    panel.grants = false;
    make(true);
    show();
    // Waiting for the request proves that the check has run. Looking at the focus alone would also
    // pass before the check, and so prove nothing.
    ASSERT_TRUE(test::waitUntil([&] { return panel.requests == 1; }));
    // One more turn of the event loop lets a pending focus change arrive before its absence is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(field->lineEdit()->hasFocus());
}

TEST_F(WidgetSearchFieldTest, a_panel_hidden_before_the_check_is_not_asked) {
    make(true);
    show();
    panel.hide();
    // A second reader shown after it, to know the first one's check has passed.
    bool laterRan = false;
    test::PanelKeyboardWindow other;
    new WidgetPanelFocusReader([&] { laterRan = true; }, &other);
    // With a delay of d, the first check would be due about d after the panel was shown. The other
    // window is shown d from now, so its own check comes at about 2d, and once laterRan is set the
    // first one's time is past.
    QTimer::singleShot(WidgetPanelFocusReader::checkDelayMs, &other, [&] { other.show(); });
    ASSERT_TRUE(test::waitUntil([&] { return laterRan; }));
    EXPECT_EQ(panel.requests, 0) << "only the later reader asked";
    EXPECT_EQ(other.requests, 1);
    EXPECT_FALSE(field->isFocused());
}

} // namespace
} // namespace quayline
