/*
 * Tests the restart dialog without opening a real alert or relaunching anything. Presenting the
 * dialog hands a QMessageBox to the alert runner installed in SettingsKit, which records the texts
 * and clicks the button named by `answer`. Restart then runs the caller's step followed by the
 * installed relaunch, while Later runs neither. Both steps write to the same `events` list, so the
 * order between them can be checked.
 */
#include "tunewell/SettingsRestartDialog.h"

#include "tunewell/SettingsKit.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

// Answers every alert with the button of this title, recording what each showed.
class RestartDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The installed callbacks capture the fixture, so they must not stay installed after it is
        // gone; TearDown removes them.
        SettingsKit::install({.alertRunner =
                                  [this](QMessageBox& alert) {
                                      // Text and informative text are joined by a bar so that one
                                      // string comparison covers both.
                                      texts << alert.text() + u'|' + alert.informativeText();
                                      QStringList names;
                                      for (QAbstractButton* button : alert.buttons())
                                          names << button->text();
                                      buttons << names.join(u'|');
                                      for (QAbstractButton* button : alert.buttons())
                                          if (button->text() == answer) button->click();
                                      // The result is 0 whichever button was clicked, so the
                                      // dialog has to learn the answer from the click.
                                      return 0;
                                  },
                              .relaunch = [this] { events << QStringLiteral("relaunch"); }});
    }
    void TearDown() override { SettingsKit::uninstall(); }

    // Must be set before the dialog is presented, because the runner reads it while the alert is
    // being handled. A title that matches no button clicks nothing.
    QString answer;
    QStringList texts;
    QStringList buttons;
    QStringList events;
};

TEST_F(RestartDialogTest, restart_runs_the_callers_step_then_the_relaunch_once_each_and_closes) {
    QWidget page;
    SettingsRestartDialog* dialog = settingsRestartDialog(&page, QStringLiteral("Restart Required"),
                                                          QStringLiteral("The new dock style applies after a restart."),
                                                          [this] { events << QStringLiteral("onRestart"); });
    QSignalSpy closed(dialog, &SettingsRestartDialog::presentedChanged);
    answer = QStringLiteral("Restart");
    // The alert is answered inside this call, so all results can be checked right after it.
    dialog->setPresented(true);
    EXPECT_EQ(events, QStringList({"onRestart", "relaunch"}));
    EXPECT_EQ(texts, QStringList{"Restart Required|The new dock style applies after a restart."});
    ASSERT_EQ(buttons.size(), 1);
    QStringList shown = buttons.first().split(u'|');
    // QMessageBox orders its buttons by platform convention, so the titles are sorted before
    // comparing.
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Later", "Restart"}));
    EXPECT_FALSE(dialog->isPresented());
    // The dialog was both opened and closed, yet one signal arrived, with false: setting it to
    // presented from code is silent, and the closing by the user's answer is reported.
    ASSERT_EQ(closed.size(), 1);
    EXPECT_FALSE(closed.at(0).at(0).toBool());
}

TEST_F(RestartDialogTest, later_only_closes_and_without_a_callers_step_restart_still_relaunches) {
    QWidget page;
    SettingsRestartDialog* dialog = settingsRestartDialog(&page, QStringLiteral("Restart"), QStringLiteral("Body"),
                                                          [this] { events << QStringLiteral("onRestart"); });
    answer = QStringLiteral("Later");
    dialog->setPresented(true);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(dialog->isPresented());

    // The caller's step is optional; without it the installed relaunch still runs.
    SettingsRestartDialog* bare = settingsRestartDialog(&page, QStringLiteral("Restart"), QStringLiteral("Body"));
    answer = QStringLiteral("Restart");
    bare->setPresented(true);
    EXPECT_EQ(events, QStringList{"relaunch"});
    // Shown again, it asks again.
    bare->setPresented(true);
    EXPECT_EQ(events, QStringList({"relaunch", "relaunch"}));
}

TEST_F(RestartDialogTest, without_a_relaunch_installed_restart_runs_only_the_callers_step) {
    // This replaces what SetUp installed, this time with no relaunch. Nothing is recorded in the
    // fixture's lists, and the runner always picks Restart.
    SettingsKit::install({.alertRunner = [](QMessageBox& alert) {
        for (QAbstractButton* button : alert.buttons())
            if (button->text() == QStringLiteral("Restart")) button->click();
        return 0;
    }});
    QWidget page;
    int restarts = 0;
    // `restarts` can be captured by reference because the answer arrives before setPresented
    // returns.
    settingsRestartDialog(&page, QStringLiteral("Restart"), QStringLiteral("Body"), [&restarts] {
        ++restarts;
    })->setPresented(true);
    EXPECT_EQ(restarts, 1);
}

} // namespace
} // namespace tunewell
