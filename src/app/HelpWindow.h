// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QListView;
class QStringListModel;
class QTextBrowser;
class QUrl;

namespace jv {

// The help documents: the topics on the left, the chosen document on the right; the general
// help while no topic is chosen. Links between the documents stay in the window; any other
// link goes to the link opener.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    QListView *outlineView() const { return m_outlineView; }
    QTextBrowser *textView() const { return m_textView; }
    // The name of the document shown.
    QString documentName() const { return m_documentName; }
    void loadDocument(const QString &name, const QString &type);

private:
    void selectionDidChange();
    void linkActivated(const QUrl &url);

    QStringListModel *m_topics;
    QListView *m_outlineView;
    QTextBrowser *m_textView;
    QString m_documentName;
};

} // namespace jv
