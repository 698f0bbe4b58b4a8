/*
 * Checks the update driver's message boxes by clicking their buttons in code and looking at what
 * the callbacks recorded. The update-found window is tried once for each choice and once where no
 * install is offered; the window for a running check is closed first by the driver, then by the
 * user.
 */
#include "platform/x11/X11StandardUpdateUserDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

using namespace platform;
using platform::x11::X11StandardUpdateUserDriver;

namespace {

// Matches the whole text exactly and returns null if no button has it, which one test expects for
// the install button.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text) return button;
    return nullptr;
}

UpdateItem item() {
    UpdateItem update;
    update.displayVersion = QStringLiteral("2.4");
    update.description = QStringLiteral("Faster magnification.");
    return update;
}

// The name becomes part of the test's name, where spaces are not allowed, so the button's text is
// kept apart from it.
struct ButtonCase {
    const char* name;
    const char* button;
    UpdateChoice choice;
};

class X11StandardUpdateFound : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(X11StandardUpdateFound, the_update_window_answers_with_the_button_clicked) {
    X11StandardUpdateUserDriver driver;
    // Starts empty, so a click that calls nothing back fails the comparison instead of passing as
    // some choice.
    std::optional<UpdateChoice> answer;
    driver.showUpdateFound(item(), {true, true}, [&](UpdateChoice choice) { answer = choice; });
    QMessageBox* box = driver.window();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QLatin1String("2.4")));
    EXPECT_EQ(box->detailedText(), QStringLiteral("Faster magnification."));
    QAbstractButton* button = buttonNamed(box, QString::fromLatin1(GetParam().button));
    ASSERT_NE(button, nullptr);
    // click() emits the button's signal directly, so the answer can be checked without running an
    // event loop.
    button->click();
    EXPECT_EQ(answer, GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(Buttons, X11StandardUpdateFound,
                         ::testing::Values(ButtonCase{"Install", "Install Update", UpdateChoice::install},
                                           ButtonCase{"Skip", "Skip This Version", UpdateChoice::skip},
                                           ButtonCase{"Later", "Remind Me Later", UpdateChoice::dismiss}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST(X11StandardUpdateUserDriver, an_update_that_cannot_be_installed_offers_no_install_button) {
    X11StandardUpdateUserDriver driver;
    std::optional<UpdateChoice> answer;
    // Only the second flag differs from the case above. The box then has a standard Ok button,
    // which counts as dismiss.
    driver.showUpdateFound(item(), {true, false}, [&](UpdateChoice choice) { answer = choice; });
    ASSERT_NE(driver.window(), nullptr);
    EXPECT_EQ(buttonNamed(driver.window(), QStringLiteral("Install Update")), nullptr);
    QAbstractButton* ok = driver.window()->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(answer, UpdateChoice::dismiss);
}

TEST(X11StandardUpdateUserDriver, a_window_closed_by_the_updater_answers_nothing) {
    X11StandardUpdateUserDriver driver;
    bool cancelled = false;
    driver.showUserInitiatedUpdateCheck([&] { cancelled = true; });
    ASSERT_NE(driver.window(), nullptr);
    // Closing from the driver's side has to drop the window without running the cancel callback,
    // which is kept for the user's click below.
    driver.dismissUpdateInstallation();
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_FALSE(cancelled);

    // The same driver must be able to open a new window after the dismissal.
    driver.showUserInitiatedUpdateCheck([&] { cancelled = true; });
    driver.window()->buttons().first()->click(); // the user's Cancel
    EXPECT_TRUE(cancelled);
}

} // namespace
