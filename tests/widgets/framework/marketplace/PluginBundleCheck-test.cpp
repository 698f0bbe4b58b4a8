// Bundles that must not be loaded: each is refused at launch before any of its code runs (the probe leaves a
// witness file as soon as it does), stays where it is and leaves the bookkeeping as it was.

#include "MarketplaceBundles.h"

#include "settings/store/SettingsStore.h"
#include "widgets/framework/marketplace/PluginBundleCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace quayline {
namespace {

using test::exampleId;
using V = PluginBundleCheck::Verdict;

// Bundle refusal is exercised at two levels: whole bundles on disk go through
// marketplace.loadAll(), and hand-built metadata objects go straight to
// PluginBundleCheck::checkMetadata. A hostile row copies in a test build, alters it through spoil
// and names the verdict expected, which the test reads back with a direct loadBundle call after
// the launch pass. The two plain tests on the same fixture show the witnesses that appear when a
// probe's code does run, so an empty witness list in the refusal rows carries meaning.
struct HostileBundle {
    // Doubles as the suffix of the generated test's name, so it must be unique among the rows and
    // hold only letters, digits and underscores.
    const char* name;
    const char* built; // which test build's bundle is copied in
    // Returns false when the alteration could not be made, which stops the row at an assertion
    // instead of testing an unaltered bundle. Rows whose build is already unfit return true and
    // touch nothing.
    std::function<bool(const QString& bundle)> spoil;
    PluginBundleCheck::Verdict verdict;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; without it a failure would print the struct's raw bytes.
void PrintTo(const HostileBundle& row, std::ostream* out) {
    *out << row.name;
}

// Mode 0775 is rwxrwxr-x: the group may write, others still may not, so the group bit alone has to
// bring about the refusal.
bool makeGroupWritable(const QString& path) {
    return chmod(QFile::encodeName(path).constData(), 0775) == 0;
}

// Starts with a slash because it is appended to a bundle path. It names the ProbeWidget build's
// executable, so a row using it must be built from that bundle.
const QString probeExecutable = QStringLiteral("/Contents/Linux/ProbeWidget");

// Serves both the parameterized test and the plain TEST_F tests below; those must not call
// GetParam(), which has no value outside a parameterized test.
class HostileBundles : public test::MarketplaceFixture, public ::testing::WithParamInterface<HostileBundle> {};

// A sound example bundle is installed beside the hostile one, so each row also shows that a
// refusal does not stop the rest from loading.
TEST_P(HostileBundles, are_refused_unrun_and_left_in_place_with_the_bookkeeping_unchanged) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    QString bundle = install(QString::fromLatin1(GetParam().built));
    ASSERT_FALSE(bundle.isEmpty());
    ASSERT_TRUE(GetParam().spoil(bundle));
    // Known values are stored before the launch so that any rewrite by loadAll() shows up in the
    // comparisons afterwards.
    const SettingsKeys::MarketplaceWidgetHashes hashes{{exampleId, QStringLiteral("h1")}};
    const SettingsKeys::MarketplaceWidgetSlotSpans spans{{exampleId, 2}};
    SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(), hashes);
    SettingsStore::write(SettingsKeys::marketplaceWidgetMaxSlotSpans(), spans);
    // No bundle with this id ends up loaded, so a cleanup that dropped every id without a loaded
    // widget would show here.
    const std::set<QString> updates{QStringLiteral("clock")};
    SettingsStore::write(SettingsKeys::marketplaceWidgetIdsWithUpdates(), updates);
    bool alerted = false;
    marketplace.setAlertPresenter([&](const QString&, const QString&) { alerted = true; });

    marketplace.loadAll();

