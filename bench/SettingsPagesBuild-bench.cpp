// Each page of the settings window built, shown and laid out at the window's page size (offscreen, settings at
// their defaults): time per page, one row per page. The goal is 50 ms or less per page.

#include "OffscreenBenchmarks.h"
#include "settings/ui/pages/AppearanceSettingsPage.h"

#include <QCoreApplication>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// The page area of the settings window.
constexpr QSize pageSize(640, 560);

void buildAndLayOut(benchmark::State& state, const std::function<QWidget*()>& make) {
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(make());
        page->resize(pageSize);
        page->show();
        page->layout()->activate();
        benchmark::DoNotOptimize(page->sizeHint());
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_AppearancePage(benchmark::State& state) {
    buildAndLayOut(state, [] { return new quayline::AppearanceSettingsPage; });
}
BENCHMARK(BM_AppearancePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
