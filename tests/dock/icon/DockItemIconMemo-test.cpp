/*
 * Checks the store of rendered icon images and the views that fill it from a thread pool. The
 * first tests drive the store directly: its limit, its eviction order and the equality of its
 * keys. The later ones create views, which look up their key and start a job on the pool when
 * there is no image, then wait until the job's result has arrived. The store is static and shared
 * by the whole process, so the fixtures clear it on both sides of a test and counts start from
 * zero.
 */
#include "dock/icon/DockItemIconMemo.h"

#include "dock/icon/MemoizedDockItemIcon.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

namespace quayline {
namespace {

// Keys made here differ by item ID alone, so the number stands for the order in which the tests
// store them.
DockItemIconMemo::Key keyFor(int i) {
    DockItemIconMemo::Key key;
    key.itemID = QStringLiteral("item-%1").arg(i);
    key.pointSize = 40;
    return key;
}

QImage filled(QColor colour) {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Clearing in the constructor guards against entries left by other tests; clearing in the
// destructor keeps these from leaking onward.
class DockItemIconMemoTest : public ::testing::Test {
protected:
    DockItemIconMemoTest() { DockItemIconMemo::clear(); }
    ~DockItemIconMemoTest() override { DockItemIconMemo::clear(); }
};

TEST_F(DockItemIconMemoTest, holds_the_512_most_recently_used_and_a_lookup_protects_a_key) {
    for (int i = 0; i < DockItemIconMemo::capacity; ++i)
        DockItemIconMemo::store(filled(Qt::red), keyFor(i));
    EXPECT_EQ(DockItemIconMemo::count(), 512);

    ASSERT_TRUE(DockItemIconMemo::image(keyFor(0))); // now the most recent
    // This is the 513th key, so one entry has to go. The lookup moved key 0 to the recent end,
    // which leaves key 1 as the oldest.
    DockItemIconMemo::store(filled(Qt::red), keyFor(512));
    EXPECT_EQ(DockItemIconMemo::count(), 512);
    EXPECT_TRUE(DockItemIconMemo::contains(keyFor(0)));
    EXPECT_FALSE(DockItemIconMemo::contains(keyFor(1)));
    EXPECT_TRUE(DockItemIconMemo::contains(keyFor(512)));
}

TEST_F(DockItemIconMemoTest, storing_under_a_known_key_replaces_the_image_but_not_its_place) {
    for (int i = 0; i < DockItemIconMemo::capacity; ++i)
        DockItemIconMemo::store(filled(Qt::red), keyFor(i));
    // The store is full at this point; a replacement adds no entry and so must not push another
    // key out.
    DockItemIconMemo::store(filled(Qt::blue), keyFor(0));
    EXPECT_EQ(DockItemIconMemo::image(keyFor(0))->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(DockItemIconMemo::count(), 512);
    // The lookup above made key 0 recent; without it, key 0 would have been the first to go.
    DockItemIconMemo::store(filled(Qt::red), keyFor(600));
    EXPECT_TRUE(DockItemIconMemo::contains(keyFor(0)));
    EXPECT_FALSE(DockItemIconMemo::contains(keyFor(1)));
}

TEST(DockItemIconMemoKey, differs_by_each_field_and_by_having_metrics) {
    const DockItemIconMemo::Key base = keyFor(1);
    DockItemIconMemo::Key scheme = base;
    scheme.colorScheme = platform::ColorScheme::dark;
    DockItemIconMemo::Key version = base;
    version.customIconVersion = 1;
    DockItemIconMemo::Key size = base;
    size.pointSize = 64;
    // Metrics with default values still differ from no metrics, so an item with a custom icon
    // cannot share an entry with one that has none.
    DockItemIconMemo::Key metrics = base;
    metrics.customIconMetrics = DockItemIconMetrics{};
    for (const auto& other : {scheme, version, size, metrics})
        EXPECT_NE(other, base);
    DockItemIconMemo::Key same = base;
    EXPECT_EQ(same, base);
    // Equal keys must hash alike, or a hash lookup could miss an entry that is there.
    EXPECT_EQ(qHash(same), qHash(base));
}

// Messages Qt gives when a pixmap or icon is used off the GUI thread.
class ThreadWarnings {
public:
    // A message handler is a plain function pointer, hence the static state. One instance at a
    // time: a second would save handle as its own predecessor, and handle would then call itself
    // without end.
    ThreadWarnings() { s_previous = qInstallMessageHandler(&ThreadWarnings::handle); }
    ~ThreadWarnings() { qInstallMessageHandler(s_previous); }
    static QStringList seen() {
        // The handler can run on a pool thread while the test thread reads, so the list is copied
        // under the lock.
        QMutexLocker locker(&s_mutex);
        return s_seen;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QLatin1String("pixmap"), Qt::CaseInsensitive) ||
            message.contains(QLatin1String("GUI thread"), Qt::CaseInsensitive)) {
            QMutexLocker locker(&s_mutex);
            s_seen << message;
        }
        // Messages are passed on whether or not they matched, after the lock's scope has ended, so
        // the previous handler runs without the mutex held.
        if (s_previous) s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_seen;
};

class MemoizedIconTest : public DockItemIconMemoTest {
protected:
    MemoizedIconTest() {
        CustomIconManager::reset();
        pool.setMaxThreadCount(2);
    }
    ~MemoizedIconTest() override {
        // Jobs still running must finish before the manager is reset and before the temporary
        // files and the desktop are destroyed.
        pool.waitForDone();
        CustomIconManager::reset();
    }
    QString picture(QColor colour) {
        QImage pixels(64, 64, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(colour);
        // The colour names the file, so red gives icon-ff0000.png; asking for the same colour
        // again overwrites that file.
        const QString path = files.filePath(QStringLiteral("icon-%1.png").arg(colour.name().mid(1)));
        EXPECT_TRUE(pixels.save(path, "PNG"));
        return path;
    }

    test::TemporarySettingsStore settings;
    QTemporaryDir files;
    platform::sim::SimDesktop desktop;
    QThreadPool pool;
};

TEST_F(MemoizedIconTest, renders_on_the_pool_from_pixels_only_and_memoizes_at_least_40_points) {
    ThreadWarnings warnings;
    // The stored 30 and the view size of 32 both lie below 40, so a key of 40 shows that the lower
    // limit applies.
    SettingsStore::write(SettingsKeys::fanOutIconSize(), 30.0);
    const QString path = picture(Qt::red);
    MemoizedDockItemIcon::Inputs inputs;
    inputs.item = DockItem::folder(QStringLiteral("/data"), QStringLiteral("Data"), path);
    inputs.size = 32;
    MemoizedDockItemIcon custom(desktop.platform(), inputs, &pool);
    inputs.item = DockItem::url(QStringLiteral("https://example.org"), QStringLiteral("Example"));
    MemoizedDockItemIcon themed(desktop.platform(), inputs, &pool);
    // Checked straight after construction: the constructor starts the work and does not wait for
    // it.
    EXPECT_TRUE(custom.isRendering());
    EXPECT_TRUE(themed.isRendering());

    ASSERT_TRUE(test::waitUntil([&] { return !custom.isRendering() && !themed.isRendering(); }));
    EXPECT_TRUE(ThreadWarnings::seen().isEmpty()) << ThreadWarnings::seen().join(u'\n').toStdString();
    EXPECT_EQ(DockItemIconMemo::count(), 2);
    EXPECT_EQ(custom.key().pointSize, 40);
    // The presence of metrics tells the two kinds of key apart: the folder has a custom icon, the
    // link has none.
    ASSERT_TRUE(custom.key().customIconMetrics);
    EXPECT_FALSE(themed.key().customIconMetrics);

    const QImage image = *DockItemIconMemo::image(custom.key());
    // 40 points at two pixels a point.
    EXPECT_EQ(image.size(), QSize(80, 80));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(40, 40));
    // Padding 4 × 40 ÷ 48 points, rounded corners cut away, the inside red.
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::red));
    // The padding is 3.33 points or 6.67 pixels, so x = 3 is outside. The inner side of 66.7
    // pixels has a corner radius of about 14.9 centred at 21.6; pixel (9, 9) lies some 17 away and
    // is cut.
    EXPECT_EQ(qAlpha(image.pixel(3, 40)), 0);
    EXPECT_EQ(qAlpha(image.pixel(9, 9)), 0);
    EXPECT_FALSE(DockItemIconMemo::image(themed.key())->isNull());

