// The built program on a preferences file holding a profile or a stack it cannot read beside readable ones: started,
// quit, started again, a stack added on the Stacks page, and quit again. Through all of it the file keeps the entry
// it cannot read as it was written, and the widget state of that stack's instances, while the readable ones work.

#include "SettingsWindowRun.h"
#include "model/DockProfile.h"
#include "model/DockProfileManager.h"
#include "model/WidgetStackConfig.h"
#include "platform/FileViewer.h"
#include "platform/PropertyListCoding.h"
#include "settings/store/StoredJson.h"

#include <QJsonDocument>

#include <algorithm>

namespace quayline::test {
namespace {

using platform::PlistValue;

struct UnreadableCase {
    const char* name;
    QString profile;       // a second profile's JSON text, or empty
    bool profileReads;     // it reads (then it must read back unchanged)
    QString stack;         // a second stack's JSON text, or empty
    bool libraryIsNoList;  // the stack, in a dictionary, is the whole stored library
    QString keptItem = {}; // a pinned item of the readable profile that does not read, kept in its text
};

void PrintTo(const UnreadableCase& row, std::ostream* out) {
    *out << row.name;
}

// A stack "kept" whose one instance "note-kept" is `instance`, a quick note unless the text says otherwise.
QString keptStack(const char* instance) {
    return QStringLiteral(R"({"id":"kept","slotSize":"single","widgetInstances":[%1]})").arg(QLatin1String(instance));
}

QString extraProfile(const char* name, const char* more = "") {
    return QStringLiteral(R"({"id":"second","name":%1,"configuration":{"pinnedItems":[]}%2})")
        .arg(QLatin1String(name), QLatin1String(more));
}

// A readable profile "second" pinning the file viewer, then `item`.
QString profileHolding(const char* item) {
    const QString viewer = *StoredJson::encode(
        DockItem::app(platform::FileViewer::fileViewerBundleIdentifier(), platform::FileViewer::fileViewerDisplayName())
            .toJson());
    return QStringLiteral(R"({"configuration":{"pinnedItems":[%1,%2]},"id":"second","name":"Work"})")
        .arg(viewer, QLatin1String(item));
}

UnreadableCase itemCase(const char* name, const char* item) {
    return {name, profileHolding(item), true, {}, false, QString::fromUtf8(item)};
}

const QString loneSurrogateName = QString(QChar(0xd800)) + QStringLiteral(" Work");

class UnreadableEntriesRun : public SettingsWindowRun, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    QString preferencesPath() const { return preferencesFile(configHome()); }

    // The preferences: the default profile naming the stacks "shown" and "kept", the stack "shown" with the quick
    // note "note-shown" (unless the case's stack is the whole library), the case's profile and stack, and the text
    // of both notes.
    bool writeFixture() {
        const UnreadableCase& row = GetParam();
        DockProfile profile = DockProfile::builtInDefault();
        for (const char* id : {"kept", "shown"}) {
            WidgetStackConfig reference;
            reference.id = QString::fromLatin1(id);
            DockProfileManager::insertWidgetStackReference(profile.configuration.pinnedItems, reference, 0);
        }
        PlistValue::Array profiles{PlistValue(*StoredJson::encode(profile.toJson()))};
        if (!row.profile.isEmpty()) profiles.push_back(PlistValue(row.profile));
        m_profile = row.profile.isEmpty() ? std::nullopt : std::optional(PlistValue(row.profile));

        const QString shown = QStringLiteral(
            R"({"id":"shown","name":"Shown","slotSize":"single","widgetInstances":[{"id":"note-shown","typeId":"quickNote"}]})");
        PlistValue library = PlistValue::Array{PlistValue(shown)};
        m_stack.reset();
        if (!row.stack.isEmpty()) {
            m_stack = row.libraryIsNoList ? PlistValue(PlistValue::Dictionary{{QStringLiteral("kept"), row.stack}})
                                          : PlistValue(row.stack);
            library = row.libraryIsNoList ? *m_stack : PlistValue(PlistValue::Array{PlistValue(shown), *m_stack});
        }
        const PlistValue::Dictionary values{
            {QStringLiteral("hasCompletedOnboarding"), true},
            {QStringLiteral("dockProfiles"), profiles},
            {QStringLiteral("activeProfileId"), QStringLiteral("default")},
            {QStringLiteral("widgetStackLibrary"), library},
            {QStringLiteral("builtInWidget.note-kept.text"), PlistValue(QByteArray("\"kept note\""))},
            {QStringLiteral("builtInWidget.note-shown.text"), PlistValue(QByteArray("\"shown note\""))}};
        const auto bytes = platform::PropertyListCoding::encodeBinary(PlistValue(values));
        if (!bytes || !QDir().mkpath(QFileInfo(preferencesPath()).path())) return false;
        QFile file(preferencesPath());
        return file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size();
    }

