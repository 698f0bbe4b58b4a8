// The settings search over the real catalog: one update of the engine with the catalog's availability filter, the
// settings read from a preferences domain as in the program, over the catalog and over ten and a hundred copies of
// it; for a query of two words and for a single letter that most rows hold. "Reachable" asks only the settings half
// of the filter, which every row goes through once the pages hold their controls.

#include "OffscreenBenchmarks.h"

#include "platform/PropertyListPreferencesDomain.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "tunewell/SettingsSearch.h"

#include <benchmark/benchmark.h>

namespace {

using quayline::SettingsSearchCatalog;

std::vector<tunewell::SettingsSearchItem> copies(int count) {
    const auto& rows = SettingsSearchCatalog::items();
    std::vector<tunewell::SettingsSearchItem> items;
    items.reserve(rows.size() * count);
    for (int copy = 0; copy < count; ++copy)
        items.insert(items.end(), rows.begin(), rows.end());
    return items;
}

void update(benchmark::State& state, const QString& query, tunewell::SettingsSearchEngine::Filter filter) {
    platform::PropertyListPreferencesDomain domain(QStringLiteral("com.vovudidazov.quayline.bench"));
    quayline::SettingsStore::install(&domain);
    {
        tunewell::SettingsSearchEngine engine(copies(int(state.range(0))), std::move(filter));
        engine.setQuery(query); // no scheduler here: only the update below searches
        for (auto _ : state) {
            engine.update();
            benchmark::DoNotOptimize(engine.results().data());
        }
        state.counters["rows"] = double(SettingsSearchCatalog::items().size() * state.range(0));
        state.counters["hits"] = double(engine.results().size());
    }
    quayline::SettingsStore::install(nullptr);
}

void BM_CatalogSearchTwoWords(benchmark::State& state) {
    update(state, QStringLiteral("dock size"), &SettingsSearchCatalog::isAvailable);
}
BENCHMARK(BM_CatalogSearchTwoWords)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CatalogSearchOneLetter(benchmark::State& state) {
    update(state, QStringLiteral("s"), &SettingsSearchCatalog::isAvailable);
}
BENCHMARK(BM_CatalogSearchOneLetter)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CatalogSearchOneLetterReachable(benchmark::State& state) {
    update(state, QStringLiteral("s"), &SettingsSearchCatalog::isReachable);
}
BENCHMARK(BM_CatalogSearchOneLetterReachable)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
