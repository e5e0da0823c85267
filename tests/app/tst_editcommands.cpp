// SPDX-License-Identifier: GPL-3.0-or-later

// The Edit menu's Cut, Copy, Paste, Delete and Select All as the user picks them from the menu:
// on the focused text field, else on the list.

#include "app/EditCommands.h"
#include "model/JVItem.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace jv;
using namespace jv::test;

namespace {

// The field kinds a user types in.
enum class Field { Line, ReadOnlyLine, Password, Rich, Plain };

} // namespace

// The tests put the keyboard focus on one widget, open the Edit menu through item(), then trigger
// the action or call EditCommands::run, and look at the widget's text, its selection and the
// clipboard. init gives each test a new window and a known clipboard text, so a test relies on
// nothing an earlier one did.
class TestEditCommands : public QObject
{
    Q_OBJECT

private:
    // Owns the whole widget tree. The plain pointers below belong to their parents in that tree
    // and are valid from init until cleanup resets this.
    std::unique_ptr<QMainWindow> m_window;
    QLineEdit *m_line = nullptr;
    QLineEdit *m_readOnly = nullptr;
    QLineEdit *m_password = nullptr;
    QTextEdit *m_rich = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QListWidget *m_list = nullptr;

    QMenu *editMenu() const
    {
        // Finds the menu by its title, ampersand included, so the text must match the one init
        // adds. Top-level actions without a menu are skipped.
        for (QAction *action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == QStringLiteral("&Edit"))
                return action->menu();
        return nullptr;
    }

    // The menu's item as the user sees it when the menu opens.
    QAction *item(const QString &name)
    {
        QMenu *menu = editMenu();
        // Emitting the signal by hand lets the commands refresh their enabled state without a menu
        // popping up. The state is that of this moment, so after a change of focus, selection or
        // selection mode a test must call item() again before it asks isEnabled.
        emit menu->aboutToShow();
        return m_window->findChild<QAction *>(name);
    }

    // "hello world" with "world" selected.
    void focus(Field kind)
    {
        QWidget *widget = nullptr;
        switch (kind) {
        case Field::Line:
        case Field::ReadOnlyLine:
        case Field::Password: {
            QLineEdit *line = kind == Field::Line           ? m_line
                              : kind == Field::ReadOnlyLine ? m_readOnly
                                                            : m_password;
            line->setText(QStringLiteral("hello world"));
            // Start 6 and length 5: "hello " takes positions 0 to 5, so the selection is "world".
            line->setSelection(6, 5);
            widget = line;
            break;
        }
        case Field::Rich:
        case Field::Plain: {
            // textCursor() hands out a copy. Moving it changes nothing on screen until
            // setTextCursor gives it back to the editor.
            QTextCursor cursor;
            if (kind == Field::Rich) {
                m_rich->setPlainText(QStringLiteral("hello world"));
                cursor = m_rich->textCursor();
            } else {
                m_plain->setPlainText(QStringLiteral("hello world"));
                cursor = m_plain->textCursor();
            }
            // The first call puts the anchor and the position at 6; the second moves only the
            // position to 11 and keeps the anchor, so 6 to 11, "world", is selected.
            cursor.setPosition(6);
            cursor.setPosition(11, QTextCursor::KeepAnchor);
            if (kind == Field::Rich) {
                m_rich->setTextCursor(cursor);
                widget = m_rich;
            } else {
                m_plain->setTextCursor(cursor);
                widget = m_plain;
            }
            break;
        }
        }
        widget->setFocus();
        // The focus may arrive only after some events, and the commands go by the focused widget,
        // so wait until it is there.
        QTRY_COMPARE(QApplication::focusWidget(), widget);
    }

    QString text(Field kind) const
    {
        switch (kind) {
        case Field::Line:
            return m_line->text();
        case Field::ReadOnlyLine:
            return m_readOnly->text();
        case Field::Password:
            return m_password->text();
        case Field::Rich:
            return m_rich->toPlainText();
        case Field::Plain:
            return m_plain->toPlainText();
        }
        // The switch returns for each listed kind. This is for a number cast to Field that is none
        // of them.
        return {};
    }

