// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace jv {

class PrefReorderList;
class SegmentedControl;

// The custom sort order's controls: one per sort key, or per direction pair (segment 0 the
// natural direction "…A", segment 1 the reverse "…B"), and what a click does to the order.
namespace PrefCustomSortOrderRules {

struct Control
{
    QString a; // the key of segment 0
    QString b; // the reverse key of segment 1; empty for a single key
    const char *title;
};
// Due date, priority, list order, manual sort, created time, alphabet, alert, tag.
const QList<Control> &controls();
// A key's row title: "Due Date", "Due Date - Reverse"; empty outside the vocabulary.
QString keyTitle(const QString &key);
// The segments the order shows for a control (an order holding both keys of a pair shows A).
std::pair<bool, bool> segments(const QStringList &keys, int control);
// The order after the user left the control's segments so; the segments it then shows.
struct Change
{
    QStringList keys;
    bool first = false;
    bool second = false;
    bool reload = true;
};
Change changed(const QStringList &keys, int control, bool first, bool second);

} // namespace PrefCustomSortOrderRules

// The sheet that composes a custom sort order: the eight controls and the order as rows to
// drag ("jorvane.sortorder"). Done hands back a non-empty order (an empty one is refused with
// "Need at least 1"); Cancel hands back nothing. The sheet stores nothing itself.
class PrefCustomSortOrderDialog : public QDialog
{
    Q_OBJECT

public:
    PrefCustomSortOrderDialog(const QStringList &selectedKeys, QWidget *parent = nullptr);

    const QStringList &selectedKeys() const { return m_keys; }
    SegmentedControl *control(int index) const { return m_controls.value(index); }
    PrefReorderList *tableView() const { return m_table; }
    QPushButton *doneButton() const { return m_done; }
    // Sets the control's segments as a user's click leaves them and applies the change.
    void setSegments(int control, bool first, bool second);
    void doneButtonAction();
    void cancelButtonAction();

signals:
    void customSortOrderDidFinish(const QStringList &keys);
    void customSortOrderDidCancel();
    // The "Need at least 1" warning is shown (tests).
    void refused();

private:
    void reloadTable();
    void showSegments();

    QStringList m_keys;
    QList<SegmentedControl *> m_controls;
    PrefReorderList *m_table;
    QPushButton *m_done;
};

// The tag order sheet: "Automatic" (no order of its own) or the tags in order, added in the
// entry field, removed, and dragged ("jorvane.sort.tag"). Close hands back the order; an empty
// one means automatic.
class PrefSortTagsDialog : public QDialog
{
    Q_OBJECT

public:
    PrefSortTagsDialog(const QStringList &currentTags, QWidget *parent = nullptr);

    const QStringList &currentTags() const { return m_tags; }
    QCheckBox *checkButton() const { return m_automatic; }
    QLineEdit *textField() const { return m_field; }
    QPushButton *addButton() const { return m_add; }
    PrefReorderList *tableView() const { return m_table; }
    SegmentedControl *segmentedControl() const { return m_segments; }

    void checkButtonAction();
    void addButtonAction();
    void segmentedControlAction(int segment);
    void closeButtonAction();
    // Escape closes as Close does: the sheet has no cancel.
    void reject() override;

signals:
    void sortTagsDidClose(const QStringList &tags);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadTable();
    void refreshSegments();
    void setCustomEnabled(bool enabled);
    void handBack();

    bool m_closed = false;

    QStringList m_tags;
    QCheckBox *m_automatic;
    PrefReorderList *m_table;
    SegmentedControl *m_segments;
    QLineEdit *m_field;
    QPushButton *m_add;
};

namespace PrefSortSheets {
// Installs both sheets into the list editors (`ListEditorSheets`).
void install();
} // namespace PrefSortSheets

} // namespace jv
