// The first free name in a folder, and a clear failure once every numbered name up to the bound is taken.

#include "core/UniqueDestinationURL.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quayline {
namespace {

TEST(UniqueDestinationURLTest, numbers_the_name_up_to_the_bound_then_gives_none) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QUrl url = QUrl::fromLocalFile(folder.path());
    const auto make = [&](const QString& name) {
        QFile file(folder.path() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    make("a.txt");
    make("a 2.txt");
    EXPECT_EQ(uniqueDestinationURL("a.txt", url, 3).fileName(), "a 3.txt");
    make("a 3.txt");
    EXPECT_TRUE(uniqueDestinationURL("a.txt", url, 3).isEmpty()) << "every name up to the bound is taken";
    EXPECT_EQ(uniqueDestinationURL("a.txt", url).fileName(), "a 4.txt");
}

} // namespace
} // namespace quayline
