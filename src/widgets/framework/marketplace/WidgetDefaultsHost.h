#pragma once

#include "platform/PlistValue.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace quayline {

// Answers the widget SDK's WidgetDefaults reads from the application's preferences domain, and stores the values
// the options of marketplace widgets write there. One object under the application object, found by its name.
class WidgetDefaultsHost : public QObject {
    Q_OBJECT
public:
    // Places the host under the application object once; later calls find it.
    static void install();

    // Stores one setting of a marketplace widget under "widget.<widgetId>.<key>".
    static void store(const QString& widgetId, const QString& key, const platform::PlistValue& value);

    // What the SDK asks: the stored value converted as settings are read (a Bool also from the numbers 0 and 1,
    // a Double from any number), or an invalid value when nothing of that type is stored.
    Q_INVOKABLE QVariant readBool(const QString& storedKey) const;
    Q_INVOKABLE QVariant readDouble(const QString& storedKey) const;
    Q_INVOKABLE QVariant readString(const QString& storedKey) const;

private:
    explicit WidgetDefaultsHost(QObject* parent);
};

} // namespace quayline
