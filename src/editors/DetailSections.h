// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace jv {

class DetailLocationMap;
class DetailRowButton;
class DetailTextField;
class QuickActionStrip;
class SubtaskTableModel;
class SubtaskTableView;

// The parts of the detail editor, top to bottom, each a widget with an object name of its own.
// They hold the controls; the editor fills them and answers their clicks.

// The title, as tall as its wrapped text, with the line that says when it is shown in part.
class DetailTitleSection : public QWidget
{
    Q_OBJECT

public:
    explicit DetailTitleSection(QWidget *parent = nullptr);
    DetailTextField *field = nullptr;
};

// The notes with their links.
class DetailNotesSection : public QWidget
{
    Q_OBJECT

public:
    explicit DetailNotesSection(QWidget *parent = nullptr);
    DetailTextField *field = nullptr;
};

// The item's fields as a form: one labelled row per field (start, due, alert, repeat, place,
// files, priority, list), the map of a location alarm and the attachments strip under them. A
// row whose controls are all hidden is hidden with its label.
class DetailFieldsSection : public QWidget
{
    Q_OBJECT

public:
    enum class Field { Start, Due, Alert, Repeat, Place, Files, Priority, List };
    static constexpr int kFieldCount = 8;

    explicit DetailFieldsSection(QWidget *parent = nullptr);

    QWidget *row(Field field) const { return m_rows[int(field)]; }
    QLabel *label(Field field) const { return m_labels[int(field)]; }
    void setLabel(Field field, const QString &text);
    // Shows the rows that have a control to show, hides the others.
    void updateRows();

    QFrame *topLine = nullptr;
    // The rows and the labels, without the map and the attachments.
    QWidget *form = nullptr;
    DetailRowButton *dateRow = nullptr;
    DetailRowButton *alertRow = nullptr;
    DetailRowButton *repeatRow = nullptr;
    DetailRowButton *completedDateButton = nullptr;
    DetailRowButton *startDateButton = nullptr;
    DetailRowButton *dueDateButton = nullptr;
    DetailRowButton *alertButton = nullptr;
    DetailRowButton *repeatButton = nullptr;
    DetailRowButton *locationButton = nullptr;
    DetailRowButton *attachmentsButton = nullptr;
    QPushButton *priorityButtons[4] = {};
    DetailRowButton *listButton = nullptr;
    DetailLocationMap *locationMap = nullptr;
    QWidget *attachmentsHolder = nullptr;
    QVBoxLayout *attachmentsLayout = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    void alignLabels();
    void colourLabels();

    QWidget *m_rows[kFieldCount] = {};
    QLabel *m_labels[kFieldCount] = {};
};

// The quick-action strip under a line.
class DetailQuickActionsSection : public QWidget
{
    Q_OBJECT

public:
    explicit DetailQuickActionsSection(QWidget *parent = nullptr);
    QuickActionStrip *strip = nullptr;
};

// The subtask table, the new-subtask field, the show-completed and paste buttons and the line
// of creation and modification dates.
class DetailSubtasksSection : public QWidget
{
    Q_OBJECT

public:
    explicit DetailSubtasksSection(QObject *modelOwner, QWidget *parent = nullptr);
    SubtaskTableModel *model = nullptr;
    SubtaskTableView *table = nullptr;
    QLineEdit *newSubtask = nullptr;
    QWidget *actions = nullptr;
    QPushButton *showCompletedButton = nullptr;
    QPushButton *pasteButton = nullptr;
    QLabel *bottomLabel = nullptr;
};

// The item's first link and a menu of the others.
class DetailLinkSection : public QWidget
{
    Q_OBJECT

public:
    explicit DetailLinkSection(QWidget *parent = nullptr);
    QLabel *icon = nullptr;
    DetailRowButton *button = nullptr;
    QToolButton *moreButton = nullptr;
};

// The bar under the pane: focus mode and the More menu.
class DetailBottomBar : public QWidget
{
    Q_OBJECT

public:
    explicit DetailBottomBar(QWidget *parent = nullptr);
    QPushButton *focusButton = nullptr;
    QPushButton *moreButton = nullptr;
};

// A flat button of the editor's bars: the icon from the theme, else the fallback text.
QPushButton *detailBarButton(const QString &iconName, const QString &fallback, const QString &label,
                             QWidget *parent);

} // namespace jv
