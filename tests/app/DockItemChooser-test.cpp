/*
 * Builds choosers over temporary folders of desktop entries and checks the items they return, both
 * from the dialog directly and through the calls that open it. The application tests share a
 * fixture that writes four entries, and two of them add more to reach slow icons and folder order.
 * The application request answers through a completion on a later event loop turn, so its test
 * pumps events by hand. The folder and file choosers hand back their result directly, so their
 * answer has to be queued before the call.
 */
#include "app/DockItemChooser.h"

#include "core/PlainToolTip.h"
#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The four entries cover the cases the list must handle: mixed capitals in names, an icon the
// theme may lack, no icon key at all, and an entry marked NoDisplay.
class ApplicationChooserTest : public testing::Test {
protected:
    ApplicationChooserTest() {
        write(QStringLiteral("org.example.zebra.desktop"), "Name=zebra\nIcon=zebra\n");
        write(QStringLiteral("org.example.Editor.desktop"), "Name=Editor\nIcon=accessories-text-editor\n");
        write(QStringLiteral("org.example.hidden.desktop"), "Name=Hidden\nNoDisplay=true\n");
        write(QStringLiteral("org.example.Atlas.desktop"), "Name=atlas\n");
    }

    // A helper returning void, because the ASSERT macros return from the function they stand in
    // and so cannot be used in a constructor. A failed open ends only this call; the caller goes
    // on.
    void write(const QString& name, const QByteArray& keys) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\n" + keys);
    }

    QTemporaryDir folder;
    // Declared after the folder because it is initialised from the folder's path. It exists before
    // the constructor body writes any entry, so the tests rely on files added later still being
    // found.
    platform::DesktopEntries entries{{folder.path()}, {}};
};

TEST_F(ApplicationChooserTest, lists_shown_applications_by_name_and_returns_the_chosen_as_app_items) {
    ApplicationChooserDialog dialog(entries);
    QListWidget& list = dialog.list();
    // Four files were written, but the NoDisplay entry is left out, which leaves three.
    ASSERT_EQ(list.count(), 3);
    // The order ignores case: by character code "Editor" would come before "atlas", since capitals
    // sort below small letters.
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("atlas"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Editor"));
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("zebra"));
    EXPECT_EQ(list.item(1)->toolTip(), quayline::plainToolTip(QStringLiteral("org.example.Editor")));
    EXPECT_TRUE(dialog.chosenItems().empty());
    // "atlas" names no icon and the theme has none called "zebra": both show the generic one.
    EXPECT_FALSE(list.item(0)->icon().isNull());
    EXPECT_FALSE(list.item(2)->icon().isNull());

    // Selected last row first, so the checks below show that the chosen items come back in list
    // order and not in the order of selection.
    list.item(2)->setSelected(true);
    list.item(0)->setSelected(true);
    const std::vector<DockItem> chosen = dialog.chosenItems();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], DockItem::app(QStringLiteral("org.example.Atlas"), QStringLiteral("atlas"), std::nullopt,
                                       folder.filePath(QStringLiteral("org.example.Atlas.desktop"))));
    EXPECT_EQ(chosen[1].id(), QStringLiteral("app:org.example.zebra"));
}

