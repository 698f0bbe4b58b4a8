#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"
#include "widgets/calendar/CalendarFamilyEventLoader.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QWidget>

#include <functional>

namespace quayline {

// One event in a panel: its calendar's bar, the title with the call's provider symbol, a detail line (how soon or
// how long while it has not ended when `showsRelative`, else the time range; then the place), and "Now" while it
// runs. An ended event is drawn faded. Main thread.
class CalendarFamilyPanelEventRow : public QWidget {
    Q_OBJECT
public:
    CalendarFamilyPanelEventRow(CalendarFamilyEvent event, QDateTime now, bool showsRelative,
                                QWidget* parent = nullptr);

    const CalendarFamilyEvent& event() const { return m_event; }
    QString titleText() const;
    QString detailText() const;
    bool showsNow() const;
    bool hasEnded() const;
    double rowOpacity() const { return hasEnded() ? 0.45 : 1.0; }
    // Where the parts are drawn, in the row's coordinates.
    QRectF barRect() const;
    QRectF nowRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarFamilyEvent m_event;
    QDateTime m_now;
    bool m_showsRelative = false;
};

// The panel row that says calendar or reminders access is off and opens the desktop's privacy settings for it;
// it never asks for access itself. Compact: smaller fonts, 4 points of padding and a longer explanation that
// wraps.
class CalendarFamilyAccessRow : public QAbstractButton {
    Q_OBJECT
public:
    CalendarFamilyAccessRow(CalendarFamilyApp entity, bool compact, QWidget* parent = nullptr);

    static QString paneIdentifier(CalendarFamilyApp entity);
    QString titleText() const;
    QString explanationText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF textColumn(double width) const;

    CalendarFamilyApp m_entity;
    bool m_compact;
};

// The panel row that opens the reminders application or the user's calendar application, then `dismiss`.
class CalendarFamilyOpenAppButton : public QAbstractButton {
    Q_OBJECT
public:
    CalendarFamilyOpenAppButton(QString title, CalendarFamilyApp app, std::function<void()> dismiss,
                                QWidget* parent = nullptr);

    CalendarFamilyApp app() const { return m_app; }
    QString iconBundleIdentifier() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void activate();

    CalendarFamilyApp m_app;
    std::function<void()> m_dismiss;
};

} // namespace quayline
