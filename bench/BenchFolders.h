#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A temporary folder of `count` files named by `name`, of sizes and modification times that differ, for the
// folder listing benchmarks.
inline std::unique_ptr<QTemporaryDir> makeBenchFolder(int count, const std::function<QString(int)>& name) {
    auto made = std::make_unique<QTemporaryDir>();
    for (int i = 0; i < count; ++i) {
        QFile file(made->filePath(name(i)));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(i % 97, 'x'));
        file.close();
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000 + (i * 31) % 100'000),
                         QFileDevice::FileModificationTime);
    }
    return made;
}
