#pragma once

#include "platform/Pasteboard.h"

namespace platform::x11 {

// The CLIPBOARD selection through Qt's clipboard, which serves it while the program runs.
class X11Pasteboard : public Pasteboard {
    Q_OBJECT
public:
    X11Pasteboard() = default;

    void writeText(const QString& text) override;
    void writeURLs(const QList<QUrl>& urls) override;
    std::optional<QString> text() const override;
    QList<QUrl> urls() const override;
};

} // namespace platform::x11
