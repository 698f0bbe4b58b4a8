#pragma once

#include "support/ScopedEnvironmentVariable.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace quayline::test {

// A folder of small shell scripts standing in for the build tools, made the whole PATH while it lives.
class FakeToolFolder {
public:
    // A tool that writes `output` (printf's format, so "\377" is a byte) and exits with `status`.
    void add(const QString& name, const QByteArray& output, int status = 0) {
        QFile script(m_folder.filePath(name));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '" + output + "'\nexit " + QByteArray::number(status) + "\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A tool that runs `body` as a shell script.
    void addScript(const QString& name, const QByteArray& body) {
        QFile script(m_folder.filePath(name));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + body);
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    ScopedEnvironmentVariable m_path{"PATH", m_folder.path().toLocal8Bit()};
};

} // namespace quayline::test
