// The clipboard history on the simulated desktop: what a copy becomes, de-duplication, the limit with pinned clips,
// presence counting, copying back, the image files and the history that is not kept across restarts.

#include "widgets/appdata/ClipboardHistory.h"
#include "widgets/appdata/ClipboardMonitor.h"
#include "widgets/appdata/ClipboardWidget.h"

#include "platform/FileLocations.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Kind = ClipboardClip::Kind;
using platform::PasteboardContents;

// The picture is one flat colour encoded in memory, so the same arguments give the same bytes. The
// image tests rely on that, both to copy the same picture twice and to compare a stored file with
// what was copied.
QByteArray pngOf(int width, int height, QColor colour = Qt::red) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The file's permission bits.
int modeOf(const QString& path) {
    struct stat status {};
    // The mask drops the file type bits, so a regular file with st_mode 0100600 gives 0600. A path
    // that cannot be read gives -1, which equals no expected mode, so the check fails.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

// The braces fill the fields by position: offered types, file URLs, text, image type, image bytes.
// The owner's pid keeps its default, and tests that need one set it afterwards.
PasteboardContents textCopy(const QString& text) {
    return {{QStringLiteral("TARGETS"), platform::Pasteboard::textType()}, {}, text, {}, {}};
}

// The offered types can differ from the image type that is delivered, so a case can list text
// beside the picture without supplying any text.
PasteboardContents imageCopy(const QByteArray& png, QStringList types = {QStringLiteral("image/png")}) {
    return {types, {}, {}, QStringLiteral("image/png"), png};
}

class ClipboardHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        WidgetStateStoreBase::removeOrphanedKeys({});
        ClipboardHistory::install(&desktop.platform());
        desktop.scheduler().takeControl();
    }
    // The history was given a pointer to the desktop's platform, so it is taken down here, before
    // the fixture's members are destroyed.
    void TearDown() override {
        ClipboardHistory::install(nullptr);
        WidgetStateStoreBase::removeOrphanedKeys({});
    }
    // Valid only while a history is installed. Between install(nullptr) and the next install there
    // is nothing to dereference, so a test needing a path after that must have copied it earlier.
    ClipboardHistory& history() { return *ClipboardHistory::shared(); }
    platform::sim::SimPasteboard& pasteboard() { return desktop.pasteboard(); }
    // Settling is part of the copy, so a test can look at the clips on the very next line.
    void copy(const PasteboardContents& contents) {
        pasteboard().copyFromOtherProgram(contents);
        settle();
    }
    // File work and desktop work alternate because one can lead to the other: a finished file job
    // may have a result to deliver, and delivering it may start another job. Three rounds is a
    // fixed number, not a check that everything is quiet, so a longer chain of steps would need
    // more.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            history().waitForFileWork();
            desktop.settle();
        }
    }
    // Each call adds a hold on the id and nothing in the fixture releases it. A test that checks
    // the release itself calls the monitor directly.
    void present(const QString& id = QStringLiteral("A"), int limit = 30, bool keep = true) {
        ClipboardMonitor::acquire(id, limit, keep);
        settle();
    }
    // Reads the persistent list, not the one in memory. The two differ while a write is held back,
    // and when the history is not kept.
    std::vector<ClipboardClip> stored() const { return ClipboardHistory::store()->value(); }
    // No directory counts as no files, so an emptiness check holds whether the folder was never
    // made or has been emptied.
    QStringList files(const std::optional<QString>& directory) const {
        return directory ? QDir(*directory).entryList(QDir::Files) : QStringList();
    }

    // Members are built in this order and destroyed in reverse, so the temporary settings exist
    // before the desktop and outlast it.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
};

struct CaptureCase {
    const char* name;
    PasteboardContents contents;
    std::optional<Kind> kind; // none: nothing recorded
    // Compared for text, link and file clips. Image cases leave it empty because the test skips
    // the comparison for them.
    QString text;
};

