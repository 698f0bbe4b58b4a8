/*
 * Sends synthetic key presses to the key recorder controls and checks the outcome in up to three
 * places: the bound values, the button's text and the process-wide recording flag in
 * KeyboardShortcutRegistry. The fixture keeps the bound key code and switch as plain fields, which
 * the recorder reads and writes through lambdas, so a test reads the result straight from the
 * fixture. A test starts recording first, then presses a key, moves focus, hides the window or
 * deletes the recorder. The fixture for the optional key builds on the first one and puts a second
 * recorder in the same window. The table at the end checks key names without a widget.
 */
#include "settingswindow/controls/SingleKeyRecorder.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settingswindow/controls/OptionalSingleKeyRecorder.h"
#include "settingswindow/controls/SingleKeyRecorderButton.h"
#include "support/TemporarySettingsStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

// sendEvent delivers the event before it returns, so expectations can follow a call directly. Only
// printable ASCII gets a text: Key_K is 0x4B and gives "k", while Backspace and Shift lie far
// above 0x7f and get an empty string.
void press(QWidget& target, int key, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false) {
    const QString text = key >= 0x20 && key < 0x7f ? QString(QChar(key)).toLower() : QString();
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(&target, &event);
}

// A window holding a recorder of a key and its switch, and a text field that focus can move to.
class SingleKeyRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingleKeyRecorder::Binding binding;
        binding.keyCode = [this] { return keyCode; };
        binding.setKeyCode = [this](std::uint16_t code) { keyCode = code; };
        binding.isEnabled = [this] { return enabled; };
        binding.setEnabled = [this](bool on) { enabled = on; };
        // The last argument reports a conflict. It reads the field at the time of the call, so a
        // test can change the refused code after SetUp.
        recorder = new SingleKeyRecorder(&desktop.platform().keyTap(), binding,
                                         [this](std::uint16_t code) { return code == conflicting; });
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(recorder);
        layout->addWidget(other = new QLineEdit);
        window.show();
        // Keyboard focus moves only within the active window, which the test of losing focus
        // depends on.
        QApplication::setActiveWindow(&window);
    }
    // The flag outlives the fixture. The test of a conflicting key ends while still recording and
    // would otherwise leave shortcuts paused for the next test.
    void TearDown() override { KeyboardShortcutRegistry::setRecording(false); }

    SingleKeyRecorderButton& button() const { return recorder->button(); }
    void record() {
        button().beginRecording();
        ASSERT_TRUE(button().isRecording());
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // The button shows code 44 as "/".
    std::uint16_t keyCode = 44;
    bool enabled = true;
    std::uint16_t conflicting = 1;
    // Declared after the desktop and the bound values, so it is destroyed before them and deletes
    // its recorders while the key tap and the captured fields still exist.
    QWidget window;
    SingleKeyRecorder* recorder = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(SingleKeyRecorderTest, recording_pauses_shortcuts_and_an_accepted_key_ends_it) {
    EXPECT_EQ(button().text(), QStringLiteral("/"));
    record();
    EXPECT_EQ(button().text(), QStringLiteral("Press Key"));
    EXPECT_TRUE(KeyboardShortcutRegistry::isRecording());

    press(button(), Qt::Key_K);
    // The stored number is a platform key code, not Qt's value: Qt::Key_K is 75, yet 40 is
    // recorded.
    EXPECT_EQ(keyCode, 40);
    EXPECT_FALSE(button().isRecording());
    EXPECT_FALSE(KeyboardShortcutRegistry::isRecording());
    EXPECT_EQ(button().text(), QStringLiteral("K"));
}

TEST_F(SingleKeyRecorderTest, repeats_are_ignored_and_a_conflicting_key_beeps_and_recording_goes_on) {
    record();
    int refused = 0;
    QObject::connect(&button(), &KeyRecordingButton::refused, [&refused] { ++refused; });
    press(button(), Qt::Key_K, {}, true);
    EXPECT_EQ(keyCode, 44) << "an auto-repeat records nothing";
    press(button(), Qt::Key_S); // key code 1, refused
    // One refusal after two presses: the auto-repeat before it was dropped without being counted
    // as refused.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(keyCode, 44);
    EXPECT_TRUE(button().isRecording());
    EXPECT_EQ(button().text(), QStringLiteral("Press Key"));
    EXPECT_TRUE(KeyboardShortcutRegistry::isRecording());
}

TEST_F(SingleKeyRecorderTest, delete_switches_off_and_keeps_the_key_and_a_new_key_switches_on_again) {
    record();
    press(button(), Qt::Key_Backspace);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(keyCode, 44);
    EXPECT_EQ(button().text(), QStringLiteral("/")) << "the old key stays on the button";
    // Deleting ended the first recording, as the text "/" instead of "Press Key" shows, so a new
    // one has to be started.
    record();
    press(button(), Qt::Key_M);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(keyCode, 46);
}

TEST_F(SingleKeyRecorderTest, escape_ends_recording_without_a_change) {
    record();
    press(button(), Qt::Key_Escape);
    EXPECT_FALSE(button().isRecording());
    EXPECT_FALSE(KeyboardShortcutRegistry::isRecording());
    EXPECT_EQ(keyCode, 44);
    EXPECT_TRUE(enabled);
}

// The pause is process-wide: a recorder that stops recording in any way must give the shortcuts back.
TEST_F(SingleKeyRecorderTest, the_pause_ends_when_focus_moves_away) {
    record();
    other->setFocus();
    EXPECT_FALSE(button().isRecording());
    EXPECT_FALSE(KeyboardShortcutRegistry::isRecording());
}

TEST_F(SingleKeyRecorderTest, the_pause_ends_when_the_recorder_is_hidden_while_recording) {
    record();
    window.hide();
    EXPECT_FALSE(button().isRecording());
    EXPECT_FALSE(KeyboardShortcutRegistry::isRecording());
}

TEST_F(SingleKeyRecorderTest, the_pause_ends_when_the_recorder_is_destroyed_while_recording) {
    record();
    // Deleting a child widget also takes it out of its parent, so the window does not delete it
    // again. The button is gone too, which leaves only the registry to ask.
    delete recorder;
    EXPECT_FALSE(KeyboardShortcutRegistry::isRecording());
}

// An optional key with modifier capture, as the back key is recorded.
class OptionalSingleKeyRecorderTest : public SingleKeyRecorderTest {
protected:
    void SetUp() override {
        // Has to run first, because it creates the layout that the second recorder is added to.
        SingleKeyRecorderTest::SetUp();
        OptionalSingleKeyRecorder::Binding binding;
        binding.keyCode = [this] { return optionalKey; };
        binding.setKeyCode = [this](std::optional<std::uint16_t> code) { optionalKey = code; };
        optional = new OptionalSingleKeyRecorder(&desktop.platform().keyTap(), binding, true, {});
        window.layout()->addWidget(optional);
    }
    // Here nullopt is the state without a key. The plain recorder instead keeps its code and turns
    // off a separate switch.
    std::optional<std::uint16_t> optionalKey = 36;
    OptionalSingleKeyRecorder* optional = nullptr;
};

TEST_F(OptionalSingleKeyRecorderTest, delete_empties_the_key_and_the_button_asks_for_one) {
    optional->button().beginRecording();
    press(optional->button(), Qt::Key_Backspace);
    EXPECT_EQ(optionalKey, std::nullopt);
    EXPECT_EQ(optional->button().text(), QStringLiteral("Record Key"));
}

TEST_F(OptionalSingleKeyRecorderTest, a_modifier_counts_only_where_modifiers_are_captured) {
    // The plain recorder ignores Shift alone.
    record();
    press(button(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(button().isRecording());
    EXPECT_EQ(keyCode, 44);
}

struct KeyNameCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::uint16_t keyCode;
    const char16_t* text;
};

class SingleKeyNames : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(SingleKeyNames, read_as_the_button_shows_them) {
    EXPECT_EQ(SingleKeyRecorderButton::keyName(GetParam().keyCode), QString::fromUtf16(GetParam().text));
}

// Modifier names leave out the side: 60 is the right Shift key but reads "Shift". A keypad key
// carries the combining keycap sign U+20E3 after its character, and a code without a name falls
// back to its number, so 102 reads "Key 102".
INSTANTIATE_TEST_SUITE_P(Table, SingleKeyNames,
                         ::testing::Values(KeyNameCase{"right_shift", 60, u"Shift"},
                                           KeyNameCase{"left_control", 59, u"Ctrl"},
                                           KeyNameCase{"right_command", 54, u"Super"},
                                           KeyNameCase{"left_option", 58, u"Alt"}, KeyNameCase{"space", 49, u"Space"},
                                           KeyNameCase{"home", 115, u"\u2196"},
                                           KeyNameCase{"keypad_equals", 81, u"=\u20e3"}, KeyNameCase{"f17", 64, u"F17"},
                                           KeyNameCase{"no_key_there", 102, u"Key 102"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