    QString selected(Field kind) const
    {
        switch (kind) {
        case Field::Line:
            return m_line->selectedText();
        case Field::ReadOnlyLine:
            return m_readOnly->selectedText();
        case Field::Password:
            return m_password->selectedText();
        case Field::Rich:
            return m_rich->textCursor().selectedText();
        case Field::Plain:
            return m_plain->textCursor().selectedText();
        }
        return {};
    }

private slots:
    void init()
    {
        resetProcessState();
        m_window = std::make_unique<QMainWindow>();
        // The menu is there, still empty, when install runs; menuOrder later reads the commands
        // from it.
        m_window->menuBar()->addMenu(QStringLiteral("&Edit"));
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        m_line = new QLineEdit;
        m_readOnly = new QLineEdit;
        m_readOnly->setReadOnly(true);
        m_password = new QLineEdit;
        // An echo mode other than Normal is what makes the field a password field, and with it
        // Copy and Cut must be off.
        m_password->setEchoMode(QLineEdit::Password);
        m_rich = new QTextEdit;
        m_plain = new QPlainTextEdit;
        m_list = new QListWidget;
        m_list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        // More than one row can be selected, as Select All needs. withoutATextField later switches
        // to single selection to see the command go off.
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (QWidget *widget : std::initializer_list<QWidget *>{m_line, m_readOnly, m_password,
                                                                m_rich, m_plain, m_list})
            layout->addWidget(widget);
        m_window->setCentralWidget(central);
        EditCommands::install(m_window.get());
        m_window->show();
        // Keyboard focus goes to the active window, so the focus checks in the tests would wait in
        // vain without these two lines.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // A known text that no field holds. Finding it afterwards shows that a command left the
        // clipboard alone, and the paste rows insert it.
        QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    }

    void cleanup() { m_window.reset(); }

    // The order of the menu, with the standard keys.
    void menuOrder()
    {
        QStringList titles;
        // Written as "title=shortcut", so one comparison covers order, titles and keys.
        // PortableText keeps the key names the same whatever the platform or language; separators
        // are left out.
        for (QAction *action : editMenu()->actions()) {
            if (!action->isSeparator())
                titles << action->text() + QLatin1Char('=') +
                              action->shortcut().toString(QKeySequence::PortableText);
        }
        QCOMPARE(titles, (QStringList{"Cut=Ctrl+X", "Copy=Ctrl+C", "Paste=Ctrl+V", "Delete=Del",
                                      "Select All=Ctrl+A"}));
    }

    void textFields_data()
    {
        // The kind travels as an int, so the enum needs no registration with Qt's type system. The
        // test casts it back to Field.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        // An empty selection means "not checked". Cut, paste and delete use it, since the selected
        // word is gone after them.
        QTest::addColumn<QString>("selection");

        const QString all = QStringLiteral("hello world");
        const QString left = QStringLiteral("hello ");
        const QString kept = QStringLiteral("on the clipboard");
        const QString word = QStringLiteral("world");
        const struct
        {
            Field field;
            const char *name;
        } kinds[] = {{Field::Line, "line"}, {Field::Rich, "text area"}, {Field::Plain, "plain"}};
        // Five commands for three kinds of field make 15 rows, with the same results expected
        // whichever widget class is behind the field.
        for (const auto &[field, name] : kinds) {
            const int f = int(field);
            QTest::addRow("%s cut", name) << f << "cutAction" << true << left << word << QString();
            QTest::addRow("%s copy", name) << f << "copyAction" << true << all << word << word;
            // Paste replaces the selected "world", so "hello " followed by the clipboard's text
            // gives "hello on the clipboard". The clipboard itself stays as it was.
            QTest::addRow("%s paste", name)
                << f << "pasteIntoList" << true << QStringLiteral("hello on the clipboard") << kept
                << QString();
            QTest::addRow("%s delete", name)
                << f << "deleteAction" << true << left << kept << QString();
            QTest::addRow("%s select all", name)
                << f << "selectAllAction" << true << all << kept << all;
        }
        const int readOnly = int(Field::ReadOnlyLine);
        // Where the command is disabled, text, clipboard and selection must all be as focus() left
        // them. Copy is the one that still works on a read-only field, because it changes nothing
        // in it.
        QTest::newRow("read-only cut") << readOnly << "cutAction" << false << all << kept << word;
        QTest::newRow("read-only delete")
            << readOnly << "deleteAction" << false << all << kept << word;
        QTest::newRow("read-only paste")
            << readOnly << "pasteIntoList" << false << all << kept << word;
        QTest::newRow("read-only copy") << readOnly << "copyAction" << true << all << word << word;
        const int password = int(Field::Password);
        // The hidden text must not reach the clipboard, so even with "world" selected the
        // clipboard keeps its old text.
        QTest::newRow("password copy") << password << "copyAction" << false << all << kept << word;
        QTest::newRow("password cut") << password << "cutAction" << false << all << kept << word;
    }

