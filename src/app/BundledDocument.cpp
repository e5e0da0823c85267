// SPDX-License-Identifier: GPL-3.0-or-later

#include "BundledDocument.h"

#include "AppLog.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBrowser>

#include <optional>

// Resources of a library are registered by name from outside any namespace.
static void registerHelpResources()
{
    Q_INIT_RESOURCE(help);
}

namespace jv {

namespace {

// Missing is silent and Failed has been logged; both come with an empty optional.
enum class Read { Missing, Failed, Ok };

std::optional<QString> readUtf8(const QString &path, Read &result)
{
    // Registration has to come first, or in a static build the resource path would not be found.
    BundledDocument::ensureRegistered();
    QFile file(path);
    if (!file.exists()) {
        result = Read::Missing;
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp, "%s: %s", qPrintable(path), qPrintable(file.errorString()));
        result = Read::Failed;
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    // The error flag is known only after decoding. Invalid bytes become replacement characters, so
    // the whole text is rejected rather than shown damaged.
    if (decoder.hasError()) {
        qCWarning(lcApp, "%s: the document is not valid UTF-8 text", qPrintable(path));
        result = Read::Failed;
        return std::nullopt;
    }
    result = Read::Ok;
    return text;
}

} // namespace

void BundledDocument::ensureRegistered()
{
    // A function-local static is initialised once, even with several threads, so repeated calls
    // cost almost nothing. The comma expression runs the registration and yields true.
    static const bool registered = (registerHelpResources(), true);
    Q_UNUSED(registered);
}

QString BundledDocument::resourcePath(const QString &name, const QString &type)
{
    // For example, "notes" and "html" give ":/documents/notes.html".
    return QStringLiteral(":/documents/") + name + QLatin1Char('.') + type;
}

bool BundledDocument::exists(const QString &name, const QString &type)
{
    Read result = Read::Missing;
    // This reads and decodes the whole document, so one that cannot be opened or is not valid
    // UTF-8 counts as absent and logs a warning.
    return !name.isEmpty() && readUtf8(resourcePath(name, type), result).has_value();
}

bool BundledDocument::load(QTextBrowser &browser, const QString &name, const QString &type)
{
    if (name.isEmpty())
        return false;
    Read result = Read::Missing;
    const std::optional<QString> text = readUtf8(resourcePath(name, type), result);
    if (!text)
        return false;
    if (type == QLatin1String("html")) {
        // Set before the HTML, so that relative pictures and links resolve against the documents
        // folder while the page loads.
        browser.setSearchPaths({QStringLiteral(":/documents")});
        browser.setHtml(*text);
    } else {
        browser.setPlainText(*text);
    }
    return true;
}

QString BundledDocument::readText(const QString &name, const QString &type)
{
    if (name.isEmpty())
        return {};
    Read result = Read::Missing;
    return readUtf8(resourcePath(name, type), result).value_or(QString());
}

} // namespace jv
