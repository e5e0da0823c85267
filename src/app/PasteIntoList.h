#pragma once

#include <QObject>
#include <QStringList>

class QMainWindow;
class QMimeData;

namespace jv {

// Paste into the current list, when nothing nearer the keyboard focus takes the paste: tasks
// this program copied arrive as copies of those tasks; any other text arrives as one new task
// per non-blank line, a second apart (so a long paste does not flood the store), with one
// commit at the end. The pauses run on the main loop's timer, so the window stays live; each
// line takes the list and view shown at the moment it is added.
class PasteIntoList : public QObject
{
    Q_OBJECT

public:
    // Adds Paste and Paste and Match Style to the window's Edit menu.
    static void install(QMainWindow *window);

    // `pasteFromPasteboard`: the clipboard's content; copied tasks are taken only while this
    // program owns the clipboard.
    static void pasteFromClipboard();
    static void paste(const QMimeData *data, bool ownData);
    // The lines of a pasted text, trimmed of blanks and tabs, blank ones left out.
    static QStringList lines(const QString &text);

    static int pauseMilliseconds() { return 1000; }

signals:
    void finished(int added);

private:
    explicit PasteIntoList(QStringList lines);
    void addNext();

    QStringList m_lines;
    qsizetype m_next = 0;
};

} // namespace jv