    // Checked before the direct loadBundle call below, so that the launch pass is judged on its
    // own.
    EXPECT_TRUE(witnesses().isEmpty()) << witnesses().join(QStringLiteral(", ")).toStdString();
    // An ASSERT rather than an EXPECT, because the next check indexes the first element.
    ASSERT_EQ(marketplace.loadedWidgets().size(), 1u);
    EXPECT_EQ(marketplace.loadedWidgets()[0].widgetId, exampleId) << "only the example loaded";
    EXPECT_EQ(marketplace.provider(QStringLiteral("clock")), nullptr);
    // isDir() follows links, so the row that turns the bundle into a link passes by either half;
    // the second half holds even if the link's target is gone.
    EXPECT_TRUE(QFileInfo(bundle).isDir() || QFileInfo(bundle).isSymLink()) << "a refused bundle stays";
    EXPECT_FALSE(alerted);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes()), hashes);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans()), spans);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetIdsWithUpdates()), updates)
        << "a built-in id is never forgotten";
    EXPECT_EQ(generation(), 1) << "the example's registration only";

    // The verdict comes back through a plain int, hence the cast to Verdict before it is
    // described.
    int refusal = 0;
    EXPECT_EQ(marketplace.loadBundle(bundle, std::nullopt, &refusal), nullptr);
    EXPECT_EQ(PluginBundleCheck::describe(PluginBundleCheck::Verdict(refusal)),
              PluginBundleCheck::describe(GetParam().verdict));
    EXPECT_TRUE(witnesses().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    AtLaunch, HostileBundles,
    ::testing::Values(
        HostileBundle{"mismatchedId", "ProbeWidget",
                      [](const QString& bundle) {
                          // Only the information list changes; the id compiled into the library's
                          // metadata stays as built, so the two disagree.
                          return test::setInfoString(bundle, QStringLiteral("CFBundleIdentifier"),
                                                     QStringLiteral("com.vovudidazov.test.other"));
                      },
                      V::metadataIdDiffers},
        HostileBundle{"builtInClock", "ClockProbe", [](const QString&) { return true; }, V::builtInId},
        HostileBundle{"builtInVariant", "ProbeWidget",
                      [](const QString& bundle) {
                          // The compiled-in id differs here too, as in mismatchedId, yet the
                          // expected verdict is builtInId: the built-in rule has to win over the
                          // mismatch.
                          return test::setInfoString(bundle, QStringLiteral("CFBundleIdentifier"),
                                                     QStringLiteral("flipClock"));
                      },
                      V::builtInId},
        HostileBundle{"wrongInterface", "WrongInterfaceProbe", [](const QString&) { return true; }, V::notAWidget},
        HostileBundle{"groupWritableFile", "ProbeWidget",
                      [](const QString& bundle) { return makeGroupWritable(bundle + probeExecutable); },
                      V::unsafeFiles},
        HostileBundle{"groupWritableFolder", "ProbeWidget",
                      [](const QString& bundle) { return makeGroupWritable(bundle + QStringLiteral("/Contents")); },
                      V::unsafeFiles},
        HostileBundle{"linkInside", "ProbeWidget",
                      [](const QString& bundle) {
                          // Nothing in the bundle refers to this link; its mere presence must be
                          // enough for a refusal.
                          return QFile::link(QStringLiteral("/etc/passwd"),
                                             bundle + QStringLiteral("/Contents/Resources/passwd"));
                      },
                      V::unsafeFiles},
        HostileBundle{"executableIsALink", "ProbeWidget",
                      [](const QString& bundle) {
                          // The target stays inside the bundle, so this row shows that a linked
                          // executable is refused even when it does not lead outside.
                          const QString moved = bundle + QStringLiteral("/Contents/Resources/real");
                          return QFile::rename(bundle + probeExecutable, moved) &&
                                 QFile::link(moved, bundle + probeExecutable);
                      },
                      V::unsafeFiles},
        HostileBundle{"bundleIsALink", "ProbeWidget",
                      [](const QString& bundle) {
                          // For X.bundle the real folder becomes X.bundle.real and the link takes
                          // the old name. The rename must come first, since QFile::link does not
                          // replace an existing path.
                          const QString elsewhere = bundle + QStringLiteral(".real");
                          return QFile::rename(bundle, elsewhere) && QFile::link(elsewhere, bundle);
                      },
                      V::unsafeFiles},
        HostileBundle{"executableOutsideTheBundle", "ProbeWidget",
                      [](const QString& bundle) {
                          // Names the probe of a copy that is not in the widgets folder.
                          const QString outside =
                              test::copyBundle(test::builtBundle(QStringLiteral("ProbeWidget")),
                                               QFileInfo(bundle).absolutePath() + QStringLiteral("/../Outside"));
                          return !outside.isEmpty() &&
                                 test::setInfoString(bundle, QStringLiteral("CFBundleExecutable"),
                                                     QStringLiteral("../../../Outside/ProbeWidget.bundle") +
                                                         probeExecutable);
                      },
                      V::executableOutside},
        HostileBundle{"notAPlugin", "ProbeWidget",
                      [](const QString& bundle) {
                          // Truncating the existing file keeps its place and permissions, so only
                          // the content is wrong and the verdict is notAWidget, not unsafeFiles.
                          QFile executable(bundle + probeExecutable);
                          return executable.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                                 executable.write("#!/bin/sh\n") > 0;
                      },
                      V::notAWidget},
        HostileBundle{
            "noInformationList", "ProbeWidget",
            [](const QString& bundle) { return QFile::remove(bundle + QStringLiteral("/Contents/Info.plist")); },
            V::noIdentifier}),
    [](const ::testing::TestParamInfo<HostileBundle>& info) { return std::string(info.param.name); });

TEST_F(HostileBundles, the_untouched_probe_loads_and_leaves_its_witnesses) {
    ASSERT_FALSE(install(QStringLiteral("ProbeWidget")).isEmpty());
    marketplace.loadAll();
    EXPECT_NE(marketplace.provider(QStringLiteral("com.vovudidazov.test.probe")), nullptr);
    // The names are listed in alphabetical order, not in order of time: the static initializer
    // writes "loaded" before the constructor writes "constructed".
    EXPECT_EQ(witnesses(),
              QStringList({"com.vovudidazov.test.probe.constructed", "com.vovudidazov.test.probe.loaded"}));
}

