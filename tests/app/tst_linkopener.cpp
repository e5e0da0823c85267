// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/LinkOpener.h"
#include "app/OpenRequests.h"
#include "model/ItemLinks.h"
#include "model/JVUser.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// The open questions of the link opener.
QList<QMessageBox *> questions()
{
    QList<QMessageBox *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() &&
            (box->objectName() == QLatin1String("linkQuestion") ||
             box->objectName() == QLatin1String("replyQuestion")))
            found.append(box);
    }
    return found;
}

void closeQuestions()
{
    for (QMessageBox *box : questions())
        delete box;
}

} // namespace

// What leaves the program for the desktop when a link or a reply is opened: the trusted schemes
// at once, anything else only after a question that names it, and a file never itself but its
// folder.
class TestLinkOpener : public QObject
{
    Q_OBJECT

private:
    QList<QUrl> m_opened;
    QList<QUrl> m_ownOpened;

    // Answers the one open question with its open button (when it has one); what was opened
    // then, by the desktop or in this process.
    QList<QUrl> answerOpen(QMessageBox *box)
    {
        m_opened.clear();
        m_ownOpened.clear();
        if (auto *open = box->findChild<QPushButton *>(QStringLiteral("openButton")))
            open->click();
        return m_opened + m_ownOpened;
    }

private slots:
    void init()
    {
        resetProcessState();
        JVUser::shared().registerDefaults();
        m_opened.clear();
        m_ownOpened.clear();
        LinkOpener::desktop() = [this](const QUrl &url) {
            m_opened.append(url);
            return true;
        };
        LinkOpener::ownLinks() = [this](const QUrl &url) { m_ownOpened.append(url); };
    }

    void cleanup()
    {
        closeQuestions();
        LinkOpener::desktop() = [](const QUrl &) { return false; };
        LinkOpener::ownLinks() = [](const QUrl &) {};
        resetProcessState();
    }

    // The reply another program asked for through x-callback: only the web opens at once.
    void replyTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("afterYes"); // what the desktop gets when the user agrees

