/*
 * Builds icons whose pictures are looked up and read from theme files only when a size is asked
 * for. fromTheme() picks the first name the files have and hands it to icon(), which wraps name
 * and files in an engine. Painting and size queries both go through the engine's pixmap(), so they
 * share its cache.
 */
#include "core/ThemeFileIcon.h"

#include "core/IconThemeFiles.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace quayline {

namespace {

class ThemeFileIconEngine : public QIconEngine {
public:
    ThemeFileIconEngine(QString name, std::shared_ptr<const IconThemeFiles> files)
        : m_name(std::move(name))
        , m_files(std::move(files)) {}

    // Qt asks in device pixels already.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The longer side alone is the cache key: 16 x 24 and 24 x 24 share the entry for 24. The
        // result may therefore differ in shape from the size asked for, and paint() has to fit it.
        const int pixels = std::max(size.width(), size.height());
        if (pixels <= 0) return {};
        // Kept per size: views ask for the same few sizes again and again.
        if (const auto found = m_pixmaps.constFind(pixels); found != m_pixmaps.constEnd()) return *found;
        // Bounds the cache by dropping it whole at 16 sizes. A null result is stored as well, so a
        // failed read isn't repeated until then.
        if (m_pixmaps.size() >= 16) m_pixmaps.clear();
        QPixmap drawn = QPixmap::fromImage(IconThemeFiles::readPicture(m_files->find(m_name, pixels), pixels));
        m_pixmaps.insert(pixels, drawn);
        return drawn;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap drawn = pixmap(rect.size(), mode, state);
        if (drawn.isNull()) return;
        QSize fitted = drawn.size();
        fitted.scale(rect.size(), Qt::KeepAspectRatio);
        // Centres the fitted picture: a square one in a 40 x 20 rect is drawn 20 x 20, shifted
        // right by 10.
        const QRect target(rect.x() + (rect.width() - fitted.width()) / 2,
                           rect.y() + (rect.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        painter->drawPixmap(target, drawn);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap drawn = pixmap(size, mode, state);
        return drawn.isNull() ? QSize() : drawn.size();
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : m_files->sides(m_name))
            sizes << QSize(side, side);
        return sizes;
    }
    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("ThemeFileIconEngine"); }
    // The copy shares the theme files but starts with an empty cache.
    QIconEngine* clone() const override { return new ThemeFileIconEngine(m_name, m_files); }
    // Tests that a file is found, not that it can be decoded.
    bool isNull() override { return m_files->find(m_name, 128).isEmpty(); }

private:
    QString m_name;
    std::shared_ptr<const IconThemeFiles> m_files;
    QHash<int, QPixmap> m_pixmaps;
};

} // namespace

QIcon ThemeFileIcon::icon(const QString& name, std::shared_ptr<const IconThemeFiles> files) {
    // QIcon takes ownership of the engine. The name isn't checked here.
    return QIcon(new ThemeFileIconEngine(name, std::move(files)));
}

QIcon ThemeFileIcon::fromTheme(const QString& name, const QIcon& fallback) {
    return fromTheme(name, QString(), fallback);
}

QIcon ThemeFileIcon::fromTheme(const QString& name, const QString& fallbackName, const QIcon& fallback) {
    const std::shared_ptr<const IconThemeFiles> files = IconThemeFiles::shared();
    // Empty names are skipped, which lets the shorter overload pass an empty second name.
    for (const QString& candidate : {name, fallbackName})
        if (!candidate.isEmpty() && !files->find(candidate, 128).isEmpty()) return icon(candidate, files);
    return fallback;
}

} // namespace quayline
