#pragma once

#include "support/XvfbSession.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace quayline::bench {

// Times a window's first painted frame after a start mark, from an application-wide event filter: a paint of any
// widget in the window marks the frame, which ends when the expose or update request that drew it returns.
class FirstFrameProbe final : public QObject {
public:
    explicit FirstFrameProbe(QWidget& window);
    ~FirstFrameProbe() override;

    void start();
    std::optional<std::int64_t> elapsedNs() const { return m_end; }
    std::int64_t sinceStartNs() const { return m_clock.nsecsElapsed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    QElapsedTimer m_clock;
    bool m_painted = false;
    std::optional<std::int64_t> m_end;
};

// The value below which the share p (0..1) of the values lies; the values must not be empty.
double percentile(std::vector<double> values, double p);

// Starts a private X server, then the application on it (offscreen when the server did not come up), and runs the
// benchmarks named on the command line; `session` points at the server meanwhile, and `beforeExit` lets go of what
// uses the application before it goes.
int runOnPrivateXvfb(int argc, char** argv, quayline::test::XvfbSession::Options options,
                     quayline::test::XvfbSession*& session, const std::function<void()>& beforeExit);

} // namespace quayline::bench
