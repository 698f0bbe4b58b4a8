#include "model/DockItemIconImage.h"

#include "core/DirectoryMonitor.h"
#include "model/DesktopEntryIcons.h"
#include "model/DockAppState.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "model/ThemeIcon.h"
#include "platform/FileViewer.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <future>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quayline {
namespace {

// Pixels that are not all transparent: something a user sees, not an empty square.
int visiblePixels(const QImage& image) {
    int visible = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++visible;
    return visible;
}

class DockItemIconImageTest : public ::testing::Test {
protected:
    DockItemIconImageTest() {
        DockItemIconPresentation::clearImageCache();
        DesktopEntryIcons::clear();
    }
    ~DockItemIconImageTest() override {
        QThreadPool::globalInstance()->waitForDone();
        DesktopEntryIcons::clear();
        DockItemIconPresentation::clearImageCache();
    }

    QString applications() const {
        return desktop.platform().fileLocations().roots().dataHome + QStringLiteral("/applications");
    }
    // An application entry with `lines` after its type; its path.
    QString addEntry(const QString& id, const QString& lines) {
        QDir().mkpath(applications());
        const QString path = applications() + u'/' + id + QStringLiteral(".desktop");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\n" + lines.toUtf8());
        return path;
    }
    // A picture file of one colour; its path.
    QString addPicture(const QString& name, QColor colour) {
        QImage pixels(64, 64, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(colour);
        const QString path = desktop.platform().fileLocations().roots().dataHome + u'/' + name;
        EXPECT_TRUE(pixels.save(path, "PNG"));
        return path;
    }
    // The item's icon once the entry reads it starts are in and the icons have resolved again.
    IconImage resolvedImage(const DockItem& item) {
        for (int round = 0; round < 3; ++round) {
            iconImage(desktop.platform(), item);
            if (!DesktopEntryIcons::isReading()) break;
            EXPECT_TRUE(test::waitUntil([] { return !DesktopEntryIcons::isReading(); }));
            QCoreApplication::processEvents(); // the refresh that drops the shared pictures
        }
        return iconImage(desktop.platform(), item);
    }
    platform::sim::SimFileViewer& fileViewer() {
        return static_cast<platform::sim::SimFileViewer&>(desktop.platform().fileViewer());
    }
    static void expectGeneric(const IconImage& image, GenericIcon kind) {
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size, QSizeF(ThemeIcon::side, ThemeIcon::side));
        EXPECT_GT(visiblePixels(image.pixels), ThemeIcon::side * ThemeIcon::side / 4);
        EXPECT_EQ(image.pixels, ThemeIcon::generic(kind).pixels);
    }

