/*
 * Reads back the simulated desktop's debug log. The tag is matched anywhere in a line, so a line
 * that merely mentions it counts too, and a failed advance fails the test but still reads the
 * file.
 */
#include "support/DebugLogLines.h"

#include "platform/sim/SimDesktop.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quayline::test {

using namespace std::chrono_literals;

QStringList debugLogLines(platform::sim::SimDesktop& desktop, const QString& tag) {
    EXPECT_TRUE(desktop.advance(1s));
    QFile file(desktop.fileLocations().temporaryDirectory().value() + QStringLiteral("/VovudidaZov-Debug.log"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.contains(tag)) lines.append(line.mid(line.indexOf(u']') + 2));
    return lines;
}

} // namespace quayline::test
