// The settings search: one update of the engine over a catalog shaped like the settings window's (405 entries of
// two to four title words, a one-line description, a few keywords, 20 pages), and over ten and a hundred times as
// many, for a query of two words and for a single letter that most entries hold; and the drop-down of 40 hits
// built and laid out, then also painted, offscreen.

#include "OffscreenBenchmarks.h"

#include "tunewell/SettingsSearch.h"
#include "tunewell/SettingsSearchResults.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace tunewell;

// The catalog's vocabulary of 24 words, picked by index modulo wordCount. Changing the list
// changes what "dock size" and "s" find, so timings from before and after no longer compare.
const char* words[] = {"Show",   "Dock",  "Icon",  "Size",      "Window", "Folder", "Hide",   "Preview",
                       "Badge",  "Click", "Hover", "Animation", "Delay",  "Panel",  "Widget", "Magnify",
                       "Shadow", "Menu",  "Stack", "Trash",     "Label",  "Sound",  "Colour", "Shortcut"};
constexpr int wordCount = sizeof(words) / sizeof(words[0]);

// Builds the entries by arithmetic on the index alone, with no random source, so each run searches
// the same text for a given count.
std::vector<SettingsSearchItem> catalog(int count) {
    std::vector<SettingsSearchItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        SettingsSearchItem item;
        item.id = QStringLiteral("page%1.setting%2").arg(i % 20).arg(i);
        QStringList title;
        // Two to four words, stepping five places through the list: i = 1 gives three, at 7, 12
        // and 17, so "Preview Delay Menu".
        for (int w = 0; w < 2 + i % 3; ++w)
            title << QString::fromLatin1(words[(i * 7 + w * 5) % wordCount]);
        item.title = title.join(u' ');
        item.description = QStringLiteral("Changes how the %1 %2 behaves when you %3 it.")
                               .arg(QString::fromLatin1(words[(i * 3) % wordCount]).toLower(),
                                    QString::fromLatin1(words[(i * 11) % wordCount]).toLower(),
                                    QString::fromLatin1(words[(i * 13) % wordCount]).toLower());
        // None to three keywords. The first pairs a word with itself, as k = 0 cancels both
        // strides; for i = 3 they are "Size Size", "Delay Label" and "Sound Panel".
        for (int k = 0; k < i % 4; ++k)
            item.keywords << QStringLiteral("%1 %2").arg(QString::fromLatin1(words[(i + k * 9) % wordCount]),
                                                         QString::fromLatin1(words[(i + k * 17) % wordCount]));
        item.tab = i % 20;
        if (i % 3 == 0) item.section = QStringLiteral("Section %1").arg(i % 5);
        items.push_back(std::move(item));
    }
    return items;
}

// Shared body of both search benchmarks. The catalog and engine are built before the loop, so
// their cost stays out of the time; the entry count comes from the benchmark's Arg.
void update(benchmark::State& state, const QString& query) {
    SettingsSearchEngine engine(catalog(int(state.range(0))));
    engine.setQuery(query); // no scheduler here: only the update below searches
    for (auto _ : state) {
        engine.update();
        benchmark::DoNotOptimize(engine.results().data());
    }
    state.counters["hits"] = double(engine.results().size());
    // Gives Complexity() the entry count as N, from which it fits a growth curve over the three
    // sizes.
    state.SetComplexityN(state.range(0));
}

void BM_SearchUpdateTwoWords(benchmark::State& state) {
    update(state, QStringLiteral("dock size"));
}
BENCHMARK(BM_SearchUpdateTwoWords)->Arg(405)->Arg(4050)->Arg(40500)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_SearchUpdateOneLetter(benchmark::State& state) {
    update(state, QStringLiteral("s"));
}
BENCHMARK(BM_SearchUpdateOneLetter)->Arg(405)->Arg(4050)->Arg(40500)->Unit(benchmark::kMicrosecond)->Complexity();

// Ids 0 to 19, the same range as the tab values that catalog() hands out through i % 20.
std::vector<SettingsSearchPage> pages() {
    std::vector<SettingsSearchPage> list;
    for (int i = 0; i < 20; ++i)
        list.push_back({i, QStringLiteral("Page %1").arg(i)});
    return list;
}

// Shared body of both drop-down benchmarks. The search runs once, before the loop, so an iteration
// covers only making the drop-down, painting it if asked, and destroying it.
void dropdown(benchmark::State& state, bool paint) {
    SettingsSearchEngine engine(catalog(405));
    engine.setQuery(QStringLiteral("s"));
    engine.update();
    // Fewer hits would mean fewer rows and a flattering time. After SkipWithError the loop below
    // runs no iteration.
    if (engine.results().size() != std::size_t(SettingsSearchEngine::maxResults))
        state.SkipWithError("the query finds fewer than 40 hits");
    QWidget root;
    root.resize(900, 700);
    const std::vector<SettingsSearchPage> list = pages();
    // Made once outside the loop, so that allocating it is not counted as painting.
    QImage image(root.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        SettingsSearchDropdown shown(&engine, list, 78, {}, &root);
        // The drop-down is never shown here, so the polish that showing would bring is asked for
        // explicitly.
        shown.ensurePolished();
        if (paint) {
            // The painter's scope ends before the drop-down is destroyed, which closes painting on
            // the image in each iteration.
            QPainter painter(&image);
            shown.render(&painter);
        }
        benchmark::DoNotOptimize(shown.height());
    }
}

void BM_DropdownBuild(benchmark::State& state) {
    dropdown(state, false);
}
BENCHMARK(BM_DropdownBuild)->Unit(benchmark::kMillisecond);

void BM_DropdownBuildAndPaint(benchmark::State& state) {
    dropdown(state, true);
}
BENCHMARK(BM_DropdownBuildAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
