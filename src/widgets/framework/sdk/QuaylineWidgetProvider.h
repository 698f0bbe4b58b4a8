#pragma once

// The widget SDK: what a marketplace widget bundle implements so that the dock can host it beside the
// built-in widgets. This header stands alone (Qt headers only) and is installed for widget authors.

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QPainter;
class QWidget;

namespace quayline::sdk {

// One column of a table setting: free text with a placeholder, or a choice among options.
struct WidgetTableColumn {
    enum class Kind { text, choice };

    QString key; // the member of each row that holds the column's value
    QString title;
    Kind kind = Kind::text;
    QString placeholder; // text
    QStringList options; // choice
    // Takes the width the other columns leave; otherwise the column has the editor's standard width.
    bool fillsRemainingWidth = false;

    bool operator==(const WidgetTableColumn&) const = default;
};

// One setting a widget declares; the application draws it and stores its value under
// "widget." + the widget's id + "." + key, shared by every instance of the widget.
struct WidgetSetting {
    enum class Kind { toggle, picker, slider, text, table };

    Kind kind = Kind::toggle;
    QString key;
    QString label;
    bool defaultBool = false;         // toggle
    QStringList options;              // picker
    QString defaultString;            // picker, text
    double lowerBound = 0;            // slider
    double upperBound = 1;            // slider
    double step = 0;                  // slider
    double defaultDouble = 0;         // slider
    QString placeholder;              // text
    QString description;              // table
    QList<WidgetTableColumn> columns; // table
    QList<QMap<QString, QString>> defaultRows;

    bool operator==(const WidgetSetting&) const = default;
};

// The values of a widget's settings as the application stored them, or the given default while none is stored
// (or the stored one has another type). Read them where they are used: the user may change them at any time.
// Main thread.
struct WidgetDefaults {
    // The application's object that answers these reads, a child of the application object.
    static constexpr const char* hostObjectName = "com.vovudidazov.quayline.WidgetDefaults";

    // Where the setting is stored: every instance of the widget shares it.
    static QString storedKey(const QString& key, const QString& widgetId) {
        return QStringLiteral("widget.") + widgetId + QLatin1Char('.') + key;
    }

    static bool bool_(const QString& key, const QString& widgetId, bool defaultValue) {
        const QVariant value = stored("readBool", key, widgetId);
        return value.isValid() ? value.toBool() : defaultValue;
    }
    static double double_(const QString& key, const QString& widgetId, double defaultValue) {
        const QVariant value = stored("readDouble", key, widgetId);
        return value.isValid() ? value.toDouble() : defaultValue;
    }
    static QString string(const QString& key, const QString& widgetId, const QString& defaultValue) {
        const QVariant value = stored("readString", key, widgetId);
        return value.isValid() ? value.toString() : defaultValue;
    }
    // A table is stored as a JSON array of objects; members that are no text are left out of a row.
    static QList<QMap<QString, QString>> tableRows(const QString& key, const QString& widgetId,
                                                   const QList<QMap<QString, QString>>& defaultRows) {
        const QVariant text = stored("readString", key, widgetId);
        if (!text.isValid()) return defaultRows;
        const QJsonDocument document = QJsonDocument::fromJson(text.toString().toUtf8());
        if (!document.isArray()) return defaultRows;
        QList<QMap<QString, QString>> rows;
        for (const QJsonValue& entry : document.array()) {
            if (!entry.isObject()) return defaultRows;
            QMap<QString, QString> row;
            const QJsonObject object = entry.toObject();
            for (auto member = object.begin(); member != object.end(); ++member)
                if (member.value().isString()) row.insert(member.key(), member.value().toString());
            rows.append(row);
        }
        return rows;
    }

private:
    // Asked through the meta-object system, so that a widget links nothing of the application's.
    static QVariant stored(const char* method, const QString& key, const QString& widgetId) {
        QCoreApplication* application = QCoreApplication::instance();
        QObject* host = application ? application->findChild<QObject*>(QLatin1String(hostObjectName),
                                                                       Qt::FindDirectChildrenOnly)
                                    : nullptr;
        QVariant value;
        if (host)
            QMetaObject::invokeMethod(host, method, Qt::DirectConnection, Q_RETURN_ARG(QVariant, value),
                                      Q_ARG(QString, storedKey(key, widgetId)));
        return value;
    }
};

// What a click on the widget's tile asks for.
struct WidgetTap {
    enum class Kind { openURL, openApp, perform, none, showPanel };

    Kind kind = Kind::showPanel;
    QUrl url;                     // openURL
    QString bundleIdentifier;     // openApp
    std::function<void()> action; // perform, run on the main thread
};

// The provider a widget bundle's principal object implements. Everything is called on the main thread.
// Keep the members in this order: a bundle built against an older SDK is recognised by its member count.
class QuaylineWidgetProvider {
public:
    virtual ~QuaylineWidgetProvider() = default;

    // The widget type id; also the `typeId` of the stack entries that show the widget.
    virtual QString id() const = 0;
    virtual QString name() const = 0;
    virtual QString iconSymbol() const = 0;
    // The docks the widget can stand in.
    virtual Qt::Orientations supportedOrientations() const { return Qt::Horizontal | Qt::Vertical; }
    // Paints the widget's face for a slot of that size, in points, with the origin at its top left.
    virtual void paintDockView(QPainter& painter, bool isVertical, double width, double height) = 0;
    virtual WidgetTap tap() { return {}; }
    virtual QList<WidgetSetting> settings() const { return {}; }
    // The panel's content, which calls `dismiss` to close the panel; null when the widget has none. The
    // caller owns the widget.
    virtual QWidget* panelView(std::function<void()> dismiss) {
        (void)dismiss;
        return nullptr;
    }
    // The host hands in how the provider asks for its face to be painted again (for a tick or a change
    // of its data); empty when no tile shows it any more.
    virtual void setRepaintRequest(std::function<void()> request) { (void)request; }

    static constexpr int memberCount = 9;
};

// What a provider implements, besides the provider interface, to take scrolling over its tile.
class WidgetScrollHandling {
public:
    virtual ~WidgetScrollHandling() = default;

    // True when the widget took the event; the tile then neither pages nor changes the volume.
    virtual bool scroll(bool trackpad, double delta) = 0;
    virtual void endScroll() {}

    static constexpr int memberCount = 2;
};

} // namespace quayline::sdk

#define QuaylineWidgetProvider_iid "com.vovudidazov.quayline.WidgetProvider/1"
Q_DECLARE_INTERFACE(quayline::sdk::QuaylineWidgetProvider, QuaylineWidgetProvider_iid)

// The provider's member count as the build reads it into a widget's metadata (QuaylineWidget.cmake).
#define QUAYLINE_WIDGET_SDK_REQUIREMENT_COUNT 9
static_assert(quayline::sdk::QuaylineWidgetProvider::memberCount == QUAYLINE_WIDGET_SDK_REQUIREMENT_COUNT);

// Put once in the provider class, beside Q_OBJECT. It declares the class the bundle's provider and gives the
// application, before it runs any of the bundle's code, the widget's id and the SDK it was built against: both
// come from "quayline-widget.json", which quayline_add_widget() writes into the build's include path.
#define QUAYLINE_WIDGET_METADATA Q_PLUGIN_METADATA(IID QuaylineWidgetProvider_iid FILE "quayline-widget.json")
#define WidgetScrollHandling_iid "com.vovudidazov.quayline.WidgetScrollHandling/1"
Q_DECLARE_INTERFACE(quayline::sdk::WidgetScrollHandling, WidgetScrollHandling_iid)
