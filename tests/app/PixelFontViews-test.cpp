// Views from several folders that size their texts from the font they are given, built and painted under an
// application font set in pixels (as a desktop's font settings may give it), where a font has no point size.

#include "dock/windows/GlassOpacitySliderRow.h"
#include "panels/folder/FolderPanelRows.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/BackgroundKeys.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/audio/BackgroundSoundsPanel.h"
#include "widgets/framework/marketplace/BuildStep.h"
#include "widgets/framework/marketplace/PrerequisiteChip.h"

#include <QApplication>
#include <QMutex>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quayline {
namespace {

// Builds each listed view while the application font is sized in pixels, and fails if Qt logs a
// complaint about a font size of zero or less. The fixture switches the font, the test body
// diverts Qt's messages into this list while a view is made, shown, painted and destroyed, and the
// list is then searched. The list is shared by the whole process, so a run clears it before
// installing the handler.
QStringList pixelFontMessages;
QMutex pixelFontMessagesLock;

// Qt may call a message handler from whichever thread logs, so the append is made under the lock.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    const QMutexLocker lock(&pixelFontMessagesLock);
    pixelFontMessages << message;
}

struct ViewCase {
    const char* name;
    // A factory rather than a finished widget: the parameters are set up outside the fixture,
    // while the view has to be constructed after the pixel font and the message handler are in
    // place.
    std::function<std::unique_ptr<QWidget>(platform::FileViewer&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ViewCase; a failure then prints the view's name.
void PrintTo(const ViewCase& view, std::ostream* os) {
    *os << view.name;
}

class PixelFontViewsTest : public testing::TestWithParam<ViewCase> {
protected:
    PixelFontViewsTest() {
        QFont font = QApplication::font();
        // From here pointSize() of this font gives -1, so a view that passes, say, pointSize() - 1
        // to setPointSize() hands over -2 and Qt logs a warning.
        font.setPixelSize(13);
        QApplication::setFont(font);
    }
    ~PixelFontViewsTest() override { QApplication::setFont(before); }

    test::TemporarySettingsStore store;
    platform::sim::SimFileViewer fileViewer;
    // Initialised before the constructor's body runs, so it holds the font as it was before the
    // switch, and it still exists when the destructor's body puts that font back.
    const QFont before = QApplication::font();
};

TEST_P(PixelFontViewsTest, asks_for_no_point_size_of_nothing) {
    pixelFontMessages.clear();
    // Installed before the view is made, as a font may be derived in its constructor; the inner
    // block ends before the old handler returns, so messages from the view's destruction count
    // too.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    {
        const std::unique_ptr<QWidget> view = GetParam().make(fileViewer);
        // Each dimension is raised separately: a hint of 300 by 20 gives 300 by 60, and an invalid
        // hint of -1 by -1 gives 120 by 60.
        view->resize(view->sizeHint().expandedTo(QSize(120, 60)));
        view->show();
        QCoreApplication::processEvents();
        (void)view->grab();
    }
    qInstallMessageHandler(previous);
    // Keeps only messages with this text, matching case; other messages logged meanwhile do not
    // fail the test.
    const QStringList sizes = pixelFontMessages.filter(QStringLiteral("size <= 0"));
    EXPECT_TRUE(sizes.isEmpty()) << sizes.size() << " times: " << sizes.value(0).toStdString();
}

// The last argument names each test after its view instead of its index, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Views, PixelFontViewsTest,
    testing::Values(ViewCase{"BuildStep",
                             [](platform::FileViewer&) -> std::unique_ptr<QWidget> {
                                 return std::make_unique<BuildStep>(1, QStringLiteral("hammer"),
                                                                    QStringLiteral("Build"),
                                                                    QStringLiteral("Run the build script"));
                             }},
                    ViewCase{"PrerequisiteChip",
                             [](platform::FileViewer& viewer) -> std::unique_ptr<QWidget> {
                                 return std::make_unique<PrerequisiteChip>(
                                     WidgetPrerequisite{QStringLiteral("cmake"), QStringLiteral("CMake"),
                                                        WidgetPrerequisite::State::missing},
                                     QUrl(QStringLiteral("https://guide.example/widgets")), viewer);
                             }},
                    ViewCase{"GlassOpacitySliderRow",
                             [](platform::FileViewer&) -> std::unique_ptr<QWidget> {
                                 return std::make_unique<GlassOpacitySliderRow>(
                                     SettingsKeys::dockLiquidGlassFlavor(), QStringLiteral("Glass"),
                                     QStringLiteral("How clear"),
                                     std::vector{DockLiquidGlassFlavor::dock, DockLiquidGlassFlavor::controlCenter});
                             }},
                    ViewCase{"FolderSortOptionsRow",
                             [](platform::FileViewer&) -> std::unique_ptr<QWidget> {
                                 return std::make_unique<FolderSortOptionsRow>(
                                     FolderSortOrder::name, FolderSortDirection::ascending, [](FolderSortOrder) {},
                                     [] {});
                             }},
                    ViewCase{"BackgroundSoundsTile",
                             [](platform::FileViewer&) -> std::unique_ptr<QWidget> {
                                 return std::make_unique<BackgroundSoundsPanel::Tile>(BackgroundSound::balancedNoise);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
