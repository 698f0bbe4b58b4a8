#pragma once

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/AppearancePalettes.h"
#include "tunewell/SettingsKit.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

namespace tunewell::test {

// The kit's services on a simulated desktop for a test's lifetime: the virtual clock, the pasteboard, the file
// viewer and haptics of sim, and alerts answered by pressing the button titled `answer` (none: the alert's escape
// button), each alert's texts recorded as "text|informative".
class SettingsControlsSim {
public:
    SettingsControlsSim() {
        SettingsKit::install({.scheduler = &desktop.scheduler(),
                              .pasteboard = &desktop.pasteboard(),
                              .fileViewer = &desktop.fileViewer(),
                              .haptics = &desktop.platform().hapticFeedback(),
                              .alertRunner =
                                  [this](QMessageBox& alert) {
                                      alerts << alert.text() + u'|' + alert.informativeText();
                                      QStringList titles;
                                      for (QAbstractButton* button : alert.buttons())
                                          titles << button->text();
                                      alertButtons << titles.join(u'|');
                                      for (QAbstractButton* button : alert.buttons())
                                          if (button->text() == answer) button->click();
                                      return 0;
                                  },
                              .clock = &desktop.platform().clock()});
    }
    ~SettingsControlsSim() { SettingsKit::uninstall(); }
    SettingsControlsSim(const SettingsControlsSim&) = delete;
    SettingsControlsSim& operator=(const SettingsControlsSim&) = delete;

    platform::sim::SimHapticFeedback& haptics() const {
        return static_cast<platform::sim::SimHapticFeedback&>(desktop.platform().hapticFeedback());
    }

    platform::sim::SimDesktop desktop;
    QString answer;
    QStringList alerts;
    QStringList alertButtons;
};

// The colour `over` comes to when drawn at `opacity` on `under`.
inline QColor blended(const QColor& under, const QColor& over, double opacity) {
    const auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * opacity)); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()), mix(under.blue(), over.blue()));
}

// Whether two colours differ by at most `tolerance` in each channel (antialiasing and rounding).
inline bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace tunewell::test
