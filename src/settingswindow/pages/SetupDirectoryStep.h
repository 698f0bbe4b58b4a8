#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace quayline {

// One entry of the Setup page's directory: what to set up and where.
struct SetupDirectoryStep {
    QString id;
    QString icon;
    QString title;
    QString description;
    QString destination;
    qint64 page = 0;
    QString target;
    // When set, the button runs it instead of navigating.
    std::function<void()> action;
};

} // namespace quayline