// An icon named by its path is read off the main thread: a FIFO there never stops the list (a watchdog writes to it
// to free a list that waits on it), and a picture file shows once read.
TEST_F(ApplicationChooserTest, icons_named_by_path_are_read_off_the_main_thread) {
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(picture));
    // Opening a FIFO for reading blocks until something opens it for writing, so an icon read on
    // the main thread would hang in the dialog's constructor.
    const QString fifo = folder.filePath(QStringLiteral("stalls.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    write(QStringLiteral("org.example.Red.desktop"), "Name=Red\nIcon=" + picture.toUtf8() + "\n");
    write(QStringLiteral("org.example.Stalls.desktop"), "Name=Stalls\nIcon=" + fifo.toUtf8() + "\n");
    const platform::DesktopEntries withFiles{{folder.path()}, {}};

    std::mutex mutex;
    std::condition_variable built;
    bool listed = false;
    bool freed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate is tested before waiting, so a list that is built before this thread gets
        // here is still noticed. Only a full 20 seconds without it counts as a stall.
        if (built.wait_for(lock, 20s, [&] { return listed; })) return;
        freed = true;
        // With O_NONBLOCK the open fails at once when nobody is reading the FIFO, so the watchdog
        // itself cannot hang. If there is a reader, open and close release it with an end of file.
        if (const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    });
    auto dialog = std::make_unique<ApplicationChooserDialog>(withFiles);
    {
        std::lock_guard lock(mutex);
        listed = true;
    }
    built.notify_one();
    // Joining first makes it sound to read the flag below without the lock.
    watchdog.join();
    EXPECT_FALSE(freed) << "the list waited on the FIFO";

    QListWidget& list = dialog->list();
    // The three shown entries plus Red and Stalls, sorted as atlas, Editor, Red, Stalls, zebra:
    // row 2 is the picture and row 3 the FIFO.
    ASSERT_EQ(list.count(), 5);
    ASSERT_EQ(list.item(3)->text(), QStringLiteral("Stalls"));
    QElapsedTimer waited;
    waited.start();
    // Events are processed while waiting so that finished pictures can reach the list on this
    // thread. The reading must end although nothing ever writes to the FIFO; the time limit turns
    // a hang into a failure.
    while (dialog->picturesReading() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(dialog->picturesReading());
    const QImage shown = list.item(2)->icon().pixmap(16, 16).toImage();
    ASSERT_EQ(list.item(2)->text(), QStringLiteral("Red"));
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_FALSE(list.item(3)->icon().isNull()) << "the FIFO's entry shows the generic icon";

    // A dialog closed before its pictures are in takes none.
    dialog = std::make_unique<ApplicationChooserDialog>(withFiles);
    // Destroyed right after it is built, then the pool is drained and events run, so that a result
    // arriving late would meet a dialog that is gone.
    dialog.reset();
    QThreadPool::globalInstance()->waitForDone(20000);
    QCoreApplication::processEvents();
}

TEST_F(ApplicationChooserTest, one_application_is_asked_for_without_blocking_and_the_completion_runs_once_later) {
    QTemporaryDir other;
    QFile extra(other.filePath(QStringLiteral("org.example.Zulu.desktop")));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("[Desktop Entry]\nType=Application\nExec=true\nName=zulu\n");
    // Closing flushes the buffered text to disk before the entries are read.
    extra.close();
    const platform::DesktopEntries both{{folder.path(), other.path()}, {}};
    for (const bool confirms : {true, false}) {
        std::vector<std::optional<DockItem>> answers;
        chooseApplication(both, other.path(), [&](std::optional<DockItem> chosen) { answers.push_back(chosen); });
        EXPECT_TRUE(answers.empty()) << "returned before the panel closed";
        ApplicationChooserDialog* dialog = nullptr;
        // The call returns no handle to its dialog, so it is looked up among the top-level
        // windows. The visibility test passes over a closed one left from the first round.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<ApplicationChooserDialog*>(window); shown && shown->isVisible())
                dialog = shown;
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->findChild<QLabel*>()->text() == QStringLiteral("Select an application"));
        EXPECT_EQ(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(),
                  QStringLiteral("Add App"));
        QListWidget& list = dialog->list();
        EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
        // The start folder's entry leads.
        ASSERT_EQ(list.count(), 4);
        // By name "zulu" would come last; it is first because its folder was given as the start.
        // The rest follow in name order, so row 2 below is Editor.
        EXPECT_EQ(list.item(0)->text(), QStringLiteral("zulu"));
        list.item(2)->setSelected(true);
        if (confirms)
            dialog->accept();
        else
            dialog->reject();
        EXPECT_TRUE(answers.empty()) << "the completion runs on a later turn";
        QCoreApplication::processEvents();
        ASSERT_EQ(answers.size(), 1u);
        if (confirms)
            EXPECT_EQ(answers.front(),
                      DockItem::app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), std::nullopt,
                                    folder.filePath(QStringLiteral("org.example.Editor.desktop"))));
        else
            EXPECT_EQ(answers.front(), std::nullopt);
        // One more turn, to catch a completion that would run twice.
        QCoreApplication::processEvents();
        EXPECT_EQ(answers.size(), 1u);
    }
}

// Answers the open panel once it is up: chooses `path`, or cancels when it is empty.
void answerOpenPanel(const QString& path) {
    // Must be called before the chooser: the timer fires only once an event loop runs, which is
    // the one the chooser spins while its panel is open.
    QTimer::singleShot(0, [path] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<QFileDialog*>(window); panel && panel->isVisible()) {
                if (!path.isEmpty()) panel->selectFile(path);
                // Invoked by name because QFileDialog declares its accept as protected, so a
                // direct call would not compile.
                QMetaObject::invokeMethod(panel, path.isEmpty() ? "reject" : "accept");
            }
    });
}

TEST(FolderAndFileChooserTest, make_a_folder_or_a_file_item_of_the_choice_and_nothing_when_cancelled) {
    platform::sim::SimDesktop desktop;
    QTemporaryDir folder;
    // The folder and the file below are really created, since the panel is asked to select
    // existing paths.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Projects")));
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();

    answerOpenPanel(folder.filePath(QStringLiteral("Projects")));
    const std::optional<DockItem> projects = chooseFolderItem(desktop.platform());
    ASSERT_TRUE(projects);
    EXPECT_EQ(projects->kind, DockItem::Kind::folder);
    EXPECT_EQ(projects->path, folder.filePath(QStringLiteral("Projects")));

    answerOpenPanel(notes.fileName());
    const std::optional<DockItem> file = chooseFileItem(desktop.platform());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, DockItem::Kind::file);
    EXPECT_EQ(file->path, notes.fileName());

    // An empty path makes the helper reject the panel, and the chooser then returns no item.
    answerOpenPanel(QString());
    EXPECT_FALSE(chooseFolderItem(desktop.platform()));
}

} // namespace
} // namespace quayline