    std::optional<PlistValue::Dictionary> storedFile() const {
        QFile file(preferencesPath());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const auto decoded = platform::PropertyListCoding::decode(file.readAll());
        if (!decoded || !decoded->dictionary()) return std::nullopt;
        return *decoded->dictionary();
    }

    // The program asked to end, and ended, having written its preferences.
    void quit() {
        m_quayline.terminate();
        ASSERT_TRUE(m_quayline.waitForFinished(15000)) << "still running 15 s after it was asked to end";
        EXPECT_EQ(m_quayline.exitStatus(), QProcess::NormalExit);
    }

    // What the file must hold after each run: the case's entries as written, both notes' text, the readable
    // profile and stack.
    void expectKept(const char* after) const {
        SCOPED_TRACE(after);
        const std::optional<PlistValue::Dictionary> stored = storedFile();
        ASSERT_TRUE(stored) << "no preferences file";
        const auto entry = [&](const char* key) -> const PlistValue* {
            const auto found = stored->find(QString::fromLatin1(key));
            return found == stored->end() ? nullptr : &found->second;
        };
        const auto holds = [](const PlistValue* list, const PlistValue& element) {
            if (!list) return false;
            if (*list == element) return true;
            const auto* array = list->array();
            return array && std::find(array->begin(), array->end(), element) != array->end();
        };
        const auto texts = [](const PlistValue* list) {
            QStringList found;
            if (list && list->array())
                for (const PlistValue& element : *list->array())
                    found << element.toString().value_or(QStringLiteral("<not text>"));
            return found.join(u'\n').left(2000).toStdString();
        };
        const PlistValue* profiles = entry("dockProfiles");
        const PlistValue* library = entry("widgetStackLibrary");
        if (m_profile && !GetParam().profileReads)
            EXPECT_TRUE(holds(profiles, *m_profile)) << "the profile was changed or lost:\n" << texts(profiles);
        if (m_profile && GetParam().profileReads) {
            const QString& item = GetParam().keptItem;
            bool asWritten = false;
            if (profiles && profiles->array())
                for (const PlistValue& element : *profiles->array()) {
                    const QString text = element.toString().value_or(QString());
                    const auto json = StoredJson::parse(text.toUtf8());
                    const auto read = json && json->isObject() ? DockProfile::fromJson(json->toObject()) : std::nullopt;
                    if (!read || read->id != QLatin1String("second")) continue;
                    asWritten = item.isEmpty() ? read->name == loneSurrogateName
                                               : text.contains(item) && read->configuration.shownItemCount() == 1;
                }
            EXPECT_TRUE(asWritten) << "the profile did not come back as written:\n" << texts(profiles);
        }
        if (m_stack) EXPECT_TRUE(holds(library, *m_stack)) << "the stack was changed or lost:\n" << texts(library);
        // The note of the stack that does not read (a profile's case has no such stack: its note is an orphan).
        if (m_stack)
            EXPECT_EQ(entry("builtInWidget.note-kept.text") ? entry("builtInWidget.note-kept.text")->toData()
                                                            : std::nullopt,
                      QByteArray("\"kept note\""));
        EXPECT_EQ(entry("builtInWidget.note-shown.text") ? entry("builtInWidget.note-shown.text")->toData()
                                                         : std::nullopt,
                  QByteArray("\"shown note\""));
        EXPECT_TRUE(QString::fromStdString(texts(profiles)).contains(QLatin1String(R"("id":"default")")))
            << texts(profiles);
    }

