// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QListView;

namespace jv {

// The sheet that offers the fifteen smart-list presets; "Done" or a double click reports the
// chosen row, "Cancel" reports nothing.
class SelectRecommendationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelectRecommendationDialog(QWidget *parent = nullptr);

    int selectedRecommendationIndex() const { return m_selectedRecommendationIndex; }
    QListView *tableView() const { return m_view; }
    void doneButtonAction();

signals:
    void finished(jv::SelectRecommendationDialog *picker);

private:
    void choose(int row);

    int m_selectedRecommendationIndex = 0;
    QListView *m_view = nullptr;
};

} // namespace jv