// Unlike the hostile rows, this bundle passes the checks made before loading; the mismatch appears
// only when the made provider is asked for its id, so both witnesses are expected.
TEST_F(HostileBundles, a_provider_claiming_another_id_than_its_bundle_is_deleted_and_never_registered) {
    const QString bundle = install(QStringLiteral("LyingProbe"));
    marketplace.loadAll();
    EXPECT_TRUE(marketplace.loadedWidgets().empty());
    EXPECT_EQ(marketplace.provider(QStringLiteral("clock")), nullptr);
    EXPECT_EQ(marketplace.provider(QStringLiteral("com.vovudidazov.test.lying")), nullptr);
    EXPECT_TRUE(QFileInfo(bundle).isDir());
    // Zero against the one counted in the hostile rows, where the example registers.
    EXPECT_EQ(generation(), 0);
    EXPECT_EQ(witnesses(), QStringList({"com.vovudidazov.test.lying.constructed", "com.vovudidazov.test.lying.loaded"}))
        << "its id is known only once it runs";
}

struct MetadataCase {
    const char* name;
    QJsonObject metaData;
    PluginBundleCheck::Verdict verdict;
};

void PrintTo(const MetadataCase& row, std::ostream* out) {
    *out << row.name;
}

// Mirrors the object QPluginLoader::metaData() returns: the interface id at the top level and the
// plug-in's own JSON nested under "MetaData".
QJsonObject metadata(const char* iid, const QJsonObject& own) {
    return {{QStringLiteral("IID"), QLatin1String(iid)}, {QStringLiteral("MetaData"), own}};
}

constexpr const char* providerIid = QuaylineWidgetProvider_iid;
const QString ownId = QStringLiteral("com.example.own");
// Taken from the SDK so that the rows can be written as one more or one fewer, and stay right when
// the interface grows.
const int expected = sdk::QuaylineWidgetProvider::memberCount;

class MetadataRule : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(MetadataRule, decides_before_the_code_is_loaded) {
    EXPECT_EQ(PluginBundleCheck::checkMetadata(GetParam().metaData, ownId, expected), GetParam().verdict);
}

// Only a numeric count below the expected one is incompatible; an equal or larger count, a missing
// one and the string "3" are accepted. The two wrong-interface rows carry a matching id and no
// count, so the interface id alone decides them. The empty object lacks an id as well, yet must
// give notAWidget, so the interface is judged before the id.
INSTANTIATE_TEST_SUITE_P(
    Rows, MetadataRule,
    ::testing::Values(
        MetadataCase{"equalCount", metadata(providerIid, {{"id", ownId}, {"sdkRequirementCount", expected}}),
                     V::accepted},
        MetadataCase{"newerSdk", metadata(providerIid, {{"id", ownId}, {"sdkRequirementCount", expected + 1}}),
                     V::accepted},
        MetadataCase{"oneFewer", metadata(providerIid, {{"id", ownId}, {"sdkRequirementCount", expected - 1}}),
                     V::incompatible},
        MetadataCase{"countMissing", metadata(providerIid, {{"id", ownId}}), V::accepted},
        MetadataCase{"countNotANumber", metadata(providerIid, {{"id", ownId}, {"sdkRequirementCount", "3"}}),
                     V::accepted},
        MetadataCase{"idMissing", metadata(providerIid, {{"sdkRequirementCount", expected}}), V::metadataIdDiffers},
        MetadataCase{"otherId", metadata(providerIid, {{"id", "clock"}, {"sdkRequirementCount", expected}}),
                     V::metadataIdDiffers},
        MetadataCase{"olderInterfaceVersion", metadata("com.vovudidazov.quayline.WidgetProvider/0", {{"id", ownId}}),
                     V::notAWidget},
        MetadataCase{"interfacePrefixOnly", metadata("com.vovudidazov.quayline.WidgetProvider", {{"id", ownId}}),
                     V::notAWidget},
        MetadataCase{"nothingRead", QJsonObject(), V::notAWidget}),
    [](const ::testing::TestParamInfo<MetadataCase>& info) { return std::string(info.param.name); });

TEST(PluginBundleCheckTest, built_in_ids_are_the_older_tiles_the_modules_and_their_variants) {
    for (const char* id : {"clock", "trash", "nowPlaying", "appVolume", "calendar"})
        EXPECT_TRUE(PluginBundleCheck::isBuiltInTypeId(QString::fromLatin1(id))) << id;
    // The counterpart to the loop: a function that answered true for everything would fail here.
    EXPECT_FALSE(PluginBundleCheck::isBuiltInTypeId(exampleId));
}

} // namespace
} // namespace quayline
