// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "window/Mnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace jv;

// Mnemonics of menus and dialog buttons: one letter per entry, none twice in a menu or dialog,
// given to menus as they open and to dialogs as they show.
class TestMnemonics : public QObject
{
    Q_OBJECT

private slots:
    // Texts and results are paired by position, and the order of the texts matters because a
    // letter goes to one entry. In the menu row "Add Subtask" finds A with "Add Notes", D with
    // "Delete" and S with "Show/Hide Detail", so it ends at U.
    void assigned_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("given");
        // The window's Task menu: "Delete" keeps its "D" though "Move Down" comes first, and
        // "Lists" its "L" though "Delete" has one.
        QTest::newRow("task menu") << QStringList{"Complete",
                                                  "Edit Title",
                                                  "Add Notes",
                                                  "Add Subtask",
                                                  "Complete Subtask",
                                                  "Focus Mode",
                                                  "Show/Hide Detail",
                                                  "Move Up",
                                                  "Move Down",
                                                  "Delete",
                                                  "Lists",
                                                  "Quick Actions",
                                                  "Templates",
                                                  "Copy Link"}
                                   << QStringList{"&Complete",
                                                  "&Edit Title",
                                                  "&Add Notes",
                                                  "Add S&ubtask",
                                                  "C&omplete Subtask",
                                                  "&Focus Mode",
                                                  "&Show/Hide Detail",
                                                  "&Move Up",
                                                  "Mo&ve Down",
                                                  "&Delete",
                                                  "&Lists",
                                                  "&Quick Actions",
                                                  "&Templates",
                                                  "Co&py Link"};
        // The new task window: "Add More" on Alt+M, "Add" on Alt+A.
        QTest::newRow("new task buttons")
            << QStringList{"Add More", "Cancel", "Add", "No Due Date"}
            << QStringList{"Add &More", "&Cancel", "&Add", "&No Due Date"};
        // "&Copy" holds C although "Cut" stands before it, so "Cut" falls back to U and "Close" to
        // L.
        QTest::newRow("an own mnemonic is kept and taken")
            << QStringList{"Cut", "&Copy", "Close"} << QStringList{"C&ut", "&Copy", "C&lose"};
        // In Qt texts "&&" shows one ampersand and marks no letter. The pair has to survive
        // unchanged while J gets a marker of its own, and T is left for "Tasks".
        QTest::newRow("a user's ampersand is no mnemonic")
            << QStringList{"Tom && Jerry", "Tasks"} << QStringList{"Tom && &Jerry", "&Tasks"};
        // Letters are compared without regard to case: "a" takes the letter, so "A" has none left
        // and keeps its text. The cross has no letter to mark.
        QTest::newRow("symbols and no letter left")
            << QStringList{"\u2715", "a", "A", ""} << QStringList{"\u2715", "&a", "A", ""};
    }

    void assigned()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, given);
        // The whole lists are compared, so a letter that moves to another entry fails even if the
        // letters are still unique.
        QCOMPARE(Mnemonics::assigned(texts), given);
    }

    void escapedReadsAsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Groceries");
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry");
        // Adjacent ampersands must be doubled one by one. If "&&" were left as it is, it would
        // read back as a single "&" and the name would have changed.
        QTest::newRow("two and a trailing one") << QStringLiteral("R&&D &");
    }

    void escapedReadsAsTheName()
    {
        QFETCH(QString, name);
        const QString text = Mnemonics::escaped(name);
        // A name must not bring in a mnemonic by accident, or its letter would count as taken when
        // the menu's letters are given out.
        QVERIFY(!Mnemonics::of(text));
        QCOMPARE(Mnemonics::plain(text), name);
        // The test helper reads the text independently of Mnemonics::plain(). The button test
        // below relies on it to name the clicked button.
        QCOMPARE(test::plainText(text), name);
    }

    // A menu and the submenu it opens get their letters as each opens: the letters typed in the
    // open menu open the submenu and trigger its entry.
    void lettersOpenSubmenusAndTriggerEntries()
    {
        QWidget host;
        host.resize(200, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QMenu menu(&host);
        menu.addAction(QStringLiteral("Delete"));
        QMenu *lists = menu.addMenu(QStringLiteral("Lists"));
        // Stays null until the submenu has been filled, hence the check before it is dereferenced.
        QAction *work = nullptr;
        // The submenu is filled as it opens, as the program's are.
        connect(lists, &QMenu::aboutToShow, lists, [lists, &work] {
            // Without this, a second opening would append the same entries again. Clearing also
            // deletes the actions the menu owns, so the pointer to the work entry has to be set
            // anew at every filling.
            lists->clear();
            lists->addAction(Mnemonics::escaped(QStringLiteral("Inbox")));
            work = lists->addAction(Mnemonics::escaped(QStringLiteral("Work & Home")));
        });
        // The submenu is still empty here. The letters checked below can therefore only have been
        // given at its opening, after the slot above has filled it.
        Mnemonics::keepGiven(&menu);
        menu.popup(host.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), 60000);
        QTest::keyClick(&menu, Qt::Key_L);
        QTRY_VERIFY_WITH_TIMEOUT(lists->isVisible(), 60000);
        QVERIFY(work);
        QCOMPARE(lists->actions().first()->text(), QStringLiteral("&Inbox"));
        QCOMPARE(work->text(), QStringLiteral("&Work && Home"));
        // The spy has to exist before the key is sent, as it records nothing that was emitted
        // earlier.
        QSignalSpy triggered(work, &QAction::triggered);
        QTest::keyClick(lists, Qt::Key_W);
        QTRY_COMPARE_WITH_TIMEOUT(triggered.count(), 1, 60000);
    }

    // Alt and a letter press a dialog's button once every dialog is given its letters as it
    // shows; tool buttons (symbols, values) keep their texts.
    void altLetterPressesADialogButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Alt+M") << int(Qt::Key_M) << QStringLiteral("Add More");
        QTest::newRow("Alt+A") << int(Qt::Key_A) << QStringLiteral("Add");
        QTest::newRow("Alt+C") << int(Qt::Key_C) << QStringLiteral("Cancel");
        // The check box stands outside the button box, so this row shows that letters reach other
        // buttons of the dialog too.
        QTest::newRow("Alt+R check box") << int(Qt::Key_R) << QStringLiteral("Remember");
    }

    void altLetterPressesADialogButton()
    {
        QFETCH(int, key);
        QFETCH(QString, pressed);
        // Called on the application before the dialog exists, so the letters can't come from a
        // pass over widgets already there. It runs again for every data row on the same
        // application object.
        Mnemonics::giveDialogButtons(QCoreApplication::instance());
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        // A widget that is no button holds the focus, so a click can't be put down to a focused
        // button.
        auto *field = new QWidget(&dialog);
        field->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(field);
        auto *remember = new QCheckBox(QStringLiteral("Remember"), &dialog);
        layout->addWidget(remember);
        // Its text holds an A, the letter "Add" needs. It must neither take that letter nor be
        // marked itself.
        auto *symbol = new QToolButton(&dialog);
        symbol->setText(QStringLiteral("A1"));
        layout->addWidget(symbol);
        auto *buttons = new QDialogButtonBox(&dialog);
        for (const QString &text :
             {QStringLiteral("Add More"), QStringLiteral("Cancel"), QStringLiteral("Add")})
            buttons->addButton(text, QDialogButtonBox::ActionRole);
        layout->addWidget(buttons);
        QStringList clicked;
        QList<QAbstractButton *> all = buttons->buttons();
        // The button box doesn't know the check box, so it is added by hand to have its clicks
        // recorded.
        all << remember;
        for (QAbstractButton *button : std::as_const(all))
            connect(button, &QAbstractButton::clicked, &dialog,
                    [&clicked, button] { clicked << test::plainText(button->text()); });
        dialog.show();
        dialog.activateWindow();
        // Qt matches a button's shortcut only while its window is active, so a key sent earlier
        // would press nothing.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 60000);
        QTest::keyClick(field, Qt::Key(key), Qt::AltModifier);
        // Comparing with a list of one text also fails on a second click or on the wrong button.
        // The recorded texts have lost their markers: "Add &More" is logged as "Add More".
        QTRY_COMPARE_WITH_TIMEOUT(clicked, QStringList{pressed}, 60000);
        QCOMPARE(symbol->text(), QStringLiteral("A1"));
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in this source file;
// without it the meta-object code would be missing at link time.
JV_TEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
