// A small X client for drop tests: a window that starts a drag and drop (XDND) of the addresses given on its
// command line as soon as the left button goes down in it, the way a file manager does. With a first argument
// "--outcome=FILE" it writes to FILE, once the drag is over, "accepted" or "refused". "--png=FILE" offers the
// file's bytes as image/png data beside the addresses (as a browser drags a picture with its link), and
// "--text=TEXT" offers plain text.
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
    DragSource(QList<QUrl> urls, QString outcomeFile, QByteArray png, QString text)
        : m_urls(std::move(urls))
        , m_outcomeFile(std::move(outcomeFile))
        , m_png(std::move(png))
        , m_text(std::move(text)) {
        setWindowTitle(QStringLiteral("drag-source"));
        resize(200, 200);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* mime = new QMimeData;
        if (!m_urls.isEmpty()) mime->setUrls(m_urls);
        if (!m_png.isEmpty()) mime->setData(QStringLiteral("image/png"), m_png);
        if (!m_text.isEmpty()) mime->setText(m_text);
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
    QByteArray m_png;
    QString m_text;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString outcomeFile;
    if (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--outcome=")))
        outcomeFile = arguments.takeFirst().mid(int(qstrlen("--outcome=")));
    QList<QUrl> urls;
    QByteArray png;
    QString text;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--png="))) {
            QFile file(argument.mid(int(qstrlen("--png="))));
            if (file.open(QIODevice::ReadOnly)) png = file.readAll();
        } else if (argument.startsWith(QLatin1String("--text="))) {
            text = argument.mid(int(qstrlen("--text=")));
        } else {
            urls.append(QUrl::fromUserInput(argument));
        }
    }
    DragSource source(urls, outcomeFile, png, text);
    source.show();
    return app.exec();
}
