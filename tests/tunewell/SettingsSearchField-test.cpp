/*
 * Drives a search field, its engine and a small window with simulated keys and clicks, and checks
 * that text and query stay in step in both directions. Typed text reaches the engine's query at
 * once, while the hits come only after the virtual clock has moved. Escape is followed through
 * three stages: the field's text, the field's focus, and then the window behind it.
 */
#include "tunewell/SettingsSearchField.h"

#include "SettingsSearchSimClock.h"
#include "tunewell/SettingsSearch.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

// Counts the Escape presses that reach the window.
class Window : public QWidget {
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) ++escapes;
        QWidget::keyPressEvent(event);
    }
};

class SettingsSearchFieldTest : public ::testing::Test {
protected:
    SettingsSearchFieldTest() {
        SettingsSearchItem dock;
        dock.id = QStringLiteral("dock.size");
        dock.title = QStringLiteral("Dock Size");
        engine = new SettingsSearchEngine({dock}, {}, &window);
        field = new SettingsSearchField(engine);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(new QLineEdit);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Declared first so that the kit's services are installed before the window is built and
    // removed after it is gone. The engine and the field belong to the window, hence the bare
    // pointers.
    test::SettingsSearchSimClock clock;
    Window window;
    SettingsSearchEngine* engine;
    SettingsSearchField* field;
};

TEST_F(SettingsSearchFieldTest, typing_edits_the_query_and_the_clear_button_follows_it) {
    EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("Search settings…"));
    EXPECT_FALSE(field->clearButton()->isVisible());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("d"));
    EXPECT_EQ(engine->query(), QStringLiteral("d"));
    EXPECT_TRUE(field->clearButton()->isVisible());
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(engine->query().isEmpty());
    EXPECT_FALSE(field->clearButton()->isVisible());

    QTest::keyClicks(field->lineEdit(), QStringLiteral("dock"));
    // The search itself runs late, so without this step the results would still lack the hit.
    clock.advance(130ms);
    ASSERT_EQ(engine->results().size(), 1u);
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(field->lineEdit()->text().isEmpty());
    EXPECT_TRUE(engine->results().empty()) << "emptied at once";

    engine->setQuery(QStringLiteral("from elsewhere"));
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("from elsewhere"));
}

TEST_F(SettingsSearchFieldTest, escape_clears_then_gives_up_focus_then_goes_to_the_window) {
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("  "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(engine->query().isEmpty()) << "blanks count as text";
    EXPECT_TRUE(field->lineEdit()->hasFocus());
    QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(field->lineEdit()->hasFocus());
    EXPECT_EQ(window.escapes, 0);
    // The field no longer has the focus, so this key is sent straight to the window. The two
    // before it were used up by the field, as the count of 0 shows.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.escapes, 1);
}

} // namespace
} // namespace tunewell
