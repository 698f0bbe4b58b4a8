/*
 * Checks the editor for a list of app ids: adding through the chooser, cancelling it, and removing
 * a row. The fixture supplies a temporary folder of desktop entries, an application lookup that
 * knows one id, and a chooser answering with paths set by the test. The editor reads and writes
 * the list through a binding to the fixture, so tests compare that list and count the writes.
 */
#include "widgets/framework/BuiltInWidgetAppListEditor.h"

#include "kit/Dialogs.h"
#include "platform/DesktopEntries.h"
#include "platform/FileViewer.h"
#include "tunewell/SettingsListAddButton.h"
#include "widgets/framework/BuiltInWidgetRemoveButton.h"

#include <QLabel>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class BuiltInWidgetAppListEditorTest : public testing::Test {
protected:
    BuiltInWidgetAppListEditorTest() {
        // Only the calculator is found here. Nautilus has a desktop entry below but no installed
        // application, which gives the tests a missing app to name.
        services.application = [](const QString& id) -> std::optional<platform::InstalledApplication> {
            if (id == QLatin1String("org.gnome.Calculator"))
                return platform::InstalledApplication{id, QStringLiteral("/usr/share/applications/x.desktop"),
                                                      QStringLiteral("Calculator.app")};
            return std::nullopt;
        };
        // Each file is named after its app id, so a chosen path leads back to the id that gets
        // stored.
        for (const char* id : {"org.gnome.Nautilus", "org.gnome.Calculator"}) {
            QFile entry(folder.filePath(QString::fromLatin1(id) + QStringLiteral(".desktop")));
            EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=App\nExec=true\n");
        }
        // Only a pointer is handed over; the entries are declared before the services and so
        // outlive them.
        services.desktopEntries = &entries;
        // The open panel answers at once with the paths the test chose; none is a cancel.
        Dialogs::setDesktopEntriesPanel(
            [this](const Dialogs::DesktopEntriesRequest&, std::function<void(const QStringList&)> answer) {
                answer(chosen);
            });
    }
    // The chooser hook is shared by the whole process and captures this fixture, so it is cleared
    // before the fixture goes.
    ~BuiltInWidgetAppListEditorTest() override { Dialogs::setDesktopEntriesPanel({}); }
    QString entryPath(const char* id) const {
        return folder.filePath(QString::fromLatin1(id) + QStringLiteral(".desktop"));
    }

    // Every write counts, even one that stores the same list again; the cancel test depends on
    // that.
    WidgetBinding<QStringList> binding() {
        return {[this] { return ids; },
                [this](const QStringList& changed) {
                    ids = changed;
                    ++writes;
                }};
    }

    QTemporaryDir folder;
    // Built from the folder's path, so the folder has to be declared first.
    platform::DesktopEntries entries{{folder.path()}};
    BuiltInWidgetOptionEditorServices services;
    QStringList chosen;
    QStringList ids;
    int writes = 0;
};

TEST_F(BuiltInWidgetAppListEditorTest, adds_the_chosen_apps_it_lacks_after_the_others_and_skips_other_items) {
    ids = {QStringLiteral("org.gnome.Nautilus")};
    // Of the five paths only one adds anything: Nautilus is already listed, /home is no desktop
    // entry, the calculator counts once though chosen twice, and the last file does not exist.
    chosen = {entryPath("org.gnome.Nautilus"), QStringLiteral("/home"), entryPath("org.gnome.Calculator"),
              entryPath("org.gnome.Calculator"), folder.filePath(QStringLiteral("missing.desktop"))};
    BuiltInWidgetAppListEditor editor(QStringLiteral("Apps"), binding(), services);
    editor.addButton()->click();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("org.gnome.Nautilus"), QStringLiteral("org.gnome.Calculator")}));
    ASSERT_EQ(editor.rowCount(), 2);
    // A missing app is named by its id; a found one by its name without ".app".
    EXPECT_EQ(editor.nameLabel(0)->text(), QStringLiteral("org.gnome.Nautilus"));
    EXPECT_EQ(editor.nameLabel(1)->text(), QStringLiteral("Calculator"));
    EXPECT_EQ(editor.nameLabel(1)->textFormat(), Qt::PlainText);
}

TEST_F(BuiltInWidgetAppListEditorTest, a_cancelled_chooser_writes_the_unchanged_list_back) {
    ids = {QStringLiteral("org.gnome.Nautilus")};
    BuiltInWidgetAppListEditor editor(QStringLiteral("Apps"), binding(), services);
    // The chosen list is still empty, which stands for a cancel. The editor still writes once,
    // with the ids unchanged.
    editor.addButton()->click();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(ids, QStringList{QStringLiteral("org.gnome.Nautilus")});
}

TEST_F(BuiltInWidgetAppListEditorTest, remove_drops_every_entry_of_that_app) {
    ids = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    BuiltInWidgetAppListEditor editor(QStringLiteral("Apps"), binding(), services);
    editor.show();
    // Row 0 is "a", which also stands at index 2. Both go, leaving one row for "b".
    editor.removeButton(0)->click();
    EXPECT_EQ(ids, QStringList{QStringLiteral("b")});
    EXPECT_EQ(editor.rowCount(), 1);
}

} // namespace
} // namespace quayline
