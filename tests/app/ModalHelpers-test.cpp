/*
 * Checks how alerts and file panels are run modally: as a sheet of a suitable host window, or
 * application modal when there is none. The run functions block in a nested event loop, so each
 * test first creates a DialogAnswerer, whose timer fires inside that loop, records how the dialog
 * is shown and answers it. Which window is visible decides what findModalHostWindow returns, so
 * tests steer it by showing, hiding and closing windows. Open panel results take another path and
 * arrive through a callback on a later turn of the event loop.
 */
#include "app/ModalHelpers.h"

#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "panelhost/FloatingNSWindow.h"
#include "platform/sim/SimDesktop.h"

namespace {

using namespace quayline;

// Answers the first dialog of type T that is shown, once it is shown, and records how it was shown.
template <class T> class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(T&)> answer)
        : m_answer(std::move(answer)) {
        // Polls every 5 ms, because the dialog appears inside a blocking call that gives the test
        // no other chance to act. The answerer must therefore exist before that call.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<T*>(window);
                if (!dialog || !dialog->isVisible()) continue;
                // Stopped before answering, so the answer is given once even if it spins the event
                // loop, and so a used answerer leaves later dialogs alone.
                m_timer.stop();
                // Recorded while the dialog is still up, because the parent is taken away again
                // before the run function returns.
                parent = dialog->parentWidget();
                modality = dialog->windowModality();
                staysOnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                m_answer(*dialog);
                return;
            }
        });
        m_timer.start();
    }

    QPointer<QWidget> parent;
    Qt::WindowModality modality = Qt::NonModal;
    bool staysOnTop = false;

private:
    std::function<void(T&)> m_answer;
    QTimer m_timer;
};

class ModalHelpersTest : public ::testing::Test {
protected:
    // Closes the windows still open, so that none is left visible to become the host in a later
    // test.
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
    }

    // Returns a visible plain window that can act as host. The caller owns it and has to keep it
    // for as long as it should host; dropping the result destroys the window.
    std::unique_ptr<QWidget> showWindow() {
        auto window = std::make_unique<QWidget>();
        window->resize(400, 300);
        window->show();
        EXPECT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
        return window;
    }

    test::TemporarySettingsStore m_store;
};

TEST_F(ModalHelpersTest, an_alert_without_a_host_window_floats_application_modal) {
    platform::sim::SimDesktop desktop;
    // A visible floating panel is up on purpose: it must not be chosen as the host, so the alert
    // still runs without a parent.
    FloatingNSWindow dock(desktop.platform(), QRectF(0, 0, 200, 50));
    dock.show();
    ASSERT_EQ(findModalHostWindow(), nullptr);

    QMessageBox alert(QMessageBox::Warning, "Quit?", "Quit now?", QMessageBox::Yes | QMessageBox::No);
    DialogAnswerer<QMessageBox> answerer([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });

    EXPECT_EQ(runAlertModal(alert), QMessageBox::No);
    EXPECT_EQ(answerer.parent, nullptr);
    EXPECT_EQ(answerer.modality, Qt::ApplicationModal);
    EXPECT_TRUE(answerer.staysOnTop);
}

TEST_F(ModalHelpersTest, an_alert_with_a_host_window_runs_as_its_sheet_and_is_handed_back) {
    const auto settings = showWindow();
    ASSERT_EQ(findModalHostWindow(), settings.get());

    QMessageBox alert(QMessageBox::Question, "Reset", "Reset all settings?", QMessageBox::Ok | QMessageBox::Cancel);
    DialogAnswerer<QMessageBox> answerer([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });

    EXPECT_EQ(runAlertModal(alert), QMessageBox::Ok);
    EXPECT_EQ(answerer.parent, settings.get());
    EXPECT_EQ(answerer.modality, Qt::WindowModal);
    // The alert is a local object, so the parent it was lent for the sheet must not keep it as a
    // child.
    EXPECT_EQ(alert.parentWidget(), nullptr);
}

TEST_F(ModalHelpersTest, a_window_with_a_sheet_open_and_the_sheet_itself_do_not_host) {
    const auto settings = showWindow();
    QDialog sheet(settings.get());
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    ASSERT_TRUE(test::waitUntil([&] { return sheet.isVisible(); }));
    // The only plain window is blocked by its sheet, and the sheet is no host either, so nothing
    // is left to choose.
    EXPECT_EQ(findModalHostWindow(), nullptr);

    const auto other = showWindow();
    EXPECT_EQ(findModalHostWindow(), other.get());

    sheet.close();
    // With the sheet closed, both plain windows qualify, so the check does not depend on which one
    // is picked.
    EXPECT_NE(findModalHostWindow(), nullptr);
}

TEST_F(ModalHelpersTest, a_save_panel_returns_its_response) {
    QTemporaryDir folder;
    const auto settings = showWindow();

    QFileDialog panel(nullptr, "Export", folder.path());
    // Qt's own dialog is a visible top-level widget that the answerer can find and finish; a
    // native one would be out of its reach.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    // Answered past the panel's own checks of the typed name, which wait for the folder to be read.
    DialogAnswerer<QFileDialog> save(
        [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).done(QDialog::Accepted); });
    EXPECT_EQ(runSavePanelModal(panel), modalResponseOK);
    EXPECT_EQ(save.parent, settings.get());
    EXPECT_EQ(save.modality, Qt::WindowModal);
    EXPECT_EQ(panel.parentWidget(), nullptr);

    // With the host hidden, the same panel runs a second time without a parent and becomes
    // application modal.
    settings->hide();
    DialogAnswerer<QFileDialog> cancel(
        [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).done(QDialog::Rejected); });
    EXPECT_EQ(runSavePanelModal(panel), QDialog::Rejected);
    EXPECT_EQ(cancel.parent, nullptr);
    EXPECT_EQ(cancel.modality, Qt::ApplicationModal);
}

TEST_F(ModalHelpersTest, an_open_panels_choice_is_delivered_on_a_later_turn_only_for_ok) {
    QTemporaryDir folder;
    QFileDialog panel(nullptr, "Choose", folder.path());
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.selectFile(folder.path());

    int calls = 0;
    std::optional<QUrl> chosen;
    deliverOpenPanelResult(
        modalResponseOK, [&](std::optional<QUrl> url) { ++calls, chosen = url; }, panel);
    // The callback must not run inside the call itself; it is still uncalled when the function
    // returns.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(test::waitUntil([&] { return calls == 1; }));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(chosen->isLocalFile());

    // Rejecting still calls back, with no URL. As chosen holds the folder from the first delivery,
    // finding it empty shows that the second one replaced it.
    deliverOpenPanelResult(
        QDialog::Rejected, [&](std::optional<QUrl> url) { ++calls, chosen = url; }, panel);
    ASSERT_TRUE(test::waitUntil([&] { return calls == 2; }));
    EXPECT_EQ(chosen, std::nullopt);
}

} // namespace
