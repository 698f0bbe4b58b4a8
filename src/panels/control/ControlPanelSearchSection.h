#pragma once

#include "panels/control/ControlPanelSearchResult.h"

#include <QList>
#include <QString>

namespace quayline {

// One titled group of the search's results: "controlCenter" (pinned items and quick actions), "windows" or
// "applications".
struct ControlPanelSearchSection {
    QString id;
    QString title;
    QList<ControlPanelSearchResult> results;
};

} // namespace quayline