    // What the command does to the field and the clipboard, or that it is disabled and does
    // nothing when picked anyway.
    void textFields()
    {
        QFETCH(int, field);
        QFETCH(QString, command);
        QFETCH(bool, enabled);
        const Field kind = Field(field);
        focus(kind);
        // Asked for after focus(), because the enabled state depends on the focused widget and its
        // selection.
        QAction *action = item(command);
        QVERIFY(action);
        QCOMPARE(action->isEnabled(), enabled);
        // Calls run directly and not trigger(), because a disabled QAction ignores trigger() and
        // the disabled rows would then prove nothing about the command itself. A name matching
        // none of the first four falls through to SelectAll, so a row for a new command needs its
        // own branch.
        EditCommands::run(command == QLatin1String("cutAction")       ? EditCommands::Command::Cut
                          : command == QLatin1String("copyAction")    ? EditCommands::Command::Copy
                          : command == QLatin1String("pasteIntoList") ? EditCommands::Command::Paste
                          : command == QLatin1String("deleteAction")
                              ? EditCommands::Command::Delete
                              : EditCommands::Command::SelectAll,
                          QApplication::focusWidget(), {}, m_window.get());
        // QTEST compares with the column of that name in the current row.
        QTEST(text(kind), "text");
        QTEST(QGuiApplication::clipboard()->text(), "clipboard");
        QFETCH(QString, selection);
        if (!selection.isEmpty())
            QCOMPARE(selected(kind), selection);
    }

    // The menu's items reach the field that has the keyboard, not the list.
    void menuItemsReachTheFocusedField()
    {
        focus(Field::Line);
        // Here the action itself is triggered, so its connection to the focused field is covered
        // too: deleting "world" leaves "hello " with its space, which the copy below then picks
        // up.
        item(QStringLiteral("deleteAction"))->trigger();
        QCOMPARE(m_line->text(), QStringLiteral("hello "));
        m_line->selectAll();
        item(QStringLiteral("copyAction"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello "));
    }

    // A date editor's text is a field too.
    void dateEditorIsAField()
    {
        auto *edit = new QDateTimeEdit(QDateTime(QDate(2026, 12, 17), QTime(10, 30)));
        // A fixed format makes the expected clipboard text independent of the locale.
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        m_window->centralWidget()->layout()->addWidget(edit);
        edit->setFocus();
        // The focused widget is the date editor itself and not a QLineEdit, so the commands have
        // to recognise this class as a text field as well.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        edit->selectAll();
        QAction *copy = item(QStringLiteral("copyAction"));
        QVERIFY(copy->isEnabled());
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2026-12-17 10:30"));
    }

    // Without a text field: Select All selects every row of the focused list; with nothing
    // selected there is nothing to copy or delete, and tasks are never cut.
    void withoutATextField()
    {
        m_list->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), m_list);
        // Nothing is selected in the list yet, and each item() call refreshes the state before it
        // is asked.
        QVERIFY(!item(QStringLiteral("cutAction"))->isEnabled());
        QVERIFY(!item(QStringLiteral("copyAction"))->isEnabled());
        QVERIFY(!item(QStringLiteral("deleteAction"))->isEnabled());
        QAction *selectAll = item(QStringLiteral("selectAllAction"));
        QVERIFY(selectAll->isEnabled());
        selectAll->trigger();
        // The three rows that init added.
        QCOMPARE(m_list->selectedItems().size(), 3);
        // A list of one choice at a time has nothing to select all of.
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        QVERIFY(!item(QStringLiteral("selectAllAction"))->isEnabled());
    }

    // Closing the menu leaves Paste's key working, whatever the menu showed.
    void closingTheMenuEnablesAgain()
    {
        focus(Field::ReadOnlyLine);
        QAction *paste = item(QStringLiteral("pasteIntoList"));
        QVERIFY(!paste->isEnabled());
        // Stands for the menu closing. A disabled QAction doesn't answer its shortcut, so if the
        // state shown for the read-only field stayed, Ctrl+V would be dead in the next field too.
        // The focus is still on the read-only field when Paste must be enabled again.
        emit editMenu()->aboutToHide();
        QVERIFY(paste->isEnabled());
    }
};

JV_TEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
