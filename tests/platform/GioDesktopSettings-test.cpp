// The desktop settings over GSettings on the keyfile backend, in a configuration folder of the test's own: installed
// schemas are found and missing ones are no abort, values come as plain Qt values, writes reach the file, and a change
// another program makes to the file is told.

#include "platform/GioDesktopSettings.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace platform {
namespace {

// GIO picks its backend once per process, at the first settings object: the keyfile backend, in a folder of ours.
QTemporaryDir& configHome() {
    static QTemporaryDir folder;
    return folder;
}
const bool configured = [] {
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome().path()));
    return true;
}();

QString keyfile() {
    return configHome().path() + QStringLiteral("/glib-2.0/settings/keyfile");
}

bool writeKeyfile(const QByteArray& contents) {
    QDir().mkpath(QFileInfo(keyfile()).absolutePath());
    // Replaced whole, as another program's save does.
    const QString temporary = keyfile() + QStringLiteral(".new");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) return false;
    file.close();
    QFile::remove(keyfile());
    return QFile::rename(temporary, keyfile());
}

const QString emojiChooser = QStringLiteral("org.gtk.gtk4.Settings.EmojiChooser");
const QString fileChooser = QStringLiteral("org.gtk.Settings.FileChooser");

TEST(GioDesktopSettings, reads_writes_and_follows_the_keyfile) {
    ASSERT_TRUE(configured && configHome().isValid());
    ASSERT_TRUE(writeKeyfile("[org/gtk/gtk4/settings/emoji-chooser]\n"
                             "recent-emoji=[(([128512], 'grinning face', ['smile'], 0), 0)]\n"));
    GioDesktopSettings settings;
    EXPECT_FALSE(settings.has(QStringLiteral("org.example.NoSuchSchema"), QStringLiteral("x")));
    EXPECT_FALSE(settings.read(QStringLiteral("org.example.NoSuchSchema"), QStringLiteral("x")));
    EXPECT_FALSE(settings.has(emojiChooser, QStringLiteral("no-such-key")));
    ASSERT_TRUE(settings.has(emojiChooser, QStringLiteral("recent-emoji")));

    const auto recents = settings.read(emojiChooser, QStringLiteral("recent-emoji"));
    ASSERT_TRUE(recents.has_value());
    const QVariantList entries = recents->toList();
    ASSERT_EQ(entries.size(), 1);
    const QVariantList entry = entries.at(0).toList();
    ASSERT_EQ(entry.size(), 2);
    EXPECT_EQ(entry.at(0).toList().at(0).toList(), QVariantList({qlonglong(0x1F600)}));
    EXPECT_EQ(entry.at(0).toList().at(1).toString(), QStringLiteral("grinning face"));
    EXPECT_EQ(entry.at(1).toLongLong(), 0);

    ASSERT_TRUE(settings.has(fileChooser, QStringLiteral("show-hidden")));
    EXPECT_EQ(settings.read(fileChooser, QStringLiteral("show-hidden")), QVariant(false));
    EXPECT_FALSE(settings.writeBool(fileChooser, QStringLiteral("sort-column"), true)) << "a string key";
    EXPECT_FALSE(settings.writeString(fileChooser, QStringLiteral("show-hidden"), QStringLiteral("yes")));
    EXPECT_TRUE(settings.writeBool(fileChooser, QStringLiteral("show-hidden"), true));
    EXPECT_EQ(settings.read(fileChooser, QStringLiteral("show-hidden")), QVariant(true));
    ASSERT_TRUE(quayline::test::waitUntil([] {
        QFile file(keyfile());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("show-hidden=true");
    })) << "the write reaches the file";

    QStringList told;
    QObject::connect(&settings, &DesktopSettings::changed,
                     [&](const QString& schema, const QString& key) { told << schema + u'/' + key; });
    settings.watch(emojiChooser);
    ASSERT_TRUE(writeKeyfile("[org/gtk/gtk4/settings/emoji-chooser]\n"
                             "recent-emoji=[(([128293], 'fire', ['hot'], 0), 0)]\n"));
    EXPECT_TRUE(quayline::test::waitUntil([&] {
        return told.contains(emojiChooser + QStringLiteral("/recent-emoji"));
    })) << told.join(", ").toStdString();
    EXPECT_EQ(settings.read(emojiChooser, QStringLiteral("recent-emoji"))
                  ->toList()
                  .at(0)
                  .toList()
                  .at(0)
                  .toList()
                  .at(0)
                  .toList(),
              QVariantList({qlonglong(0x1F525)}));
}

} // namespace
} // namespace platform
