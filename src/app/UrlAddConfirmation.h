// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QListWidget;

namespace jv {

// Asks before a URL creates tasks: any program or web page can open a "jorvane3" URL, so the
// tasks it would make are listed first. Nothing is written until the user clicks Create:
// Cancel is the default button, and the question never takes the keyboard from a field the
// user is typing in (`QuietQuestion`). It can be turned off (standard default
// "urlAddNoConfirm").
class UrlAddConfirmation : public QDialog
{
    Q_OBJECT

public:
    UrlAddConfirmation(const QStringList &titles, QWidget *parent = nullptr);

    QListWidget *titleList() const { return m_titles; }
    QCheckBox *dontAskAgain() const { return m_dontAsk; }

    // Whether the user still wants to be asked.
    static bool isWanted();
    // Runs `create` at once when the question is turned off, else after Create. `parent` is
    // the main window when it is visible.
    static void ask(const QStringList &titles, QWidget *parent, std::function<void()> create);

private:
    QListWidget *m_titles = nullptr;
    QCheckBox *m_dontAsk = nullptr;
};

} // namespace jv
