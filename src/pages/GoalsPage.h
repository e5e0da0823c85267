// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GoalsDocument.h"

#include "editors/TextEditingSheet.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QButtonGroup;

namespace jv {

// The goals table: every section is a header row and a goal row.
class GoalsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int HeaderRole = Qt::UserRole + 1;
    static constexpr int SectionRole = Qt::UserRole + 2;
    using QAbstractListModel::QAbstractListModel;

    struct Row
    {
        bool header = false;
        int section = 0;
        QString text; // the section title or the goal text
        bool allHeader = false;
    };
    void setRows(QList<Row> rows);
    const Row *row(int index) const
    {
        return index >= 0 && index < m_rows.size() ? &m_rows.at(index) : nullptr;
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<Row> m_rows;
};

class GoalsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QFont titleFont;
    QColor text{0x1d, 0x1d, 0x1f};
    QColor subText{0x6e, 0x6e, 0x73};
    QColor line{0xd1, 0xd1, 0xd6};
    // The goal row: the text at the table's width less 70, plus 80; the header rows 28, the
    // overview's 1.
    int rowHeight(const GoalsModel::Row &row, int width) const;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The goals table's keys: the arrows scroll by 200 points and never select.
class GoalsListView : public QListView
{
    Q_OBJECT

public:
    using QListView::QListView;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// The goals window's content: an overview goal and one per category for the shown month, year
// or all time, or one category across the three periods; the goals file read when it opens
// (the sync copy winning) and written after every edit.
class GoalsPage : public QWidget
{
    Q_OBJECT

public:
    explicit GoalsPage(QWidget *parent = nullptr);
    ~GoalsPage() override;

    void applyAppearance(bool dark);
    void loadData();
    // The categories sheet closed with changes.
    void reloadCategories();

    GoalsDocument::View view() const { return m_view; }
    void setView(GoalsDocument::View view);
    void left();
    void right();
    void backToPresent();
    void nextRange();
    void editRow(int row);
    // The edit sheet's text for the row last clicked.
    void applyEditedText(const QString &text);
    // Carries a renamed category into the goals; false when the goals could not be read.
    bool renameCategory(const QString &oldName, const QString &newName);
    void openCategoriesSheet();

    const GoalsDocument &document() const { return m_document; }
    const QList<GoalSection> &sections() const { return m_sections; }
    const QStringList &categories() const { return m_categories; }
    int currentCategoryIndex() const { return m_categoryIndex; }
    const QDateTime &selectedDate() const { return m_selectedDate; }
    bool isRefreshRunning() const { return m_refreshRunning; }
    QString headerText() const;

    GoalsListView *listView() const { return m_list; }
    GoalsModel *model() const { return m_model; }
    QLabel *headerLabel() const { return m_header; }
    QLabel *warningLabel() const { return m_warning; }
    QPushButton *segmentButton(int index) const;
    QToolButton *leftButton() const { return m_left; }
    QToolButton *rightButton() const { return m_right; }
    QToolButton *rangeButton() const { return m_range; }
    QToolButton *moreButton() const { return m_more; }
    TextEditingSheet *editSheet() const { return m_editSheet; }
    QDialog *categoriesSheet() const { return m_categoriesSheet; }

signals:
    void categoriesChanged();

private:
    void buildWidgets();
    void loadLocalData();
    void loadCloudData();
    void finishLoading();
    void buildRows();
    void updateHeader();
    void updateButtons();
    void readCategories();

    GoalsDocument m_document;
    QList<GoalSection> m_sections;
    QStringList m_categories;
    GoalsDocument::View m_view = GoalsDocument::View::Categories;
    QDateTime m_selectedDate;
    int m_categoryIndex = -1;
    int m_editingRow = -1;
    bool m_refreshRunning = false;
    bool m_dark = false;

    QLabel *m_header = nullptr;
    QLabel *m_warning = nullptr;
    QButtonGroup *m_segments = nullptr;
    QToolButton *m_left = nullptr;
    QToolButton *m_range = nullptr;
    QToolButton *m_right = nullptr;
    QToolButton *m_more = nullptr;
    GoalsListView *m_list = nullptr;
    GoalsModel *m_model = nullptr;
    GoalsDelegate *m_delegate = nullptr;
    QPointer<TextEditingSheet> m_editSheet;
    QPointer<QDialog> m_categoriesSheet;
};

} // namespace jv
