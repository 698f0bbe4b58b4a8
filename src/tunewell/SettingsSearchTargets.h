#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace tunewell {

// Whether `view` is the content that a collapsed card or section keeps built but hidden.
bool settingsHiddenByCollapse(const QWidget* view);
// The views marked with settingsSearchTarget inside `container` that nothing hides but collapsed cards and
// sections (a collapsed card still holds its targets; a page hidden in a tab does not).
QList<QWidget*> settingsReachableSearchTargets(const QWidget* container);
QSet<QString> settingsSearchTargetIDs(const QWidget* container);

// The search-target ids mounted inside a container, followed as views come, go, show and hide: recomputed at most
// once per event-loop turn after such a change, `changed` only when the set differs.
class SettingsSearchTargetIDsKey : public QObject {
    Q_OBJECT
public:
    explicit SettingsSearchTargetIDsKey(QWidget* container);

    const QSet<QString>& ids() const { return m_ids; }

Q_SIGNALS:
    void changed(const QSet<QString>& ids);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* root, bool follow);
    void recompute();

    QWidget* m_container;
    QSet<QString> m_ids;
    bool m_scheduled = false;
};

} // namespace tunewell
