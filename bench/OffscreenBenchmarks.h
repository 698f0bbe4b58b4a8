#pragma once

#include "support/PrivatePreferencesFolder.h"
#include "support/TemporarySettingsStore.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark of the dock's views: the offscreen platform unless one is named, preferences and
// settings of this run only.
inline int runOffscreenBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    quayline::test::PrivatePreferencesFolder preferences; // the files of this run only
    quayline::test::TemporarySettingsStore store;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
