#include "widgets/framework/BuiltInWidgetAppListEditor.h"

#include "platform/FileViewer.h"
#include "tunewell/SettingsListAddButton.h"
#include "widgets/framework/BuiltInWidgetRemoveButton.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class BuiltInWidgetAppListEditorTest : public testing::Test {
protected:
    BuiltInWidgetAppListEditorTest() {
        services.application = [](const QString& id) -> std::optional<platform::InstalledApplication> {
            if (id == QLatin1String("org.gnome.Calculator"))
                return platform::InstalledApplication{id, QStringLiteral("/usr/share/applications/x.desktop"),
                                                      QStringLiteral("Calculator.app")};
            return std::nullopt;
        };
        services.chooseApplications = [this] { return chosen; };
    }

    WidgetBinding<QStringList> binding() {
        return {[this] { return ids; },
                [this](const QStringList& changed) {
                    ids = changed;
                    ++writes;
                }};
    }

    BuiltInWidgetOptionEditorServices services;
    std::vector<DockItem> chosen;
    QStringList ids;
    int writes = 0;
};

TEST_F(BuiltInWidgetAppListEditorTest, adds_the_chosen_apps_it_lacks_after_the_others_and_skips_other_items) {
    ids = {QStringLiteral("org.gnome.Nautilus")};
    chosen = {DockItem::app(QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files")),
              DockItem::folder(QStringLiteral("/home"), QStringLiteral("home")),
              DockItem::app(QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator")),
              DockItem::app(QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator"))};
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
    editor.addButton()->click();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(ids, QStringList{QStringLiteral("org.gnome.Nautilus")});
}

TEST_F(BuiltInWidgetAppListEditorTest, remove_drops_every_entry_of_that_app) {
    ids = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    BuiltInWidgetAppListEditor editor(QStringLiteral("Apps"), binding(), services);
    editor.show();
    editor.removeButton(0)->click();
    EXPECT_EQ(ids, QStringList{QStringLiteral("b")});
    EXPECT_EQ(editor.rowCount(), 1);
}

} // namespace
} // namespace quayline
