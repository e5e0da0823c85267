// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace jv {

class ViewState;

// What both list editors hold besides title, lists and rules, saved into the List on Done.
struct ListOptionsState
{
    std::optional<QColor> currentColor;
    int currentIcon = 1;
    QStringList currentEventCalendars; // list identifiers; empty: all calendars
    bool showCalendars = false;
    std::optional<QList<int>> currentHideUndatedTasks;
    std::optional<QStringList> currentSorts;
    int currentSortOrder = 0;
    int currentDefaultView = 0;
    QString currentTaskDisplay;
    QString currentTaskDisplayBoard;
    std::optional<QStringList> currentTags;
};

// The option controls both list editors share, in one form: icon button and colour button with
// the previously used colours, event calendars, undated tasks, default view, task display of
// the list and of the board, sort option with its description and section order, and the tag
// order. Each editor adds its own rows to the form. The controls change only the state;
// nothing is saved here.
class ListOptionsPanel : public QWidget
{
    Q_OBJECT

public:
    // `viewState`: told when an option that the widgets show changed.
    ListOptionsPanel(ViewState &viewState, const ListOptionsState &state,
                     QWidget *parent = nullptr);

    const ListOptionsState &state() const { return m_state; }
    ListOptionsState &state() { return m_state; }
    QFormLayout *formLayout() const { return m_form; }
    // The colour the colour button shows (the Done path takes this one).
    QColor wellColor() const { return m_wellColor; }
    // The user picked a colour (colour dialog or a previous-colour dot).
    void setWellColor(const QColor &color);

    // Fills every control from the state (after the editor changed it, a preset for instance).
    void reloadControls();
    void refreshIconImage();
    void refreshPreviouslyUsedColors();
    void selectCurrentCalendarsOption();
    void refreshUndatedTasksOption();

    // The controls, for the editors, the tests and the screenshots.
    QToolButton *iconImageButton() const { return m_iconButton; }
    QPushButton *colorWell() const { return m_colorWell; }
    QWidget *previouslyUsedColors() const { return m_previousColors; }
    QPushButton *previousColor(int n) const; // 1-5
    QComboBox *calendarsPopUpButton() const { return m_calendarsPopUp; }
    QComboBox *undatedTasksPopUpButton() const { return m_undatedPopUp; }
    QLabel *undatedTasksStatus() const { return m_undatedStatus; }
    QComboBox *defaultViewPopUpButton() const { return m_defaultViewPopUp; }
    QComboBox *taskDisplayButton() const { return m_taskDisplayPopUp; }
    QComboBox *taskDisplayBoardButton() const { return m_taskDisplayBoardPopUp; }
    QComboBox *sortOptionButton() const { return m_sortOptionPopUp; }
    QLabel *sortOptionDescription() const { return m_sortOptionDescription; }
    QComboBox *sortOrderButton() const { return m_sortOrderPopUp; }
    QPushButton *editTagsButton() const { return m_editTagsButton; }

    void sortOptionButtonAction(int index);
    void calendarsPopUpButtonAction(int index);
    void undatedTasksPopUpButtonAction(int index);

protected:
    // A change of theme tints the icon anew for the new button colour.
    void changeEvent(QEvent *event) override;

private:
    void iconImageButtonAction();
    void openColorDialog();
    void setupSortOptionButton();
    void selectCurrentSortOption();
    void refreshSortOptionDescription();
    void setupSortOrderButton();
    void selectCurrentTaskDisplay(QComboBox *popUp, const QString &uuid);
    void taskDisplayChanged(QComboBox *popUp, QString &field);
    void customSortOrderAnswered(const std::optional<QStringList> &keys);

    ViewState &m_viewState;
    ListOptionsState m_state;
    QColor m_wellColor;
    QFormLayout *m_form = nullptr;
    QToolButton *m_iconButton = nullptr;
    QPushButton *m_colorWell = nullptr;
    QWidget *m_previousColors = nullptr;
    QList<QPushButton *> m_previousColorButtons;
    QComboBox *m_calendarsPopUp = nullptr;
    QComboBox *m_undatedPopUp = nullptr;
    QLabel *m_undatedStatus = nullptr;
    QComboBox *m_defaultViewPopUp = nullptr;
    QComboBox *m_taskDisplayPopUp = nullptr;
    QComboBox *m_taskDisplayBoardPopUp = nullptr;
    QComboBox *m_sortOptionPopUp = nullptr;
    QLabel *m_sortOptionDescription = nullptr;
    QComboBox *m_sortOrderPopUp = nullptr;
    QPushButton *m_editTagsButton = nullptr;
};

} // namespace jv