    platform::sim::SimDesktop desktop;
};

struct PinnedAppCase {
    const char* name;
    const char* entry; // the entry's lines after its type; nullptr: no entry at all
};

void PrintTo(const PinnedAppCase& row, std::ostream* os) {
    *os << row.name;
}

class PinnedAppIcon : public DockItemIconImageTest, public ::testing::WithParamInterface<PinnedAppCase> {};

TEST_P(PinnedAppIcon, without_an_icon_of_its_own_draws_the_generic_application_icon) {
    const QString id = QStringLiteral("org.example.Plain");
    std::optional<QString> path;
    if (GetParam().entry) path = addEntry(id, QString::fromUtf8(GetParam().entry));
    const DockItem item = DockItem::app(id, QStringLiteral("Plain"), std::nullopt, path);

    expectGeneric(resolvedImage(item), GenericIcon::application);
    // The dock's own cells draw the same picture.
    const DockAppState cell = DockAppState::fromPinnedItem(desktop.platform(), item, std::nullopt, {}, {}, 0, 0);
    ASSERT_TRUE(cell.icon);
    expectGeneric(*cell.icon, GenericIcon::application);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PinnedAppIcon,
    ::testing::Values(PinnedAppCase{"NoDesktopEntry", nullptr}, PinnedAppCase{"EntryWithoutIcon", "Name=Plain\n"},
                      PinnedAppCase{"EntryWithEmptyIcon", "Name=Plain\nIcon=\n"},
                      PinnedAppCase{"IconTheThemeLacks", "Name=Plain\nIcon=org.example.no-such-icon\n"},
                      PinnedAppCase{"IconFileMissing", "Name=Plain\nIcon=/nonexistent/plain.png\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NotAFileCase {
    const char* name;
    bool fifoIsEntry; // the entry file itself is the FIFO, else the picture its Icon= names
};

void PrintTo(const NotAFileCase& row, std::ostream* os) {
    *os << row.name;
}

class NotAFile : public DockItemIconImageTest, public ::testing::WithParamInterface<NotAFileCase> {};

// Another program may put a FIFO where an entry or its picture should be: opening it would wait for a writer for
// good, holding a pool thread (and the quit that waits for the pool). It is refused at once, like a missing file.
TEST_P(NotAFile, a_fifo_named_as_an_entry_or_its_icon_is_refused_without_waiting) {
    const QString fifo = desktop.platform().fileLocations().roots().dataHome + QStringLiteral("/icon.png");
    const QString path =
        GetParam().fifoIsEntry
            ? desktop.platform().fileLocations().roots().dataHome + QStringLiteral("/Pipe.desktop")
            : addEntry(QStringLiteral("org.example.Pipe"), QStringLiteral("Name=Pipe\nIcon=") + fifo + u'\n');
    const QString named = GetParam().fifoIsEntry ? path : fifo;
    ASSERT_EQ(mkfifo(QFile::encodeName(named).constData(), 0600), 0);
    // A reader that blocks after all is let go once the test has failed.
    const auto release = qScopeGuard([&] {
        const int writer = ::open(QFile::encodeName(named).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    });
    const DockItem item = DockItem::app(QStringLiteral("org.example.Pipe"), QStringLiteral("Pipe"), std::nullopt, path);

    expectGeneric(resolvedImage(item), GenericIcon::application);
    EXPECT_TRUE(DesktopEntryIcons::isRead(path));
    EXPECT_FALSE(DesktopEntryIcons::isReading());
}

INSTANTIATE_TEST_SUITE_P(Pipes, NotAFile,
                         ::testing::Values(NotAFileCase{"FifoAsIcon", false}, NotAFileCase{"FifoAsEntry", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pictures named by path are read at the most pixels an icon is drawn with (its magnified size) and only that is
// kept: eight entries naming a 4000 × 4000 picture would otherwise hold 64 MB each.
TEST_F(DockItemIconImageTest, entries_naming_a_huge_picture_keep_it_at_the_size_icons_are_drawn) {
    test::TemporarySettingsStore store;
    const QString huge = desktop.platform().fileLocations().roots().dataHome + QStringLiteral("/huge.png");
    {
        QImage pixels(4000, 4000, QImage::Format_RGB32);
        pixels.fill(Qt::green);
        ASSERT_TRUE(pixels.save(huge, "PNG"));
    }
    std::vector<DockItem> items;
    for (int i = 0; i < 8; ++i) {
        const QString id = QStringLiteral("org.example.Huge%1").arg(i);
        items.push_back(
            DockItem::app(id, id, std::nullopt, addEntry(id, QStringLiteral("Name=Huge\nIcon=") + huge + u'\n')));
    }
    for (const DockItem& item : items) {
        const IconImage image = resolvedImage(item);
        // Magnified 48-point icons are 77 points: the icon theme's 128 pixels are the least kept.
        EXPECT_EQ(image.pixels.size(), QSize(ThemeIcon::side, ThemeIcon::side)) << item.name.toStdString();
        EXPECT_EQ(image.pixels.pixelColor(64, 64), QColor(Qt::green));
    }

    // Drawn larger (128 points magnified twice), the picture is read again at that size.
    SettingsStore::write(SettingsKeys::dockIconSize(), 128.0);
    SettingsStore::write(SettingsKeys::magnificationScale(), 2.0);
    EXPECT_EQ(resolvedImage(items.front()).pixels.size(), QSize(256, 256));
}

// The entry is read off the main thread: the generic application icon stands in until the read is in.
TEST_F(DockItemIconImageTest, an_entrys_own_picture_is_drawn_as_it_is_once_read) {
    const QString picture = addPicture(QStringLiteral("red.png"), Qt::red);
    const QString path = addEntry(QStringLiteral("org.example.Red"), QStringLiteral("Name=Red\nIcon=") + picture);
    for (const DockItem& item :
         {DockItem::app(QStringLiteral("org.example.Red"), QStringLiteral("Red")),
          DockItem::app(QStringLiteral("org.example.Red"), QStringLiteral("Red"), std::nullopt, path)}) {
        DesktopEntryIcons::clear();
        expectGeneric(iconImage(desktop.platform(), item), GenericIcon::application);
        EXPECT_EQ(resolvedImage(item).pixels.pixelColor(32, 32), QColor(Qt::red));
    }
}

TEST_F(DockItemIconImageTest, the_file_viewer_item_draws_the_folder_handler_else_the_generic_file_manager) {
    const DockItem viewer = DockItem::app(platform::FileViewer::fileViewerBundleIdentifier(),
                                          platform::FileViewer::fileViewerDisplayName());
    expectGeneric(iconImage(desktop.platform(), viewer), GenericIcon::fileManager);
    EXPECT_NE(ThemeIcon::generic(GenericIcon::fileManager).pixels, ThemeIcon::generic(GenericIcon::application).pixels);

    // A handler whose entry names no drawable icon still leaves the file manager's generic icon.
    const QString plain = addEntry(QStringLiteral("org.example.Plain"), QStringLiteral("Name=Plain\n"));
    fileViewer().installApplication({QStringLiteral("org.example.Plain"), plain, QStringLiteral("Plain")});
    fileViewer().setFolderHandler(QStringLiteral("org.example.Plain"));
    expectGeneric(resolvedImage(viewer), GenericIcon::fileManager);

    const QString picture = addPicture(QStringLiteral("blue.png"), Qt::blue);
    const QString files =
        addEntry(QStringLiteral("org.example.Files"), QStringLiteral("Name=Files\nIcon=") + picture + u'\n');
    fileViewer().installApplication({QStringLiteral("org.example.Files"), files, QStringLiteral("Files")});
    fileViewer().setFolderHandler(QStringLiteral("org.example.Files"));
    EXPECT_EQ(resolvedImage(viewer).pixels.pixelColor(32, 32), QColor(Qt::blue));
    const DockAppState cell = DockAppState::fromPinnedItem(desktop.platform(), viewer, std::nullopt, {}, {}, 0, 0);
    ASSERT_TRUE(cell.icon);
    EXPECT_EQ(cell.icon->pixels.pixelColor(32, 32), QColor(Qt::blue));
}

// A pinned file or folder may sit on a mount that stalls: its icon comes from its name alone, so a file
// whose content is a picture but whose name says nothing draws like a missing one of that name.
TEST_F(DockItemIconImageTest, pinned_files_and_folders_draw_from_their_names_without_reading_them) {
    const QString picture = addPicture(QStringLiteral("unnamed"), Qt::red);
    const IconImage present = iconImage(desktop.platform(), DockItem::file(picture, QStringLiteral("unnamed")));
    const IconImage missing =
        iconImage(desktop.platform(), DockItem::file(QStringLiteral("/nowhere/unnamed"), QStringLiteral("unnamed")));
    EXPECT_EQ(present.pixels, missing.pixels);

    const QString folder = desktop.platform().fileLocations().roots().dataHome;
    EXPECT_EQ(iconImage(desktop.platform(), DockItem::folder(folder, QStringLiteral("Data"))).pixels,
              iconImage(desktop.platform(), DockItem::folder(QStringLiteral("/nowhere"), QStringLiteral("N"))).pixels);
}

struct StalledEntryCase {
    const char* name;
    bool asApp; // the entry file as a pinned app's remembered entry, else as a pinned file
};

class StalledEntryTest : public DockItemIconImageTest, public ::testing::WithParamInterface<StalledEntryCase> {};

// An entry file is read on the thread pool, so a file on a mount that stalls (here its reads wait at the gate until
// the mount answers) leaves the dock answering with a placeholder: the entry type's icon for a pinned file, the
// generic application icon for an app. Once the read is in, and again after the file was saved with another icon (by
// renaming a new file over it, as editors do), every icon resolves again and the entry's own picture shows.
TEST_P(StalledEntryTest, an_entry_is_read_off_the_main_thread_and_drawn_anew_when_its_icon_changes) {
    test::TemporarySettingsStore store;
    DockProfileManager profiles(desktop.platform());
    DockProfileManager::setShared(&profiles);
    const QString home = desktop.platform().fileLocations().roots().dataHome;
    const QString path = home + QStringLiteral("/Tools.desktop");
    {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    // Should a read stall the main thread after all, the mount answers after a while and the test fails.
    std::promise<void> answer;
    std::atomic<bool> rescued{false};
    DesktopEntryIcons::setReadGate([&rescued, mount = answer.get_future().share()](const QString&) {
        if (mount.wait_for(std::chrono::seconds(20)) != std::future_status::ready) rescued = true;
    });
    bool answered = false;
    const auto openGate = qScopeGuard([&] {
        DesktopEntryIcons::setReadGate({});
        if (!answered) answer.set_value();
        QThreadPool::globalInstance()->waitForDone();
    });
    const DockItem item = GetParam().asApp
                              ? DockItem::app(QStringLiteral("Tools"), QStringLiteral("Tools"), std::nullopt, path)
                              : DockItem::file(path, QStringLiteral("Tools"));
    const QImage placeholder =
        GetParam().asApp
            ? ThemeIcon::generic(GenericIcon::application).pixels
            : iconImage(desktop.platform(), DockItem::file(QStringLiteral("/nowhere/Other.desktop"), "Other")).pixels;
    EXPECT_EQ(iconImage(desktop.platform(), item).pixels, placeholder) << "drawn at once while the read waits";
    EXPECT_FALSE(rescued);
    EXPECT_FALSE(DesktopEntryIcons::isRead(path));

    const auto entry = [](const QString& picture) {
        return "[Desktop Entry]\nType=Application\nExec=true\nIcon=" + picture.toUtf8() + "\n";
    };
    // The mount answers, with nothing in the file.
    DesktopEntryIcons::setReadGate({});
    answer.set_value();
    answered = true;
    ASSERT_TRUE(test::waitUntil([&] { return DesktopEntryIcons::isRead(path); }));
    EXPECT_EQ(iconImage(desktop.platform(), item).pixels, placeholder);

    // Saved as an entry naming a picture, then another, each time by renaming a new file over it.
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        const int version = profiles.customIconVersion();
        const QString temporary = path + QStringLiteral(".new");
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entry(addPicture(colour.name().mid(1) + QStringLiteral(".png"), colour)));
        file.close();
        ASSERT_EQ(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
        ASSERT_TRUE(test::waitUntil([&] { return profiles.customIconVersion() > version; }))
            << colour.name().toStdString();
        EXPECT_EQ(iconImage(desktop.platform(), item).pixels.pixelColor(32, 32), colour);
    }

    DockProfileManager::setShared(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Entries, StalledEntryTest,
                         ::testing::Values(StalledEntryCase{"PinnedFile", false}, StalledEntryCase{"PinnedApp", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves an entry naming `picture` at `path` by renaming a new file over it, as editors do.
void saveEntry(const QString& path, const QString& picture) {
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nExec=true\nIcon=" + picture.toUtf8() + "\n");
    file.close();
    ASSERT_EQ(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
}

class EntryWatchTest : public DockItemIconImageTest {
protected:
    EntryWatchTest() { DockProfileManager::setShared(&profiles); }
    ~EntryWatchTest() override { DockProfileManager::setShared(nullptr); }
    // Whether the item comes to draw `colour` (or, with `is` false, anything else) as reads land.
    bool draws(const DockItem& item, QColor colour, bool is = true) {
        return test::waitUntil(
            [&] { return (iconImage(desktop.platform(), item).pixels.pixelColor(32, 32) == colour) == is; });
    }
    test::TemporarySettingsStore store;
    DockProfileManager profiles{desktop.platform()};
};

// A second save lands after the first save's re-read has read the file and before its result is in: it still shows.
TEST_F(EntryWatchTest, a_save_while_the_entry_is_read_again_still_shows) {
    const QString path = addEntry(QStringLiteral("Tools"), QStringLiteral("Icon=") + addPicture("red.png", Qt::red));
    const DockItem item = DockItem::file(path, QStringLiteral("Tools"));
    ASSERT_EQ(resolvedImage(item).pixels.pixelColor(32, 32), QColor(Qt::red));

    // The pool is held while the first save is heard, so that its re-read waits; then it reads, and its result
    // waits for this thread, while the second save lands.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([released] { released.wait(); });
    saveEntry(path, addPicture("green.png", Qt::green));
    ASSERT_TRUE(test::waitUntil([] { return DesktopEntryIcons::isReading(); }));
    release.set_value();
    pool->waitForDone();
    saveEntry(path, addPicture("blue.png", Qt::blue));
    EXPECT_TRUE(draws(item, Qt::blue));
}

// A deleted entry is read again once it is made anew, also when its folder went with it.
TEST_F(EntryWatchTest, an_entry_deleted_and_made_anew_is_read_again) {
    const QString folder = applications() + QStringLiteral("/sub");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Tools.desktop");
    saveEntry(path, addPicture("red.png", Qt::red));
    const DockItem item = DockItem::file(path, QStringLiteral("Tools"));
    ASSERT_EQ(resolvedImage(item).pixels.pixelColor(32, 32), QColor(Qt::red));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_TRUE(draws(item, Qt::red, false)) << "a deleted entry draws its placeholder";
    ASSERT_TRUE(test::waitUntil([] { return !DesktopEntryIcons::isReading(); }));
    // The folder above is watched for the one on the way to the entry: its other entries start no read. The pool is
    // held, so that a read started stays under way where it can be seen.
    {
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([released] { released.wait(); });
        const auto releasePool = qScopeGuard([&] {
            release.set_value();
            pool->waitForDone();
        });
        const std::unique_ptr<DirectoryChangeStream> marker = DirectoryMonitor::watch(applications());
        bool heard = false;
        QObject::connect(marker.get(), &DirectoryChangeStream::changed, [&] { heard = true; });
        saveEntry(applications() + QStringLiteral("/Other.desktop"), addPicture("green.png", Qt::green));
        QDir().mkpath(applications() + QStringLiteral("/subsidiary"));
        ASSERT_TRUE(test::waitUntil([&] { return heard; }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(DesktopEntryIcons::isReading()) << "read again for a change beside its way";
    }
    QDir().mkpath(folder);
    saveEntry(path, addPicture("blue.png", Qt::blue));
    EXPECT_TRUE(draws(item, Qt::blue));
}

// Whether a pinned app's remembered file is there is the background read's answer: once it is in, this thread draws
// from it even where it could not reach the file itself (its folder closed to it), and it never looks at the path.
TEST_F(EntryWatchTest, a_remembered_entry_is_taken_as_there_from_its_read_not_from_this_thread) {
    const QString folder = applications() + QStringLiteral("/kept");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/org.example.Old.desktop");
    saveEntry(path, addPicture("red.png", Qt::red));
    // Another identifier than the entry's and no installed entry with it: only the file's being there counts.
    const DockItem item =
        DockItem::app(QStringLiteral("org.example.Renamed"), QStringLiteral("Old"), std::nullopt, path);
    expectGeneric(iconImage(desktop.platform(), item), GenericIcon::application);
    ASSERT_EQ(resolvedImage(item).pixels.pixelColor(32, 32), QColor(Qt::red));

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0), 0);
    const auto reopen = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0700); });
    // A copy of this process that may not pass the closed folder at all (root loses its overrides for good there,
    // since a root caller's existence check takes them back from the permitted set) draws the item.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        syscall(SYS_capget, &header, caps);
        const unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        caps[0].effective &= ~overrides;
        caps[0].permitted &= ~overrides;
        syscall(SYS_capset, &header, caps);
        if (QFileInfo::exists(path)) ::_exit(2);
        ::_exit(iconImage(desktop.platform(), item).pixels.pixelColor(32, 32) == QColor(Qt::red) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "the copy could still reach the file";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "drawn from the read's answer";
}

} // namespace
} // namespace quayline
