// A widget plug-in with one setting of every kind, whose panel says what it reads of them through the SDK's
// WidgetDefaults, as a widget author's code does.

#include "QuaylineWidgetProvider.h"

#include <QLabel>
#include <QPainter>
#include <QStringList>

using quayline::sdk::WidgetDefaults;
using quayline::sdk::WidgetSetting;
using quayline::sdk::WidgetTableColumn;

// Declares five settings and reads them back as one line of text, so that what was stored can be
// compared with what a widget sees. settings() describes the controls and their defaults;
// panelView() asks WidgetDefaults for the same keys under this widget's id and joins the answers.
// The keys and defaults are written out in both methods, apart from the table's rows, and must be
// changed together.
class SettingsProbe : public QObject, public quayline::sdk::QuaylineWidgetProvider {
    Q_OBJECT
    QUAYLINE_WIDGET_METADATA
    Q_INTERFACES(quayline::sdk::QuaylineWidgetProvider)

public:
    QString id() const override { return QStringLiteral(QUAYLINE_WIDGET_ID); }
    QString name() const override { return QStringLiteral("Settings Probe"); }
    QString iconSymbol() const override { return QStringLiteral("gearshape"); }
    void paintDockView(QPainter& painter, bool, double width, double height) override {
        painter.fillRect(QRectF(0, 0, width, height), Qt::gray);
    }

    // The list is built anew on each call, and its order matters: panelView() finds the table by
    // position.
    QList<WidgetSetting> settings() const override {
        WidgetSetting toggle;
        toggle.kind = WidgetSetting::Kind::toggle;
        toggle.key = QStringLiteral("showSeconds");
        // The markup in the label tells a host that shows labels as plain text from one that
        // renders them.
        toggle.label = QStringLiteral("Show <b>seconds</b>");
        toggle.defaultBool = true;

        WidgetSetting picker;
        picker.kind = WidgetSetting::Kind::picker;
        picker.key = QStringLiteral("unit");
        picker.label = QStringLiteral("Unit");
        // The default below has to be one of these entries.
        picker.options = {QStringLiteral("Celsius"), QStringLiteral("Fahrenheit")};
        picker.defaultString = QStringLiteral("Celsius");

        WidgetSetting slider;
        slider.kind = WidgetSetting::Kind::slider;
        slider.key = QStringLiteral("size");
        slider.label = QStringLiteral("Size");
        slider.lowerBound = 0;
        slider.upperBound = 100;
        // From 0 to 100 in halves gives 201 positions; the default of 40 lies 80 steps up.
        slider.step = 0.5;
        slider.defaultDouble = 40;

        WidgetSetting text;
        text.kind = WidgetSetting::Kind::text;
        text.key = QStringLiteral("greeting");
        text.label = QStringLiteral("Greeting");
        // A placeholder is not a default: with nothing stored, panelView() falls back to an empty
        // string, not to "Hello".
        text.placeholder = QStringLiteral("Hello");

        WidgetSetting table;
        table.kind = WidgetSetting::Kind::table;
        table.key = QStringLiteral("cities");
        table.label = QStringLiteral("Cities");
        table.description = QStringLiteral("Shown in this order");
        // Both columns are initialized by position, so the order of WidgetTableColumn's members
        // matters. The text column leaves the list of choices empty.
        WidgetTableColumn city{QStringLiteral("name"), QStringLiteral("City"), WidgetTableColumn::Kind::text,
                               QStringLiteral("Name"), {}, true};
        WidgetTableColumn zone{QStringLiteral("zone"), QStringLiteral("Zone"), WidgetTableColumn::Kind::choice,
                               {}, {QStringLiteral("UTC"), QStringLiteral("CET")}, false};
        table.columns = {city, zone};
        // Row keys must match the column keys "name" and "zone", and "CET" is among the zone's
        // choices.
        table.defaultRows = {{{QStringLiteral("name"), QStringLiteral("Oslo")}, {QStringLiteral("zone"), QStringLiteral("CET")}}};
        return {toggle, picker, slider, text, table};
    }

    // "showSeconds|unit|size|greeting|name/zone,name/zone" as read now.
    QWidget* panelView(std::function<void()>) override {
        QStringList cities;
        // Index 4 is the table's place in settings(); a setting inserted before it would shift
        // this. The default row becomes "Oslo/CET".
        for (const auto& row : WidgetDefaults::tableRows(QStringLiteral("cities"), id(), settings()[4].defaultRows))
            cities << row.value(QStringLiteral("name")) + QLatin1Char('/') + row.value(QStringLiteral("zone"));
        // When every read yields its fallback, the line is "true|Celsius|40||Oslo/CET"; the
        // doubled bar is the empty greeting.
        const QStringList values{
            WidgetDefaults::bool_(QStringLiteral("showSeconds"), id(), true) ? QStringLiteral("true")
                                                                             : QStringLiteral("false"),
            WidgetDefaults::string(QStringLiteral("unit"), id(), QStringLiteral("Celsius")),
            QString::number(WidgetDefaults::double_(QStringLiteral("size"), id(), 40)),
            WidgetDefaults::string(QStringLiteral("greeting"), id(), QString()),
            cities.join(QLatin1Char(','))};
        // The text is fixed when the label is made and the callback is ignored, so a later change
        // shows only in a newly made panel.
        auto* label = new QLabel(values.join(QLatin1Char('|')));
        // QLabel otherwise guesses the format, and a stored greeting containing tags would be
        // rendered instead of shown as read.
        label->setTextFormat(Qt::PlainText);
        return label;
    }
};

#include "SettingsProbe.moc"
