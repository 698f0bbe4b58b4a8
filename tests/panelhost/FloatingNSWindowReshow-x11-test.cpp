// A panel window hidden and shown again on a real X server: what it draws comes back whole after its hide gave up
// its picture.

#include "panelhost/FloatingNSWindow.h"

#include "platform/Platform.h"
#include "support/ScreenGrab.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/X11ServerProbe.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QPainter>
#include <QWidget>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// Four quarters of their own colours, so a picture painted at the wrong size or not at all shows.
class QuarteredView : public QWidget {
protected:
    // Covers the whole widget at odd sizes too: the halves round down and the right and lower
    // quarters take the rest, so a width of 5 splits into 2 and 3.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int w = width() / 2, h = height() / 2;
        painter.fillRect(0, 0, w, h, QColor(200, 30, 30));
        painter.fillRect(w, 0, width() - w, h, QColor(30, 200, 30));
        painter.fillRect(0, h, w, height() - h, QColor(30, 30, 200));
        painter.fillRect(w, h, width() - w, height() - h, QColor(220, 200, 40));
    }
};

class FloatingNSWindowReshowX11Test : public test::X11PlatformTest {
protected:
    void TearDown() override {
        // The panel is built on the platform and the probe on the session's display, so both go
        // before the base class tears down. Left to the member destructors, they would outlive
        // that step.
        m_panel.reset();
        m_probe.reset();
        X11PlatformTest::TearDown();
    }
    quint32 panelWindow() const { return quint32(m_panel->winId()); }
    QImage panelPixels() const {
        // Reads the screen and not the widget, so a picture that never reached the server shows up
        // as missing.
        const QImage screen = test::grabFramebuffer(session());
        return screen.isNull() ? QImage() : screen.copy(m_probe->rootGeometry(panelWindow()).value_or(QRect()));
    }

    test::TemporarySettingsStore m_settings;
    std::unique_ptr<test::X11ServerProbe> m_probe;
    std::unique_ptr<FloatingNSWindow> m_panel;
};

TEST_F(FloatingNSWindowReshowX11Test, a_panel_shown_again_after_a_hide_paints_its_whole_picture) {
    m_probe = std::make_unique<test::X11ServerProbe>(session().display());
    ASSERT_TRUE(m_probe->isValid());
    m_panel = std::make_unique<FloatingNSWindow>(*m_platform, QRectF(300, 200, 320, 240), nullptr,
                                                 FloatingNSWindow::Role::panel, platform::OverlayLayer::panelRank(0));
    m_panel->setContentView(new QuarteredView);
    m_panel->orderFrontRegardless();
    ASSERT_TRUE(waitUntil([&] { return m_probe->isViewable(panelWindow()); }));
    const QColor yellow(220, 200, 40);
    // The first showing, once its last quarter is on the screen.
    QImage first;
    ASSERT_TRUE(waitUntil([&] {
        first = panelPixels();
        // The yellow quarter of a 320 by 240 panel is 160 * 120 = 19200 pixels. Asking for 16500
        // leaves room for pixels lost at the panel's edge.
        return !first.isNull() && test::colourCount(first, first.rect(), yellow) >= 150 * 110;
    }));

    m_panel->orderOut();
    ASSERT_TRUE(waitUntil([&] { return !m_probe->isViewable(panelWindow()); }));
    // The pointer is used again after the second showing, so the hide has to shrink this store and
    // not replace it.
    QBackingStore* store = m_panel->backingStore();
    ASSERT_TRUE(store);
    // One pixel is what remains of the given-up picture; the next showing must therefore paint
    // everything anew.
    EXPECT_EQ(store->size(), QSize(1, 1));

    m_panel->orderFrontRegardless();
    ASSERT_TRUE(waitUntil([&] { return m_probe->isViewable(panelWindow()); }));
    QImage again;
    EXPECT_TRUE(waitUntil([&] {
        again = panelPixels();
        // The size is compared first, so a grab of another size is refused before its pixels are
        // looked at.
        return again.size() == first.size() && test::differingPixels(again, first) == 0;
    })) << "pixels differing from the first showing: " << test::differingPixels(again, first);
    EXPECT_EQ(store->size(), m_panel->size());
}

} // namespace
} // namespace quayline
