// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace jv {

// The help window's topics and the document each one shows.
class HelpTopics
{
public:
    // Shown as they stand, not translated.
    static QStringList items();

    struct Document
    {
        QString name;
        QString type;
    };
    // The document of a selected row; the general help for no selection or any other row.
    static Document documentForRow(int row);
    static Document generalDocument() { return documentForRow(-1); }
    // The document of "Keyboard Shortcuts", whose table of keys the help window fills in.
    static QString keyboardDocumentName() { return QStringLiteral("MacKeyboard"); }

    // A topic's row: its title wrapped in a column 196 pixels wide, plus 13.
    static int rowHeight(const QString &title, const QFont &font);
};

} // namespace jv