    // Another view of the same item at another size shares the entry and renders nothing.
    inputs.item = DockItem::folder(QStringLiteral("/data"), QStringLiteral("Data"), path);
    // The key keeps 40 for a view of 64 as it did for one of 32, so it does not follow the view's
    // own size. That is what allows the entry to be shared.
    inputs.size = 64;
    MemoizedDockItemIcon larger(desktop.platform(), inputs, &pool);
    EXPECT_FALSE(larger.isRendering());
    EXPECT_EQ(larger.key(), custom.key());
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    larger.setFrame(QRectF(0, 0, 64, 64));
    QPainter painter(&canvas);
    larger.paint(painter);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(32, 32), QColor(Qt::red));
}

TEST_F(MemoizedIconTest, a_view_that_goes_away_or_changes_key_while_rendering_stores_nothing_for_it) {
    const QString red = picture(Qt::red);
    MemoizedDockItemIcon::Inputs inputs;
    inputs.item = DockItem::folder(QStringLiteral("/a"), QStringLiteral("A"), red);
    auto gone = std::make_unique<MemoizedDockItemIcon>(desktop.platform(), inputs, &pool);
    // Destroyed right after its job was handed to the pool, so the job may be waiting, running or
    // finished when its view is gone.
    gone.reset();

    inputs.item = DockItem::folder(QStringLiteral("/b"), QStringLiteral("B"), red);
    MemoizedDockItemIcon changing(desktop.platform(), inputs, &pool);
    // A copy, because key() gives the new key once the inputs change.
    const DockItemIconMemo::Key first = changing.key();
    inputs.colorScheme = platform::ColorScheme::dark;
    changing.setInputs(inputs);
    ASSERT_NE(changing.key(), first);

    ASSERT_TRUE(test::waitUntil([&] { return !changing.isRendering(); }));
    // The abandoned jobs may outlast the last view's. Waiting for the pool and then running
    // pending events gives a late result its chance to be stored, without which a count of 1 would
    // prove little.
    pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(DockItemIconMemo::count(), 1);
    EXPECT_TRUE(DockItemIconMemo::contains(changing.key()));
    EXPECT_FALSE(DockItemIconMemo::contains(first));
}

