#include "PasteIntoList.h"

#include "AppLog.h"
#include "actions/JVAction.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "storewriter/JVEventKitEdit.h"
#include "window/SidebarDropRules.h"

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>

namespace jv {

namespace {

void postSyncIndicator()
{
    NotificationCenter::defaultCenter().post(QString(NotificationNames::SyncIndicator), nullptr,
                                             {{QStringLiteral("boolValue"), true}});
}

// The identifiers of the tasks in our private copy format, a CBOR array of {"identifier"}.
QStringList copiedIdentifiers(const QByteArray &data)
{
    QStringList identifiers;
    const QCborValue value = QCborValue::fromCbor(data);
    if (!value.isArray())
        return identifiers;
    for (const QCborValue &entry : value.toArray()) {
        const QCborValue identifier = entry.toMap().value(QStringLiteral("identifier"));
        if (identifier.isString())
            identifiers.append(identifier.toString());
    }
    return identifiers;
}

} // namespace

PasteIntoList::PasteIntoList(QStringList lines)
    : QObject(QCoreApplication::instance())
    , m_lines(std::move(lines))
{}

void PasteIntoList::install(QMainWindow *window)
{
    if (!window)
        return;
    QMenu *edit = nullptr;
    for (QAction *action : window->menuBar()->actions())
        if (action->menu() && action->text() == QObject::tr("&Edit"))
            edit = action->menu();
    if (!edit)
        edit = window->menuBar()->addMenu(QObject::tr("&Edit"));
    edit->addSeparator();
    // Text fields take these keys first, so the window gets them only when the list has focus.
    QAction *paste = edit->addAction(QObject::tr("Paste"));
    paste->setObjectName(QStringLiteral("pasteIntoList"));
    paste->setShortcut(QKeySequence::Paste);
    QObject::connect(paste, &QAction::triggered, paste, [] { pasteFromClipboard(); });
    QAction *plain = edit->addAction(QObject::tr("Paste and Match Style"));
    plain->setObjectName(QStringLiteral("pasteAsPlainText"));
    plain->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_V));
    QObject::connect(plain, &QAction::triggered, plain, [] { pasteFromClipboard(); });
}

void PasteIntoList::pasteFromClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    paste(clipboard->mimeData(), clipboard->ownsClipboard());
}

QStringList PasteIntoList::lines(const QString &text)
{
    QStringList result;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        qsizetype start = 0;
        qsizetype end = line.size();
        const auto blank = [](QChar c) {
            return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
        };
        while (start < end && blank(line.at(start)))
            ++start;
        while (end > start && blank(line.at(end - 1)))
            --end;
        if (end > start)
            result.append(line.mid(start, end - start));
    }
    return result;
}

void PasteIntoList::paste(const QMimeData *data, bool ownData)
{
    if (!data)
        return;
    const QString taskType = QString::fromLatin1(SidebarDropRules::kTaskMimeType);
    if (data->hasFormat(taskType)) {
        // A foreign clipboard can never name our tasks.
        if (!ownData)
            return;
        const JVData &state = JVData::shared();
        for (const QString &identifier : copiedIdentifiers(data->data(taskType))) {
            for (const JVItem &task : JVDB::shared().tasksArray()) {
                if (task.identifier != identifier)
                    continue;
                JVItem copy = task;
                JVAction::shared().addCopiedTask(copy, int(state.currentView()),
                                                 state.currentDate(), state.currentDate(),
                                                 state.currentList(), QString());
                break;
            }
        }
        return;
    }
    if (!data->hasText())
        return;
    postSyncIndicator();
    auto *run = new PasteIntoList(lines(data->text()));
    run->addNext();
}

void PasteIntoList::addNext()
{
    if (m_next < m_lines.size()) {
        const JVData &state = JVData::shared();
        JVEventKitEdit::shared().addTaskInCurrentList(
            m_lines.at(m_next), state.currentList(), int(state.currentView()), state.currentDate());
        ++m_next;
        if (m_next < m_lines.size()) {
            QTimer::singleShot(pauseMilliseconds(), this, &PasteIntoList::addNext);
            return;
        }
    }
    // `finishPastedLines`: one commit for every line.
    JVEventKitEdit::shared().commit();
    postSyncIndicator();
    qCInfo(lcApp, "pasted %lld lines", qlonglong(m_lines.size()));
    emit finished(int(m_lines.size()));
    deleteLater();
}

} // namespace jv
