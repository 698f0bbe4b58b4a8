/*
 * Builds every page of the settings tab table in turn and fails if Qt reports a point size of zero
 * or less while the page is laid out and painted. A message handler collects Qt's output in a
 * shared list, which the test empties first and searches after the page is gone. The fixture sets
 * a pixel-sized application font and puts the earlier one back.
 */
#include "settingswindow/window/SettingsView.h"

#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsKit.h"

#include <QApplication>
#include <QLayout>
#include <QMutex>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// What Qt reports while a page is shown.
QStringList caught;
QMutex caughtLock;

// Qt may call this from whichever thread emits a message, hence the lock; nothing is passed on to
// the earlier handler.
void catchMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    const QMutexLocker lock(&caughtLock);
    caught << message;
}

} // namespace
} // namespace quayline

namespace tunewell {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the tab type's own
// namespace.
void PrintTo(const SettingsTab& tab, std::ostream* os) {
    *os << tab.title.toStdString();
}
} // namespace tunewell

namespace quayline {
namespace {

// Each page of the window, built and painted under an application font sized in pixels (as a desktop's font
// settings may give it), where a font has no point size to scale.
class SettingsPagesTourTest : public testing::TestWithParam<tunewell::SettingsTab> {
protected:
    SettingsPagesTourTest() {
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 1440, 900}, .isMain = true});
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .displays = &desktop.platform().displays(),
                                        .frontProcess = &desktop.platform().frontProcess()});
        DockProfileManager::setShared(&profiles);
        QFont font = QApplication::font();
        font.setPixelSize(13);
        QApplication::setFont(font);
    }
    ~SettingsPagesTourTest() override {
        QApplication::setFont(before);
        DockProfileManager::setShared(nullptr);
        tunewell::SettingsKit::uninstall();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager profiles{desktop.platform()};
    // Read before the constructor's body changes the font, so the destructor can restore it.
    const QFont before = QApplication::font();
};

TEST_P(SettingsPagesTourTest, computes_no_font_size_of_nothing) {
    caught.clear();
    const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
    {
        std::unique_ptr<QWidget> page(
            SettingsView::makePage(GetParam().id, nullptr, {.platform = &desktop.platform()}));
        page->resize(760, 560);
        if (page->layout()) page->layout()->activate();
        page->show();
        QCoreApplication::processEvents();
        (void)page->grab();
        QCoreApplication::processEvents();
    }
    // processEvents may leave deleteLater deletions pending, so they are run here while messages
    // are still caught.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(previous);
    const QStringList sizes = caught.filter(QStringLiteral("Point size <= 0"));
    EXPECT_TRUE(sizes.isEmpty()) << sizes.size() << " times: " << sizes.value(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, SettingsPagesTourTest, testing::ValuesIn(SettingsView::settingsTabTable()),
                         [](const auto& info) {
                             // A test name takes only letters, digits and underscores, so a title
                             // like "Dock Style" would become "DockStyle"; titles must stay
                             // distinct after that.
                             QString name = info.param.title;
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QString());
                             return name.toStdString();
                         });

} // namespace
} // namespace quayline