// The parameter interface is added to the ordinary fixture, so every case gets a new desktop and a
// newly installed history.
class ClipboardCaptureTest : public ClipboardHistoryTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(ClipboardCaptureTest, turns_a_copy_into_one_clip_of_its_kind_or_none) {
    present();
    copy(GetParam().contents);
    const auto& clips = history().clips();
    if (!GetParam().kind) {
        EXPECT_TRUE(clips.empty());
        // With no clip expected there is no first element, so the checks below must not be
        // reached.
        return;
    }
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].kind, *GetParam().kind);
    if (*GetParam().kind != Kind::image) {
        EXPECT_EQ(clips[0].text, GetParam().text);
    }
}

// This is the name of the text type, not a copied text. The parameter called text in a later
// lambda hides it there.
const QString text = platform::Pasteboard::textType();
const QString marker = QStringLiteral("org.nspasteboard.ConcealedType");
// Listed before the text type in its case, while the concealed marker comes after it. Both cases
// expect nothing, so a marker counts wherever it stands in the list.
const QString hint = QStringLiteral("x-kde-passwordManagerHint");
const QUrl file = QUrl::fromLocalFile(QStringLiteral("/home/user/report.pdf"));

// The cases sit in pairs around each rule. 100,000 characters are kept and 100,001 are refused. A
// link loses its outer white space but keeps its spelling, while a space inside makes it plain
// text. Between text and image, the type offered first decides: text before image/tiff gives a
// text clip, image/png before text an image clip. A file list becomes local paths, without the
// file scheme.
INSTANTIATE_TEST_SUITE_P(
    Copies, ClipboardCaptureTest,
    ::testing::Values(
        CaptureCase{"plain_text", textCopy(QStringLiteral("hello")), Kind::text, QStringLiteral("hello")},
        CaptureCase{"blank_lines_stay", textCopy(QStringLiteral("\n\n a b \n\n")), Kind::text,
                    QStringLiteral("\n\n a b \n\n")},
        CaptureCase{"link_trimmed_any_case", textCopy(QStringLiteral("  HTTPS://example.org/a?b=1 \n")), Kind::url,
                    QStringLiteral("HTTPS://example.org/a?b=1")},
        CaptureCase{"mailto_link", textCopy(QStringLiteral("mailto:a@example.org")), Kind::url,
                    QStringLiteral("mailto:a@example.org")},
        CaptureCase{"link_with_a_space_inside", textCopy(QStringLiteral("https://example.org/a b")), Kind::text,
                    QStringLiteral("https://example.org/a b")},
        CaptureCase{"file_link_is_text", textCopy(QStringLiteral("file:///etc/hosts")), Kind::text,
                    QStringLiteral("file:///etc/hosts")},
        CaptureCase{"white_space_alone", textCopy(QStringLiteral(" \n\t\u2028 ")), std::nullopt, {}},
        CaptureCase{"too_long", textCopy(QString(100'001, u'x')), std::nullopt, {}},
        CaptureCase{"just_long_enough", textCopy(QString(100'000, u'x')), Kind::text, QString(100'000, u'x')},
        CaptureCase{"concealed", {{text, marker}, {}, QStringLiteral("secret"), {}, {}}, std::nullopt, {}},
        CaptureCase{"password_manager_hint", {{hint, text}, {}, QStringLiteral("secret"), {}, {}}, std::nullopt, {}},
        CaptureCase{"files_before_images",
                    {{QStringLiteral("text/uri-list"), QStringLiteral("image/png")},
                     {file},
                     {},
                     QStringLiteral("image/png"),
                     pngOf(4, 4)},
                    Kind::file,
                    QStringLiteral("/home/user/report.pdf")},
        CaptureCase{
            "text_listed_before_the_image",
            {{text, QStringLiteral("image/tiff")}, {}, QStringLiteral("t"), QStringLiteral("image/tiff"), pngOf(4, 4)},
            Kind::text,
            QStringLiteral("t")},
        CaptureCase{"image_listed_before_the_text",
                    imageCopy(pngOf(4, 4), {QStringLiteral("image/png"), text}),
                    Kind::image,
                    {}},
        CaptureCase{"image_that_does_not_decode", imageCopy(QByteArray("not a picture")), std::nullopt, {}},
        CaptureCase{"nothing_readable", {{QStringLiteral("application/x-other")}, {}, {}, {}, {}}, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardHistoryTest, a_copy_made_again_moves_its_clip_to_the_front_keeping_id_and_pin) {
    present();
    copy(textCopy(QStringLiteral("one")));
    // A copy of the id, since the later copies reorder the list it was read from.
    const QUuid first = history().clips()[0].id;
    history().togglePin(first);
    desktop.advance(5s);
    copy(textCopy(QStringLiteral("two")));
    desktop.advance(5s);
    copy(textCopy(QStringLiteral("one")));
    // Three copies were made, but the third matches the first, so two clips remain with "one" in
    // front.
    ASSERT_EQ(history().clips().size(), 2u);
    EXPECT_EQ(history().clips()[0].id, first);
    EXPECT_TRUE(history().clips()[0].isPinned);
    EXPECT_EQ(history().newestClip()->id, first);
    // The same text as a file list is another clip.
    copy({{QStringLiteral("text/uri-list")}, {QUrl::fromLocalFile(QStringLiteral("/tmp/one"))}, {}, {}, {}});
    // Kind and text together decide what is a repeat. The file and the text both read "/tmp/one",
    // yet they add two clips to the two already there, giving four.
    copy(textCopy(QStringLiteral("/tmp/one")));
    EXPECT_EQ(history().clips().size(), 4u);
}

TEST_F(ClipboardHistoryTest, pinned_clips_survive_the_limit_and_the_largest_limit_of_present_instances_counts) {
    present(QStringLiteral("A"), 10);
    for (int i = 0; i < 3; ++i) {
        copy(textCopy(QStringLiteral("pinned %1").arg(i)));
        // The clip just copied is at the front, so index 0 is the one to pin.
        history().togglePin(history().clips()[0].id);
    }
    for (int i = 0; i < 30; ++i)
        copy(textCopy(QStringLiteral("clip %1").arg(i)));
    // The limit counts unpinned clips alone: of the 30 new ones 10 stay, and with the 3 pinned
    // that makes 13.
    EXPECT_EQ(history().clips().size(), 13u);
    // Pinned clips come first, newest first within the group: "pinned 2", "pinned 1" and "pinned
    // 0" take places 0 to 2, so place 3 holds the newest unpinned clip.
    EXPECT_EQ(history().orderedClips()[0].text, QStringLiteral("pinned 2"));
    EXPECT_EQ(history().orderedClips()[3].text, QStringLiteral("clip 29"));

    // A is still present with 10, and the larger 50 applies to both. Sixty further copies leave 50
    // unpinned clips plus the 3 pinned, 53 in all.
    present(QStringLiteral("B"), 50);
    for (int i = 0; i < 60; ++i)
        copy(textCopy(QStringLiteral("more %1").arg(i)));
    EXPECT_EQ(history().clips().size(), 53u);
}

TEST_F(ClipboardHistoryTest, watches_exactly_while_an_instance_is_present) {
    EXPECT_FALSE(pasteboard().isWatching());
    // A changed instance is announced again before the old announcement goes.
    ClipboardMonitor::acquire(QStringLiteral("A"), 20, true);
    // A second announcement of the same id adds a hold and replaces the values. After one release
    // the instance is still present, now with the limit 40.
    ClipboardMonitor::acquire(QStringLiteral("A"), 40, true);
    ClipboardMonitor::release(QStringLiteral("A"));
    EXPECT_TRUE(pasteboard().isWatching());
    EXPECT_EQ(ClipboardMonitor::limit(), 40);
    // Releasing an id that was never announced must not use up A's remaining hold. The next
    // release is the one that ends the watching.
    ClipboardMonitor::release(QStringLiteral("nobody"));
    ClipboardMonitor::release(QStringLiteral("A"));
    EXPECT_FALSE(pasteboard().isWatching());
    EXPECT_EQ(ClipboardMonitor::shared(), nullptr);
    // The copy goes unrecorded as nobody watches, but it stays on the clipboard, where the next
    // presence finds it.
    copy(textCopy(QStringLiteral("unseen")));
    EXPECT_TRUE(history().clips().empty());
    // What is on the clipboard as the first instance shows becomes the first clip.
    present();
    EXPECT_EQ(history().clips().size(), 1u);
    // One watch for the first announcement above and one for this presence. The repeated
    // announcement of A started none of its own.
    EXPECT_EQ(pasteboard().watchCount(), 2);

    WidgetOptionValues options;
    options.descriptors = ClipboardWidget().optionDescriptors();
    // Stored numbers are brought into the range 10 to 100: 5 is raised to 10, and 1e9 is lowered
    // to 100.
    options.stored[QStringLiteral("limit")] = WidgetOptionValue::fromNumber(5);
    EXPECT_EQ(ClipboardWidget::limit(options), 10);
    options.stored[QStringLiteral("limit")] = WidgetOptionValue::fromNumber(1e9);
    EXPECT_EQ(ClipboardWidget::limit(options), 100);
    EXPECT_TRUE(ClipboardWidget::keepHistory(options)); // the default
    // A stored value of the wrong type reads as false. It does not fall back to the default, which
    // is true.
    options.stored[QStringLiteral("keepHistory")] = WidgetOptionValue::fromString(QStringLiteral("yes"));
    EXPECT_FALSE(ClipboardWidget::keepHistory(options));
}

TEST_F(ClipboardHistoryTest, records_nothing_while_a_password_manager_is_in_front) {
    present();
    desktop.addApp({.pid = 500,
                    .bundleIdentifier = QStringLiteral("org.keepassxc.KeePassXC"),
                    .name = QStringLiteral("KeePassXC")});
    desktop.workspace().setFrontmost(500);
    copy(textCopy(QStringLiteral("hunter2")));
    EXPECT_TRUE(history().clips().empty());
    desktop.addApp({.pid = 501,
                    .bundleIdentifier = QStringLiteral("org.gnome.TextEditor"),
                    .name = QStringLiteral("Text Editor")});
    // The copy was made with the manager in front, and is read once another program has come forward.
    desktop.workspace().setFrontmost(500);
    // The two signals are sent by hand to open a gap between the copy and its reading. The program
    // in front has to be noted at the first signal, because by the second it is already 501.
    Q_EMIT pasteboard().otherProgramCopied();
    desktop.workspace().setFrontmost(501);
    Q_EMIT pasteboard().contentsChanged(textCopy(QStringLiteral("hunter2")));
    settle();
    EXPECT_TRUE(history().clips().empty()) << "read after the manager left";
    // The counterpart: with an ordinary program in front and named as owner, recording works
    // again, so the empty lists above are not merely a monitor that has stopped.
    PasteboardContents notes = textCopy(QStringLiteral("notes"));
    notes.ownerPid = 501;
    copy(notes);
    ASSERT_EQ(history().clips().size(), 1u);
    EXPECT_EQ(history().clips()[0].sourceApp, QStringLiteral("Text Editor"));
}

TEST_F(ClipboardHistoryTest, a_clip_is_named_after_the_application_whose_copy_it_is_or_after_none) {
    present();
    desktop.addApp({.pid = 501,
                    .bundleIdentifier = QStringLiteral("org.gnome.TextEditor"),
                    .name = QStringLiteral("Text Editor")});
    desktop.addApp(
        {.pid = 502, .bundleIdentifier = QStringLiteral("org.gnome.Terminal"), .name = QStringLiteral("Terminal")});
    // The test's own process is registered as an application with a name, so the last check shows
    // that its copies stay unnamed even though a name could be found.
    desktop.addApp({.pid = pid_t(QCoreApplication::applicationPid()),
                    .bundleIdentifier = QStringLiteral("com.vovudidazov.quayline"),
                    .name = QStringLiteral("Quayline Pro")});
    desktop.workspace().setFrontmost(501);
    // Each call needs a text not used before. It then makes a new clip at the front, and the name
    // read there belongs to this copy.
    const auto copied = [&](const QString& text, std::optional<qint64> owner) {
        PasteboardContents contents = textCopy(text);
        contents.ownerPid = owner;
        copy(contents);
        return history().clips().at(0).sourceApp;
    };
    EXPECT_EQ(copied(QStringLiteral("from the terminal"), 502), QStringLiteral("Terminal")) << "not the one in front";
    EXPECT_EQ(copied(QStringLiteral("from a tool"), std::nullopt), std::nullopt) << "an owner the desktop cannot name";
    EXPECT_EQ(copied(QStringLiteral("from no app"), 999), std::nullopt) << "a process that is no application";
    EXPECT_EQ(copied(QStringLiteral("from us"), QCoreApplication::applicationPid()), std::nullopt);
}

TEST_F(ClipboardHistoryTest, copies_in_quick_succession_reach_the_store_at_a_bounded_rate_and_the_user_at_once) {
    present();
    int writes = 0;
    QObject::connect(ClipboardHistory::store().get(), &WidgetStateStoreBase::valueChanged, [&] { ++writes; });
    // Fifty copies, each followed by 100 ms, span five seconds of simulated time. A write for each
    // copy would give 50 changes instead of at most 4.
    for (int i = 0; i < 50; ++i) {
        copy(textCopy(QStringLiteral("copy %1").arg(i)));
        desktop.advance(100ms);
    }
    EXPECT_LE(writes, 4) << "in five seconds";
    // One full interval more lets a write still held back go out, so the stored list catches up
    // with the one in memory.
    desktop.advance(ClipboardHistory::recordedWriteInterval);
    ASSERT_FALSE(stored().empty());
    EXPECT_EQ(stored().front().text, QStringLiteral("copy 49")) << "the last of them is written";
    EXPECT_EQ(stored().size(), history().clips().size());
    const int before = writes;
    history().remove(history().clips().front().id);
    // A removal does not wait for the interval: the store changes exactly once, before the call
    // returns.
    EXPECT_EQ(writes, before + 1);
    EXPECT_EQ(stored().front().text, QStringLiteral("copy 48"));
}

TEST_F(ClipboardHistoryTest, copying_back_writes_the_clipboard_and_moves_the_clip_to_the_front_without_a_new_clip) {
    present();
    copy(textCopy(QStringLiteral("old")));
    desktop.advance(60s);
    copy(textCopy(QStringLiteral("new")));
    desktop.advance(60s);
    // Taken by value, because copying back moves this clip to the front and its date changes.
    const ClipboardClip old = history().clips()[1];
    history().copyToPasteboard(old);
    settle();
    EXPECT_EQ(pasteboard().text(), QStringLiteral("old"));
    ASSERT_EQ(history().clips().size(), 2u);
    EXPECT_EQ(history().clips()[0].id, old.id);
    // The date becomes the moment of copying back, not that of the first copy two simulated
    // minutes earlier.
    EXPECT_EQ(history().clips()[0].date, desktop.platform().clock().wallNow());
}

TEST_F(ClipboardHistoryTest, images_are_kept_in_private_files_and_removed_with_their_clips) {
    present();
    copy(imageCopy(pngOf(640, 320)));
    ASSERT_EQ(history().clips().size(), 1u);
    const ClipboardClip image = history().clips()[0];
    EXPECT_EQ(image.displayTitle(), QStringLiteral("Image 640 × 320"));
    ASSERT_TRUE(image.thumbnail);
    // The thumbnail keeps the proportions: 640 × 320 scaled by 0.3 gives 192 × 96.
    EXPECT_EQ(QImage::fromData(*image.thumbnail).size(), QSize(192, 96));
    const auto path = history().imagePath(image);
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).absolutePath(), *history().imagesDirectory());
    EXPECT_EQ(modeOf(*path), 0600);
    EXPECT_EQ(modeOf(*history().imagesDirectory()), 0700);
    QFile read(*path);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // The file holds the copied bytes unchanged, not a new encoding of the picture.
    EXPECT_EQ(read.readAll(), pngOf(640, 320));

    // The same picture again merges, and its second file goes.
    copy(imageCopy(pngOf(640, 320)));
    EXPECT_EQ(history().clips().size(), 1u);
    // The file is named after the clip's id, and the first clip's id survives the merge.
    EXPECT_EQ(files(history().imagesDirectory()), QStringList{image.idString()});

    // Copied back with its file gone: the thumbnail, as PNG.
    QFile::remove(*path);
    history().copyToPasteboard(history().clips()[0]);
    settle();
    EXPECT_EQ(pasteboard().contents().imageType, QStringLiteral("image/png"));
    EXPECT_EQ(pasteboard().contents().imageData, *image.thumbnail);

    copy(imageCopy(pngOf(20, 20, Qt::blue)));
    // The red picture's file was deleted by hand above, so the one file here belongs to the blue
    // picture.
    EXPECT_EQ(files(history().imagesDirectory()).size(), 1);
    history().clearUnpinned();
    settle();
    EXPECT_TRUE(files(history().imagesDirectory()).isEmpty());
}

TEST_F(ClipboardHistoryTest, pictures_a_killed_run_left_behind_go_at_the_next_start) {
    present();
    copy(imageCopy(pngOf(10, 10)));
    const QString kept = history().clips()[0].idString();
    // The name has the same form as a stored image's, a bare UUID, but no clip refers to it. That
    // is the only thing setting it apart from the file to be kept.
    QFile stray(*history().imagesDirectory() + QStringLiteral("/") +
                QUuid::createUuid().toString(QUuid::WithoutBraces));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    // Installing again stands in for the next start: the new history reads the stored list and
    // compares the folder with it.
    ClipboardHistory::install(&desktop.platform());
    settle();
    EXPECT_EQ(files(history().imagesDirectory()), QStringList{kept});
}

TEST_F(ClipboardHistoryTest, an_image_over_25_mib_keeps_its_thumbnail_alone) {
    present();
    // A PNG whose bytes pass the bound: a small picture followed by padding a decoder ignores.
    QByteArray large = pngOf(50, 40);
    // The padding alone is as long as the bound, so the picture's own bytes in front of it take
    // the total over.
    large.append(QByteArray(ClipboardHistory::maximumImageBytes, '\0'));
    copy(imageCopy(large));
    ASSERT_EQ(history().clips().size(), 1u);
    EXPECT_FALSE(history().clips()[0].imageFile);
    EXPECT_TRUE(history().clips()[0].thumbnail);
    EXPECT_TRUE(files(history().imagesDirectory()).isEmpty());
}

TEST_F(ClipboardHistoryTest, a_history_not_kept_across_restarts_stores_pinned_clips_alone) {
    // The fields are filled by position. The two clips differ in id, text and the last field,
    // isPinned, so the pin alone decides which one survives.
    ClipboardHistory::store()->setValue({ClipboardClip{QUuid::createUuid(),
                                                       Kind::text,
                                                       QStringLiteral("last run"),
                                                       {},
                                                       {},
                                                       {},
                                                       {},
                                                       {},
                                                       desktop.platform().clock().wallNow(),
                                                       {},
                                                       false},
                                         ClipboardClip{QUuid::createUuid(),
                                                       Kind::text,
                                                       QStringLiteral("kept"),
                                                       {},
                                                       {},
                                                       {},
                                                       {},
                                                       {},
                                                       desktop.platform().clock().wallNow(),
                                                       {},
                                                       true}});
    // The history from SetUp was made before this list was stored, so a new one is installed to
    // start from it.
    ClipboardHistory::install(&desktop.platform());
    present(QStringLiteral("A"), 30, false);
    // The last run's unpinned clips go at the first presence.
    ASSERT_EQ(history().clips().size(), 1u);
    copy(textCopy(QStringLiteral("secret-ish")));
    copy(imageCopy(pngOf(30, 30)));
    // In memory there are three clips: the pinned one, the text and the image. The store still
    // holds the pinned one alone.
    EXPECT_EQ(history().clips().size(), 3u);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].text, QStringLiteral("kept"));
    EXPECT_TRUE(files(history().imagesDirectory()).isEmpty());
    const auto temporary = history().temporaryImagesDirectory();
    ASSERT_TRUE(temporary);
    EXPECT_EQ(files(temporary).size(), 1);
    EXPECT_EQ(modeOf(*temporary), 0700);

    // Pinned, the image moves to the kept folder and into the stored list.
    const QUuid image = history().clips()[0].id;
    history().togglePin(image);
    settle();
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(files(history().imagesDirectory()).size(), 1);
    // Unpinned again, the image returns to the temporary folder. Together with the next picture
    // that makes the two files counted there.
    history().togglePin(image);
    copy(imageCopy(pngOf(31, 31)));
    EXPECT_EQ(files(temporary).size(), 2);

    // Going away takes the temporary images with it.
    ClipboardHistory::install(nullptr);
    // The path was copied out earlier, as there is no history left to ask.
    EXPECT_FALSE(QFileInfo::exists(*temporary));
    ClipboardHistory::install(&desktop.platform());
}

TEST_F(ClipboardHistoryTest, the_keep_option_turned_off_rewrites_the_stored_list_at_once) {
    present(QStringLiteral("A"), 30, true);
    copy(textCopy(QStringLiteral("one")));
    EXPECT_EQ(stored().size(), 1u);
    // The stacks announce the changed instance, then withdraw its old announcement.
    ClipboardMonitor::acquire(QStringLiteral("A"), 30, false);
    ClipboardMonitor::release(QStringLiteral("A"));
    // Checked without settling or advancing the clock: the rewrite happens within the calls
    // themselves. Only the store is emptied.
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(history().clips().size(), 1u);
}

TEST(ClipboardClipTest, reads_back_what_it_wrote_and_refuses_a_damaged_entry) {
    // The height of 0 is deliberate: a zero must come back as a set value and not as an absent
    // one.
    ClipboardClip clip{QUuid::createUuid(),
                       Kind::image,
                       {},
                       QByteArray("png"),
                       QString(),
                       QStringLiteral("image/png"),
                       12,
                       0,
                       QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC),
                       QStringLiteral("Viewer"),
                       true};
    // Filled in afterwards because the file name is the clip's own id, which exists only once the
    // clip does.
    clip.imageFile = clip.idString();
    const QJsonObject json = clip.toJson();
    EXPECT_EQ(json.value(QStringLiteral("id")).toString(), clip.idString());
    EXPECT_EQ(json.value(QStringLiteral("kind")).toString(), QStringLiteral("image"));
    EXPECT_EQ(ClipboardClip::fromJson(json), clip);
    // An entry without thumbnail and source application is still read. The keys in the loop below
    // are the ones it cannot do without.
    QJsonObject textClip = json;
    textClip.remove(QStringLiteral("thumbnail"));
    textClip.remove(QStringLiteral("sourceApp"));
    EXPECT_TRUE(ClipboardClip::fromJson(textClip));
    for (const char* required : {"id", "kind", "text", "date", "isPinned"}) {
        QJsonObject damaged = json;
        damaged.remove(QLatin1String(required));
        EXPECT_FALSE(ClipboardClip::fromJson(damaged)) << required;
    }
    // A file name that is not a clip id never leads out of the images folder.
    QJsonObject escaping = json;
    escaping.insert(QStringLiteral("imageFile"), QStringLiteral("../../.bashrc"));
    // The entry itself is accepted and only the file name is dropped, so the clip is not lost.
    EXPECT_EQ(ClipboardClip::fromJson(escaping)->imageFile, std::nullopt);
}

TEST(ClipboardClipTest, titles_are_one_line_of_at_most_300_characters) {
    ClipboardClip clip;
    // Line breaks of several kinds, tabs and runs of spaces each become one space, and the ends
    // are trimmed, leaving three words on one line.
    clip.text = QStringLiteral("\n\n  first  \r\n\u2028\tsecond\u0085third\n");
    EXPECT_EQ(clip.displayTitle(), QStringLiteral("first second third"));
    clip.text = QString(400, u'y');
    EXPECT_EQ(clip.displayTitle().size(), 300);
    clip.kind = Kind::file;
    // A title for files takes the last part of the first path and counts the rest: three paths
    // give "report.pdf and 2 more", a single path just its name.
    clip.text = QStringLiteral("/a/b/report.pdf\n/a/c.txt\n/d");
    EXPECT_EQ(clip.displayTitle(), QStringLiteral("report.pdf and 2 more"));
    EXPECT_EQ(clip.fileURLs().size(), 3);
    clip.text = QStringLiteral("/a/b/one.png");
    EXPECT_EQ(clip.displayTitle(), QStringLiteral("one.png"));
    clip.kind = Kind::image;
    // Zero is a known size and is shown. Once either side is absent, as after the reset below, the
    // title falls back to "Image" alone.
    clip.pixelWidth = 0;
    clip.pixelHeight = 7;
    EXPECT_EQ(clip.displayTitle(), QStringLiteral("Image 0 × 7"));
    clip.pixelHeight.reset();
    EXPECT_EQ(clip.displayTitle(), QStringLiteral("Image"));
}

} // namespace
} // namespace quayline