    std::optional<PlistValue> m_profile;
    std::optional<PlistValue> m_stack;
};

TEST_P(UnreadableEntriesRun, stays_as_written_with_its_widgets_state_through_starts_and_an_added_stack) {
    ASSERT_TRUE(writeFixture());
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(quit());
    ASSERT_NO_FATAL_FAILURE(expectKept("a start and a quit"));

    // Stacks ▸ Add Stack, and the new stack stored beside the others.
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    const QRect addStack = settledLook([&] { return addStackIn(grabFramebuffer(session()).copy(inside), row); });
    ASSERT_FALSE(addStack.isEmpty()) << "no Add Stack under the stacks";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + addStack.center()));
    const auto storedStacks = [&] { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")); };
    ASSERT_TRUE(waitUntil([&] { return storedStacks().contains(QLatin1String("New Stack")); }, helperStartTimeout))
        << storedStacks().toStdString();
    ASSERT_NO_FATAL_FAILURE(quit());
    ASSERT_NO_FATAL_FAILURE(expectKept("a stack added"));
    if (!GetParam().libraryIsNoList)
        EXPECT_TRUE(storedStacks().contains(QLatin1String("Shown"))) << storedStacks().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, UnreadableEntriesRun,
    ::testing::Values(
        UnreadableCase{
            "ProfileScaleNotANumber", extraProfile("\"Kept\"", R"(,"backgroundImageScale":NaN)"), false, {}, false},
        UnreadableCase{"ProfileScaleBeyondDoubles",
                       extraProfile("\"Kept\"", R"(,"backgroundImageScale":1e400)"),
                       false,
                       {},
                       false},
        UnreadableCase{"ProfileNameANumber", extraProfile("5"), false, {}, false},
        UnreadableCase{"ProfileNameALoneSurrogate", extraProfile(R"("\ud800 Work")"), true, {}, false},
        itemCase("ProfileItemNameANumber", R"({"app":{"bundleIdentifier":"org.example.kept","name":5}})"),
        itemCase("ProfileItemOfAnUnknownKind", R"({"rocket":{"name":"Kept"}})"),
        UnreadableCase{"StackScaleNotANumber",
                       {},
                       false,
                       keptStack(R"({"id":"note-kept","typeId":"quickNote","contentScale":NaN})"),
                       false},
        UnreadableCase{"StackScaleInfinite",
                       {},
                       false,
                       keptStack(R"({"id":"note-kept","typeId":"quickNote","contentScale":Infinity})"),
                       false},
        UnreadableCase{"StackScaleBeyondDoubles",
                       {},
                       false,
                       keptStack(R"({"id":"note-kept","typeId":"quickNote","contentScale":1e400})"),
                       false},
        UnreadableCase{"StackTypeANumber", {}, false, keptStack(R"({"id":"note-kept","typeId":5})"), false},
        UnreadableCase{
            "StackNameANumber",
            {},
            false,
            QStringLiteral(
                R"({"id":"kept","name":5,"slotSize":"single","widgetInstances":[{"id":"note-kept","typeId":"quickNote"}]})"),
            false},
        UnreadableCase{
            "StackNestedTooDeep",
            {},
            false,
            QStringLiteral(
                R"({"id":"kept","slotSize":"single","widgetInstances":[{"id":"note-kept","typeId":"quickNote"}],"deep":)") +
                QString(100000, u'[') + QString(100000, u']') + u'}',
            false},
        UnreadableCase{"LibraryNotAList", {}, false, keptStack(R"({"id":"note-kept","typeId":"quickNote"})"), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline::test
