#pragma once

#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QColor>
#include <QPainter>
#include <QStringList>

namespace quayline {

// An in-process marketplace widget: paints its face in one colour, counts taps and takes scrolling when asked.
class TestWidgetProvider : public QObject, public sdk::QuaylineWidgetProvider, public sdk::WidgetScrollHandling {
    Q_OBJECT
    Q_INTERFACES(quayline::sdk::QuaylineWidgetProvider quayline::sdk::WidgetScrollHandling)
public:
    explicit TestWidgetProvider(QString id, Qt::Orientations orientations = Qt::Horizontal | Qt::Vertical)
        : m_id(std::move(id))
        , m_orientations(orientations) {}

    QString id() const override { return m_id; }
    QString name() const override { return QStringLiteral("Test ") + m_id; }
    QString iconSymbol() const override { return QStringLiteral("star"); }
    Qt::Orientations supportedOrientations() const override { return m_orientations; }
    // A horizontal face of 40 by 20 is logged as "paint h 40x20". The fill starts at the painter's
    // origin, so the caller must have moved that to the face's corner.
    void paintDockView(QPainter& painter, bool isVertical, double width, double height) override {
        calls << QStringLiteral("paint %1 %2x%3").arg(isVertical ? "v" : "h").arg(width).arg(height);
        painter.fillRect(QRectF(0, 0, width, height), color);
    }
    // Asking for the tap logs nothing; "tapped" appears only when the returned action runs. That
    // action captures `this`, so it must not run after the provider is gone.
    sdk::WidgetTap tap() override {
        return {sdk::WidgetTap::Kind::perform, {}, {}, [this] { calls << QStringLiteral("tapped"); }};
    }
    void setRepaintRequest(std::function<void()> request) override { repaint = std::move(request); }
    // Logged even when `takesScroll` is false, so a refused scroll can still be seen in `calls`.
    bool scroll(bool trackpad, double delta) override {
        calls << QStringLiteral("scroll %1 %2").arg(trackpad ? "trackpad" : "wheel").arg(delta);
        return takesScroll;
    }
    void endScroll() override { calls << QStringLiteral("endScroll"); }

    QColor color = Qt::magenta;
    bool takesScroll = true;
    // Empty until a repaint request has been set; check it before calling.
    std::function<void()> repaint;
    QStringList calls;

private:
    QString m_id;
    Qt::Orientations m_orientations;
};

// A provider that does not scroll.
class StillWidgetProvider : public QObject, public sdk::QuaylineWidgetProvider {
    Q_OBJECT
    Q_INTERFACES(quayline::sdk::QuaylineWidgetProvider)
public:
    QString id() const override { return QStringLiteral("still"); }
    QString name() const override { return QStringLiteral("Still"); }
    QString iconSymbol() const override { return QStringLiteral("circle"); }
    void paintDockView(QPainter&, bool, double, double) override {}
};

} // namespace quayline
