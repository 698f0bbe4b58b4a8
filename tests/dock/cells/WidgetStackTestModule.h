#pragma once

#include "widgets/framework/BuiltInWidgetStackPresence.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// A face filled with one colour (over `share` of it, in fractions of its size, clear elsewhere), counting how often
// it is painted and at what size; `textAt` names points of it.
class SolidWidgetFace : public BuiltInWidgetFace {
public:
    explicit SolidWidgetFace(QColor color, QRectF share = {0, 0, 1, 1})
        : m_color(color)
        , m_share(share) {}
    void paint(QPainter& painter, const QSizeF& size) override {
        ++paints;
        paintedSize = size;
        painter.fillRect(QRectF(m_share.x() * size.width(), m_share.y() * size.height(), m_share.width() * size.width(),
                                m_share.height() * size.height()),
                         m_color);
    }
    void requestRepaint() { Q_EMIT repaintRequested(); }
    std::optional<QString> tooltip(const QPointF& position) const override {
        return textAt ? textAt(position) : std::nullopt;
    }

    std::function<std::optional<QString>(const QPointF&)> textAt;
    int paints = 0;
    QSizeF paintedSize;

private:
    QColor m_color;
    QRectF m_share;
};

// A module with stack presence whose faces are solid colour; it keeps the last face and context it made.
class StackTestModule : public BuiltInWidgetStackPresence {
public:
    StackTestModule(QString id, QColor color, bool fills = false)
        : m_id(std::move(id))
        , m_color(color)
        , m_fills(fills) {}

    QString id() const override { return m_id; }
    QString name() const override { return QStringLiteral("Test ") + m_id; }
    QString symbol() const override { return QStringLiteral("square"); }
    bool fillsSlot() const override { return m_fills; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override {
        auto face = std::make_unique<SolidWidgetFace>(m_color, share);
        lastFace = face.get();
        lastContext = context;
        return face;
    }
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override { return tooltipText(context); }
    void stackPresenceBegan(const QString& id, const WidgetOptionValues&) const override {
        calls << QStringLiteral("began ") + id;
    }
    void stackPresenceEnded(const QString& id) const override { calls << QStringLiteral("ended ") + id; }

    std::function<std::optional<QString>(const BuiltInWidgetContext&)> tooltipText = [](const BuiltInWidgetContext&) {
        return std::optional<QString>();
    };
    // The part of its faces that the colour fills.
    QRectF share{0, 0, 1, 1};
    mutable SolidWidgetFace* lastFace = nullptr;
    mutable std::optional<BuiltInWidgetContext> lastContext;
    mutable QStringList calls;

private:
    QString m_id;
    QColor m_color;
    bool m_fills;
};

} // namespace quayline
