// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace jv {

class JVData;

// Lines of pasted text become tasks of the current list: each line is trimmed (empty ones are
// left out), saved without a commit 1.0 s after the one before, and the store is committed
// once after the last. "SyncIndicatorNotification" {"boolValue": true} is posted before the
// first and again after the commit. More than 20 lines are pasted only after the user agreed.
class BoardPasteRunner : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAskAbove = 20;

    // The lines that become tasks, in order.
    static QStringList taskLines(const QString &text);
    // Pastes the text's lines; asks first (a sheet on `window`) above `kAskAbove` lines.
    // `data`: the view state whose list, view and date each line is added with.
    static void paste(JVData &data, const QString &text, QWidget *window);
    // Starts the run at once; false when no line is left.
    static bool start(JVData &data, const QStringList &lines);

private:
    BoardPasteRunner(JVData &data, QStringList lines);
    void saveNext();

    JVData &m_data;
    QStringList m_lines;
    qsizetype m_next = 0;
};

} // namespace jv
