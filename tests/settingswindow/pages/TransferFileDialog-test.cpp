#include "settingswindow/pages/TransferFileDialog.h"

#include "support/WaitUntil.h"

#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::waitUntil;

// Whatever the answer shows (an alert) comes once the panel is gone: a panel still alive under it keeps a file name
// completion that can pop up over it and take its keys.
TEST(TransferFileDialog, answers_once_the_panel_is_gone) {
    const QTemporaryDir folder;
    QWidget window;
    window.show();
    struct Answer {
        bool given = false;
        std::optional<QString> path;
        bool panelLeft = true;
    };
    for (const bool accepted : {true, false}) {
        Answer answer;
        openTransferFileDialog({.parent = &window,
                                .save = true,
                                .title = QStringLiteral("Save"),
                                .nameFilter = QStringLiteral("JSON (*.json)"),
                                .defaultSuffix = QStringLiteral("json"),
                                .suggestedName = QStringLiteral("Profiles.json")},
                               [&](const std::optional<QString>& path) {
                                   answer = {true, path, !window.findChild<QFileDialog*>()};
                               });
        const QPointer<QFileDialog> panel = window.findChild<QFileDialog*>();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }, test::helperStartTimeout));
        // Closed from the event loop, as its buttons close it.
        QTimer::singleShot(0, panel, [&, panel] {
            if (accepted) {
                panel->selectFile(folder.filePath(QStringLiteral("Profiles.json")));
                static_cast<QDialog*>(panel.data())->accept();
            } else {
                panel->reject();
            }
            EXPECT_FALSE(answer.given) << "answered while the panel was closing";
        });
        ASSERT_TRUE(waitUntil([&] { return answer.given; }, test::helperStartTimeout)) << accepted;
        EXPECT_TRUE(answer.panelLeft) << accepted;
        EXPECT_EQ(answer.path,
                  accepted ? std::optional(folder.filePath(QStringLiteral("Profiles.json"))) : std::nullopt);
    }
}

} // namespace
} // namespace quayline
