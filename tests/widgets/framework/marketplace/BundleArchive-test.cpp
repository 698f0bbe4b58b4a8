/*
 * Checks that unpacking a widget archive refuses hostile content before it writes anything, and
 * which names may stand for a bundle folder. For each kind in the table, python3 builds an
 * archive, BundleArchive::extract() is run on it, and both the reason and the still empty
 * destination are checked.
 */
#include "widgets/framework/marketplace/BundleArchive.h"

#include "BundleArchiveMaker.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct ArchiveCase {
    // Becomes part of the test's name, where gtest accepts only ASCII letters, digits and
    // underscores.
    const char* name;
    const char* kind;   // as make_bundle_archive.py takes it
    const char* reason; // a fragment of the refusal
};

class BundleArchiveTest : public ::testing::TestWithParam<ArchiveCase> {
protected:
    // Builds the archive in a folder apart from the destination, so the check for emptiness sees
    // only what extract() writes. The absolute entry points into that folder too. A failure of the
    // script is recorded with its output, but the path is returned all the same.
    QString make(const QString& kind) {
        const QString path = archives.filePath(kind + QStringLiteral(".zip"));
        QString output;
        EXPECT_TRUE(test::makeBundleArchive(kind, path, QStringLiteral("Example.bundle"),
                                            QStringLiteral("com.example.ticker"), QStringLiteral("1"),
                                            archives.filePath(QStringLiteral("absolute")), &output))
            << output.toStdString();
        return path;
    }

    QTemporaryDir archives;
    QTemporaryDir destination;
};

TEST_P(BundleArchiveTest, refuses_for_its_own_reason_before_writing_anything) {
    QString reason;
    // The folder expected here is the one the archive was made with, so a refusal comes from the
    // kind's own trick and not from a mismatched name.
    EXPECT_FALSE(BundleArchive::extract(make(QString::fromLatin1(GetParam().kind)), destination.path(),
                                        QStringLiteral("Example.bundle"), &reason));
    EXPECT_TRUE(reason.contains(QLatin1String(GetParam().reason))) << reason.toStdString();
    EXPECT_TRUE(QDir(destination.path()).isEmpty()) << "the first pass writes nothing";
}

// The "dotdot" and "absolute" kinds share one reason, as both name a path that leads out of the
// destination.
INSTANTIATE_TEST_SUITE_P(Hostile, BundleArchiveTest,
                         ::testing::Values(ArchiveCase{"link", "link", "no plain file or folder"},
                                           ArchiveCase{"dot_dot", "dotdot", "leads elsewhere"},
                                           ArchiveCase{"absolute", "absolute", "leads elsewhere"},
                                           ArchiveCase{"two_top_folders", "twoTops", "outside its bundle folder"},
                                           ArchiveCase{"many_entries", "manyEntries", "more than 4096 entries"},
                                           ArchiveCase{"zero_gib", "zeroGiB", "unpacks to more than"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BundleArchiveNameTest, only_one_plain_component_ending_in_bundle_names_a_folder) {
    EXPECT_TRUE(BundleArchive::isPlainBundleFolderName(QStringLiteral("Clock.bundle")));
    // The near misses matter most: ".bundle" has nothing before the ending, "..bundle" only a dot,
    // "a/b.bundle" has two components and "Clock" lacks the ending.
    for (const char* name : {".", "..", ".bundle", "a/b.bundle", "Clock", "..bundle", ""})
        EXPECT_FALSE(BundleArchive::isPlainBundleFolderName(QString::fromLatin1(name))) << name;
}

} // namespace
} // namespace quayline
