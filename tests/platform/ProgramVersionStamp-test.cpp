/*
 * Writes files with known bytes and checks which program version, if one, is read back out of
 * them. A table of cases drives one parameterised test that saves the bytes to a temporary file
 * and reads it by name. Two more tests cover a path that does not exist and the stamp constant of
 * the build itself.
 */
#include "platform/ProgramVersionStamp.h"

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

using platform::ProgramVersionStamp;

// One file to read: its whole content and the version expected from it, nullopt where no version
// may be reported. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct StampCase {
    const char* name;
    QByteArray bytes;
    std::optional<QString> version;
};

// The byte 0x7f is neither text nor zero, so filler can neither extend a version nor end one.
QByteArray filler(qsizetype size) {
    return QByteArray(size, '\x7f');
}

// The size the long cases are built around. With block - 10 bytes of filler ahead, "QuaylinePr"
// lies before the 1 MiB offset and "ogramVersion=2.10.3" after it, so a search that looked at each
// MiB alone would miss the stamp.
const qsizetype block = 1 << 20;
const QByteArray stamp = "QuaylineProgramVersion=2.10.3";

class ProgramVersionStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(ProgramVersionStamps, the_file_is_read_for_the_one_version_it_carries) {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("quayline")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    // Closing writes out what QFile still buffers; the reader opens the file by name and would
    // otherwise find it short or empty.
    file.close();
    EXPECT_EQ(ProgramVersionStamp::read(file.fileName()), GetParam().version);
}

// A stamp may end at a zero byte, a line break or the end of the file. The same version twice is
// still one answer, while 2.10.3 beside 2.9 is none. Where a case begins with a literal followed
// by '\0', the QByteArray around it is needed: a bare literal plus a char would be pointer
// arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Files, ProgramVersionStamps,
    ::testing::Values(StampCase{"InABinary", filler(300) + '\0' + stamp + '\0' + filler(40), QStringLiteral("2.10.3")},
                      StampCase{"OnAScriptsLine", "#!/bin/sh\n# " + stamp + "\nexit 0\n", QStringLiteral("2.10.3")},
                      // The reader's own marker, with nothing after it, is no stamp.
                      StampCase{"BesideTheBareMarker", QByteArray("QuaylineProgramVersion=") + '\0' + stamp + '\0',
                                QStringLiteral("2.10.3")},
                      StampCase{"AcrossTwoReads", filler(block - 10) + stamp + '\0', QStringLiteral("2.10.3")},
                      StampCase{"EndingTheFile", filler(block + 5) + stamp, QStringLiteral("2.10.3")},
                      StampCase{"TwiceTheSame", stamp + '\0' + filler(block) + stamp + '\0', QStringLiteral("2.10.3")},
                      StampCase{"TwoVersions", stamp + '\0' + "QuaylineProgramVersion=2.9" + '\0', std::nullopt},
                      StampCase{"NotADottedVersion", QByteArray("QuaylineProgramVersion=2.x") + '\0', std::nullopt},
                      StampCase{"TooLong", "QuaylineProgramVersion=" + QByteArray(100, '1') + '\0', std::nullopt},
                      StampCase{"None", filler(2 * block), std::nullopt}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

TEST(ProgramVersionStamp, a_missing_file_has_no_version) {
    EXPECT_FALSE(ProgramVersionStamp::read(QStringLiteral("/nonexistent/quayline")));
}

TEST(ProgramVersionStamp, the_builds_stamp_reads_as_its_version) {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("quayline")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ties the two build constants together: changing the version without the stamp, or the
    // stamp's form without the reader, fails here.
    file.write(quayline::BuildInfo::programVersionStamp, sizeof quayline::BuildInfo::programVersionStamp);
    file.close();
    EXPECT_EQ(ProgramVersionStamp::read(file.fileName()), QString::fromLatin1(quayline::BuildInfo::version));
}

} // namespace
