// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/SearchMatcher.h"

#include <QDialog>
#include <QThreadPool>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace jv {

class JVData;
class SearchResultDelegate;
class SearchResultsModel;

// The search panel: a small frameless panel under the main window's search button, run
// modally until a result is opened, Escape is pressed or Close is clicked. It finds lists,
// tasks and events by the words typed, in all lists or only the current list; the matching
// runs on a worker over copies of the item store's arrays, and only the newest search's
// results are shown.
class SearchPanel : public QDialog
{
    Q_OBJECT

public:
    // `data`: the item store data of the window the panel searches from (its current list,
    // today, the recent searches).
    explicit SearchPanel(JVData &data, QWidget *parent = nullptr);
    ~SearchPanel() override;

    // Places the panel's top-left corner at `anchor` (global), kept on its screen, and runs it
    // until it closes.
    int presentAt(const QPoint &anchor);

    // Searches for the field's text now.
    void startSearch();
    void openSelectedResult();
    void closePanel();
    // Selects the range: all lists, or the current list only; stored as "searchRangeGlobal".
    void setRangeGlobal(bool global);
    bool isRangeGlobal() const { return m_rangeGlobal; }

    QLineEdit *searchField() const { return m_field; }
    QListView *resultsView() const { return m_results; }
    SearchResultsModel *resultsModel() const { return m_model; }
    QLabel *placeholder() const { return m_placeholder; }
    // Searches started; the shown results are those of the last.
    quint64 generation() const { return m_generation; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadSourceArrays();
    void reloadSourcesAndSearch();
    void refreshRangeLabel();
    void applySearchResults(quint64 generation, const SearchResults &results);
    void updateEmptyState();
    void saveRecentSearch();
    void focusResults();

    QLineEdit *m_field = nullptr;
    QButtonGroup *m_range = nullptr;
    QPushButton *m_currentListButton = nullptr;
    QListView *m_results = nullptr;
    JVData &m_data;
    SearchResultsModel *m_model = nullptr;
    SearchResultDelegate *m_delegate = nullptr;
    QLabel *m_placeholder = nullptr;
    QPushButton *m_close = nullptr;
    SearchSources m_sources;
    bool m_rangeGlobal = true;
    bool m_recentSearchSaved = false;
    quint64 m_generation = 0;
    // One search at a time, off the main thread: the sort's collator is not shared between
    // threads.
    QThreadPool m_pool;
};

} // namespace jv
