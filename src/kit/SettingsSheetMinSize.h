#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace quayline {

// Keeps the window that a sheet's root view is in resizable and at least `minSize`: each time the view
// is shown or moves to another window, on the next turn of the main loop, the window loses any fixed
// size, takes `minSize` as its minimum and grows in each dimension where it is smaller. A sheet the user
// made larger keeps its size. Nothing while the view is in no window.
class SettingsSheetWindowConfigurator : public QObject {
    Q_OBJECT
public:
    SettingsSheetWindowConfigurator(QWidget* view, QSize minSize);

    QSize minSize() const { return m_minSize; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void apply();

    QWidget* m_view;
    QSize m_minSize;
    bool m_scheduled = false;
};

// Installs the configurator on `sheetRoot` (meant for the root view of a sheet) and returns the view.
QWidget* settingsSheetMinSize(QWidget* sheetRoot, int width, int height);

} // namespace quayline
