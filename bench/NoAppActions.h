#pragma once

#include "settingswindow/AppActionsProtocol.h"

// The application's actions for a settings window that benchmarks open: none of them does anything.
class NoAppActions : public quayline::AppActionsProtocol {
public:
    void initializeApp() override {}
    void installStatusItem() override {}
    void removeStatusItem() override {}
    void setWindowPreviewsEnabled(bool) override {}
    void relaunchApplication() override {}
    void quitApplication() override {}
};
