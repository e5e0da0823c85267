// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace jv {

class PrefForm;
class ViewState;

// The "Sort" tab: the global sort order "v3Sorts" (four presets, "Custom" through the custom
// sort order sheet, the previous custom orders "prevSortOptions"), the section order
// "v3SortOrder", separate events and completed, no-time first or last, the tag type and tag
// order (the tag order sheet), and the device's drag-and-drop options. Showing it writes
// nothing; the sort controls are read again each time the tab is chosen.
class PrefSortPane : public QWidget
{
    Q_OBJECT

public:
    // `viewState`: told that the widgets' order changed.
    explicit PrefSortPane(ViewState &viewState, QWidget *parent = nullptr);

    QComboBox *sortOptionButton() const { return m_sortOption; }
    QLabel *sortOptionDescription() const { return m_description; }
    QComboBox *sortOrderButton() const { return m_sortOrder; }
    PrefForm *form() const { return m_form; }
    PrefForm *dndForm() const { return m_dnd; }
    QWidget *openSheet() const { return m_sheet; }

    // The refresh sequence of the sort controls.
    void setupSortOptionButton();
    void selectCurrentSortOption();
    void refreshSortOptionDescription();
    void refreshSortOrderButton();
    Q_INVOKABLE void refreshForTab();

    void sortOptionButtonAction(int index);
    void sortOrderButtonAction(int index);
    void editTagsButtonAction();
    void customSortOrderDidFinish(const QStringList &keys);
    void customSortOrderDidCancel();
    void sortTagsDidClose(const QStringList &tags);

    // The pop-up items for the previous orders begin here (after "Custom" and a separator).
    static constexpr int kFirstPrevious = 6;

private:
    ViewState &m_viewState;
    QComboBox *m_sortOption;
    QLabel *m_description;
    QComboBox *m_sortOrder;
    PrefForm *m_form;
    PrefForm *m_dnd;
    QPointer<QWidget> m_sheet;
};

namespace PrefSortRules {
// "v3Sorts" as the pane reads it: a list of texts, else the default order.
QStringList storedSorts();
// The chain shown for an item of the sort option pop-up (`sorts` for "Custom" and the
// previous orders); " → " before each tie-break of a preset.
QString optionDescription(int index, const QStringList &sorts);
// The pop-up index "v3Sorts" shows: the preset it equals, else 4 ("Custom").
int optionIndex(const QStringList &sorts);
// The section order item a stored "v3SortOrder" shows among `count` items; -1 none. A value
// the first key cannot use shows the first of two items (it is never rewritten here).
int sectionOrderIndex(int count, qint64 stored);
} // namespace PrefSortRules

} // namespace jv
