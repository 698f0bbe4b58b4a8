#include "platform/x11/X11Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::x11 {

namespace {

const QString copiedFilesType = QStringLiteral("x-special/gnome-copied-files");

QClipboard* clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

void X11Pasteboard::writeText(const QString& text) {
    if (QClipboard* board = clipboard()) board->setText(text, QClipboard::Clipboard);
}

void X11Pasteboard::writeURLs(const QList<QUrl>& urls) {
    QClipboard* board = clipboard();
    if (!board) return;
    auto* data = new QMimeData;
    data->setUrls(urls);
    const QByteArray copied = copiedFilesPayload(urls);
    if (copied != "copy") data->setData(copiedFilesType, copied);
    board->setMimeData(data, QClipboard::Clipboard);
}

std::optional<QString> X11Pasteboard::text() const {
    const QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}

QList<QUrl> X11Pasteboard::urls() const {
    const QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    return data && data->hasUrls() ? data->urls() : QList<QUrl>();
}

} // namespace platform::x11
