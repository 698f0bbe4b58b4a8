/*
 * Exercises an editor that is bound to one slot by id and writes each choice straight to the
 * stored configuration, and that lists shortcut names by running an outside program. The fixture
 * stores three slots and points the editor class at a program that does not exist; tests that need
 * a listing write a small shell script and set it before the editor is shown. That program path is
 * shared by all editors, so it is set again after each test. The last tests check that a listing
 * does not block the event loop, is not started twice by one editor and does not outlive it.
 */
#include "settingswindow/pages/ActionButtonSlotEditor.h"

#include "kit/SettingsSymbolField.h"
#include "model/ActionButtonConfiguration.h"
#include "model/ActionButtonKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace quayline {
namespace {

using Kind = ActionButtonAction::Kind;

ActionButtonItem slotItem(const char* id, ActionButtonAction action, const char* symbol) {
    ActionButtonItem item;
    item.id = QLatin1String(id);
    item.action = std::move(action);
    item.sfSymbol = QLatin1String(symbol);
    return item;
}

ActionButtonConfiguration slotConfig() {
    return SettingsStore::read(SettingsKeys::actionButtonConfiguration());
}

// Looks the slot up by id, since its position can change, and returns a copy. Callers that
// dereference the result at once rely on the slot still being stored.
std::optional<ActionButtonItem> storedSlot(const ActionButtonConfiguration& config, const QString& id) {
    for (const ActionButtonItem& item : config.buttons)
        if (item.id == id) return item;
    return std::nullopt;
}

class SlotEditorTest : public testing::Test {
protected:
    void SetUp() override {
        // Nothing is ever written at this path, so a test that sets no tool of its own does not
        // run a program of the machine it runs on.
        ActionButtonSlotEditor::setShortcutsProgram(m_tools.filePath(QStringLiteral("absent")));
        ActionButtonConfiguration config;
        ActionButtonItem quit = slotItem("b", ActionButtonAction::quitApp(), "xmark.app");
        // The pin and its order are set so that tests can see that edits and a reset leave them
        // alone.
        quit.isPriority = true;
        quit.priorityOrder = 1;
        config.buttons = {slotItem("a", ActionButtonAction::openSettings(), "gearshape"), quit,
                          slotItem("c", ActionButtonAction::fileTrayInfo(), "tray.full")};
        config.slimLayout = true;
        SettingsStore::write(SettingsKeys::actionButtonConfiguration(), config);
    }
    // The path is static and would otherwise go on pointing into the temporary folder, which is
    // deleted with the fixture.
    void TearDown() override { ActionButtonSlotEditor::setShortcutsProgram(QStringLiteral("/usr/bin/shortcuts")); }

    // The editor must be shown because isVisible is false for a child of a window that is not, and
    // because showing it already does work, such as filling in a missing symbol.
    std::unique_ptr<ActionButtonSlotEditor> shownEditor(const char* id) {
        auto editor = std::make_unique<ActionButtonSlotEditor>(QLatin1String(id));
        editor->show();
        return editor;
    }
    // A tool that runs `body` as a shell script.
    QString tool(const char* name, const QByteArray& body) {
        const QString path = m_tools.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        // The script must be closed before it is run: this flushes its text, and Linux refuses to
        // execute a file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    test::TemporarySettingsStore m_store;
    QTemporaryDir m_tools;
};

TEST_F(SlotEditorTest, edits_only_its_own_slot_while_others_are_removed_elsewhere_and_nothing_once_it_is_gone) {
    auto editor = shownEditor("b");
    // Another place removes slot "a" after the editor was opened.
    ActionButtonConfiguration elsewhere = slotConfig();
    // Slot b moves from index 1 to 0. An editor that had remembered its index would now write to
    // c.
    elsewhere.buttons.erase(elsewhere.buttons.begin());
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), elsewhere);

