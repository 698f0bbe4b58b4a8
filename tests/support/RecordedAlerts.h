#pragma once

#include "kit/PanelAlert.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

namespace quayline::test {

// Answers the panels' confirmations for a test's lifetime: records each alert's texts ("message|informative")
// and buttons ("first|second"), and presses the first button while `answer` is true. Links quayline_kit.
class RecordedAlerts {
public:
    RecordedAlerts() {
        PanelAlert::setRunner([this](QMessageBox& alert) {
            texts << alert.text() + u'|' + alert.informativeText();
            QStringList names;
            for (QAbstractButton* button : alert.buttons())
                names << button->text();
            buttons << names.join(u'|');
            if (answer) alert.buttons().first()->click();
            return 0;
        });
    }
    ~RecordedAlerts() { PanelAlert::setRunner({}); }
    RecordedAlerts(const RecordedAlerts&) = delete;
    RecordedAlerts& operator=(const RecordedAlerts&) = delete;

    bool answer = true;
    QStringList texts;
    QStringList buttons;
};

} // namespace quayline::test
