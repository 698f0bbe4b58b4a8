// A small X client for drop tests: a window that starts a drag and drop (XDND) of the addresses given on its
// command line as soon as the left button goes down in it, the way a file manager does. With a first argument
// "--outcome=FILE" it writes to FILE, once the drag is over, "accepted" or "refused".
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget {
public:
    DragSource(QList<QUrl> urls, QString outcomeFile)
        : m_urls(std::move(urls))
        , m_outcomeFile(std::move(outcomeFile)) {
        setWindowTitle(QStringLiteral("drag-source"));
        resize(200, 200);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* mime = new QMimeData;
        mime->setUrls(m_urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        if (m_outcomeFile.isEmpty()) return;
        QFile outcome(m_outcomeFile);
        if (outcome.open(QIODevice::WriteOnly | QIODevice::Truncate))
            outcome.write(result == Qt::IgnoreAction ? "refused" : "accepted");
    }

private:
    QList<QUrl> m_urls;
    QString m_outcomeFile;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString outcomeFile;
    if (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--outcome=")))
        outcomeFile = arguments.takeFirst().mid(int(qstrlen("--outcome=")));
    QList<QUrl> urls;
    for (const QString& argument : arguments)
        urls.append(QUrl::fromUserInput(argument));
    DragSource source(urls, outcomeFile);
    source.show();
    return app.exec();
}
