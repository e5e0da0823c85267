// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QDialog>

#include <optional>

class QListView;
class QStandardItemModel;

namespace jv {

// The sheet that picks a list icon from one grid, tinted with the opener's colour. A click on
// an icon is the whole choice; "Done" reports the icon chosen so far (1 at first).
class SelectIconDialog : public QDialog
{
    Q_OBJECT

public:
    // `fromAddFavorite` adds the plain symbols 200-426 after the basic icons.
    explicit SelectIconDialog(const std::optional<QColor> &currentColor,
                              bool fromAddFavorite = true, QWidget *parent = nullptr);

    int selectedIcon() const { return m_selectedIcon; }
    int iconCount() const;
    QListView *collectionView() const { return m_view; }
    // A click on the grid position: the icon it stands for is chosen and reported.
    void chooseItemAt(int position);

signals:
    void finished(jv::SelectIconDialog *picker);
    void cancelled(jv::SelectIconDialog *picker);

private:
    void loadIcons();

    std::optional<QColor> m_currentColor;
    bool m_fromAddFavorite = true;
    int m_selectedIcon = 1;
    QListView *m_view = nullptr;
    QStandardItemModel *m_model = nullptr;
};

} // namespace jv
