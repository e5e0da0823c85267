// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QMessageBox;
class QPushButton;

namespace jv {

class ViewState;

// The "Sync" tab: the sync folder the settings travel through, automatic sync ("v3AutoSync"),
// an upload and a download of every category by hand, one device switch per category
// ("syncLists", ...) with a status line naming the computer that wrote the category's file
// last and when, and the switch for syncing attachments ("syncAttachments").
class PrefSyncPane : public QWidget
{
    Q_OBJECT

public:
    // The categories with a switch, in the order of the tab.
    static constexpr int kCategoryCount = 6;

    // `viewState`: asked to show the rows again after a download.
    explicit PrefSyncPane(ViewState &viewState, QWidget *parent = nullptr);

    QLabel *folderLabel() const { return m_folderLabel; }
    QPushButton *chooseFolderButton() const { return m_chooseFolder; }
    QCheckBox *autoSyncPreferencesButton() const { return m_autoSync; }
    QPushButton *uploadButton() const { return m_upload; }
    QPushButton *downloadButton() const { return m_download; }
    QCheckBox *includeButton(int index) const { return m_includes[index]; }
    QLabel *statusLabel(int index) const { return m_status[index]; }
    QCheckBox *syncAttachmentsButton() const { return m_attachments; }
    // The open question, if any (tests answer it).
    QMessageBox *openQuestion() const { return m_question; }

    // The actions of the controls (the widgets call them; tests too).
    void autoSyncPreferencesButtonAction();
    void uploadButtonAction();
    void downloadButtonAction();
    void includeButtonAction(int index);
    void syncAttachmentsButtonAction();
    // Points the sync at `folder` (stored as "syncFolder"; empty goes back to the default).
    void chooseFolder(const QString &folder);
    void refreshSyncStatus();

private:
    ViewState &m_viewState;
    void startAutoSync();
    void ask(const QString &text, const QString &informative, const QStringList &buttons,
             std::function<void(int)> answered);
    void refreshFolder();
    void refreshLater();

    QLabel *m_folderLabel = nullptr;
    QPushButton *m_chooseFolder = nullptr;
    QCheckBox *m_autoSync = nullptr;
    QPushButton *m_upload = nullptr;
    QPushButton *m_download = nullptr;
    QCheckBox *m_includes[kCategoryCount] = {};
    QLabel *m_status[kCategoryCount] = {};
    QCheckBox *m_attachments = nullptr;
    QMessageBox *m_question = nullptr;
};

} // namespace jv
