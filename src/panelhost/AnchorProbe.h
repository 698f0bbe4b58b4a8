#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace quayline {

class DockFrameRegistry;

// An invisible view over the whole of its parent that registers the parent's place as a live anchor under an
// id: a panel opened there reads where the view stands at that moment instead of a stored frame. It never takes
// the mouse and draws nothing.
class AnchorProbe : public QWidget {
    Q_OBJECT
public:
    AnchorProbe(QWidget* target, DockFrameRegistry* registry, const QString& id);
    ~AnchorProbe() override;

    const QString& anchorId() const { return m_anchorId; }
    // A new id moves the registration to it; the old id no longer refers to this probe.
    void setAnchorId(const QString& id);
    // Held weakly; the probe registers there under its id.
    void setRegistry(DockFrameRegistry* registry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_anchorId;
    QPointer<DockFrameRegistry> m_registry;
};

} // namespace quayline