TEST_F(MemoizedIconTest, a_custom_icon_that_does_not_load_renders_the_ordinary_icon_under_its_custom_key) {
    // Nothing is written at this path, so loading it fails.
    const QString path = files.filePath(QStringLiteral("missing.png"));
    MemoizedDockItemIcon::Inputs inputs;
    inputs.item = DockItem::folder(QStringLiteral("/data"), QStringLiteral("Data"), path);
    MemoizedDockItemIcon view(desktop.platform(), inputs, &pool);
    ASSERT_TRUE(test::waitUntil([&] { return !view.isRendering(); }));
    // The key is made from the item's settings and not from the outcome of loading, so it keeps
    // its metrics although the ordinary icon was drawn.
    EXPECT_TRUE(view.key().customIconMetrics);
    const QImage image = view.resolved();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(80, 80));
}

TEST_F(MemoizedIconTest, a_new_custom_icon_version_renders_again_and_leaves_the_old_entry_to_age_out) {
    DockProfileManager manager(desktop.platform());
    // The shared manager is a local of this test. The inner block ends the view first, and the
    // pointer is cleared before the manager goes.
    DockProfileManager::setShared(&manager);
    {
        MemoizedDockItemIcon::Inputs inputs;
        inputs.item = DockItem::folder(QStringLiteral("/data"), QStringLiteral("Data"), picture(Qt::red));
        MemoizedDockItemIcon view(desktop.platform(), inputs, &pool);
        ASSERT_TRUE(test::waitUntil([&] { return !view.isRendering(); }));
        const DockItemIconMemo::Key first = view.key();

        manager.setCustomIconVersion(manager.customIconVersion() + 1);
        // The version change alone restarts rendering; the view is given no new inputs.
        EXPECT_TRUE(view.isRendering());
        ASSERT_TRUE(test::waitUntil([&] { return !view.isRendering(); }));
        EXPECT_EQ(view.key().customIconVersion, first.customIconVersion + 1);
        EXPECT_TRUE(DockItemIconMemo::contains(first));
        EXPECT_TRUE(DockItemIconMemo::contains(view.key()));
    }
    DockProfileManager::setShared(nullptr);
}

} // namespace
} // namespace quayline
