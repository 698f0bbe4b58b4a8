#pragma once

#include "widgets/framework/WidgetVisibilityView.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

class QPainter;

namespace quayline {

// A pointer, hover or drop event over a widget face, in the face's own coordinates.
struct BuiltInWidgetFaceEvent {
    enum class Type { press, release, move, enter, leave, dragEnter, dragMove, dragLeave, drop };

    Type type = Type::move;
    QPointF position;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    QList<QUrl> urls; // drag and drop
};

// What a module draws in a dock slot. The tile owns it, paints it at the slot's face size (and may keep the
// image until the face asks to be repainted), hands it pointer events, and tells its `visibility()` whether
// it can be seen, so timelines and ticks built on that stop while it can't.
class BuiltInWidgetFace : public QObject {
    Q_OBJECT

public:
    explicit BuiltInWidgetFace(QObject* parent = nullptr);
    ~BuiltInWidgetFace() override;

    virtual void paint(QPainter& painter, const QSizeF& size) = 0;
    // True when the face took the event; the tile then does nothing else with it (no tap, no paging).
    virtual bool handleEvent(const BuiltInWidgetFaceEvent& event);
    // The hover text of what lies under a point of the face (a button's title), in place of the tile's; none
    // where nothing of its own is.
    virtual std::optional<QString> tooltip(const QPointF& position) const;

    WidgetVisibilityView& visibility() { return m_visibility; }

Q_SIGNALS:
    void repaintRequested();

private:
    WidgetVisibilityView m_visibility;
};

} // namespace quayline
