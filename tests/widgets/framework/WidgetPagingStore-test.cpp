/*
 * Checks a store that remembers, per stack id, which page is showing, and lays that page over the
 * stack configuration from the shared library. Reading merges the two; writing a stack back splits
 * it again, with the page going to memory and the rest reaching the library only if something
 * besides the page changed. The fixture saves one stack of two widgets with page 1 active, and
 * signal spies count how often the library and the paging store announce a change.
 */
#include "widgets/framework/WidgetPagingStore.h"

#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The name is filled in from the id because the library generates one for a stack saved without a
// name, and the comparisons with the stored stack would then fail.
WidgetStackConfig stack(const QString& id, QStringList types, int activeIndex = 0) {
    WidgetStackConfig config;
    config.id = id;
    config.name = id;
    for (const QString& type : types)
        config.widgetInstances.push_back(WidgetInstance::make(type));
    config.activeIndex = activeIndex;
    return config;
}

class WidgetPagingStoreTest : public ::testing::Test {
protected:
    // The members, the stored stack included, are already built when this body runs. Handling
    // pending events here keeps a notification queued by the setup from being counted by a spy
    // that a test attaches later.
    WidgetPagingStoreTest() {
        profiles.setWidgetStackLibrary({stored});
        QCoreApplication::processEvents();
    }
    std::vector<WidgetStackConfig> library() const { return profiles.widgetStackLibrary(); }

    // Members are built in this order and destroyed in reverse, so the settings store outlives the
    // profile manager, and the manager outlives the paging store that holds a pointer to it.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager profiles{desktop.platform()};
    const WidgetStackConfig stored =
        stack(QStringLiteral("abc"), {QStringLiteral("clock"), QStringLiteral("notes")}, 1);
    WidgetPagingStore paging{&profiles};
};

