#include "scripting/ScriptingHelp.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QStringList>

#include <utility>

namespace quayline {

namespace {

const QString exampleStart = QStringLiteral("quaylinectl ");
const QString title = QStringLiteral("Quayline Pro scripting commands");
// Definitions are a few kilobytes; a larger file is not one.
constexpr qint64 maxDefinitionSize = 1 << 20;
const QString shippedDefinition = QStringLiteral(":/scripting/VovudidaZov.sdef");

// The shipped definition is one of the program's resources; any other is a file from outside, read as the other
// readers of outside files do.
std::optional<QByteArray> definitionBytes(const QString& path) {
    if (path != shippedDefinition) return platform::readRegularFile(path, maxDefinitionSize);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.read(maxDefinitionSize);
}

constexpr std::pair<const char*, const char*> exampleTable[] = {
    {"get help", "get-help"},
    {"get status", "get-status"},
    {"show switcher", "show-switcher"},
    {"show preview", "show-preview Firefox"},
    {"hide preview", "hide-preview"},
    {"list apps", "list-apps"},
    {"list windows", "list-windows"},
    {"get active window", "get-active-window"},
    {"get window", "get-window active"},
    {"get windows", "get-windows"},
    {"focus window", "focus-window active"},
    {"minimize window", "minimize-window active"},
    {"close window", "close-window active"},
    {"maximize window", "maximize-window active"},
    {"hide window", "hide-window active"},
    {"hide active window", "hide-active-window"},
    {"toggle fullscreen", "toggle-fullscreen active"},
    {"center window", "center-window active"},
    {"position window", "position-window active --to left"},
    {"set window frame", "set-window-frame active --to 100,100,900,600"},
    {"set window position", "set-window-position active --to 100,100"},
    {"set window size", "set-window-size active --to 900,600"},
    {"move window", "move-window active --to-space current"},
    {"move window to current space", "move-window-to-current-space active"},
    {"list spaces", "list-spaces"},
    {"list profiles", "list-profiles"},
    {"switch profile", "switch-profile Default"},
    {"set dock position", "set-dock-position left"},
};

} // namespace

void SdefCommandParser::startElement(const QString& name, const QXmlStreamAttributes& attributes) {
    if (name == QLatin1String("command")) {
        m_currentCommand = Command{attributes.value(QLatin1String("name")).toString(),
                                   attributes.value(QLatin1String("description")).toString(), std::nullopt};
    } else if (name == QLatin1String("direct-parameter") && m_currentCommand) {
        if (attributes.hasAttribute(QLatin1String("description")))
            m_currentCommand->directParameter = attributes.value(QLatin1String("description")).toString();
        else if (attributes.hasAttribute(QLatin1String("type")))
            m_currentCommand->directParameter = attributes.value(QLatin1String("type")).toString();
        else
            m_currentCommand->directParameter.reset();
    }
}

void SdefCommandParser::endElement(const QString& name) {
    if (name != QLatin1String("command")) return;
    if (m_currentCommand && !m_currentCommand->name.isEmpty()) m_commands.append(*m_currentCommand);
    m_currentCommand.reset();
}

std::optional<QList<SdefCommandParser::Command>> SdefCommandParser::parse(const QByteArray& document) {
    SdefCommandParser parser;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            parser.startElement(reader.name().toString(), reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            parser.endElement(reader.name().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) return std::nullopt;
    return parser.commands();
}

std::optional<QString> scriptingExample(const QString& commandName) {
    for (const auto& [name, line] : exampleTable)
        if (commandName == QLatin1String(name)) return exampleStart + QLatin1String(line);
    return std::nullopt;
}

std::optional<QString> scriptingReferenceText(const QString& path) {
    const std::optional<QByteArray> document = definitionBytes(path);
    if (!document) return std::nullopt;
    const std::optional<QList<SdefCommandParser::Command>> commands = SdefCommandParser::parse(*document);
    if (!commands || commands->isEmpty()) return std::nullopt;
    QStringList lines{title, QString()};
    for (const SdefCommandParser::Command& command : *commands) {
        lines << command.name;
        if (!command.description.isEmpty()) lines << QStringLiteral("  ") + command.description;
        if (command.directParameter && !command.directParameter->isEmpty())
            lines << QStringLiteral("  Parameter: ") + *command.directParameter;
        if (const std::optional<QString> example = scriptingExample(command.name))
            lines << QStringLiteral("  Example: ") + *example;
        lines << QString();
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString builtInHelpText() {
    const auto example = [](const char* name) {
        return QStringLiteral("  Example: ") + *scriptingExample(QLatin1String(name));
    };
    const QStringList entries{
        QStringList{QStringLiteral("get help"), QStringLiteral("  Returns this command reference."),
                    example("get help")}
            .join(QLatin1Char('\n')),
        QStringList{QStringLiteral("get status"), QStringLiteral("  Returns app and active profile state as JSON."),
                    example("get status")}
            .join(QLatin1Char('\n')),
        QStringList{QStringLiteral("show switcher"), QStringLiteral("  Opens the Window Switcher."),
                    example("show switcher")}
            .join(QLatin1Char('\n')),
        QStringList{QStringLiteral("hide preview"),
                    QStringLiteral("  Hides the current preview, switcher, or actions panel."), example("hide preview")}
            .join(QLatin1Char('\n')),
        QStringList{QStringLiteral("list windows"), QStringLiteral("  Returns all tracked windows as JSON."),
                    example("list windows")}
            .join(QLatin1Char('\n')),
        QStringList{QStringLiteral("get active window"),
                    QStringLiteral("  Returns the frontmost tracked window as JSON."), example("get active window")}
            .join(QLatin1Char('\n')),
        QStringList{QStringLiteral("list profiles"), QStringLiteral("  Returns configured dock profiles as JSON."),
                    example("list profiles")}
            .join(QLatin1Char('\n')),
        QStringList{QStringLiteral("switch profile \"Profile Name\""),
                    QStringLiteral("  Applies the named or identified dock profile to all displays and returns JSON."),
                    example("switch profile")}
            .join(QLatin1Char('\n')),
        QStringList{QStringLiteral("set dock position \"bottom\" | \"left\" | \"right\""),
                    QStringLiteral("  Sets the dock orientation for all displays, or one display with for display."),
                    example("set dock position"),
                    QStringLiteral("  Example: quaylinectl set-dock-position right --for-display HDMI-1")}
            .join(QLatin1Char('\n')),
    };
    return title + QStringLiteral("\n\n") + entries.join(QStringLiteral("\n\n"));
}

QString scriptingDefinitionPath() {
    const QString chosen = qEnvironmentVariable("QUAYLINE_SCRIPTING_DEFINITION");
    return chosen.isEmpty() ? shippedDefinition : chosen;
}

QString getHelpCommand() {
    return scriptingReferenceText(scriptingDefinitionPath()).value_or(builtInHelpText());
}

} // namespace quayline