        QTest::newRow("http") << "http://example.org/done?x=1" << true << "";
        QTest::newRow("https, upper case") << "HTTPS://example.org/done" << true << "";
        QTest::newRow("smb") << "smb://host/share/run.exe" << false << "smb://host/share/run.exe";
        QTest::newRow("sftp") << "sftp://host/home/u/x" << false << "sftp://host/home/u/x";
        QTest::newRow("ssh") << "ssh://user@host" << false << "ssh://user@host";
        QTest::newRow("davs") << "davs://host/dav/x.desktop" << false
                              << "davs://host/dav/x.desktop";
        QTest::newRow("mailto") << "mailto:someone@example.org" << false
                                << "mailto:someone@example.org";
        QTest::newRow("an application's scheme")
            << "shortcuts://x-callback-url/done" << false << "shortcuts://x-callback-url/done";
        QTest::newRow("this program's own scheme")
            << "jorvane3://add?title=x" << false << "jorvane3://add?title=x";
        QTest::newRow("file: its folder")
            << "file:///tmp/reply/run.sh" << false << "file:///tmp/reply";
        QTest::newRow("javascript: never") << "javascript:alert(1)" << false << "";
        QTest::newRow("a bare path: its folder")
            << "/home/user/bin/run.sh" << false << "file:///home/user/bin";
        QTest::newRow("a path with spaces: its folder")
            << "/home/user/My Scripts/run me.sh" << false << "file:///home/user/My Scripts";
    }

    void replyTargets()
    {
        QFETCH(QString, target);
        QFETCH(bool, atOnce);
        QFETCH(QString, afterYes);
        const QUrl url(target, QUrl::TolerantMode);
        QMessageBox *box = LinkOpener::openReply(nullptr, url, false);
        if (atOnce) {
            QVERIFY(!box);
            QCOMPARE(m_opened, QList<QUrl>{url});
            return;
        }
        QVERIFY(box);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(questions(), QList<QMessageBox *>{box});
        // The question names the whole target, and Return there is Cancel.
        QVERIFY2(box->informativeText().contains(url.toDisplayString(QUrl::PreferLocalFile)),
                 qPrintable(box->informativeText()));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        const QList<QUrl> opened = answerOpen(box);
        QCOMPARE(opened, afterYes.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(afterYes)});
        // The program's own scheme never reaches the desktop.
        QCOMPARE(m_ownOpened.isEmpty(), afterYes.isEmpty() || !LinkOpener::isOwnLink(url));
    }

    // A reply that carries the selected task's title asks even for the web.
    void aReplyWithTheTitleAlwaysAsks()
    {
        const QUrl url(QStringLiteral("https://example.org/done?title=Secret&identifier=1"));
        QMessageBox *box = LinkOpener::openReply(nullptr, url, true);
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("replyQuestion"));
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(answerOpen(box), QList<QUrl>{url});
    }

    // The x-callback error reply reaches the desktop only through the link opener: an smb:
    // target asks first and opens nothing by itself; a web target opens at once.
    void callbackErrorReply_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("asks");
        QTest::newRow("smb") << "smb%3A%2F%2Fhost%2Fshare%2Frun.exe" << true;
        QTest::newRow("a path") << "%2Fhome%2Fuser%2Frun.sh" << true;
        QTest::newRow("https") << "https%3A%2F%2Fexample.org%2Ffailed" << false;
    }

    void callbackErrorReply()
    {
        QFETCH(QString, error);
        QFETCH(bool, asks);
        OpenRequests::shared().handleURL(
            QStringLiteral("jorvane3://x-callback-url/currenttask?x-error=") + error);
        QCOMPARE(questions().size(), asks ? 1 : 0);
        if (asks) {
            QVERIFY(m_opened.isEmpty());
            QVERIFY(
                questions().first()->informativeText().contains(QStringLiteral("errorCode=44")));
        } else {
            QCOMPARE(m_opened.size(), 1);
            QCOMPARE(m_opened.first().host(), QStringLiteral("example.org"));
        }
    }

    // A link of an item: the plain schemes open at once; an attachment without a scheme is a
    // file, shown in its folder after the question and never opened itself.
    void itemLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("afterYes");
        QTest::newRow("https") << "https://example.org/a" << true << "https://example.org/a";
        QTest::newRow("mailto") << "mailto:a@example.org" << true << "mailto:a@example.org";
        QTest::newRow("smb") << "smb://host/share/x" << false << "smb://host/share/x";
        QTest::newRow("file") << "file:///home/user/Documents/report.pdf" << false
                              << "file:///home/user/Documents";
        QTest::newRow("a bare path")
            << "/home/user/Downloads/setup.sh" << false << "file:///home/user/Downloads";
        QTest::newRow("a path with spaces")
            << "/home/user/My Files/start here.desktop" << false << "file:///home/user/My Files";
        QTest::newRow("a relative path: nowhere to show") << "Downloads/setup.sh" << false << "";
    }

    void itemLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, atOnce);
        QFETCH(QString, afterYes);
        QWidget window;
        window.show();
        // As an ATTACH value is read: leniently, spaces and all.
        LinkOpener::openItemLink(&window, itemLink(QUrl(link, QUrl::TolerantMode)));
        if (atOnce) {
            QVERIFY(questions().isEmpty());
            QCOMPARE(m_opened, QList<QUrl>{QUrl(afterYes)});
            return;
        }
        QVERIFY(m_opened.isEmpty());
        const QList<QMessageBox *> asked = questions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first()->defaultButton(), asked.first()->button(QMessageBox::Cancel));
        QCOMPARE(answerOpen(asked.first()),
                 afterYes.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(afterYes)});
    }

    // The program's own links (help, about, feedback) open only with their trusted schemes; a
    // file or anything else is refused without a question. Links of the program's own scheme
    // never reach the desktop (which may have no handler for it): they open in this process.
    void programLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("inProcess");
        QTest::newRow("https") << "https://example.org/help" << true << false;
        QTest::newRow("mailto") << "mailto:support@example.org" << true << false;
        QTest::newRow("own scheme") << "jorvane3://opentoday" << true << true;
        QTest::newRow("own scheme, capitals") << "JORVANE3://opentoday" << true << true;
        QTest::newRow("file") << "file:///usr/bin/env" << false << false;
        QTest::newRow("smb") << "smb://host/share" << false << false;
        QTest::newRow("a bare path") << "/usr/bin/env" << false << false;
    }

    void programLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QFETCH(bool, inProcess);
        QCOMPARE(LinkOpener::open(QUrl(link)), opens);
        QCOMPARE(m_opened.size(), opens && !inProcess ? 1 : 0);
        QCOMPARE(m_ownOpened, inProcess ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        QVERIFY(questions().isEmpty());
    }

    // An own link on a Today card or in a task's notes opens in this process, after the
    // question when the place asks for one.
    void ownItemLinks_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("trusted") << false;
        QTest::newRow("after the question") << true;
    }

    void ownItemLinks()
    {
        QFETCH(bool, confirm);
        QWidget window;
        window.show();
        const QUrl link(QStringLiteral("jorvane3://open?uuid=ABC-1"));
        LinkOpener::openItemLink(&window, ItemLink{link, confirm});
        if (confirm) {
            QVERIFY(m_ownOpened.isEmpty());
            const QList<QMessageBox *> asked = questions();
            QCOMPARE(asked.size(), 1);
            answerOpen(asked.first());
        }
        QCOMPARE(m_ownOpened, QList<QUrl>{link});
        QVERIFY(m_opened.isEmpty());
    }
};

JV_TEST_MAIN(TestLinkOpener)
#include "tst_linkopener.moc"
