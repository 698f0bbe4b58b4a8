/*
 * Checks what each dock button action triggers by replacing the performer's services with lambdas
 * that write to a log, so no window opens and no process ends. The services are static state,
 * which is why the fixture installs them in its constructor and uninstalls them in its destructor.
 * Tests call the fixture's perform(), which passes in a fake drawer and a counting completion,
 * then compare the log, the drawer's calls and the counter.
 */
#include "model/ActionButtonPerformer.h"

#include "model/DockExpansionProtocol.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quayline {
namespace {

class FakeDrawer : public DockExpansionProtocol {
public:
    bool isDrawerOpen() const override { return open; }
    void collapse() override {
        calls << QStringLiteral("collapse");
        open = false;
    }
    void expand(bool focusFileTray) override {
        calls << (focusFileTray ? QStringLiteral("expand+focus") : QStringLiteral("expand"));
        // With the file tray disabled the call is still recorded but the drawer stays shut, so a
        // test can tell an attempted expand from one that worked.
        if (fileTrayEnabled) open = true;
    }

    bool open = false;
    bool fileTrayEnabled = true;
    QStringList calls;
};

// Installs services that record each call; `confirmAnswer` is what the alert answers.
class ActionButtonPerformerTest : public testing::Test {
protected:
    ActionButtonPerformerTest() {
        ActionButtonPerformer::Services services;
        services.openItem = [this](const DockItem& item) { log << QStringLiteral("open:") + item.id(); };
        services.openSettingsWindow = [this] { log << QStringLiteral("settings"); };
        services.quitApplication = [this] { log << QStringLiteral("quit"); };
        services.restartWithDelayedReopen = [this] { log << QStringLiteral("restart"); };
        // The multi-argument arg() replaces the three markers in one pass, so a percent marker
        // inside one of the texts is not substituted again.
        services.confirm = [this](const QString& message, const QString& informative, const QString& button) {
            log << QStringLiteral("ask:%1|%2|%3").arg(message, informative, button);
            return confirmAnswer;
        };
        services.runShortcut = [this](const QString& name) { log << QStringLiteral("shortcut:") + name; };
        ActionButtonPerformer::install(services);
    }
    // The installed lambdas capture this and would dangle after the fixture is gone. One test
    // uninstalls by itself, so this can be the second call in a row.
    ~ActionButtonPerformerTest() override { ActionButtonPerformer::uninstall(); }

    void perform(const ActionButtonAction& action, bool confirm = false) {
        ActionButtonPerformer::perform(action, &drawer, confirm, [this] { ++completions; });
    }

    FakeDrawer drawer;
    QStringList log;
    bool confirmAnswer = true;
    int completions = 0;
};

TEST_F(ActionButtonPerformerTest, launch_and_shortcut_call_the_completion_the_others_never) {
    perform(ActionButtonAction::launchItem(DockItem::folder(QStringLiteral("/w"), QStringLiteral("w"))));
    perform(ActionButtonAction::runShortcut(QStringLiteral("Focus")));
    EXPECT_EQ(completions, 2);
    perform(ActionButtonAction::openSettings());
    perform(ActionButtonAction::quitApp());
    perform(ActionButtonAction::restartApp());
    // Neither of the last two adds to the log: none has no effect, and the file tray action
    // reaches the drawer instead of a service.
    perform(ActionButtonAction::none());
    perform(ActionButtonAction::fileTrayInfo());
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(log, (QStringList{QStringLiteral("open:folder:/w"), QStringLiteral("shortcut:Focus"),
                                QStringLiteral("settings"), QStringLiteral("quit"), QStringLiteral("restart")}));
}

TEST_F(ActionButtonPerformerTest, quit_and_restart_ask_first_when_confirming) {
    perform(ActionButtonAction::quitApp(), true);
    EXPECT_EQ(log, (QStringList{QStringLiteral("ask:Quit %1?|Are you sure you want to quit %1?|Quit")
                                    .arg(ActionButtonPerformer::currentAppDisplayName()),
                                QStringLiteral("quit")}));
    log.clear();
    confirmAnswer = false;
    perform(ActionButtonAction::quitApp(), true);
    perform(ActionButtonAction::restartApp(), true);
    // Two refused requests must leave exactly two questions; a quit or restart that ran anyway
    // would make the log longer. The assert also protects the access to log[1].
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("ask:Restart "))) << log[1].toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral("|Restart")));
    EXPECT_EQ(completions, 0);
}

TEST_F(ActionButtonPerformerTest, file_tray_opens_a_closed_drawer_without_focus_and_closes_an_open_one) {
    perform(ActionButtonAction::fileTrayInfo());
    EXPECT_TRUE(drawer.open);
    perform(ActionButtonAction::fileTrayInfo());
    EXPECT_FALSE(drawer.open);
    drawer.fileTrayEnabled = false;
    perform(ActionButtonAction::fileTrayInfo());
    EXPECT_FALSE(drawer.open);
    EXPECT_EQ(drawer.calls,
              (QStringList{QStringLiteral("expand"), QStringLiteral("collapse"), QStringLiteral("expand")}));
    ActionButtonPerformer::perform(ActionButtonAction::fileTrayInfo(), nullptr, false); // no dock: nothing
}

TEST_F(ActionButtonPerformerTest, without_a_way_to_ask_a_confirming_quit_does_nothing) {
    // The confirm service is gone along with the others, so the quit cannot be confirmed and must
    // not go ahead unasked. Opening the settings needs no answer, but has no service left to call.
    ActionButtonPerformer::uninstall();
    perform(ActionButtonAction::quitApp(), true);
    perform(ActionButtonAction::openSettings());
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
} // namespace quayline