    editor->confirmToggle()->click();
    ActionButtonConfiguration after = slotConfig();
    ASSERT_EQ(after.buttons.size(), 2u);
    EXPECT_EQ(after.buttons[0].id, QStringLiteral("b"));
    EXPECT_FALSE(after.buttons[0].confirmsDestructiveAction);
    EXPECT_TRUE(after.buttons[0].isPriority);
    EXPECT_EQ(after.buttons[0].priorityOrder, 1);
    // Comparing the whole item shows that the neighbour was not touched in any compared field.
    EXPECT_EQ(after.buttons[1], slotItem("c", ActionButtonAction::fileTrayInfo(), "tray.full"));
    EXPECT_TRUE(after.slimLayout);

    // Now its own slot goes: no edit brings it back or lands on another.
    after.buttons.erase(after.buttons.begin());
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), after);
    // Both calls find no slot with id b, so the configuration must stay equal to the one just
    // written.
    editor->selectAction(Kind::openSettings);
    editor->clearSlot();
    EXPECT_EQ(slotConfig(), after);
}

TEST_F(SlotEditorTest, choices_store_the_slot_in_normal_form) {
    auto editor = shownEditor("b");
    EXPECT_TRUE(editor->confirmToggle()->isVisible());

    // A custom symbol gives way to the action's own, also when the same option is chosen again.
    editor->symbolField()->setSymbol(QStringLiteral("star"));
    // The slot already holds quitApp, so this is the case of choosing the same option again; it
    // still replaces the star.
    editor->selectAction(Kind::quitApp);
    EXPECT_EQ(storedSlot(slotConfig(), QStringLiteral("b"))->sfSymbol, QStringLiteral("xmark.app"));

    editor->selectAction(Kind::launchItem);
    const std::optional<ActionButtonItem> launch = storedSlot(slotConfig(), QStringLiteral("b"));
    // No item has been picked yet, so the action is stored with an empty one and the preview says
    // so.
    EXPECT_EQ(launch->action, ActionButtonAction::launchItem(DockItem::app(QString(), QString())));
    EXPECT_EQ(launch->sfSymbol, QStringLiteral("app"));
    EXPECT_EQ(editor->previewTitleLabel()->text(), QStringLiteral("No item selected"));
    EXPECT_TRUE(editor->nameField()->field()->placeholderText().isEmpty());
    EXPECT_FALSE(editor->confirmToggle()->isVisible());

    editor->selectAction(Kind::runShortcut);
    EXPECT_EQ(storedSlot(slotConfig(), QStringLiteral("b"))->action, ActionButtonAction::runShortcut(QString()));
    // The program is absent and yields no names, so the loading row stays in place of a list.
    EXPECT_TRUE(editor->shortcutLoadingRow()->isVisible());
    EXPECT_EQ(editor->shortcutLoadingRow()->description(), QStringLiteral("Loading shortcuts..."));
    EXPECT_EQ(editor->previewTitleLabel()->text(), QStringLiteral("No shortcut selected"));

    editor->selectAction(Kind::none);
    EXPECT_FALSE(editor->controlCenterToggle()->isVisible());
    EXPECT_EQ(editor->previewTitleLabel()->text(), QStringLiteral("Empty slot"));

    editor->selectAction(Kind::openSettings);
    editor->sizeSlider()->slideTo(1.0004);
    // A size this close to 1 counts as the normal one and is stored as no value, whereas 1.1 is
    // kept as a number.
    EXPECT_FALSE(storedSlot(slotConfig(), QStringLiteral("b"))->iconScale);
    editor->sizeSlider()->slideTo(1.1);
    EXPECT_NEAR(storedSlot(slotConfig(), QStringLiteral("b"))->iconScale.value_or(0), 1.1, 1e-9);

    editor->nameField()->field()->setFocus();
    QLineEdit* name = editor->nameField()->field();
    name->setText(QStringLiteral("   "));
    // QLineEdit sends no textEdited for a change made by setText, so the test emits the field's
    // signal itself to act as a typing user.
    Q_EMIT editor->nameField()->textEdited(name->text());
    // Three spaces trim down to nothing, and an empty name is stored as no title at all.
    EXPECT_FALSE(storedSlot(slotConfig(), QStringLiteral("b"))->customTitle);
    name->setText(QStringLiteral("  Prefs "));
    Q_EMIT editor->nameField()->textEdited(name->text());
    EXPECT_EQ(storedSlot(slotConfig(), QStringLiteral("b"))->customTitle, QStringLiteral("Prefs"));
    // The stored title is trimmed but the text in the field is not, so a space typed between two
    // words is not taken away under the cursor.
    EXPECT_EQ(name->text(), QStringLiteral("  Prefs "));

    // Reset empties the slot in place, keeping its id and pin.
    editor->controlCenterToggle()->click();
    editor->clearSlot();
    const ActionButtonConfiguration cleared = slotConfig();
    ASSERT_EQ(cleared.buttons.size(), 3u);
    const ActionButtonItem& empty = cleared.buttons[1];
    EXPECT_EQ(empty.id, QStringLiteral("b"));
    EXPECT_EQ(empty.action, ActionButtonAction::none());
    EXPECT_TRUE(empty.sfSymbol.isEmpty());
    EXPECT_TRUE(empty.isPriority);
    EXPECT_EQ(empty.priorityOrder, 1);
    // The toggle was clicked just before the reset, and the reset keeps that choice.
    EXPECT_FALSE(empty.showsInControlPanel);
    EXPECT_FALSE(empty.customTitle);
}

