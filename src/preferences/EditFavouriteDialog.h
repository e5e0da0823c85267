// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FavouriteEditing.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace jv {

class List;
class PrefReorderList;

// The favourites editor, a window-modal sheet of the main window: the favourites in order
// (drag to reorder), Edit loads one into the form, Delete removes one (never the last), the
// form adds or replaces one (keeping its "favID"). Close writes "jvFavs" when something
// changed, asks for the lists upload with "v3AutoSync" on and emits `favouritesChanged`, so
// that the Favourites menu and the window bar's strip are built again.
class EditFavouriteDialog : public QDialog
{
    Q_OBJECT

public:
    // The table's drag type (`PrefReorder::mimeType` gives its mime type).
    static inline const QString kDragType = QStringLiteral("jorvane.pref.favorites");

    explicit EditFavouriteDialog(QWidget *parent = nullptr);

    const QList<QVariantMap> &favourites() const { return m_favs; }
    bool changed() const { return m_changed; }
    int editingIndex() const { return m_editingIndex; }
    PrefReorderList *tableView() const { return m_table; }
    QLineEdit *titleTextField() const { return m_title; }
    QComboBox *typePopUpButton() const { return m_type; }
    QComboBox *listPopUpButton() const { return m_list; }
    QComboBox *viewPopUpButton() const { return m_view; }
    QPushButton *addEditButton() const { return m_addEdit; }
    int currentIcon() const { return m_currentIcon; }

    void selectRow(int row);
    // The table's Edit and Delete segments.
    void editSelected();
    void deleteSelected();
    // The kind pop-up was changed by the user.
    void applyTypeDefaults();
    void saveEditedFavorite();
    void setIcon(int icon);
    void setColor(const QColor &color);
    void setInputParameters(const QVariantMap &strings);
    void moveRows(const QList<int> &sources, int dropRow);
    void saveFavoritesAndClose();

signals:
    void favouritesChanged();

protected:
    void reject() override;

private:
    void reload();
    void refreshTypeViews();
    void refreshIconImage();
    void leaveEditMode();
    void updateSegments();
    void openTaskPreset();
    const List *listWithIdentifier(const QString &identifier) const;

    QList<QVariantMap> m_favs;
    QList<List> m_lists;         // behind the list pop-up
    QStringList m_listCalendars; // behind the reminders-list pop-up after "None"
    bool m_changed = false;
    int m_editingIndex = -1;
    int m_currentIcon = 1;
    QColor m_currentColor;
    QVariantMap m_inputParameters;

    PrefReorderList *m_table = nullptr;
    QPushButton *m_editSegment = nullptr;
    QPushButton *m_deleteSegment = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_type = nullptr;
    QToolButton *m_icon = nullptr;
    QWidget *m_iconLabel = nullptr;
    QPushButton *m_color = nullptr;
    QWidget *m_openListView = nullptr;
    QComboBox *m_list = nullptr;
    QComboBox *m_view = nullptr;
    QWidget *m_newTaskView = nullptr;
    QComboBox *m_remindersList = nullptr;
    QPushButton *m_taskDetail = nullptr;
    QComboBox *m_actions = nullptr;
    QPushButton *m_addEdit = nullptr;
};

} // namespace jv
