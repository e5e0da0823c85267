// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace jv {

class JVData;
class PrefForm;

// The "General" tab: the rows of PrefGeneralRows, written at once, and the buttons that open
// the option sheets (sound effects, Today widget, list view, board view, recurring tasks,
// subtasks, global keyboard shortcut). The settings are read when the pane is made.
class PrefGeneralPane : public QWidget
{
    Q_OBJECT

public:
    // `data`: the caches the pane clears and the dates and view state its rows set again.
    explicit PrefGeneralPane(JVData &data, QWidget *parent = nullptr);

    PrefForm *form() const { return m_form; }
    QLabel *widgetDescription() const { return m_widgetDescription; }
    QLabel *dateTypeDescription() const { return m_dateTypeDescription; }
    // The sheet a button opened last, while it is open.
    QWidget *openSheet() const { return m_sheet; }

    // The sound effects check box from the three sound keys.
    void refreshSoundEffectsButton();
    void refreshWidgetDescription();

    void openSoundEffects();
    void openTodayWidget();
    void openListView();
    void openBoardView();
    void openRecurringTasks();
    void openSubtasks();
    void openAutomation();
    void openShortcuts();

private:
    void present(QWidget *sheet);

    JVData &m_data;
    PrefForm *m_form;
    QLabel *m_widgetDescription = nullptr;
    QLabel *m_dateTypeDescription = nullptr;
    QPointer<QWidget> m_sheet;
};

} // namespace jv