TEST_F(SlotEditorTest, opening_a_slot_without_a_known_symbol_stores_the_default_one) {
    ActionButtonConfiguration config = slotConfig();
    config.buttons[0].sfSymbol.clear();
    config.buttons[2].sfSymbol = QStringLiteral("no.such.symbol");
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), config);
    // Showing the editor is enough to store the default symbol; no choice is made. One slot has an
    // empty symbol and the other an unknown name, and both are replaced by their action's own.
    auto first = shownEditor("a");
    auto third = shownEditor("c");
    EXPECT_EQ(slotConfig().buttons[0].sfSymbol, QStringLiteral("gearshape"));
    EXPECT_EQ(slotConfig().buttons[2].sfSymbol, QStringLiteral("tray.full"));
}

struct ToolCase {
    const char* name;
    const char* script; // empty: no tool at all
    // Names expected in the picker; when there are none the loading row must stay visible.
    QStringList names;
};

class SlotEditorToolTest : public SlotEditorTest, public testing::WithParamInterface<ToolCase> {};

TEST_P(SlotEditorToolTest, lists_the_tools_names_as_printed) {
    const ToolCase& tc = GetParam();
    // An empty script leaves the absent path from SetUp in force. Otherwise the tool is set before
    // the editor is shown.
    if (*tc.script) ActionButtonSlotEditor::setShortcutsProgram(tool(tc.name, tc.script));
    auto editor = shownEditor("b");
    editor->selectAction(Kind::runShortcut);
    // The tool runs beside the event loop, so its names can be compared only once the listing has
    // ended.
    ASSERT_TRUE(test::waitUntil([&] { return !editor->isListingShortcuts(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->availableShortcuts(), tc.names);
    EXPECT_EQ(editor->shortcutLoadingRow()->isVisible(), tc.names.isEmpty());
}

// Blank lines are dropped, repeated names are kept, and a last line without a line feed still
// counts, so the second case gives Same, Same, Other. The octal bytes 377 and 376 never occur in
// UTF-8, and they discard the whole output, including the valid Good before them. A failing tool
// and an absent one both give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Tools, SlotEditorToolTest,
    testing::Values(ToolCase{"TrailingLineFeed", "printf 'Morning\\nEvening\\n'", {"Morning", "Evening"}},
                    ToolCase{"Duplicate", "printf 'Same\\nSame\\n\\nOther'", {"Same", "Same", "Other"}},
                    ToolCase{"InvalidUtf8", "printf 'Good\\n\\377\\376\\n'", {}},
                    ToolCase{"FailsWithErrors", "echo oops >&2; exit 3", {}}, ToolCase{"None", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlotEditorTest, the_window_keeps_answering_while_a_slow_tool_lists) {
    ActionButtonSlotEditor::setShortcutsProgram(tool("slow", "sleep 1; printf 'Late\\n'"));
    auto editor = shownEditor("b");
    editor->selectAction(Kind::runShortcut);
    // Had selectAction waited for the tool, the listing would be over by now and this would fail.
    ASSERT_TRUE(editor->isListingShortcuts());
    // Each turn of the loop must come round while the tool runs: waiting for the tool would hold one turn for its
    // whole second. (How quickly a turn comes round on a busy machine is the scheduler's; the bound leaves it that.)
    QElapsedTimer sinceLast;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setInterval(5);
    // restart returns the milliseconds since the previous tick and starts counting anew, so
    // longestGap ends up as the longest stall of the loop.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceLast.restart());
    });
    sinceLast.start();
    tick.start();
    ASSERT_TRUE(test::waitUntil([&] { return !editor->availableShortcuts().isEmpty(); }));
    // Ticks are due every 5 ms and the tool sleeps for 1000, so a blocked loop would show a gap
    // near 1000, twice the bound.
    EXPECT_LT(longestGap, 500);
    EXPECT_EQ(editor->availableShortcuts(), QStringList{QStringLiteral("Late")});
    EXPECT_TRUE(editor->shortcutPicker()->isVisible());
}

// The processes this test started that still run (not yet ended, not a zombie).
int runningChildren() {
    int count = 0;
    QDirIterator proc(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (proc.hasNext()) {
        QFile stat(proc.next() + QStringLiteral("/stat"));
        // Not every folder in /proc belongs to a process, and a process may end between being
        // listed and being read.
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its closing parenthesis.
        const QByteArray line = stat.readAll();
        // Skipping the parenthesis and the space turns "42 (sh) S 7 ..." into "S 7 ...", so field
        // 0 is the state and field 1 the parent's id. An empty read splits into a single field,
        // which the size check below rejects.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] != "Z" && fields[1].toLongLong() == getpid()) ++count;
    }
    return count;
}

TEST_F(SlotEditorTest, a_tool_that_never_ends_runs_once_however_often_the_editor_shows_and_quitting_is_quick) {
    // Later counts are taken relative to this one, so children that were already running do not
    // matter.
    const int before = runningChildren();
    // exec makes sleep take over the shell's process. Without it the sleep would be a grandchild,
    // which runningChildren does not count and which could live on after the shell is stopped.
    ActionButtonSlotEditor::setShortcutsProgram(tool("endless", "exec sleep 100000"));
    auto editor = shownEditor("b");
    // Two rounds of hiding and showing, on top of the first show, must still leave a single
    // process.
    for (int shown = 1; shown < 3; ++shown) {
        editor->hide();
        editor->show();
    }
    ASSERT_TRUE(editor->isListingShortcuts());
    EXPECT_EQ(runningChildren() - before, 1);
    // A second editor has its own listing; the first, once gone, stops its own without waiting for it.
    auto other = shownEditor("a");
    EXPECT_EQ(runningChildren() - before, 2);
    editor.reset();
    // The editor does not wait for its tool to end, so the count may drop a moment later and has
    // to be polled.
    ASSERT_TRUE(test::waitUntil([&] { return runningChildren() - before == 1; }));

    QElapsedTimer quitting;
    quitting.start();
    // Code outside the class cannot emit this private signal, so it is invoked by name. The direct
    // connection runs the connected handlers inside this call, which lets the timer measure them.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_LT(quitting.elapsed(), 250);
    // There is no polling here: once the handlers return, the remaining tool must already have
    // ended.
    EXPECT_EQ(runningChildren() - before, 0);
}

} // namespace
} // namespace quayline
