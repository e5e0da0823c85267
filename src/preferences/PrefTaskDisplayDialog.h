// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QPointer>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace jv {

class ViewState;

class SegmentedControl;

// A task display option: integer switches that say how a task row is drawn. Index -1 is a new
// user option, 0 "v3Appearance", 1 "v3AppearanceBoard", n ≥ 2 entry n - 2 of
// "userTaskDisplayOptions".
namespace PrefTaskDisplayRules {
// The switch as the editor reads it: stored integers, else the switch's own default.
qint64 value(const QVariantMap &option, const QString &key);
// The option a new user option starts from.
QVariantMap newOption();
// The option being edited at `index`; the title its name field shows.
QVariantMap option(int index);
QString title(int index, const QVariantMap &option);
// The duration items offered ("Hide", "Default", and "Date" with the relative date type); a
// "Date" duration without the relative type becomes "Default" in the option.
QStringList durationItems(QVariantMap &option);
// The option with every switch an integer (values that do not convert read as the editor
// reads them), "attachment" and "link" kept only while 10; "name" and "uuid" for user options.
QVariantMap coerced(const QVariantMap &option, bool userOption);
// Saves the edited option at `index` with the name typed; -1 appends with a new "uuid".
void save(int index, QVariantMap option, const QString &name);
} // namespace PrefTaskDisplayRules

// The sheet that edits one task display option; Done saves (and uploads the appearance
// category), Cancel writes nothing.
class PrefTaskDisplayDialog : public QDialog
{
    Q_OBJECT

public:
    PrefTaskDisplayDialog(int currentIndex, QWidget *parent = nullptr);

    const QVariantMap &currentTaskDisplay() const { return m_option; }
    QComboBox *popUp(const QString &key) const;
    QCheckBox *checkBox(const QString &key) const;
    QLineEdit *nameTextField() const { return m_name; }
    void doneButtonAction();

signals:
    void taskDisplayDidSave();

private:
    void refreshDurationButton();

    int m_index;
    QVariantMap m_option;
    QLineEdit *m_name;
    QMap<QString, QComboBox *> m_popUps;
    QMap<QString, QCheckBox *> m_checks;
};

// The presets sheet: the two defaults, then the user's options; add, edit (double click) and
// delete (user options only). Every change posts "RefreshItemsNotification".
class PrefTaskDisplayHeaderDialog : public QDialog
{
    Q_OBJECT

public:
    // `viewState`: asked to show the rows again after every change.
    explicit PrefTaskDisplayHeaderDialog(ViewState &viewState, QWidget *parent = nullptr);

    QListWidget *tableView() const { return m_table; }
    SegmentedControl *segmentedControl() const { return m_segments; }
    PrefTaskDisplayDialog *editor() const { return m_editor; }
    void openEditor(int index);
    void deleteSelected();
    void taskDisplayDidSave();

private:
    void reload();

    ViewState &m_viewState;
    QListWidget *m_table;
    SegmentedControl *m_segments;
    QPointer<PrefTaskDisplayDialog> m_editor;
};

} // namespace jv
