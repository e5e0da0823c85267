// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardPasteRunner.h"

#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/ViewKind.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>

namespace jv {

namespace {

void postSyncIndicator()
{
    NotificationCenter::defaultCenter().post(NotificationNames::SyncIndicator, nullptr,
                                             {{QStringLiteral("boolValue"), true}});
}

} // namespace

QStringList BoardPasteRunner::taskLines(const QString &text)
{
    QStringList lines;
    static const QRegularExpression newline(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    for (const QString &line : text.split(newline)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

void BoardPasteRunner::paste(JVData &data, const QString &text, QWidget *window)
{
    const QStringList lines = taskLines(text);
    if (lines.isEmpty())
        return;
    if (lines.size() <= kAskAbove) {
        start(data, lines);
        return;
    }
    auto *ask =
        new QMessageBox(QMessageBox::Question, QCoreApplication::translate("BoardView", "Paste"),
                        QCoreApplication::translate("BoardView", "Add %1 tasks?").arg(lines.size()),
                        QMessageBox::Ok | QMessageBox::Cancel, window);
    ask->setObjectName(QStringLiteral("pasteManyLines"));
    ask->setDefaultButton(QMessageBox::Cancel);
    ask->setWindowModality(Qt::WindowModal);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ask, &QMessageBox::finished, ask, [&data, lines](int result) {
        if (result == QMessageBox::Ok)
            start(data, lines);
    });
    ask->open();
}

bool BoardPasteRunner::start(JVData &data, const QStringList &lines)
{
    if (lines.isEmpty())
        return false;
    postSyncIndicator();
    auto *run = new BoardPasteRunner(data, lines);
    run->saveNext();
    return true;
}

BoardPasteRunner::BoardPasteRunner(JVData &data, QStringList lines)
    : m_data(data)
    , m_lines(std::move(lines))
{}

void BoardPasteRunner::saveNext()
{
    if (m_next >= m_lines.size()) {
        StoreWriter::shared().commit();
        postSyncIndicator();
        deleteLater();
        return;
    }
    // The list, view and day are read afresh for each line.
    const JVData &data = m_data;
    StoreWriter::shared().addTaskInCurrentList(m_lines.at(m_next++), data.currentList(),
                                               viewCode(data.currentView()), data.currentDate());
    const bool last = m_next >= m_lines.size();
    PerformScheduler::shared().perform(this, PerformNames::savePastedLine, last ? 0.0 : 1.0,
                                       [this] { saveNext(); });
}

} // namespace jv
