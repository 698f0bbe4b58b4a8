#pragma once

#include "platform/DesktopPicture.h"

#include <QMutex>
#include <QStringList>

namespace platform::sim {

// A scripted desktop picture: what was set last (or scripted) is what is read; setting can be made to fail, and
// reading to give nothing. Any thread.
class SimDesktopPicture : public DesktopPicture {
public:
    std::optional<QString> currentPicture(bool dark) const override;
    bool setPicture(const QString& path) override;

    // Scripting.
    void setCurrent(std::optional<QString> path);
    void setReadable(bool readable);
    void setSettable(bool settable);
    QStringList setPaths() const;

private:
    mutable QMutex m_lock;
    std::optional<QString> m_current;
    bool m_readable = true;
    bool m_settable = true;
    QStringList m_set;
};

} // namespace platform::sim
