// A small X client for drag-out tests: a window that takes any drop of file addresses (XDND) with the copy action,
// as a file manager does, and reads the first dropped file twice: at the drop, and again a while later, as a target
// that copies only after the user has confirmed. Arguments: "--outcome=FILE" and "--later-ms=N". It writes
// FILE.entered when a drag first enters it, and FILE once both reads are done: "atDrop=…" and "later=…", each the
// file's content or "MISSING".
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("MISSING");
}

void write(const QString& path, const QByteArray& text) {
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(text);
    file.close();
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".part"), path);
}

class DropTarget : public QWidget {
public:
    DropTarget(QString outcome, int laterMs)
        : m_outcome(std::move(outcome))
        , m_laterMs(laterMs) {
        setWindowTitle(QStringLiteral("drop-target"));
        setAcceptDrops(true);
        resize(240, 240);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!event->mimeData()->hasUrls()) return;
        event->setDropAction(Qt::CopyAction);
        event->accept();
        write(m_outcome + QStringLiteral(".entered"), "entered");
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override {
        const QList<QUrl> urls = event->mimeData()->urls();
        const QString path = urls.isEmpty() ? QString() : urls.first().toLocalFile();
        const QByteArray atDrop = contentOf(path);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        QTimer::singleShot(m_laterMs, this, [this, path, atDrop] {
            write(m_outcome, "atDrop=" + atDrop + "\nlater=" + contentOf(path));
        });
    }

private:
    QString m_outcome;
    int m_laterMs = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString outcome;
    int laterMs = 0;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--outcome=")))
            outcome = argument.mid(int(qstrlen("--outcome=")));
        else if (argument.startsWith(QLatin1String("--later-ms=")))
            laterMs = argument.mid(int(qstrlen("--later-ms="))).toInt();
    }
    DropTarget target(outcome, laterMs);
    target.show();
    return app.exec();
}
