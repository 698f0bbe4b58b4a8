#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <optional>

namespace quayline {

// Collects the commands of a scripting definition: "command" elements with "name" and "description", and the
// "description" (else "type") of a "direct-parameter" inside one. Everything else is ignored.
class SdefCommandParser {
public:
    struct Command {
        QString name;
        QString description;
        std::optional<QString> directParameter;

        bool operator==(const Command&) const = default;
    };

    void startElement(const QString& name, const QXmlStreamAttributes& attributes);
    void endElement(const QString& name);
    const QList<Command>& commands() const { return m_commands; }

    // The commands of the document, or none when it is not well formed.
    static std::optional<QList<Command>> parse(const QByteArray& document);

private:
    QList<Command> m_commands;
    std::optional<Command> m_currentCommand;
};

// The ready-to-run example of one of the 28 commands, as a quaylinectl line; none for any other name.
std::optional<QString> scriptingExample(const QString& commandName);
// The reference built from the definition at `path`, or none when it is missing, malformed or without commands.
std::optional<QString> scriptingReferenceText(const QString& path);
// The fixed text for when the definition gives nothing.
QString builtInHelpText();

// The definition shipped in the program's resources, unless QUAYLINE_SCRIPTING_DEFINITION names another file.
QString scriptingDefinitionPath();
// "get help": the reference, else the fixed text. Never fails.
QString getHelpCommand();

} // namespace quayline
