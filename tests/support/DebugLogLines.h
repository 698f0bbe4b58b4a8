#pragma once

#include <QString>
#include <QStringList>

namespace platform::sim {
class SimDesktop;
}

namespace quayline::test {

// Advances the desktop by a second so that the debug log is flushed, then returns the lines of its log
// file that contain `tag`, each without its time stamp and tag ("[time] [Tag] text" gives "text").
// Empty when there is no log file.
QStringList debugLogLines(platform::sim::SimDesktop& desktop, const QString& tag);

} // namespace quayline::test