TEST_F(WidgetPagingStoreTest, paging_keeps_the_page_in_memory_and_leaves_the_library_alone) {
    // Before any paging the store has no page of its own, and the bound stack shows the library's
    // page, 1.
    EXPECT_FALSE(paging.activeIndex(QStringLiteral("abc")).has_value());
    EXPECT_EQ(paging.boundStack(stored).activeIndex, 1);
    QSignalSpy changes(&paging, &WidgetPagingStore::activeIndicesChanged);
    QSignalSpy libraryChanges(&profiles, &DockProfileManager::widgetStackLibraryChanged);

    WidgetStackConfig paged = paging.boundStack(stored);
    paged.activeIndex = 0;
    paging.storeBoundStack(paged, stored);
    EXPECT_EQ(paging.boundStack(stored).activeIndex, 0);
    // The library still says 1 while the bound stack says 0, so the page in memory takes
    // precedence on reading.
    EXPECT_EQ(library().front().activeIndex, 1);
    EXPECT_EQ(libraryChanges.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    paging.setActiveIndex(0, QStringLiteral("abc")); // the same page: nobody is told
    EXPECT_EQ(changes.count(), 1);

    // Another store keeps its own page.
    WidgetPagingStore other{&profiles};
    EXPECT_EQ(other.boundStack(stored).activeIndex, 1);
}

TEST_F(WidgetPagingStoreTest, an_edit_beyond_the_page_is_saved_and_its_page_kept) {
    WidgetStackConfig renamed = paging.boundStack(stored);
    renamed.name = QStringLiteral("Renamed");
    // Name and page change in one edit: the name must reach the library, and the page must also be
    // kept in this store.
    renamed.activeIndex = 0;
    paging.storeBoundStack(renamed, stored);
    ASSERT_EQ(library().size(), 1u);
    EXPECT_EQ(library().front().name, QStringLiteral("Renamed"));
    EXPECT_EQ(paging.activeIndex(QStringLiteral("abc")), 0);

    // A stack the library lacks is only paged while it equals its fallback, and saved once it differs.
    const WidgetStackConfig loose = stack(QStringLiteral("loose"), {QStringLiteral("clock")});
    WidgetStackConfig paged = loose;
    // Page 3 lies beyond the single widget of this stack and is still returned as given; the store
    // does not fit a page to the number of widgets.
    paged.activeIndex = 3;
    paging.storeBoundStack(paged, loose);
    EXPECT_EQ(library().size(), 1u);
    EXPECT_EQ(paging.boundStack(loose).activeIndex, 3);
    WidgetStackConfig resized = loose;
    resized.slotSize = WidgetStackConfig::SlotSize::double_;
    // The slot size differs from the fallback, so the stack is added to the library, which grows
    // from one entry to two.
    paging.storeBoundStack(resized, loose);
    EXPECT_EQ(library().size(), 2u);
}

struct Edit {
    const char* name;
    std::function<void(WidgetStackConfig&)> change;
    // Tells whether the change goes beyond the page and must therefore reach the library.
    bool saved;
};

class WidgetPagingStoreEditTest : public WidgetPagingStoreTest, public testing::WithParamInterface<Edit> {};

TEST_P(WidgetPagingStoreEditTest, saves_an_edit_only_when_more_than_the_page_changed) {
    QSignalSpy libraryChanges(&profiles, &DockProfileManager::widgetStackLibraryChanged);
    WidgetStackConfig edited = paging.resolvedStack(stored.id, stored);
    // The page is moved from 1 to 0 in each case before the case's own change, so a case that
    // changes nothing else is a pure page turn.
    edited.activeIndex = 0;
    GetParam().change(edited);
    paging.commit(edited, stored.id, stored);
    EXPECT_EQ(libraryChanges.count(), GetParam().saved ? 1 : 0);
    // Without a save the library's entry must still equal the stack the fixture put there; with
    // one it must differ.
    EXPECT_EQ(library().front() == stored, !GetParam().saved);
    if (GetParam().saved) {
        // The library names a stack saved without a name after its widgets.
        WidgetStackConfig expected = edited;
        if (!expected.name) expected.name = expected.generatedTitle();
        EXPECT_EQ(library().front(), expected);
    }
    // The page is kept in memory whether or not the edit was saved.
    EXPECT_EQ(paging.activeIndex(stored.id), 0);
    EXPECT_EQ(paging.resolvedStack(stored.id, stored).activeIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetPagingStoreEditTest,
    testing::Values(Edit{"OnlyThePage", [](WidgetStackConfig&) {}, false},
                    Edit{"Name", [](WidgetStackConfig& s) { s.name = QStringLiteral("New"); }, true},
                    Edit{"NameRemoved", [](WidgetStackConfig& s) { s.name.reset(); }, true},
                    Edit{"SlotSize", [](WidgetStackConfig& s) { s.slotSize = WidgetStackConfig::SlotSize::triple; },
                         true},
                    Edit{"Reordered",
                         [](WidgetStackConfig& s) { std::swap(s.widgetInstances[0], s.widgetInstances[1]); }, true},
                    Edit{"WidgetEdited", [](WidgetStackConfig& s) { s.widgetInstances[1].contentScale = 0.5; }, true},
                    Edit{"WidgetOption",
                         [](WidgetStackConfig& s) {
                             // A difference nested inside one widget's options is enough to have
                             // the whole stack saved.
                             s.widgetInstances[1].options.insert_or_assign(QStringLiteral("k"),
                                                                           WidgetOptionValue::fromBool(true));
                         },
                         true},
                    Edit{"PrimaryIndex", [](WidgetStackConfig& s) { s.primaryIndex = 0; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetPagingStoreTest, the_whole_map_notifies_only_when_it_differs) {
    QSignalSpy changes(&paging, &WidgetPagingStore::activeIndicesChanged);
    paging.setActiveIndices({{QStringLiteral("abc"), 2}});
    // Setting an equal map again is silent, which leaves the count at 1.
    paging.setActiveIndices({{QStringLiteral("abc"), 2}});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(paging.resolvedStack(QStringLiteral("abc"), stored).activeIndex, 2);
    // A built-in stack the library lacks still resolves, with this store's page.
    paging.setActiveIndex(0, QStringLiteral("default-trash"));
    // The fallback passed here holds a clock and notes, so finding only the trash widget shows
    // that the built-in stack is chosen before the fallback.
    const WidgetStackConfig trash = paging.resolvedStack(QStringLiteral("default-trash"), stored);
    EXPECT_EQ(trash.widgetIds(), QStringList{QStringLiteral("trash")});
}

} // namespace
} // namespace quayline
